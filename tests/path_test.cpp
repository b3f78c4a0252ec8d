/*
 * Exercises the path helpers of fileio.h: the buffer size, joining a directory and a name, placing
 * a file in a set's directory, and finding the last part of a path. Returned buffers go straight
 * into a PathBuf, which hands them to free() even when an assertion leaves the test early.
 * Failures show as 0 or null with errno set to ENAMETOOLONG, so errno is cleared before the calls
 * whose error is checked.
 */
#include "fileio.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
struct Freer {
    void operator()(char* p) const { std::free(p); }
};
using PathBuf = std::unique_ptr<char, Freer>;
} // namespace

TEST(PathBuffers, Lengths)
{
    EXPECT_EQ(mv::getpathbufferlen(), 4096);
    PathBuf p(mv::getpathbuffer());
    p.get()[4096] = '\0'; // 4097 bytes are ours
}

TEST(PathBuffers, CombinePath)
{
    // The limits differ by one. A joined path may have 4095 characters, so "d/" with 4093 more
    // fits and with 4094 fails, while an absolute name replaces the directory and may have 4096.
    struct Case {
        const char* dir;
        std::string name;
        int result;
        std::string expected;
    } cases[] = {
        {"dir/", "x", 1, "dir/x"},
        {"dir", "x", 1, "dir/x"},
        {"dir", "/abs/x", 1, "/abs/x"},
        {".", "res", 1, "./res"},
        {"d", std::string(4093, 'n'), 1, "d/" + std::string(4093, 'n')},
        {"d", std::string(4094, 'n'), 0, ""},
        {"d", "/" + std::string(4095, 'n'), 1, "/" + std::string(4095, 'n')},
        {"d", "/" + std::string(4096, 'n'), 0, ""},
    };
    for (const auto& c : cases) {
        PathBuf dest(mv::getpathbuffer());
        errno = 0;
        EXPECT_EQ(mv::combinepath(dest.get(), c.dir, c.name.c_str()), c.result) << c.dir;
        if (c.result)
            EXPECT_EQ(std::string(dest.get()), c.expected);
        else
            EXPECT_EQ(errno, ENAMETOOLONG);
    }
}

TEST(PathBuffers, CombinePathInPlace)
{
    PathBuf buf(mv::getpathbuffer());
    std::strcpy(buf.get(), "save");
    // Destination and directory are the same buffer here, so the join has to keep the text already
    // in it.
    ASSERT_EQ(mv::combinepath(buf.get(), buf.get(), "lumos.mvs"), 1);
    EXPECT_STREQ(buf.get(), "save/lumos.mvs");
}

TEST(PathBuffers, DirectoryOfLongestLengthLeavesNoRoomForName)
{
    std::string dir(4095, 'd');
    PathBuf dest(mv::getpathbuffer());
    errno = 0;
    EXPECT_EQ(mv::combinepath(dest.get(), dir.c_str(), "x"), 0);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST(PathBuffers, PathForFileInDir)
{
    struct Case {
        const char* dir;
        std::string name;
        const char* expected; // null: fails with "name too long"
    } cases[] = {
        {"", "a.dat", "a.dat"},
        {nullptr, "a.dat", "a.dat"},
        {"sets", "sub/a.dat", "sub/a.dat"},
        {"sets", "a.dac", "sets/a.dac"},
    };
    for (const auto& c : cases) {
        PathBuf p(mv::getpathforfileindir(c.dir, c.name.c_str()));
        ASSERT_TRUE(p) << c.name;
        EXPECT_STREQ(p.get(), c.expected);
    }
    // 2000 characters, a slash and 2095 more make 4096, which still fits; one more fails.
    std::string dir(2000, 'd');
    errno = 0;
    EXPECT_TRUE(PathBuf(mv::getpathforfileindir(dir.c_str(), std::string(2095, 'n').c_str())));
    EXPECT_FALSE(PathBuf(mv::getpathforfileindir(dir.c_str(), std::string(2096, 'n').c_str())));
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_FALSE(PathBuf(mv::getpathforfileindir("", std::string(4097, 'n').c_str())));
}

TEST(PathBuffers, SkipPathName)
{
    EXPECT_STREQ(mv::skippathname("sets/a.dac"), "a.dac");
    EXPECT_STREQ(mv::skippathname("a.dac"), "a.dac");
    EXPECT_STREQ(mv::skippathname("dir/"), "");
}

/*
 * Runs the mv file layer against real files in a scratch folder and checks results, errno and the
 * exact text sent to stderr. Most tests write a file, open it through a small scope guard that
 * closes it again, and then read or write in sequence, so each call depends on the position the
 * one before it left. Stderr is captured only around the calls whose report matters. Two tests
 * replace process-wide hooks, the directory read and the sound update, and must put them back
 * before they end, since later tests use the same tables.
 */
#include "fileio.h"
#include "platform.h"
#include "seams.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

// The directory read put in the file layer's place: the n-th read of a
// directory fails the way a 32-bit build fails on a large file system.
int readdirfailsafter = -1;

// A negative counter passes every call through; a positive one is used up first. Set to 1, the
// first call returns a real entry and leaves 0, and the second fails. The counter then stays at 0,
// so further calls fail too.
struct dirent* failingreaddir(DIR* d)
{
    if (readdirfailsafter == 0) {
        // readdir returns null both at the end and on an error, so errno is all that tells the
        // caller which it was.
        errno = EOVERFLOW;
        return nullptr;
    }
    if (readdirfailsafter > 0)
        --readdirfailsafter;
    return readdir(d);
}

namespace {

// Ties an open file to a scope. A failed open is only recorded, because a constructor cannot use
// the ASSERT macros, and the test body goes on.
struct openfile {
    mv::fileinfo file;
    openfile(const std::string& path, const char* mode = "rb")
    {
        // Clearing comes before the open because fileopen looks at the record: a filename already
        // set there is kept.
        mv::clearfileinfo(&file);
        EXPECT_TRUE(mv::fileopen(&file, path.c_str(), mode, "open failed"));
    }
    ~openfile() { mv::fileclose(&file, nullptr); }
};

TEST(FileIO, LittleEndianReads)
{
    testdir dir;
    // The seven bytes are split 2 + 4 + 1: AC AA gives 0xAAAC, 35 33 9B 99 gives 0x999B3335, and
    // 7F is left for the last read.
    openfile f(dir.write("ints", std::string("\xAC\xAA\x35\x33\x9B\x99\x7F", 7)));
    uint16_t w;
    uint32_t d;
    uint8_t b;
    ASSERT_TRUE(mv::filereadint16(&f.file, &w, "m"));
    EXPECT_EQ(w, 0xAAACu);
    ASSERT_TRUE(mv::filereadint32(&f.file, &d, "m"));
    EXPECT_EQ(d, 0x999B3335u);
    ASSERT_TRUE(mv::filereadint8(&f.file, &b, "m"));
    EXPECT_EQ(b, 0x7F);
    // All seven bytes are used but no read has yet failed, and the end must be reported already.
    EXPECT_TRUE(mv::filetestend(&f.file));
}

TEST(FileIO, ShortReadShowsCallersMessage)
{
    testdir dir;
    std::string path = dir.write("three", std::string("\x01\x02\x03", 3));
    openfile f(path);
    uint32_t d;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mv::filereadint32(&f.file, &d, "unexpected EOF"));
    std::string err = testing::internal::GetCapturedStderr();
    // The match stops at the colon, so the source line number that follows may change freely.
    EXPECT_NE(err.find("error: [fileio:"), std::string::npos) << err;
    EXPECT_NE(err.find("] " + path + ": unexpected EOF\n"), std::string::npos) << err;
}

TEST(FileIO, SilentFailureWithoutMessage)
{
    testdir dir;
    openfile f(dir.write("empty", ""));
    uint16_t w;
    testing::internal::CaptureStderr();
    // A null message silences the report, not the failure: two bytes are wanted from an empty
    // file, so the result is still false.
    EXPECT_FALSE(mv::filereadint16(&f.file, &w, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(FileIO, OpenFailureShowsSystemText)
{
    testdir dir;
    mv::fileinfo file;
    mv::clearfileinfo(&file);
    file.filename = const_cast<char*>("friendly.mvs"); // a caller's preset name is kept
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mv::fileopen(&file, dir.file("missing").c_str(), "rb", "unknown error"));
    std::string err = testing::internal::GetCapturedStderr();
    // The text for ENOENT wins over the "unknown error" passed in, and the preset name stands
    // where the real path would.
    EXPECT_NE(err.find("friendly.mvs: " + std::string(std::strerror(ENOENT))), std::string::npos) << err;
    mv::fileclose(&file, nullptr);
    // The name is a string literal here, so closing must not free it, and it stays in the record.
    EXPECT_STREQ(file.filename, "friendly.mvs");
}

// What is there but no regular file is refused at once, for reading and
// writing, with its line even when the caller passes no message.
TEST(FileIO, OnlyRegularFilesOpen)
{
    testdir dir;
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.path / "folder");
    // Opening a pipe normally waits for the other end, and nobody holds it here. The pipe rows
    // would therefore hang if the kind were checked only after a plain blocking open.
    const struct {
        std::string name;
        const char* mode;
        const char* message;
        const char* kind;
    } cases[] = {
        {dir.file("pipe"), "rb", "unknown error", "a named pipe"},
        {dir.file("pipe"), "r", nullptr, "a named pipe"},
        {dir.file("pipe"), "wb", "write error", "a named pipe"},
        {dir.file("folder"), "rb", nullptr, "a directory"},
        {dir.file("folder"), "wb", "write error", "a directory"},
        {"/dev/null", "rb", nullptr, "a device"},
        {"/dev/null", "wb", "write error", "a device"},
    };
    for (const auto& c : cases) {
        mv::fileinfo file;
        mv::clearfileinfo(&file);
        testing::internal::CaptureStderr();
        // Cleared so that the value checked below can only come from this open.
        errno = 0;
        EXPECT_FALSE(mv::fileopen(&file, c.name.c_str(), c.mode, c.message)) << c.name;
        EXPECT_EQ(errno, mv::ENOTREGULAR) << c.name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("] " + c.name + ": " + c.kind + ", not a regular file\n"),
                  std::string::npos)
            << err;
        // One line in total: a caller's message, where there is one, must not add a second report.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(file.stream, nullptr);
        mv::fileclose(&file, nullptr);
    }
    // The "wb" attempt must not have replaced the pipe with an ordinary file.
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path / "pipe"));
}

TEST(FileIO, ReportWithoutName)
{
    mv::fileinfo file;
    mv::clearfileinfo(&file);
    // A leftover errno could put system text in place of "bad", so it is zeroed first. With no
    // filename in the record, "file error" takes the name's place.
    errno = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::_fileerr("x", 1, &file, "bad"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: [x:1] file error: bad\n");
}

TEST(FileIO, GetLine)
{
    testdir dir;
    std::string long300(300, 'a'), exact253(253, 'b'), exact254(254, 'c');
    openfile f(dir.write("lines", long300 + "\nnext\n" + exact253 + "\nafter\n\n" + exact254 +
                                      "\nlast\r\nend"));
    // Capacity 255 holds 254 characters and the terminator. The 300-character line is cut to 254
    // and its other 46 are dropped, so "next" follows. The line of exactly 254 fills the buffer
    // before its newline is reached; that newline must be swallowed too, or an empty line would
    // appear before "last". A carriage return is kept, and a last line without a newline still
    // counts.
    struct Step {
        int capacity;
        std::string text;
    } steps[] = {
        {255, std::string(254, 'a')}, {255, "next"}, {255, exact253}, {255, "after"}, {255, ""},
        {255, exact254},              {255, "last\r"}, {255, "end"},
    };
    char buf[300];
    for (const auto& s : steps) {
        // The length goes in as capacity and comes back as text length, so it has to be set again
        // for each call.
        int length = s.capacity;
        ASSERT_TRUE(mv::filegetline(&f.file, buf, &length, "m")) << s.text;
        EXPECT_EQ(std::string(buf), s.text);
        EXPECT_EQ(length, int(s.text.size()));
    }
    int length = 255;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mv::filegetline(&f.file, buf, &length, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // With capacity 0 the call succeeds and reports length 0, even though the file is already at
    // its end.
    length = 0;
    EXPECT_TRUE(mv::filegetline(&f.file, buf, &length, "m"));
    EXPECT_EQ(length, 0);
}

// A buffer with room for the terminator only still moves line by line and
// still sees the end of the file, so a reader that loops until failure stops.
TEST(FileIO, GetLineWithRoomForNoCharacter)
{
    testdir dir;
    openfile f(dir.write("lines", "ab\n\nc"));
    char buf[4];
    for (int line = 0; line < 3; ++line) {
        int length = 1;
        // Copies the terminator as well. The non-empty filler proves that each call really writes
        // an empty string.
        std::memcpy(buf, "zzz", 4);
        ASSERT_TRUE(mv::filegetline(&f.file, buf, &length, "m")) << "line " << line;
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(length, 0);
    }
    int length = 1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mv::filegetline(&f.file, buf, &length, "end of lines"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(": end of lines\n"), std::string::npos);
}

TEST(FileIO, ReadBufAndWrites)
{
    testdir dir;
    std::string path = dir.file("out");
    {
        // The inner block ends the writer's life, so the file is closed and its data flushed
        // before it is opened for reading.
        openfile w(path, "wb");
        EXPECT_TRUE(mv::filewriteint8(&w.file, 0xFF, "m"));
        EXPECT_TRUE(mv::filewriteint16(&w.file, 0xAAAC, "m"));
        EXPECT_TRUE(mv::filewriteint32(&w.file, 0x999B3335u, "m"));
        EXPECT_TRUE(mv::filewrite(&w.file, "xy", 2, "m"));
        EXPECT_TRUE(mv::filewrite(&w.file, nullptr, 0, "m"));
    }
    openfile r(path);
    // A request for zero bytes still yields a buffer to free, which leaves null to mean failure
    // alone.
    void* empty = mv::filereadbuf(&r.file, 0, "m");
    ASSERT_NE(empty, nullptr);
    std::free(empty);
    auto* all = static_cast<unsigned char*>(mv::filereadbuf(&r.file, 9, "m"));
    ASSERT_NE(all, nullptr);
    const unsigned char expect[] = {0xFF, 0xAC, 0xAA, 0x35, 0x33, 0x9B, 0x99, 'x', 'y'};
    EXPECT_EQ(std::memcmp(all, expect, 9), 0);
    std::free(all);
    mv::filerewind(&r.file);
    // Skipping 7 of the 9 bytes leaves 2, so the request for 3 below must fail as a whole instead
    // of returning a partial block.
    EXPECT_TRUE(mv::fileskip(&r.file, 7, "m"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::filereadbuf(&r.file, 3, "short block"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(": short block\n"), std::string::npos);
}

TEST(FileIO, OpenInDirectory)
{
    testdir dir;
    dir.write("a.dat", "A");
    struct Case {
        std::string dir, name;
        bool ok;
    } cases[] = {
        {dir.path.string(), "a.dat", true},
        {"", dir.file("a.dat"), true},
        {"/nonexistent-dir", dir.file("a.dat"), true}, // a name with "/" ignores the directory
        {dir.path.string(), "b.dat", false},
        {std::string(4090, 'd'), "123456", false}, // 4096 together: too long, silent
    };
    for (const auto& c : cases) {
        mv::fileinfo f;
        mv::clearfileinfo(&f);
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::openfileindir(&f, c.dir.c_str(), c.name.c_str(), "rb", nullptr), c.ok) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        mv::fileclose(&f, nullptr);
    }
    mv::fileinfo f;
    mv::clearfileinfo(&f);
    errno = 0;
    // 4090 + 6 characters reach 4096 before a separator or terminator is counted. The refusal
    // shows in errno, which was zeroed above.
    EXPECT_FALSE(mv::openfileindir(&f, std::string(4090, 'd').c_str(), "123456", "rb", "m"));
    EXPECT_EQ(errno, ENAMETOOLONG);
}

int calls = 0;
TEST(FileIO, CloseCallsSoundHookAndIsHarmlessOnClearedRecord)
{
    mv::fileinfo f;
    mv::clearfileinfo(&f);
    calls = 0;
    // The hook must run once per close, even when the record holds no open stream.
    mv::plat().sound.soundupdate = [] { ++calls; };
    EXPECT_TRUE(mv::fileclose(&f, nullptr));
    // An empty platform removes the counting hook, so closes in later tests don't reach it.
    mv::installplatform({});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.filename, nullptr);
    EXPECT_EQ(f.stream, nullptr);
}

// Returning 0 leaves the name's buffer with findfiles, so the set takes its own copy.
int collect(char* name, void* context)
{
    static_cast<std::set<std::string>*>(context)->insert(name);
    return 0;
}

// Returning 1 takes over the buffer: the pointer is stored as it is, and the test has to free it.
int keep(char* name, void* context)
{
    static_cast<std::vector<char*>*>(context)->push_back(name);
    return 1;
}

TEST(FileIO, Directories)
{
    testdir dir;
    dir.write(".hidden", "");
    dir.write("a.dat", "");
    dir.write("b.dac", "");
    std::set<std::string> names;
    EXPECT_TRUE(mv::findfiles(dir.path.c_str(), &names, collect));
    EXPECT_EQ(names, (std::set<std::string>{"a.dat", "b.dac"}));

    std::vector<char*> kept;
    EXPECT_TRUE(mv::findfiles(dir.path.c_str(), &kept, keep));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0], kept[1]); // each handed-over name is its own buffer
    for (char* k : kept)
        std::free(k);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(mv::findfiles(dir.file("none").c_str(), &names, collect));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(dir.file("none") + ": " + std::strerror(ENOENT)), std::string::npos) << err;

    // A missing folder is created and an existing one accepted, so the repeated call succeeds as
    // well; a plain file of that name is a failure.
    EXPECT_TRUE(mv::finddir(dir.file("made").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("made")));
    EXPECT_TRUE(mv::finddir(dir.file("made").c_str()));
    EXPECT_FALSE(mv::finddir(dir.file("a.dat").c_str()));

    // True needs both a folder part in the name and an existing file: the folder itself, a bare
    // name and a missing file all fail.
    EXPECT_TRUE(mv::haspathname(dir.file("a.dat").c_str()));
    EXPECT_FALSE(mv::haspathname(dir.path.c_str()));
    EXPECT_FALSE(mv::haspathname("a.dat"));
    EXPECT_FALSE(mv::haspathname(dir.file("none").c_str()));
}

TEST(FileIO, AFailingDirectoryReadIsAnErrorNotAShortList)
{
    testdir dir;
    dir.write("a.dat", "");
    dir.write("b.dat", "");
    std::set<std::string> names;
    // One entry gets through before the failure. It may be "." or either file, so the collected
    // names are not checked, only the result and the report.
    readdirfailsafter = 1;
    mv::seams().readdir = failingreaddir;
    testing::internal::CaptureStderr();
    int r = mv::findfiles(dir.path.c_str(), &names, collect);
    std::string err = testing::internal::GetCapturedStderr();
    // Both globals are restored before the checks, so later tests read directories normally
    // whatever the outcome here.
    mv::seams().readdir = nullptr;
    readdirfailsafter = -1;
    EXPECT_EQ(r, 0);
    EXPECT_NE(err.find("error: [fileio:"), std::string::npos) << err;
    EXPECT_NE(err.find(dir.path.string() + ": " + std::strerror(EOVERFLOW) + "\n"),
              std::string::npos)
        << err;
}

} // namespace

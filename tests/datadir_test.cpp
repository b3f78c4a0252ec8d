// The data folder scan: two configuration files per data file, never
// rewriting one that holds anything.
#include "datadir.h"
#include "state.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The scan works in the current directory: a fresh one per test. The
// usual mask, so that a file made 0644 shows as 0644.
struct inside {
    testdir dir;
    fs::path old = fs::current_path();
    mode_t oldmask = umask(022);
    inside() { fs::current_path(dir.path); }
    ~inside()
    {
        fs::current_path(old);
        umask(oldmask);
    }
};

TEST(DataDir, EachDataFileGetsAConfigurationPerRuleset)
{
    inside in;
    fs::create_directories("data/sub");
    fs::create_directories("sets");
    in.dir.write("data/pack.old.dat", std::string("anything"));
    in.dir.write("data/plain", std::string("x"));
    in.dir.write("data/sub/inner.dat", std::string("x"));
    in.dir.write("sets/plain-ms.dac", std::string("file=other.dat\n")); // kept
    in.dir.write("sets/plain-lynx.dac", std::string());                 // rewritten
    ASSERT_EQ(mv::parsedatadir(), 1);
    EXPECT_EQ(slurp("sets/pack-ms.dac"), "file=pack.old.dat\nruleset=ms\n");
    EXPECT_EQ(slurp("sets/pack-lynx.dac"), "file=pack.old.dat\nruleset=lynx\n");
    EXPECT_EQ(slurp("sets/plain-ms.dac"), "file=other.dat\n");
    EXPECT_EQ(slurp("sets/plain-lynx.dac"), "file=plain\nruleset=lynx\n");
    EXPECT_EQ(fs::status("sets/pack-ms.dac").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    int files = 0;
    for (const auto& e : fs::directory_iterator("sets"))
        files += e.is_regular_file();
    EXPECT_EQ(files, 4); // nothing for the subdirectory
}

TEST(DataDir, ListingWritesNothing)
{
    inside in;
    fs::create_directories("data");
    in.dir.write("data/a.dat", std::string("x"));
    std::vector<mv::dataconfig> configs;
    ASSERT_EQ(mv::listdataconfigs(configs), 1);
    ASSERT_EQ(configs.size(), 2u);
    EXPECT_EQ(configs[0].path, "./sets/a-ms.dac");
    EXPECT_EQ(configs[0].name, "a-ms.dac");
    EXPECT_EQ(configs[0].datname, "a.dat");
    EXPECT_EQ(configs[0].ruleset, mv::Ruleset_MS);
    EXPECT_EQ(configs[1].ruleset, mv::Ruleset_Lynx);
    EXPECT_FALSE(configs[0].kept);
    EXPECT_FALSE(fs::exists("sets"));
}

// Two data files with one stem stand for the same configuration files:
// the first in the scan's order claims them, a later one never rewrites
// what the first has just written.
TEST(DataDir, FirstDataFileOfAStemClaimsItsConfigurations)
{
    inside in;
    fs::create_directories("data");
    in.dir.write("data/pack.dat", std::string("x"));
    in.dir.write("data/pack.old.dat", std::string("x"));
    std::vector<mv::dataconfig> configs;
    ASSERT_EQ(mv::listdataconfigs(configs), 1);
    ASSERT_EQ(configs.size(), 2u);
    EXPECT_EQ(configs[0].datname, "pack.dat");
    EXPECT_EQ(configs[1].datname, "pack.dat");
    ASSERT_EQ(mv::parsedatadir(), 1);
    EXPECT_EQ(slurp("sets/pack-ms.dac"), "file=pack.dat\nruleset=ms\n");
    EXPECT_EQ(slurp("sets/pack-lynx.dac"), "file=pack.dat\nruleset=lynx\n");
}

// A named pipe in place of a configuration file is left alone, not opened:
// opening it for writing would wait for a reader forever.
TEST(DataDir, NamedPipeInPlaceOfAConfigurationIsLeftAlone)
{
    inside in;
    fs::create_directories("data");
    fs::create_directories("sets");
    in.dir.write("data/pack.dat", std::string("x"));
    ASSERT_EQ(mkfifo("sets/pack-ms.dac", 0644), 0);
    ASSERT_EQ(mv::parsedatadir(), 1);
    EXPECT_TRUE(fs::is_fifo("sets/pack-ms.dac"));
    EXPECT_EQ(slurp("sets/pack-lynx.dac"), "file=pack.dat\nruleset=lynx\n");
}

// A first start finds no "./sets/" and makes it.
TEST(DataDir, MissingSetsDirectoryIsMade)
{
    inside in;
    fs::create_directories("data");
    in.dir.write("data/a.dat", std::string("x"));
    ASSERT_EQ(mv::parsedatadir(), 1);
    EXPECT_EQ(slurp("sets/a-ms.dac"), "file=a.dat\nruleset=ms\n");
}

TEST(DataDir, EmptyOrMissingDataFolderFinds0)
{
    inside in;
    EXPECT_EQ(mv::parsedatadir(), 0);
    fs::create_directories("data");
    EXPECT_EQ(mv::parsedatadir(), 0);
    EXPECT_FALSE(fs::exists("sets"));
}

TEST(DataDir, UnwritableConfigurationsAreReportedEach)
{
    inside in;
    fs::create_directories("data");
    in.dir.write("sets", std::string("a file where the directory goes"));
    in.dir.write("data/a.dat", std::string("x"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::parsedatadir(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::regex_replace(err, std::regex(R"(\[morvane:[0-9]+\])"), "[morvane:N]"),
              "error: [morvane:N] write error in parsedatadir()\n"
              "error: [morvane:N] write error in parsedatadir()\n");
}

} // namespace

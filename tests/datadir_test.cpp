// The data folder scan: two configuration files per data file, never
// rewriting one that holds anything.
#include "datadir.h"
#include "settings.h"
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

// The scan works in a fresh current directory per test, with the folders
// the game settles when no option names one. The usual mask, so that a
// file made 0644 shows as 0644.
struct inside {
    testdir dir;
    fs::path old = fs::current_path();
    mode_t oldmask = umask(022);
    inside(const char* sets = "./sets", const char* data = "./data", const char* pack = nullptr)
    {
        fs::current_path(dir.path);
        mv::seriesdir = strdup(sets);
        mv::seriesdatdir = strdup(data);
        mv::packdatdir = pack ? strdup(pack) : nullptr;
    }
    ~inside()
    {
        for (char** d : {&mv::seriesdir, &mv::seriesdatdir, &mv::packdatdir}) {
            std::free(*d);
            *d = nullptr;
        }
        fs::current_path(old);
        umask(oldmask);
    }
};

TEST(DataDir, EachDataFileGetsAConfigurationPerRuleset)
{
    inside in;
    fs::create_directories("data/sub");
    fs::create_directories("sets");
    // The part before the first dot names the configuration, while the file= line keeps the full
    // name: "pack.old.dat" gives "pack-ms.dac". A name without a dot is used whole, as "plain"
    // shows.
    in.dir.write("data/pack.old.dat", std::string("anything"));
    in.dir.write("data/plain", std::string("x"));
    in.dir.write("data/sub/inner.dat", std::string("x"));
    in.dir.write("sets/plain-ms.dac", std::string("file=other.dat\n")); // kept
    in.dir.write("sets/plain-lynx.dac", std::string());                 // rewritten
    // The result is a flag and not a count: two data files still give 1.
    ASSERT_EQ(mv::parsedatadir(), 1);
    EXPECT_EQ(slurp("sets/pack-ms.dac"), "file=pack.old.dat\nruleset=ms\n");
    EXPECT_EQ(slurp("sets/pack-lynx.dac"), "file=pack.old.dat\nruleset=lynx\n");
    EXPECT_EQ(slurp("sets/plain-ms.dac"), "file=other.dat\n");
    EXPECT_EQ(slurp("sets/plain-lynx.dac"), "file=plain\nruleset=lynx\n");
    EXPECT_EQ(fs::status("sets/pack-ms.dac").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    // Two data files times two rulesets make 4. An entry for "inner.dat" in the subdirectory would
    // raise the count.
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
    // One data file yields two entries, the MS one before the Lynx one. The order is checked below
    // by index, hence the ASSERT on the size first.
    ASSERT_EQ(mv::listdataconfigs(configs), 1);
    ASSERT_EQ(configs.size(), 2u);
    EXPECT_EQ(configs[0].path, "./sets/a-ms.dac");
    EXPECT_EQ(configs[0].name, "a-ms.dac");
    EXPECT_EQ(configs[0].datname, "a.dat");
    EXPECT_EQ(configs[0].ruleset, mv::Ruleset_MS);
    EXPECT_EQ(configs[1].ruleset, mv::Ruleset_Lynx);
    // No configuration exists yet in this directory, so there is nothing to keep. The listing also
    // must not create the "sets" directory.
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

// A configuration file that cannot be written (a link to a folder that is
// not there) is one line naming it and saying why; the other is written.
TEST(DataDir, AConfigurationThatCannotBeWrittenIsNamed)
{
    inside in;
    fs::create_directories("data");
    fs::create_directories("sets");
    in.dir.write("data/pack.dat", std::string("x"));
    fs::create_symlink("../nowhere/pack-ms.dac", "sets/pack-ms.dac");
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::parsedatadir(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::regex_replace(err, std::regex(R"(\[morvane:[0-9]+\])"), "[morvane:N]"),
              "error: [morvane:N] ./sets/pack-ms.dac: write error in parsedatadir(): No such "
              "file or directory\n");
    EXPECT_EQ(slurp("sets/pack-lynx.dac"), "file=pack.dat\nruleset=lynx\n");
    EXPECT_FALSE(fs::exists("nowhere"));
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
    // The first call meets no "data" directory at all, the second an empty one. Both give 0, and
    // neither creates "sets".
    EXPECT_EQ(mv::parsedatadir(), 0);
    fs::create_directories("data");
    EXPECT_EQ(mv::parsedatadir(), 0);
    EXPECT_FALSE(fs::exists("sets"));
}

// A level set folder that cannot be made is one report, and nothing is
// written anywhere else.
TEST(DataDir, UnusableSetsFolderIsReportedOnce)
{
    inside in;
    fs::create_directories("data");
    in.dir.write("sets", std::string("a file where the directory goes"));
    in.dir.write("data/a.dat", std::string("x"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::parsedatadir(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::regex_replace(err, std::regex(R"(\[morvane:[0-9]+\])"), "[morvane:N]"),
              "error: [morvane:N] ./sets: can't access directory\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

// Configuration files that cannot be written (here links into a missing
// folder, which not even the superuser can follow) are one report naming
// the first of them and the reason, however many there are; the others are
// still written.
TEST(DataDir, UnwritableConfigurationsAreOneReport)
{
    const struct {
        std::vector<std::string> blocked; // configurations that cannot be written
        std::vector<std::string> written;
    } cases[] = {
        {{"a-ms.dac", "a-lynx.dac", "b-ms.dac", "b-lynx.dac"}, {}},
        {{"a-ms.dac"}, {"a-lynx.dac", "b-ms.dac", "b-lynx.dac"}},
    };
    for (const auto& c : cases) {
        inside in;
        fs::create_directories("data");
        fs::create_directories("sets");
        in.dir.write("data/a.dat", std::string("x"));
        in.dir.write("data/b.dat", std::string("x"));
        for (const std::string& name : c.blocked)
            fs::create_symlink(in.dir.path / "missing" / name, fs::path("sets") / name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::parsedatadir(), 1);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::regex_replace(err, std::regex(R"(\[morvane:[0-9]+\])"), "[morvane:N]"),
                  "error: [morvane:N] ./sets/a-ms.dac: write error in parsedatadir(): No such "
                  "file or directory\n");
        for (const std::string& name : c.written)
            EXPECT_TRUE(fs::is_regular_file(fs::path("sets") / name)) << name;
        EXPECT_FALSE(fs::exists("missing"));
    }
}

// The scan reads the data directory it is given and writes into the level
// set directory it is given, whatever the working folder holds; a folder
// name with pattern characters is taken as written.
TEST(DataDir, ScanUsesTheSettledFolders)
{
    inside in("out/s[1]", "in/d*");
    for (const char* dir : {"data", "sets", "in/d*", "in/dx", "out"})
        fs::create_directories(dir);
    in.dir.write("data/stray.dat", std::string("x"));
    in.dir.write("in/dx/other.dat", std::string("x"));
    in.dir.write("in/d*/a.dat", std::string("x"));
    ASSERT_EQ(mv::parsedatadir(), 1);
    EXPECT_EQ(slurp("out/s[1]/a-ms.dac"), "file=a.dat\nruleset=ms\n");
    EXPECT_EQ(slurp("out/s[1]/a-lynx.dac"), "file=a.dat\nruleset=lynx\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("out/s[1]"), fs::directory_iterator()), 2);
    EXPECT_TRUE(fs::is_empty("sets"));
}

// Installed, the game's own data folder is scanned after the player's.
TEST(DataDir, InstalledPackFolderIsScannedAfterThePlayersOwn)
{
    inside in("./sets", "./data", "./pack");
    for (const char* dir : {"data", "pack"})
        fs::create_directories(dir);
    in.dir.write("data/mine.dat", std::string("x"));
    in.dir.write("pack/lumos.dat", std::string("x"));
    std::vector<mv::dataconfig> configs;
    ASSERT_EQ(mv::listdataconfigs(configs), 1);
    std::vector<std::string> names;
    for (const mv::dataconfig& c : configs)
        names.push_back(c.path + " " + c.datname);
    EXPECT_EQ(names, (std::vector<std::string>{"./sets/mine-ms.dac mine.dat",
                                               "./sets/mine-lynx.dac mine.dat",
                                               "./sets/lumos-ms.dac lumos.dat",
                                               "./sets/lumos-lynx.dac lumos.dat"}));
}

// A data file of the installed pack that has the name of one of the
// player's own gives way to it: its level sets are listed once.
TEST(DataDir, PlayersOwnFileHidesThePacksOfTheSameName)
{
    inside in("./sets", "./data", "./pack");
    for (const char* dir : {"data", "pack"})
        fs::create_directories(dir);
    in.dir.write("data/lumos.dat", std::string("mine"));
    in.dir.write("pack/lumos.dat", std::string("installed"));
    in.dir.write("pack/other.dat", std::string("installed"));
    std::vector<mv::dataconfig> configs;
    ASSERT_EQ(mv::listdataconfigs(configs), 1);
    std::vector<std::string> names;
    for (const mv::dataconfig& c : configs)
        names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"lumos-ms.dac", "lumos-lynx.dac", "other-ms.dac",
                                               "other-lynx.dac"}));
}

} // namespace

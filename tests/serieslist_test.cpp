// The level set list: data and configuration files of the level set
// directory, their rules and messages, the order and the preferred set.
#include "levelset_text.h"
#include "series.h"
#include "serieslist.h"
#include "settings.h"
#include "state.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the source of two tiny levels through the compiler to get the bytes of a usable data file,
// which is why the tests expect a count of 2. A compile failure is recorded with its message but
// does not stop the test.
std::vector<uint8_t> compiled(const std::string& ruleset)
{
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(mv::compilelevelset("ruleset " + ruleset + "\nlevel 1\nmap\n@E\nend\n"
                                    "level 2\nmap\n@ E\nend\n",
                                    "fixture", out, error))
        << error;
    return out;
}

// A level set directory "sets" and a data directory "data" in a fresh
// directory, installed as the program's directories while the test runs.
struct setdirs {
    testdir dir;
    setdirs()
    {
        std::filesystem::create_directory(dir.path / "sets");
        std::filesystem::create_directory(dir.path / "data");
        mv::seriesdir = strdup(dir.file("sets").c_str());
        mv::seriesdatdir = strdup(dir.file("data").c_str());
    }
    // Frees whatever the two pointers hold by then, so a test that swaps in another directory must
    // put a malloc'd string there. They end as null, so the next test cannot pick up a freed path.
    ~setdirs()
    {
        std::free(mv::seriesdir);
        std::free(mv::seriesdatdir);
        mv::seriesdir = mv::seriesdatdir = nullptr;
    }
    std::string set(const std::string& name, const std::string& bytes) const
    {
        return dir.write("sets/" + name, bytes);
    }
    std::string set(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        return dir.write("sets/" + name, bytes);
    }
    std::string data(const std::string& name, const std::string& ruleset = "ms") const
    {
        return dir.write("data/" + name, compiled(ruleset));
    }
};

// The list built, with what it reported.
struct builtlist {
    mv::gameseries* list = nullptr;
    int count = 0;
    int result = 0;
    std::string err;
    // A null preferred name asks for the sets of the directory. Stderr is captured around this one
    // call, so err has its reports and nothing else, and a test can compare it with the empty
    // string.
    explicit builtlist(const char* preferred = nullptr)
    {
        testing::internal::CaptureStderr();
        result = mv::createserieslist(preferred, &list, &count);
        err = testing::internal::GetCapturedStderr();
    }
    ~builtlist()
    {
        // The list is released only when the call reported success; after a result of 0 the
        // pointer and count are left alone.
        if (result)
            mv::freeserieslist(list, count);
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> v;
        for (int i = 0; i < count; ++i)
            v.push_back(list[i].name);
        return v;
    }
};

TEST(SeriesList, ValidSetListedAndOtherFilesRefusedWithTheirMessages)
{
    setdirs d;
    std::string dat = d.set("good.dat", compiled("ms"));
    std::string notes = d.set("notes.txt", std::string("just some words\n"));
    // A well-formed configuration whose data file does not exist, which earns a warning where
    // notes.txt earns an error.
    std::string dac = d.set("orphan.dac", std::string("file=gone.dat\nruleset=ms\n"));
    builtlist l;
    ASSERT_EQ(l.result, 1) << l.err;
    ASSERT_EQ(l.count, 1);
    EXPECT_STREQ(l.list[0].name, "good.dat");
    EXPECT_STREQ(l.list[0].listedname, "good.dat");
    EXPECT_EQ(std::string(l.list[0].datafilename), dat);
    EXPECT_EQ(l.list[0].ruleset, mv::Ruleset_MS);
    EXPECT_EQ(l.list[0].count, 2);
    EXPECT_NE(l.err.find("error: [series:"), std::string::npos) << l.err;
    // Starting the search at the closing bracket leaves the rest of the [series: prefix open,
    // while the newline at the end pins the message as complete.
    EXPECT_NE(l.err.find("] " + notes + ": not a valid data file or configuration file\n"),
              std::string::npos)
        << l.err;
    EXPECT_NE(l.err.find("warning: [series:"), std::string::npos) << l.err;
    EXPECT_NE(l.err.find("] cannot use orphan.dac: gone.dat unavailable\n"), std::string::npos)
        << l.err;
    EXPECT_EQ(std::count(l.err.begin(), l.err.end(), '\n'), 2) << l.err;
}

TEST(SeriesList, OrderedByUpperCasedNames)
{
    setdirs d;
    d.data("x.dat");
    // Three configurations may share one data file. Each name= value is a path of which the list
    // keeps the last part, so some/dir/beta is listed as beta. Upper-cased, the keys are ALPHA,
    // ALPHA2 and BETA, and a name that is the start of another comes first.
    for (const char* name : {"beta", "Alpha", "alpha2"})
        d.set(std::string(name) + ".dac", "file=x.dat\nname=some/dir/" + std::string(name) + "\n");
    builtlist l;
    ASSERT_EQ(l.result, 1) << l.err;
    EXPECT_EQ(l.names(), (std::vector<std::string>{"Alpha", "alpha2", "beta"}));
    EXPECT_EQ(l.err, "");
}

TEST(SeriesList, BlankAfterEqualsSignIsPartOfTheDataFileName)
{
    setdirs d;
    std::string spaced = d.data(" x.dat");
    // The blank belongs to the name, while the CR LF at the end does not. With no name= line the
    // set goes by the name of its configuration file.
    d.set("spaced.dac", std::string("file= x.dat\r\n"));
    builtlist l;
    ASSERT_EQ(l.result, 1) << l.err;
    ASSERT_EQ(l.count, 1);
    EXPECT_EQ(std::string(l.list[0].datafilename), spaced);
    EXPECT_STREQ(l.list[0].name, "spaced.dac");
}

// Each configuration over an MS data file (or a Lynx one), and what it makes.
TEST(SeriesList, ConfigurationDirectives)
{
    // The long lines work out like this: lastlevel= is 10 characters, so 244 zeros and a 7 make
    // exactly 255 and the value is 7. With 245 zeros the 7 is character 256 and is cut, which
    // leaves 0, a refused value. In the same way # and 254 blanks fill the line, so the
    // ruleset=lynx behind them is lost and the set stays MS.
    const struct {
        const char* label;
        const char* header; // ruleset of the data file
        std::string text;   // the configuration file
        const char* error;  // the report refusing it, or "" when listed
        // Compared for listed sets only; the zeros in a refused row are fillers. A later directive
        // overrides an earlier one, as in the rows where yes or no clears a flag, and a missing
        // lastlevel reads as 0.
        int ruleset, flags, lastlevel;
    } cases[] = {
        {"written by the menu", "ms", "file=x.dat\nruleset=lynx\n", "", mv::Ruleset_Lynx, 0, 0},
        {"key in any case, blanks around =", "ms", "file=x.dat\nRuleSet = LYNX\n", "",
         mv::Ruleset_Lynx, 0, 0},
        {"indented directive", "ms", "file=x.dat\n  RuleSet = LYNX\n",
         "invalid configuration file syntax", 0, 0, 0},
        {"line of blanks", "ms", "file=x.dat\n  \t\nruleset=lynx\n", "", mv::Ruleset_Lynx, 0, 0},
        {"CR LF line ends and a blank line", "ms",
         "file=x.dat\r\n\r\n# note\r\nruleset=lynx\r\n \r\nlastlevel=2\r\n", "",
         mv::Ruleset_Lynx, 0, 2},
        // A line is read up to 255 characters: one that long is whole, the
        // rest of a longer one is dropped rather than read as a line.
        {"directive of 255 characters", "ms",
         "file=x.dat\nlastlevel=" + std::string(255 - 10 - 1, '0') + "7\n", "", mv::Ruleset_MS, 0,
         7},
        {"directive cut at 255 characters", "ms",
         "file=x.dat\nlastlevel=" + std::string(255 - 10, '0') + "7\n",
         "invalid lastlevel in configuration file", 0, 0, 0},
        {"rest of a long line dropped", "ms",
         "file=x.dat\n#" + std::string(254, ' ') + "ruleset=lynx\n", "", mv::Ruleset_MS, 0, 0},
        {"MS over a Lynx header", "lynx", "file=x.dat\nruleset=ms\n", "", mv::Ruleset_MS, 0, 0},
        {"header's ruleset by default", "lynx", "file=x.dat\n", "", mv::Ruleset_Lynx, 0, 0},
        {"unknown ruleset", "ms", "file=x.dat\nruleset=dos\n",
         "invalid ruleset in configuration file", 0, 0, 0},
        {"lastlevel", "ms", "file=x.dat\n# ends early\n\nlastlevel=12 trailing words\n", "",
         mv::Ruleset_MS, 0, 12},
        {"lastlevel 0", "ms", "file=x.dat\nlastlevel=0\n", "invalid lastlevel in configuration file",
         0, 0, 0},
        {"lastlevel 12a", "ms", "file=x.dat\nlastlevel=12a\n",
         "invalid lastlevel in configuration file", 0, 0, 0},
        {"usepasswords No", "ms", "file=x.dat\nusepasswords=No\n", "", mv::Ruleset_MS,
         mv::GSF_NOPASSWORDS, 0},
        {"usepasswords yes clears", "ms", "file=x.dat\nusepasswords=no\nusepasswords=yes\n", "",
         mv::Ruleset_MS, 0, 0},
        {"fixlynx 1", "ms", "file=x.dat\nfixlynx=1\n", "", mv::Ruleset_MS, mv::GSF_LYNXFIX, 0},
        {"fixlynx no clears", "ms", "file=x.dat\nfixlynx=1\nfixlynx=no\n", "", mv::Ruleset_MS, 0, 0},
        {"value missing", "ms", "file=x.dat\nname=\n", "invalid configuration file syntax", 0, 0,
         0},
        {"first line without =", "ms", "file x.dat\n", "bad filename in configuration file", 0, 0,
         0},
        {"empty data file name", "ms", "file=\nruleset=ms\n", "bad filename in configuration file",
         0, 0, 0},
    };
    for (const auto& c : cases) {
        setdirs d;
        d.data("x.dat", c.header);
        std::string dac = d.set("pack.dac", std::string(c.text));
        d.set("other.dat", compiled("ms")); // keeps the list from being empty
        builtlist l;
        ASSERT_EQ(l.result, 1) << c.label << ": " << l.err;
        // Stays null when pack.dac was refused, which is the outcome the rows with an error text
        // want.
        const mv::gameseries* found = nullptr;
        for (int i = 0; i < l.count; ++i)
            if (!std::strcmp(l.list[i].name, "pack.dac"))
                found = &l.list[i];
        if (*c.error) {
            EXPECT_FALSE(found) << c.label;
            EXPECT_NE(l.err.find("] " + dac + ": " + c.error + "\n"), std::string::npos)
                << c.label << ": " << l.err;
            EXPECT_EQ(std::count(l.err.begin(), l.err.end(), '\n'), 1) << c.label << ": " << l.err;
            continue;
        }
        ASSERT_TRUE(found) << c.label << ": " << l.err;
        EXPECT_EQ(l.err, "") << c.label;
        EXPECT_EQ(found->ruleset, c.ruleset) << c.label;
        EXPECT_EQ(found->seriesflags, c.flags) << c.label;
        EXPECT_EQ(found->lastlevel, c.lastlevel) << c.label;
        // The path is built from the data directory, although pack.dac itself lies in sets.
        EXPECT_EQ(std::string(found->datafilename), d.dir.file("data/x.dat")) << c.label;
        EXPECT_EQ(found->count, 2) << c.label;
    }
}

TEST(SeriesList, UnknownKeyWarnsWithLineNumberAndRefusesTheSet)
{
    setdirs d;
    d.data("x.dat");
    std::string dac = d.set("pack.dac", std::string("file=x.dat\n# a note\nColour = red\n"));
    d.set("other.dat", compiled("ms"));
    builtlist l;
    ASSERT_EQ(l.result, 1) << l.err;
    EXPECT_EQ(l.names(), std::vector<std::string>{"other.dat"});
    size_t warning = l.err.find("warning: [series:");
    size_t error = l.err.find("] " + dac + ": unrecognized setting in configuration file\n");
    EXPECT_NE(l.err.find("] line 3: directive \"colour\" unknown\n"), std::string::npos) << l.err;
    ASSERT_NE(warning, std::string::npos) << l.err;
    ASSERT_NE(error, std::string::npos) << l.err;
    // The warning about the line comes first, then the error that drops the whole file, so the
    // cause is read before the result.
    EXPECT_LT(warning, error);
}

TEST(SeriesList, PreferredNameMatchesExactly)
{
    setdirs d;
    d.set("lumos.dat", compiled("ms"));
    d.set("other.dat", compiled("lynx"));
    {
        // Differs from lumos.dat in case alone, and that is enough to find nothing. The inner
        // block ends this attempt before the next list is built.
        builtlist l("LUMOS.DAT");
        EXPECT_EQ(l.result, 0);
        EXPECT_NE(l.err.find("] LUMOS.DAT: no such data file\n"), std::string::npos) << l.err;
    }
    builtlist l("lumos.dat");
    ASSERT_EQ(l.result, 1) << l.err;
    EXPECT_EQ(l.names(), std::vector<std::string>{"lumos.dat"});
    EXPECT_EQ(l.list[0].seriesflags & mv::GSF_NOSOLUTIONFILE, 0);
}

TEST(SeriesList, PreferredPathIsTheOnlySetAndUsesNoSolutionFileOfItsOwn)
{
    setdirs d;
    d.set("in-dir.dat", compiled("ms"));
    std::string elsewhere = d.dir.write("elsewhere.dat", compiled("lynx"));
    builtlist l(elsewhere.c_str());
    ASSERT_EQ(l.result, 1) << l.err;
    ASSERT_EQ(l.count, 1);
    EXPECT_STREQ(l.list[0].name, "elsewhere.dat");
    // The listed name keeps the path as it was given, while name is cut down to the last part.
    EXPECT_EQ(std::string(l.list[0].listedname), elsewhere);
    EXPECT_EQ(std::string(l.list[0].datafilename), elsewhere);
    EXPECT_EQ(l.list[0].ruleset, mv::Ruleset_Lynx);
    EXPECT_NE(l.list[0].seriesflags & mv::GSF_NOSOLUTIONFILE, 0);
    // A preferred path leaves the directory setting empty, not null. The destructor of setdirs
    // later passes this pointer to free, so the empty string has to be malloc'd as well.
    EXPECT_STREQ(mv::seriesdir, "");
}

TEST(SeriesList, NothingToListIsReported)
{
    setdirs d;
    d.set("notes.txt", std::string("words\n"));
    std::string bad = d.dir.write("bad.dat", std::string("words\n"));
    const struct {
        std::string preferred, message;
    } cases[] = {
        {"", d.dir.file("sets") + ": directory contains no data files\n"},
        {bad, bad + ": couldn't read data file\n"},
    };
    // An empty preferred name counts as none, so the first row searches the directory. It goes
    // before the path row because a preferred path can blank seriesdir, as the test above shows.
    for (const auto& c : cases) {
        builtlist l(c.preferred.c_str());
        EXPECT_EQ(l.result, 0) << c.preferred;
        EXPECT_NE(l.err.find(c.message), std::string::npos) << l.err;
    }
    std::free(mv::seriesdir);
    // With no directory to search, the call fails without a word. The replacement is malloc'd for
    // the free in setdirs.
    mv::seriesdir = strdup("");
    builtlist none;
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.err, "");
}

TEST(SeriesList, SetTakenFromTheListOutlivesIt)
{
    setdirs d;
    std::string dat = d.set("good.dat", compiled("ms"));
    mv::gameseries series;
    {
        // The list is freed at the end of this block, so series must not share its strings; the
        // checks below would otherwise read released memory.
        builtlist l;
        ASSERT_EQ(l.result, 1) << l.err;
        mv::getseriesfromlist(&series, l.list, 0);
    }
    EXPECT_EQ(std::string(series.datafilename), dat);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::readseriesfile(&series), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(series.count, 2);
    mv::freeseriesdata(&series);
    // Release also resets the fields: the pointer becomes null and the name empty, so neither
    // refers to freed data.
    EXPECT_EQ(series.count, 0);
    EXPECT_EQ(series.datafilename, nullptr);
    EXPECT_STREQ(series.name, "");
}

TEST(SeriesList, SetByPathReadsAConfigurationFromTheDataDirectory)
{
    setdirs d;
    d.data("x.dat", "lynx");
    // The configuration lies outside both directories, yet its file= line is still looked up in
    // data. Its ruleset=ms wins over the Lynx header of x.dat.
    std::string dac = d.dir.write("elsewhere.dac", std::string("file=x.dat\nruleset=ms\n"));
    mv::gameseries series;
    std::memset(&series, 0, sizeof series);
    ASSERT_EQ(mv::getseriesbypath(dac.c_str(), &series), 1);
    EXPECT_EQ(series.ruleset, mv::Ruleset_MS);
    EXPECT_EQ(std::string(series.datafilename), d.dir.file("data/x.dat"));
    EXPECT_NE(series.seriesflags & mv::GSF_NOSOLUTIONFILE, 0);
    EXPECT_STRNE(mv::seriesdir, ""); // unlike a preferred path, it leaves the directory alone
    mv::freeseriesdata(&series);
}

TEST(Strupr, UpperCasesEveryCharacter)
{
    char out[32];
    // The destination comes first and must have room for the text and its terminator, 12
    // characters here. Digits, the hyphen and the dot have no upper case and pass through.
    mv::strupr(out, "alpha-2.dat");
    EXPECT_STREQ(out, "ALPHA-2.DAT");
}

} // namespace

// The command line read in-process: settings, the start-up record and the
// name rules that the program cannot show yet.
#include "startup.h"

#include "settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The settings are globals that keep their values from one parse to the next, so every reading has
// to begin from these fixed ones. DEFAULTS spells out the same values as text (-1 here is n-1
// there, usepasswds 1 is p1), so the two must change together.
void resetsettings()
{
    mv::volumelevel = -1;
    mv::soundbufsize = 0;
    mv::fullscreen = 0;
    mv::silence = 0;
    mv::showhistogram = 0;
    mv::noframeskip = 0;
    mv::usepasswds = 1;
    mv::readonly = 0;
    mv::startup::mudsucking = 1;
}

// Keeps an option that was never given apart from one given an empty value: without -R the text is
// R=(null), with -R and an empty argument it is R=. It also keeps a null pointer out of the
// std::string constructor, which must not get one.
std::string show(const char* s) { return s ? s : "(null)"; }

struct Outcome {
    int result;
    std::string settings; // after reading
    std::string record;   // after the name checks
};

// Takes its arguments by value because it adds the program name in front and hands out writable
// pointers to the characters.
Outcome readargs(std::vector<std::string> args)
{
    resetsettings();
    args.insert(args.begin(), "morvane");
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so the vector must not grow or be altered from
    // here on; that is why the program name is inserted first.
    for (std::string& a : args)
        argv.push_back(a.data());
    // Ends the array the way main's argv ends; the count passed below comes from args and leaves
    // this entry out.
    argv.push_back(nullptr);

    mv::startupdata start{};
    mv::dirrequest dirs{};
    int pedantic = 0, printdirs = 0;
    Outcome out;
    out.result = mv::readcmdline(static_cast<int>(args.size()), argv.data(), &start, &dirs,
                                 &pedantic, &printdirs);
    // Taken before the final reset wipes the globals. Each letter is the option's own, followed by
    // the raw value, so -p, which turns passwords off, shows as p0.
    out.settings = "F" + std::to_string(mv::fullscreen) + " f" + std::to_string(mv::noframeskip)
                   + " H" + std::to_string(mv::showhistogram) + " p"
                   + std::to_string(mv::usepasswds) + " q" + std::to_string(mv::silence) + " r"
                   + std::to_string(mv::readonly) + " a" + std::to_string(mv::soundbufsize)
                   + " n" + std::to_string(mv::volumelevel) + " m"
                   + std::to_string(mv::startup::mudsucking) + " P" + std::to_string(pedantic)
                   + " d" + std::to_string(printdirs) + " R=" + show(dirs.resdir)
                   + " L=" + show(dirs.seriesdir) + " D=" + show(dirs.seriesdatdir)
                   + " S=" + show(dirs.savedir);
    // After a failed parse the name checks are skipped, and the record then shows the names just
    // as the parse left them.
    if (out.result == mv::CMDLINE_CONTINUE)
        mv::checknames(&start);
    // The four digits after lstb are the series, scores, times and batch flags in that order: -t
    // alone gives 0010. The text must be built before the start-up data is freed.
    out.record = "name=" + show(start.filename) + " sname=" + show(start.savefilename)
                 + " level=" + std::to_string(start.levelnum) + " lstb="
                 + std::to_string(start.listseries) + std::to_string(start.listscores)
                 + std::to_string(start.listtimes) + std::to_string(start.batchverify);
    mv::freestartupdata(&start);
    resetsettings();
    return out;
}

// Must stay above the case tables: they copy these strings while being initialised, which happens
// in order of definition within a file.
const std::string DEFAULTS = "F0 f0 H0 p1 q0 r0 a0 n-1 m1 P0 d0 R=(null) L=(null) D=(null) S=(null)";
const std::string NONAMES = "name= sname=(null) level=0 lstb=0000";

struct SettingsCase {
    std::vector<std::string> args;
    std::string settings;
};

// In the last row -x is the value of -L, although on its own it is an unrecognized option.
const SettingsCase settingcases[] = {
    {{}, DEFAULTS},
    {{"-F", "-f", "-H", "-p", "-q", "-r", "-P", "-d"},
     "F1 f1 H1 p0 q1 r1 a0 n-1 m1 P1 d1 R=(null) L=(null) D=(null) S=(null)"},
    // Toggles flip each time; -a counts.
    {{"-FF", "-rrr", "-PP", "-aaa", "-a"},
     "F0 f0 H0 p1 q0 r1 a4 n-1 m1 P0 d0 R=(null) L=(null) D=(null) S=(null)"},
    // Numbers are taken unchecked; text that is no number reads as 0.
    {{"-m", "3", "-n0"}, "F0 f0 H0 p1 q0 r0 a0 n0 m3 P0 d0 R=(null) L=(null) D=(null) S=(null)"},
    {{"-m-2", "-n", "x"}, "F0 f0 H0 p1 q0 r0 a0 n0 m-2 P0 d0 R=(null) L=(null) D=(null) S=(null)"},
    {{"-n", "99999999999"},
     "F0 f0 H0 p1 q0 r0 a0 n2147483647 m1 P0 d0 R=(null) L=(null) D=(null) S=(null)"},
    // A later directory option replaces an earlier one; values are taken as given.
    {{"-Done", "-D", "two", "-L", "-x", "-R", "", "-S/s"},
     "F0 f0 H0 p1 q0 r0 a0 n-1 m1 P0 d0 R= L=-x D=two S=/s"},
};

TEST(StartUp, Settings)
{
    for (const SettingsCase& c : settingcases) {
        Outcome out = readargs(c.args);
        EXPECT_EQ(out.result, mv::CMDLINE_CONTINUE);
        EXPECT_EQ(out.settings, c.settings) << testing::PrintToString(c.args);
    }
}

struct NamesCase {
    std::vector<std::string> args;
    std::string record;
};

// A bare -- is dropped and ends the options, so the -3 after it becomes a name, while +4 still
// counts as level 4.
const NamesCase namecases[] = {
    {{}, NONAMES},
    {{"a.dat"}, "name=a.dat sname=(null) level=0 lstb=0000"},
    {{"a.dat", "b.mvs", "7"}, "name=a.dat sname=b.mvs level=7 lstb=0000"},
    {{"7", "a.dat", "b.mvs"}, "name=a.dat sname=b.mvs level=7 lstb=0000"},
    // A third name replaces the second.
    {{"a", "b", "c", "d"}, "name=a sname=d level=0 lstb=0000"},
    // Only the first number is a level number; later ones are names.
    {{"5", "6", "7"}, "name=6 sname=7 level=5 lstb=0000"},
    // 0, a lone dash, negative and partial numbers are names.
    {{"0", "-"}, "name=0 sname=- level=0 lstb=0000"},
    {{"12x", "--", "-3", "+4"}, "name=12x sname=-3 level=4 lstb=0000"},
    {{"--", "-3", "4"}, "name=-3 sname=(null) level=4 lstb=0000"},
    {{"99999999999"}, "name=99999999999 sname=(null) level=0 lstb=0000"},
    // The list flags alone name no file; scores, times, batch or a level
    // number fall back to the default data file.
    {{"-l"}, "name= sname=(null) level=0 lstb=1000"},
    {{"-s"}, "name=lumos.dat sname=(null) level=0 lstb=0100"},
    {{"-t"}, "name=lumos.dat sname=(null) level=0 lstb=0010"},
    {{"-b"}, "name=lumos.dat sname=(null) level=0 lstb=0001"},
    {{"3"}, "name=lumos.dat sname=(null) level=3 lstb=0000"},
    {{"-s", "x.dat"}, "name=x.dat sname=(null) level=0 lstb=0100"},
};

TEST(StartUp, Names)
{
    for (const NamesCase& c : namecases) {
        Outcome out = readargs(c.args);
        EXPECT_EQ(out.result, mv::CMDLINE_CONTINUE);
        EXPECT_EQ(out.record, c.record) << testing::PrintToString(c.args);
    }
}

TEST(StartUp, NamesAreCutToThePathBufferLength)
{
    std::string longname(5000, 'n');
    Outcome out = readargs({longname, longname});
    std::string cut(4096, 'n');
    EXPECT_EQ(out.record, "name=" + cut + " sname=" + cut + " level=0 lstb=0000");
}

// The -F before the bad option has taken effect, the -r after it has not. In the second call a, b
// and 1 fill both names and the level, so c is refused and the settings stay at DEFAULTS.
TEST(StartUp, ErrorsStopBeforeLaterItems)
{
    testing::internal::CaptureStderr();
    Outcome bad = readargs({"-F", "-x", "-r"});
    Outcome toomany = readargs({"a", "b", "1", "c", "-r"});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bad.result, mv::CMDLINE_FAILED);
    EXPECT_EQ(bad.settings,
              "F1 f0 H0 p1 q0 r0 a0 n-1 m1 P0 d0 R=(null) L=(null) D=(null) S=(null)");
    EXPECT_EQ(toomany.result, mv::CMDLINE_FAILED);
    EXPECT_EQ(toomany.settings, DEFAULTS);
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix; the second message follows somewhere later in the same captured text.
    EXPECT_EQ(err.rfind("unrecognized option: -x\nUsage:", 0), 0u) << err;
    EXPECT_NE(err.find("too many arguments: c\nUsage:"), std::string::npos) << err;
}

} // namespace

// The built program run as a process: what it prints on each stream and
// its exit status.
#include "runprogram.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Result = programresult;

// Starts the program that MORVANE_BIN names with these arguments. The entries of env have the form
// NAME=value, and a test that leaves env out passes an empty list. The result carries both output
// streams and the exit status.
Result run(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
{
    return runprogram(MORVANE_BIN, args, env);
}

// s must not be longer than width: the subtraction is unsigned, so one character too many wraps to
// a huge count and the string constructor throws. At width 6, "   -D" has 5 characters and gets
// one blank, while "Usage:" fills the column and gets none.
std::string pad(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

// The usage table: a 6-wide option column, two blanks, and the
// descriptions widened to the longest one (67 characters).
std::string usagetext()
{
    // The order of the rows matters, because the finished text is compared as one string. The
    // first row holds the 67-character description that sets the width of the second column.
    const char* rows[][2] = {
        {"Usage:", "morvane [-hvVdlsbtpqrPFa] [-n N] [-DLRS DIR] [NAME] [SNAME] [LEVEL]"},
        {"   -D", "Read data files from DIR instead of the default."},
        {"   -L", "Read level sets from DIR instead of the default."},
        {"   -R", "Read resource files from DIR instead of the default."},
        {"   -S", "Save games in DIR instead of the default."},
        {"   -p", "Disable password checking."},
        {"   -F", "Run in fullscreen mode."},
        {"   -q", "Run quietly."},
        {"   -r", "Run in read-only mode; solutions will not be saved."},
        {"   -P", "Put Lynx ruleset emulation in pedantic mode."},
        {"   -n", "Set initial volume level to N."},
        {"   -a", "Double the size of the sound buffer (can be repeated)."},
        {"   -l", "Display the list of available data files and exit."},
        {"   -s", "Display scores for the selected data file and exit."},
        {"   -t", "Display times for the selected data file and exit."},
        {"   -b", "Batch-verify solutions for the selected data file and exit."},
        {"   -h", "Display this help and exit."},
        {"   -d", "Display default directories and exit."},
        {"   -v", "Display version number and exit."},
        {"   -V", "Display version and license information and exit."},
    };
    std::string text;
    // A row comes to 6 + 2 + 67 = 75 characters before the newline. The trailing blanks are part
    // of what the program must print.
    for (auto& row : rows)
        text += pad(row[0], 6) + "  " + pad(row[1], 67) + "\n";
    // These closing lines span both columns, so they are filled to the same 75 characters as the
    // rows above.
    for (const char* line : {"NAME specifies which data file to use.",
                             "LEVEL specifies which level to start at.",
                             "SNAME specifies an alternate solution file."})
        text += pad(line, 75) + "\n";
    return text;
}

// The labels are filled to 33 characters so that the paths line up. The arguments come in the
// order of the printed lines, which is not the order of the letters in -DLRS.
std::string dirs(const std::string& res, const std::string& sets, const std::string& data,
                 const std::string& save)
{
    return "Resource files read from:        " + res + "\n" +
           "Level sets read from:            " + sets + "\n" +
           "Configured data files read from: " + data + "\n" +
           "Solution files saved in:         " + save + "\n";
}

// What -d prints when no single directory was set: four fixed names under one root. A root of "."
// gives "./res", "./sets", "./data" and "./save".
std::string defaultdirs(const std::string& root)
{
    return dirs(root + "/res", root + "/sets", root + "/data", root + "/save");
}

// Report lines carry the reporting line number, which is not ours to pin.
std::string withoutlines(const std::string& text)
{
    // The brackets and the program name stay in the text and are still compared; just the digits
    // become N. "error: [morvane:412] x" turns into "error: [morvane:N] x", so moving code in the
    // program does not break the expectations.
    return std::regex_replace(text, std::regex(R"(\[morvane:[0-9]+\])"), "[morvane:N]");
}

// Runs the program once per row, without extra environment entries. A report that was asked for
// goes to standard output with status 0; a bad command line leaves standard output empty and puts
// the usage table on the error stream with status 1.
TEST(CommandLine, Reports)
{
    const std::string usage = usagetext();
    // One command line and what must come of it. In the row "-d -S" the missing value wins over
    // the directory report, so -d does not end the run where it stands, as -v and -h do.
    struct Case {
        std::vector<std::string> args;
        std::string out, err;
        int status;
    } cases[] = {
        {{"-v"}, "1.3.0\n", "", 0},
        {{"-h"}, usage, "", 0},
        // Items are taken in order: the first report ends the run.
        {{"-v", "-x"}, "1.3.0\n", "", 0},
        {{"-h", "-v"}, usage, "", 0},
        {{"-x"}, "", "unrecognized option: -x\n" + usage, 1},
        {{"-x", "-v"}, "", "unrecognized option: -x\n" + usage, 1},
        {{"-vx"}, "1.3.0\n", "", 0},
        {{"-ax"}, "", "unrecognized option: -x\n" + usage, 1},
        {{"-D"}, "", "option requires an argument: -D\n" + usage, 1},
        {{"-d", "-S"}, "", "option requires an argument: -S\n" + usage, 1},
        {{"--foo"}, "", usage, 1},
        {{"a", "b", "3", "d"}, "", "too many arguments: d\n" + usage, 1},
        {{"3", "a", "b", "-d", "c"}, "", "too many arguments: c\n" + usage, 1},
        // A positional 0 and a lone dash are names, so the count runs out.
        {{"0", "5", "a", "b"}, "", "too many arguments: b\n" + usage, 1},
        {{"-", "5", "a", "b"}, "", "too many arguments: b\n" + usage, 1},
        // Three names and a level number need not clash: names replace.
        {{"a", "b", "c", "d", "-d"}, defaultdirs("."), "", 0},
        {{"a", "b", "3", "-d"}, defaultdirs("."), "", 0},
        {{"-lstb", "-d"}, defaultdirs("."), "", 0},
    };
    for (const Case& c : cases) {
        Result r = run(c.args);
        // Names the command line in a failure message. The checks are EXPECT, so one bad row does
        // not hide the rows after it.
        std::string where = testing::PrintToString(c.args);
        EXPECT_EQ(r.out, c.out) << where;
        EXPECT_EQ(withoutlines(r.err), c.err) << where;
        EXPECT_EQ(r.status, c.status) << where;
    }
}

// Every row asks for -d and reads the answer from the report. The rows show the order of
// preference: an option first, then MORVANESAVEDIR for the save directory, then a name under
// MORVANEDIR, then one under ".". With MORVANEDIR=/r and -L, -D and -R given, just the save
// directory falls back, to "/r/save". A variable set to nothing counts as not set.
TEST(CommandLine, Directories)
{
    // The two sides of the length limit for a directory: 4095 characters are taken, 4096 are
    // refused and a default is used.
    const std::string L(4096, 'l'), L1(4095, 'l');
    // The root has a lower limit than a full directory name. The slash counts too, so these are
    // 4087 characters, which are accepted, and 4088, which bring a warning and the root ".".
    const std::string root4087 = "/" + std::string(4086, 'r');
    const std::string root4088 = "/" + std::string(4087, 'r');
    const std::string err = "error: [morvane:N] ";
    const std::string warn = "warning: [morvane:N] ";
    struct Case {
        std::vector<std::string> env;
        std::vector<std::string> args;
        // When several options are too long, their reports come in the order -L, -D, -R, -S,
        // whatever their order on the command line. The row that gives -S, -R, -D, -L pins this.
        std::string out, err;
    } cases[] = {
        {{}, {"-d"}, defaultdirs("."), ""},
        {{"MORVANEDIR=/tmp/r"}, {"-d"}, defaultdirs("/tmp/r"), ""},
        {{"MORVANEDIR=/tmp/r/"}, {"-d"}, defaultdirs("/tmp/r"), ""},
        {{"MORVANEDIR="}, {"-d"}, defaultdirs("."), ""},
        {{"MORVANEDIR=" + root4087}, {"-d"}, defaultdirs(root4087), ""},
        {{"MORVANEDIR=" + root4088}, {"-d"}, defaultdirs("."),
         warn + "Value of environment variable MORVANEDIR is too long\n"},
        // The root is looked at only when a directory needs it.
        {{"MORVANEDIR=" + root4088}, {"-d", "-Rr", "-Ll", "-Dd", "-Ss"}, dirs("r", "l", "d", "s"), ""},
        {{"MORVANEDIR=/r"}, {"-d", "-L", "l", "-D", "d", "-R", "r"}, dirs("r", "l", "d", "/r/save"), ""},
        {{"MORVANEDIR=/r", "MORVANESAVEDIR=/ms"}, {"-d"}, dirs("/r/res", "/r/sets", "/r/data", "/ms"), ""},
        {{"MORVANESAVEDIR=/ms"}, {"-d", "-S", "/s"}, dirs("./res", "./sets", "./data", "/s"), ""},
        {{"MORVANESAVEDIR="}, {"-d"}, defaultdirs("."), ""},
        {{"MORVANESAVEDIR=" + L1}, {"-d"}, dirs("./res", "./sets", "./data", L1), ""},
        {{"MORVANESAVEDIR=" + L}, {"-d"}, defaultdirs("."),
         warn + "Value of environment variable MORVANESAVEDIR is too long\n"},
        // Option values of 4096 characters or more give way to the defaults.
        {{}, {"-d", "-L", L}, defaultdirs("."),
         err + "Data (-D) directory name is too long; using default value instead\n"},
        {{}, {"-d", "-D" + L}, defaultdirs("."),
         err + "Configured data (-C) directory name is too long; using default value instead\n"},
        {{}, {"-d", "-R", L + "x"}, defaultdirs("."),
         err + "Resource (-R) directory name is too long; using default value instead\n"},
        {{}, {"-d", "-S", L}, defaultdirs("."),
         err + "Save (-S) directory name is too long; using default value instead\n"},
        {{}, {"-d", "-L", L1, "-D", L1, "-R", L1, "-S", L1}, dirs(L1, L1, L1, L1), ""},
        {{"MORVANESAVEDIR=/ms"}, {"-S", L, "-R", L, "-d", "-D", L, "-L", L},
         dirs("./res", "./sets", "./data", "/ms"),
         err + "Data (-D) directory name is too long; using default value instead\n" +
             err + "Configured data (-C) directory name is too long; using default value instead\n" +
             err + "Resource (-R) directory name is too long; using default value instead\n" +
             err + "Save (-S) directory name is too long; using default value instead\n"},
        // A later option replaces an earlier one; a value may begin with a dash.
        {{}, {"-D", "a", "-Db", "-d", "-L", "-x", "-S", "--"}, dirs("./res", "-x", "b", "--"), ""},
    };
    for (const Case& c : cases) {
        Result r = run(c.args, c.env);
        // Cut to 60 characters each, because some rows hold values of more than 4000 characters
        // that would flood the failure message.
        std::string where = testing::PrintToString(c.env).substr(0, 60) + " " +
                            testing::PrintToString(c.args).substr(0, 60);
        EXPECT_EQ(r.out, c.out) << where;
        EXPECT_EQ(withoutlines(r.err), c.err) << where;
        // A name that is too long is reported but does not fail the run: the program goes on with
        // the default and still ends with status 0.
        EXPECT_EQ(r.status, 0) << where;
    }
}

// The version table shows our licence, word for word, within 79 columns.
TEST(CommandLine, VersionShowsTheLicence)
{
    // The output is taken apart in two steps: the first line is the version heading, and the lines
    // after it are the licence behind a margin.
    Result r = run({"-V"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::istringstream lines(r.out);
    std::string line, shown;
    ASSERT_TRUE(std::getline(lines, line));
    // Compares just the 23 characters of the name and version; what follows on that line is left
    // open.
    EXPECT_EQ(line.substr(0, 23), "Morvane2X version 1.3.0");
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 79u) << line;
        // Drops the 10-column margin. substr throws on a line shorter than 10 characters, so the
        // margin must be present even on blank lines. The added space keeps the last word of one
        // line apart from the first word of the next.
        shown += line.substr(10) + " ";
    }
    // The two literals are joined by the compiler, so MORVANE_SOURCE_DIR must be defined as a
    // quoted string.
    std::ifstream file(MORVANE_SOURCE_DIR "/LICENSE");
    std::string licence;
    std::string word;
    // Reading by words makes line breaks and runs of blanks equal. The same is done below to the
    // shown text, so the program may wrap the licence at other places than the file does.
    while (file >> word)
        licence += word + " ";
    std::istringstream words(shown);
    std::string normalised;
    while (words >> word)
        normalised += word + " ";
    // A licence file that could not be opened leaves this string empty. Stopping here gives a
    // clear failure instead of a comparison with nothing.
    ASSERT_FALSE(licence.empty());
    EXPECT_EQ(normalised, licence);
}

} // namespace

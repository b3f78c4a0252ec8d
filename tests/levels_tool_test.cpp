// The level-set compiler as a command.
#include "runprogram.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

programresult run(const std::string& args)
{
    return runprogram(toolpath("morvane-levels"), words(args));
}

TEST(LevelsTool, CompileDecompileCompile)
{
    testdir dir;
    dir.write("a.txt", "ruleset lynx\nlevel 3\ntitle Three\nmap\n#@E#\nend\n");
    ASSERT_EQ(run(dir.file("a.txt") + " x").status, 2); // no command word: usage
    programresult r = run("compile " + dir.file("a.txt") + " " + dir.file("a.dat"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(run("decompile " + dir.file("a.dat") + " " + dir.file("b.txt")).status, 0);
    // The bare title of a.txt comes back in quotes, so the two texts differ and only the data
    // files can be compared.
    EXPECT_NE(slurp(dir.file("b.txt")).find("title \"Three\"\n"), std::string::npos);
    EXPECT_EQ(run("compile " + dir.file("b.txt") + " " + dir.file("b.dat")).status, 0);
    EXPECT_EQ(slurp(dir.file("a.dat")), slurp(dir.file("b.dat")));
}

TEST(LevelsTool, Errors)
{
    testdir dir;
    std::string bad = dir.write("bad.txt", "level 1\n\nmap\n#Q\nend\n");
    std::string good = dir.write("good.txt", "ruleset ms\nlevel 1\nmap\n#@E\nend\n");
    std::string gooddat = dir.file("good.dat");
    ASSERT_EQ(run("compile " + good + " " + gooddat).status, 0);
    // /dev/full is the Linux device that fails each write for lack of space, so its two cases get
    // past their good input and fail only on output.
    struct Case {
        std::string args, err;
    } cases[] = {
        {"compile " + bad + " " + dir.file("out.dat"),
         "error: " + bad + ":4: unknown map symbol 'Q' in column 2\n"},
        {"compile " + dir.file("none.txt") + " " + dir.file("out.dat"),
         "error: " + dir.file("none.txt") + ": No such file or directory\n"},
        {"decompile " + bad + " " + dir.file("out.txt"),
         "error: " + bad + ": not a valid data file\n"},
        // A folder given as input, and a disk that is full.
        {"compile " + dir.path.string() + " " + dir.file("out.dat"),
         "error: " + dir.path.string() + ": Is a directory\n"},
        {"decompile " + dir.path.string() + " " + dir.file("out.txt"),
         "error: " + dir.path.string() + ": Is a directory\n"},
        {"compile " + good + " /dev/full", "error: /dev/full: No space left on device\n"},
        {"decompile " + gooddat + " /dev/full", "error: /dev/full: No space left on device\n"},
    };
    for (const auto& c : cases) {
        programresult r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.err, c.err);
    }
    // The failed runs aimed at these two paths may leave no output file behind, not even an empty
    // one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.dat")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

TEST(LevelsTool, Check)
{
    testdir dir;
    // Level 3 has a hole in its bottom wall at (2,2) and level 4 is closed, so one line comes out
    // and the status is 1 for the whole file.
    std::string open = dir.write("open.txt", "level 3\nmap\n#####\n#@ E#\n## ##\nend\n"
                                             "level 4\nmap\n#####\n#@ E#\n#####\nend\n");
    std::string closed = dir.write("closed.txt", "level 4\nmap\n#####\n#@ E#\n#####\nend\n");
    std::string closeddat = dir.file("closed.dat");
    ASSERT_EQ(run("compile " + closed + " " + closeddat).status, 0);
    std::string data = slurp(closeddat);
    std::string cut = dir.write("cut.dat", data.substr(0, data.size() - 4));
    std::string empty = dir.write("empty.txt", "");
    std::string bad = dir.write("bad.txt", "level 1\nmap\n#Q\nend\n");
    // Findings go to out and errors to err, and either gives status 1, so the stream tells them
    // apart. A data file cut short counts as a finding, an empty text as an error. Status 0 means
    // the file was read and nothing was found, whether it is source text or compiled data.
    struct Case {
        std::string args, out, err;
        int status;
    } cases[] = {
        {"check " + closed, "", "", 0},
        {"check " + closeddat, "", "", 0},
        {"check " + open,
         "level 3 (5,0): the hero can reach the map's edge: the level is not closed\n", "", 1},
        {"check " + cut, "level 4: the level record is damaged\n", "", 1},
        {"check " + empty, "", "error: " + empty + ": holds no levels\n", 1},
        {"check " + bad, "", "error: " + bad + ":3: unknown map symbol 'Q' in column 2\n", 1},
        {"check " + dir.path.string(), "", "error: " + dir.path.string() + ": Is a directory\n", 1},
        {"check " + dir.file("none.dat"), "",
         "error: " + dir.file("none.dat") + ": No such file or directory\n", 1},
    };
    for (const auto& c : cases) {
        programresult r = run(c.args);
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.status, c.status) << c.args;
    }
    // A command word without its file is a usage mistake with status 2, unlike the 1 of a file
    // that fails or has findings.
    programresult usage = run("check");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("check FILE"), std::string::npos);
}

} // namespace

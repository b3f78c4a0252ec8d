// The two layouts: a game folder keeps everything where it is started; an
// installed program (in bin/ beside share/morvane2x/res/rc) reads from the
// share folder and keeps the player's folders in the XDG data folder.
#include "gamedirs.h"
#include "runprogram.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Sets (or, with no value, unsets) a variable for the test's length.
struct envvar {
    std::string name;
    // No value means the variable was unset, which differs from set but empty; the destructor
    // needs the difference to restore it exactly.
    std::optional<std::string> old;
    envvar(const std::string& n, const std::optional<std::string>& value) : name(n)
    {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* v = std::getenv(n.c_str()))
            old = v;
        if (value)
            setenv(n.c_str(), value->c_str(), 1);
        else
            unsetenv(n.c_str());
    }
    ~envvar()
    {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// A relative or empty XDG_DATA_HOME is ignored, as the XDG rule says.
TEST(GameDirs, UserDataFolderFollowsTheXdgRule)
{
    const struct {
        std::optional<std::string> xdg, home;
        std::string expected;
    } cases[] = {
        {"/x/data", "/h", "/x/data/morvane2x"},
        {"/x/data/", "/h", "/x/data/morvane2x"},
        {std::nullopt, "/h", "/h/.local/share/morvane2x"},
        {"", "/h", "/h/.local/share/morvane2x"},
        {"rel/data", "/h", "/h/.local/share/morvane2x"},
        {"./data", "/h/", "/h/.local/share/morvane2x"},
    };
    for (const auto& c : cases) {
        // Both guards end with the loop pass, so every row starts from the original environment.
        envvar xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::userdatadir(), c.expected) << c.xdg.value_or("(unset)");
        std::string err = testing::internal::GetCapturedStderr();
        // Only a non-empty relative value earns the warning: "rel/data" and "./data" do, while ""
        // and an unset variable fall back to HOME silently.
        bool relative = c.xdg && !c.xdg->empty() && (*c.xdg)[0] != '/';
        EXPECT_EQ(withoutlines(err), relative ? "warning: [morvane:N] XDG_DATA_HOME is not an "
                                                "absolute path (" + *c.xdg + "): ignored\n"
                                              : "");
    }
}

TEST(GameDirs, InstalledShareIsFoundBesideTheProgramsFolder)
{
    testdir d;
    fs::create_directories(d.path / "usr/bin");
    fs::create_directories(d.path / "usr/share/morvane2x/res");
    fs::create_directories(d.path / "game/res");
    d.write("game/res/rc", std::string());
    // The program file itself is never created here; the lookup has to work from the folder part
    // of its path.
    std::string program = d.file("usr/bin/morvane");
    // Without the resource file there is no install.
    EXPECT_EQ(mv::installedshare(program), "");
    d.write("usr/share/morvane2x/res/rc", std::string());
    // The share folder comes back in resolved form, so the expected path is made canonical too, in
    // case the scratch folder lies behind a symbolic link.
    EXPECT_EQ(mv::installedshare(program), fs::canonical(d.path / "usr/share/morvane2x").string());
    // A game folder: res/ beside the program, no share/ above it.
    EXPECT_EQ(mv::installedshare(d.file("game/morvane")), "");
    // A bare name has no folder to search beside, so the answer is empty.
    EXPECT_EQ(mv::installedshare("morvane"), "");
}

TEST(GameDirs, FoldersAreMadeWithTheirParentsOnlyForTheUser)
{
    testdir d;
    EXPECT_EQ(mv::makefolders(d.file("a/b/c")), 1);
    struct stat st;
    ASSERT_EQ(stat(d.file("a/b").c_str(), &st), 0);
    // Checked on the parent "a/b", not the last folder: the levels made on the way must be private
    // to the user as well.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // An existing folder counts as success, and a trailing slash makes no difference.
    EXPECT_EQ(mv::makefolders(d.file("a/b/c/")), 1);
    d.write("file", std::string("x"));
    // A plain file fails both as the target and as a parent on the way to it.
    EXPECT_EQ(mv::makefolders(d.file("file")), 0);
    EXPECT_EQ(mv::makefolders(d.file("file/sub")), 0);
}

TEST(GameDirs, AbsoluteFolderNamesTheFolderForThePlayer)
{
    testdir d;
    // The current folder belongs to the whole process, so it is saved here and restored at the
    // end. The checks between are EXPECTs, which don't return early and skip that.
    fs::path old = fs::current_path();
    fs::current_path(d.path);
    fs::create_directories("data");
    std::string here = fs::canonical(d.path).string();
    EXPECT_EQ(mv::absolutefolder("./data"), here + "/data");
    // A missing folder still gets its full name with the "./" removed, so a message can tell the
    // player where it was looked for.
    EXPECT_EQ(mv::absolutefolder("./missing"), here + "/missing");
    EXPECT_EQ(mv::absolutefolder("."), here);
    EXPECT_EQ(mv::absolutefolder("/no/such/dir"), "/no/such/dir");
    fs::current_path(old);
}

// Builds the whole expected listing, since the tests compare it exactly, padding and line order
// included. An empty pack leaves out the last line, as for a program with no separate installed
// data folder.
std::string dirs(const std::string& res, const std::string& sets, const std::string& data,
                 const std::string& save, const std::string& pack = "")
{
    std::string text = "Resource files read from:        " + res + "\n" +
                       "Level sets read from:            " + sets + "\n" +
                       "Configured data files read from: " + data + "\n" +
                       "Solution files saved in:         " + save + "\n";
    if (!pack.empty())
        text += "Installed data files read from:  " + pack + "\n";
    return text;
}

// The game copied into an install tree reports the installed layout; the
// options and MORVANEDIR still win.
TEST(GameDirs, InstalledProgramReportsItsFolders)
{
    testdir d;
    fs::create_directories(d.path / "usr/bin");
    fs::create_directories(d.path / "usr/share/morvane2x/res");
    d.write("usr/share/morvane2x/res/rc", std::string());
    // The program is copied, not run in place, so that its own location leads it to the share
    // folder of this tree.
    fs::copy_file(MORVANE_BIN, d.path / "usr/bin/morvane");
    fs::permissions(d.path / "usr/bin/morvane", fs::perms::owner_all);
    std::string share = fs::canonical(d.path / "usr/share/morvane2x").string();
    std::string user = "/h/.local/share/morvane2x";
    // With HOME=/h alone, resources come from the share folder, the other three from
    // /h/.local/share/morvane2x, and the installed data folder is listed as a fifth line. That
    // line goes away when -D names a data folder, and also with MORVANEDIR=/g, which moves all
    // four folders under /g.
    const struct {
        std::vector<std::string> env, args;
        std::string out, err = "";
    } cases[] = {
        {{"HOME=/h"}, {"-d"},
         dirs(share + "/res", user + "/sets", user + "/data", user + "/save", share + "/data")},
        {{"HOME=/h", "XDG_DATA_HOME=/x"}, {"-d"},
         dirs(share + "/res", "/x/morvane2x/sets", "/x/morvane2x/data", "/x/morvane2x/save",
              share + "/data")},
        {{"HOME=/h", "XDG_DATA_HOME=x"}, {"-d"},
         dirs(share + "/res", user + "/sets", user + "/data", user + "/save", share + "/data"),
         "warning: [morvane:N] XDG_DATA_HOME is not an absolute path (x): ignored\n"},
        // -D replaces both data folders.
        {{"HOME=/h"}, {"-d", "-D", "/d", "-S", "/s"},
         dirs(share + "/res", user + "/sets", "/d", "/s")},
        {{"HOME=/h", "MORVANEDIR=/g"}, {"-d"}, dirs("/g/res", "/g/sets", "/g/data", "/g/save")},
    };
    for (const auto& c : cases) {
        programresult r = runprogram(d.file("usr/bin/morvane"), c.args, c.env, d.path.string());
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.env);
        // The expected warnings hold N in place of the source line number, so edits to the program
        // don't break the comparison.
        EXPECT_EQ(withoutlines(r.err), c.err);
        EXPECT_EQ(r.status, 0);
    }
}

} // namespace

/*
 * Checks how lists of unsolvable levels are read from text files and then applied to loaded level
 * sets. The fixture writes a small set, loads it under two names and points the game's two
 * directory globals at temporary folders. A test then writes list files there, loads them into the
 * program-wide list, marks a series from that list and reads back each level's note. The list is
 * shared state that adds up from one load to the next, so it is cleared around each test. Entries
 * are built from the size and hash of the levels as loaded, so no test depends on fixed hash
 * values.
 */
#include "settings.h"
#include "levelset_text.h"
#include "series.h"
#include "testdir.h"
#include "testlevels.h"
#include "unslist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Two loaded sets with the same levels under two names, and the two list
// directories; every test starts from an empty list.
class UnsolvableList : public testing::Test {
  protected:
    // The order of these members matters, as they are initialised from top to bottom: the folder
    // must exist before the set is written into it, the path before the sets are loaded, and the
    // sets before the references bind to their series.
    testdir res, save;
    std::string path = writeset(res.file("set.dat"));
    testlevels::loadedset alphaset{path, 0, "alpha.dat"}, betaset{path, 0, "beta.dat"};
    mv::gameseries &alpha = alphaset.series, &beta = betaset.series;

    static std::string writeset(const std::string& path)
    {
        // Runs while the fixture's members are being built, so it is static and uses EXPECT: a
        // gtest ASSERT returns without a value and does not compile in a function that returns a
        // string.
        std::string error;
        EXPECT_TRUE(mv::writelevelset("level 1\nlevel 2\ntitle two\nlevel 3\n", path, error)) << error;
        return path;
    }
    void SetUp() override
    {
        ASSERT_EQ(alphaset.result, 1) << alphaset.err;
        ASSERT_EQ(betaset.result, 1) << betaset.err;
        // Heap copies, because TearDown hands both pointers to free.
        mv::resdir = strdup(res.path.c_str());
        mv::savedir = strdup(save.path.c_str());
        mv::clearunslist();
    }
    void TearDown() override
    {
        mv::clearunslist();
        std::free(mv::resdir);
        std::free(mv::savedir);
        // Leaves no pointer to freed memory behind for whatever runs next.
        mv::resdir = mv::savedir = nullptr;
    }

    // "N: SIZEHASH" for a loaded level.
    std::string key(int index) const
    {
        // The number is decimal, followed by at least four hex digits of size and eight of hash,
        // zero-padded and with no gap between them: size 0x1A and hash 0xBEEF of level 1 give "1:
        // 001A0000BEEF".
        char buf[64];
        const mv::levelsetup& l = alpha.levels[index];
        std::snprintf(buf, sizeof buf, "%d: %04X%08X", l.number, unsigned(l.levelsize), unsigned(l.levelhash));
        return buf;
    }

    std::string load(const std::string& system, const std::string& user = "")
    {
        // The system list goes into the resource folder and the user's into the save folder, both
        // under the same name, so one load call finds both. With an empty user text no user file
        // is written. The captured warnings are returned for the caller to check.
        res.write("unsolvable", system);
        if (!user.empty())
            save.write("unsolvable", user);
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::loadunslistfromfile("unsolvable"), 1);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(UnsolvableList, MarksMatchingLevels)
{
    // Flipping the lowest hash bit keeps number and size right, so only the hash can rule this
    // entry out; the next one is likewise wrong only in its size.
    char otherhash[64];
    std::snprintf(otherhash, sizeof otherhash, "3: %04X%08X", unsigned(alpha.levels[2].levelsize),
                  unsigned(alpha.levels[2].levelhash ^ 1));
    char othersize[64];
    std::snprintf(othersize, sizeof othersize, "1: %04X%08X", unsigned(alpha.levels[0].levelsize + 1),
                  unsigned(alpha.levels[0].levelhash));
    std::string err = load("# system list\n"
                           "[alpha.dat]\n"
                           "  " + key(0) + ": needs a key that is not there\n" +
                           key(1) + ":\n" + otherhash + ": another version\n" + othersize + "\n"
                           "[beta.dat]\n" + key(2) + "\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(mv::markunsolvablelevels(&alpha), 2);
    ASSERT_NE(mv::levelunsolvable(&alpha.levels[0]), nullptr);
    EXPECT_STREQ(mv::levelunsolvable(&alpha.levels[0]), "needs a key that is not there");
    ASSERT_NE(mv::levelunsolvable(&alpha.levels[1]), nullptr);
    // An empty note still means marked; only a null pointer means the level is not on the list.
    EXPECT_STREQ(mv::levelunsolvable(&alpha.levels[1]), "");
    EXPECT_EQ(mv::levelunsolvable(&alpha.levels[2]), nullptr);

    EXPECT_EQ(mv::markunsolvablelevels(&beta), 1);
    EXPECT_EQ(mv::levelunsolvable(&beta.levels[0]), nullptr);
    EXPECT_NE(mv::levelunsolvable(&beta.levels[2]), nullptr);

    // The set's name is compared at marking time, so after a rename the entries under [beta.dat]
    // no longer apply.
    std::strcpy(beta.name, "gamma.dat");
    EXPECT_EQ(mv::markunsolvablelevels(&beta), 0);
    EXPECT_EQ(mv::levelunsolvable(&beta.levels[2]), nullptr); // marks are cleared first
}

// Also when the header claims more levels than the file holds: the last
// level read is marked, the empty slots after it are not.
TEST_F(UnsolvableList, ReadSeriesFileMarks)
{
    // The list has to be in place before the set is read: this test never calls the marking
    // function itself and relies on reading to do it.
    load("[alpha.dat]\n" + key(2) + ": note\n");
    for (const char* claim : {"", "count 9\n"}) {
        std::string error;
        ASSERT_TRUE(mv::writelevelset(std::string(claim) + "level 1\nlevel 2\ntitle two\nlevel 3\n",
                                      res.file("set.dat"), error))
            << error;
        testlevels::loadedset set(res.file("set.dat"), 0, "alpha.dat");
        ASSERT_EQ(set.result, 1) << set.err;
        const mv::gameseries& read = set.series;
        ASSERT_NE(mv::levelunsolvable(&read.levels[2]), nullptr) << claim;
        EXPECT_STREQ(mv::levelunsolvable(&read.levels[2]), "note");
        // With "count 9" the series reports nine levels though three were written, so the loop
        // below checks slots 3 to 8.
        EXPECT_EQ(read.count, *claim ? 9 : 3);
        for (int i = 3; i < read.count; ++i)
            EXPECT_EQ(mv::levelunsolvable(&read.levels[i]), nullptr) << i;
    }
}

TEST_F(UnsolvableList, UserListAddsAndWithdraws)
{
    // The user's "1: ok" has to cancel both system entries for level 1, but only within its own
    // set: the same level under [beta.dat] keeps its mark. Level 2 from the system list and level
    // 3 from the user's make up the two marks expected for alpha.
    load("[alpha.dat]\n" + key(0) + ": system\n" + key(0) + ": twice\n" + key(1) + ": system\n"
         "[beta.dat]\n" + key(0) + ": stays\n",
         "[alpha.dat]\n1: ok\n" + key(2) + ": user\n");
    EXPECT_EQ(mv::markunsolvablelevels(&alpha), 2);
    EXPECT_EQ(mv::levelunsolvable(&alpha.levels[0]), nullptr);
    EXPECT_STREQ(mv::levelunsolvable(&alpha.levels[1]), "system");
    EXPECT_STREQ(mv::levelunsolvable(&alpha.levels[2]), "user");
    EXPECT_EQ(mv::markunsolvablelevels(&beta), 1);
    EXPECT_STREQ(mv::levelunsolvable(&beta.levels[0]), "stays");
}

// Entries in any order of numbers: each marks the first level it matches
// (a copy of that level further on stays unmarked), and of two entries for
// one level the later note stands.
TEST_F(UnsolvableList, EachEntryMarksItsFirstMatchAndTheLastNoteStands)
{
    std::string error;
    std::string path = res.file("copies.dat");
    ASSERT_TRUE(mv::writelevelset("level 2\nlevel 1\nlevel 2\nlevel 1\n", path, error)) << error;
    testlevels::loadedset set(path, 0, "copies.dat");
    ASSERT_EQ(set.result, 1) << set.err;
    mv::gameseries& copies = set.series;
    ASSERT_EQ(copies.count, 4);
    auto keyof = [&](int index) {
        char buf[64];
        const mv::levelsetup& l = copies.levels[index];
        std::snprintf(buf, sizeof buf, "%d: %04X%08X", l.number, unsigned(l.levelsize),
                      unsigned(l.levelhash));
        return std::string(buf);
    };
    // The test only means something if the copies really share number, size and hash.
    ASSERT_EQ(keyof(0), keyof(2));
    load("[copies.dat]\n" + keyof(1) + ": first\n" + keyof(0) + ": two\n" + keyof(1) + ": last\n");
    // The result counts matching entries, not distinct levels: "first" and "last" both land on
    // index 1 and "two" on index 0, which gives three.
    EXPECT_EQ(mv::markunsolvablelevels(&copies), 3);
    EXPECT_STREQ(mv::levelunsolvable(&copies.levels[0]), "two");
    EXPECT_STREQ(mv::levelunsolvable(&copies.levels[1]), "last");
    EXPECT_EQ(mv::levelunsolvable(&copies.levels[2]), nullptr);
    EXPECT_EQ(mv::levelunsolvable(&copies.levels[3]), nullptr);
}

TEST_F(UnsolvableList, ListNamedByPathIsReadOnce)
{
    std::string path = res.write("mine", "[alpha.dat]\n" + key(0) + ": once\n");
    // A decoy of the same name in the save folder. If it were read too, the second level would be
    // marked and the count would be 2; reading the named file twice would also raise the count.
    save.write("mine", "[alpha.dat]\n" + key(1) + ": never\n");
    EXPECT_EQ(mv::loadunslistfromfile(path.c_str()), 1);
    EXPECT_EQ(mv::markunsolvablelevels(&alpha), 1);
    EXPECT_STREQ(mv::levelunsolvable(&alpha.levels[0]), "once");
}

TEST_F(UnsolvableList, MissingFilesAreQuiet)
{
    testing::internal::CaptureStderr();
    // A list that does not exist still counts as a successful load.
    EXPECT_EQ(mv::loadunslistfromfile("nothing-here"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(mv::markunsolvablelevels(&alpha), 0);
}

// CR LF ends, lines of blanks and long lines: a line past 254 characters is
// cut there (the note with it), and the rest of it is not read as a line of
// its own, so the error after it is reported at line 3.
TEST_F(UnsolvableList, LineEndsBlankLinesAndLongLines)
{
    const std::string entry = key(0) + ": ";
    // Fills the line to exactly 254 characters: a 15-character key plus ": " takes 17, which
    // leaves 237 for the note. The "2: ok" placed after it lies wholly beyond the cut.
    const std::string note(254 - entry.size(), 'n');
    const struct {
        const char* label;
        std::string text;
        const char* marked; // alpha's first level's note
        const char* err;    // after the file's name
    } cases[] = {
        {"CR LF", "[alpha.dat]\r\n\r\n \t\r\n" + entry + "note\r\n", "note", ""},
        {"long line cut", "[alpha.dat]\n" + entry + note + "2: ok\nnonsense\n", note.c_str(),
         ":3: syntax error\n"},
    };
    for (const auto& c : cases) {
        // Loading adds to the list, so the entry of the previous case has to go first.
        mv::clearunslist();
        std::string err = load(c.text);
        size_t at = err.find("] ");
        // Drops the warning's prefix up to "] " and compares all that remains, so a second warning
        // would fail the case as well.
        EXPECT_EQ(at == std::string::npos ? "" : err.substr(at + 2),
                  *c.err ? res.file("unsolvable") + c.err : "")
            << c.label;
        EXPECT_EQ(mv::markunsolvablelevels(&alpha), 1) << c.label;
        ASSERT_NE(mv::levelunsolvable(&alpha.levels[0]), nullptr) << c.label;
        EXPECT_STREQ(mv::levelunsolvable(&alpha.levels[0]), c.marked) << c.label;
    }
}

TEST_F(UnsolvableList, SyntaxErrors)
{
    std::string path = res.file("unsolvable");
    std::string err = load(key(0) + ": before any set\n"
                           "2: ok\n"
                           "[alpha.dat]\n"
                           "0: 0000000000000000\n"
                           "70000: 0000000000000000\n"
                           "1: 0012\n"
                           "nonsense\n"
                           "1 : 001200000000\n"
                           "2: okay\n"
                           "\n"
                           "   # indented comment\n" +
                           key(0) + "\n");
    std::string expected;
    for (int line : {1, 2, 4, 5, 6, 7, 8, 9})
        expected += path + ":" + std::to_string(line) + ": syntax error\n";
    std::string seen;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        std::string l = err.substr(start, end - start + 1);
        size_t at = l.find("] ");
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix; the part after "] " keeps its newline to line up with the expected text.
        EXPECT_EQ(l.rfind("warning: [unslist:", 0), 0u) << l;
        seen += l.substr(at + 2);
        start = end + 1;
    }
    EXPECT_EQ(seen, expected);
    // The valid entry on the last line still marks its level, so earlier errors neither stop the
    // reading nor lose the current set.
    EXPECT_EQ(mv::markunsolvablelevels(&alpha), 1);
}

} // namespace

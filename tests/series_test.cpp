/*
 * Builds level-set files from text, some of them damaged on purpose, loads them and checks what
 * the reader keeps, drops and reports. compiled turns the text into file bytes, with hexfield and
 * coded supplying raw field contents, and loadedset reads the written file and holds the series,
 * the result and the error output for the checks. Further tests cover the header alone, the level
 * hash, the rule that a zeroed slot has no solution, and the conversion of a Lynx set. Test files
 * live in a testdir made by the test or by each table row, so no case sees another's files.
 */
#include "levelset_text.h"
#include "play.h"
#include "series.h"
#include "solution.h"
#include "state.h"
#include "testdir.h"
#include "testlevels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// A text that does not compile fails the test here but does not stop it: the caller goes on with
// whatever bytes were produced.
bytes compiled(const std::string& text)
{
    bytes out;
    std::string error;
    EXPECT_TRUE(mv::compilelevelset(text, "fixture", out, error)) << error;
    return out;
}

using testlevels::loadedset;

// Writes a field directive with its content in hex, high half of each byte first: type 6 with the
// bytes D8 D9 gives "field 6 d8d9".
std::string hexfield(int type, const bytes& content)
{
    static const char* digits = "0123456789abcdef";
    std::string s = "field " + std::to_string(type) + " ";
    for (uint8_t b : content) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s + "\n";
}

// Puts letters into the form passwords have in the file, XOR 0x99: 'A', 0x41, becomes 0xD8. No
// closing zero byte is added, which the password rows below rely on.
bytes coded(const std::string& text)
{
    bytes out;
    for (char ch : text)
        out.push_back(static_cast<uint8_t>(ch ^ 0x99));
    return out;
}

TEST(SeriesHeader, Table)
{
    // In the rows, two signature bytes are followed by two for the ruleset and two for the level
    // count, low byte first, so 03 00 is 3. The explicit lengths are needed because a string built
    // from the bare literal would end at its first zero byte.
    struct Case {
        const char* name;
        std::string bytes;
        // The ruleset already in the series before reading; a non-zero one wins over the file's.
        int preset;
        // ruleset is checked in failing rows as well and shows how far reading got: a cut header
        // or a zero count fails after the ruleset was stored, a bad signature before.
        int result, ruleset, count;
        std::string message;
    } cases[] = {
        {"ms", std::string("\xAC\xAA\x02\x00\x03\x00", 6), 0, 1, mv::Ruleset_MS, 3, ""},
        {"lynx", std::string("\xAC\xAA\x02\x01\x01\x00", 6), 0, 1, mv::Ruleset_Lynx, 1, ""},
        {"configured ruleset stays", std::string("\xAC\xAA\x02\x01\x01\x00", 6), mv::Ruleset_MS, 1,
         mv::Ruleset_MS, 1, ""},
        {"unknown ruleset", std::string("\xAC\xAA\x03\x00\x01\x00", 6), 0, 0, 0, 0,
         "data file uses an unrecognized ruleset"},
        {"no maps", std::string("\xAC\xAA\x02\x00\x00\x00", 6), 0, 0, mv::Ruleset_MS, 0,
         "file contains no maps"},
        {"bad signature", std::string("\xAC\xAB\x02\x00\x01\x00", 6), 0, 0, 0, 0,
         "not a valid data file"},
        {"cut header", std::string("\xAC\xAA\x02\x00\x01", 5), 0, 0, mv::Ruleset_MS, 0,
         "not a valid data file"},
        {"empty file", "", 0, 0, 0, 0, "not a valid data file"},
    };
    for (const auto& c : cases) {
        testdir dir;
        std::string path = dir.write("h.dat", c.bytes);
        mv::gameseries s;
        // The reader gets an open file and an otherwise zeroed series, so whatever is set
        // afterwards, apart from the preset ruleset, came from the header.
        std::memset(&s, 0, sizeof s);
        s.ruleset = c.preset;
        ASSERT_TRUE(mv::fileopen(&s.datafile, path.c_str(), "rb", "m"));
        testing::internal::CaptureStderr();
        EXPECT_EQ(mv::readseriesheader(&s), c.result) << c.name;
        std::string err = testing::internal::GetCapturedStderr();
        mv::fileclose(&s.datafile, nullptr);
        EXPECT_EQ(s.ruleset, c.ruleset) << c.name;
        // On failure the count is not compared, so that column means nothing in failing rows.
        if (c.result) {
            EXPECT_EQ(s.count, c.count) << c.name;
        }
        if (c.message.empty()) {
            EXPECT_EQ(err, "") << c.name;
        } else {
            // Matching from the closing bracket of the report's tag keeps the module's source line
            // out of the comparison.
            EXPECT_NE(err.find("] " + path + ": " + c.message + "\n"), std::string::npos)
                << c.name << ": " << err;
        }
    }
}

TEST(SeriesFile, LevelChecks)
{
    // Each case: one level under test between two good levels 1 and 3.
    struct Case {
        const char* name;
        std::string level; // text of level 2
        bool kept;
        // In the size row, 7 is what the password field really takes: type, length, four letters
        // and a zero byte. The directive claims 8, which is reported, yet the level is kept.
        std::string message; // a line the reader reports, or ""
        // A level is kept only with a password of exactly four letters, counted up to a zero byte
        // or the field's end. WXYZ without its zero byte passes; a zero as second byte leaves one
        // letter, and the level is dropped.
        std::string password, title;
        // Field 1 is read low byte first: 2c 01 is 0x012C, or 300, and replaces the 5 set before
        // it. With a single byte the field is ignored and 5 stays.
        int timelimit;
    } cases[] = {
        {"plain", "level 2\npassword ABCD\ntime 70\n", true, "", "ABCD", "", 70},
        {"three letters", "level 2\npassword ABC\n", false, "level 2: invalid level data", "", "", 0},
        {"five letters", "level 2\npassword ABCDE\n", false, "level 2: invalid level data", "", "", 0},
        {"no password field", "level 2\npassword none\n", false, "level 2: invalid level data", "", "", 0},
        {"sixteen bytes: fifteen letters", "level 2\n" + hexfield(6, coded("ABCDEFGHIJKLMNOP")),
         false, "level 2: invalid level data", "", "", 0},
        {"second byte zero: one letter", "level 2\n" + hexfield(6, {'A' ^ 0x99, 0, 'B' ^ 0x99, 'C' ^ 0x99}),
         false, "level 2: invalid level data", "", "", 0},
        {"password without its zero byte", "level 2\n" + hexfield(6, coded("WXYZ")), true, "", "WXYZ", "", 0},
        {"empty title", "level 2\nfield 3\npassword ABCD\n", true, "", "ABCD", "", 0},
        {"title without zero byte keeps all", "level 2\nfield 3 414243\npassword ABCD\n", true, "",
         "ABCD", "ABC", 0},
        {"title", "level 2\ntitle \"Two\"\npassword ABCD\n", true, "", "ABCD", "Two", 0},
        {"longest title", "level 2\n" + hexfield(3, bytes(255, 'x')) + "password ABCD\n", true, "",
         "ABCD", std::string(255, 'x'), 0},
        {"field 1 replaces time", "level 2\ntime 5\nfield 1 2c01\npassword ABCD\n", true, "", "ABCD", "", 300},
        {"short field 1 ignored", "level 2\ntime 5\nfield 1 2c\npassword ABCD\n", true, "", "ABCD", "", 5},
        {"field 8", "level 2\nfield 8 41424344\npassword ABCD\n", true,
         "warning: [series:", "ABCD", "", 0},
        {"F one too large", "level 2\nfieldsize 8\npassword ABCD\n", true,
         "level 2: inconsistent size data (7 vs 8)", "ABCD", "", 0},
        {"password cut by the record's end", "rawlevel 0200 0000 0000 0100 0000 0000 0400 0605d8d9\n",
         false, "level 2: invalid level data", "", "", 0},
        {"record of one byte", "rawlevel 02\n", false, "invalid level data", "", "", 0},
        {"record of nine bytes", "rawlevel 020000000000000000\n", false,
         "level 2: invalid level data", "", "", 0},
        {"layer length past the end", "rawlevel 0200 0000 0000 0100 f000 01\n", false,
         "level 2: invalid level data", "", "", 0},
        // The lower layer's length places the field-size word past the record:
        // read as a record without fields (and so without a password).
        {"F word outside the record", "rawlevel 0200 0000 0000 0100 0100 01 0500 0101\n", false,
         "level 2: invalid level data", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdir dir;
        std::string text = "level 1\n" + c.level + "level 3\n";
        loadedset s(dir.write("set.dat", compiled(text)));
        EXPECT_EQ(s.result, 1);
        // Fatal, because the indexes used below would not fit the levels if the count were wrong.
        ASSERT_EQ(s.series.count, c.kept ? 3 : 2) << s.err;
        EXPECT_EQ(s.level(0).number, 1);
        // A dropped level leaves no gap: level 3 moves down from index 2 to index 1.
        EXPECT_EQ(s.level(c.kept ? 2 : 1).number, 3);
        if (c.message.empty()) {
            EXPECT_EQ(s.err, "");
        } else {
            EXPECT_NE(s.err.find(c.message), std::string::npos) << s.err;
        }
        // The one-byte record is too short for its two-byte level number, so its row expects a
        // message without "level 2" and skips this stricter match.
        if (!c.kept && c.message.find("level 2") == 0) {
            EXPECT_NE(s.err.find("] " + dir.file("set.dat") + ": level 2: invalid level data\n"),
                      std::string::npos)
                << s.err;
        }
        if (c.kept) {
            EXPECT_EQ(s.level(1).number, 2);
            EXPECT_STREQ(mv::levelpassword(&s.level(1)), c.password.c_str());
            EXPECT_STREQ(mv::leveltitle(&s.level(1)), c.title.c_str());
            EXPECT_EQ(s.level(1).timelimit, c.timelimit);
            // No solution is known for a level just read, which besttime shows as INT_MAX.
            EXPECT_EQ(s.level(1).besttime, INT_MAX);
            // The stored hash must agree with the data as it stands after loading.
            EXPECT_EQ(s.level(1).levelhash, mv::levelhash(s.level(1).leveldata, s.level(1).levelsize));
        }
    }
}

// The table above matches just the start of this warning; here its whole text is fixed.
TEST(SeriesFile, Field8WarningText)
{
    testdir dir;
    loadedset s(dir.write("set.dat", compiled("level 4\nfield 8 41424344\n")));
    EXPECT_NE(s.err.find("] level 4: ignoring field 8 password\n"), std::string::npos) << s.err;
}

TEST(SeriesFile, EmptySetAndMissingFile)
{
    // With count and file name both zero there is nothing to open, so the message can name the set
    // only by listedname.
    mv::gameseries s;
    std::memset(&s, 0, sizeof s);
    std::strcpy(s.listedname, "empty.dac");
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::readseriesfile(&s), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("] empty.dac: cannot read from empty level set\n"),
              std::string::npos);

    testdir dir;
    std::memset(&s, 0, sizeof s);
    // A count above zero gets past the empty-set check, so the failure seen is that of the missing
    // file.
    s.count = 2;
    s.datafilename = strdup(dir.file("gone.dat").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::readseriesfile(&s), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(dir.file("gone.dat") + ": "), std::string::npos);
    mv::freeseriesdata(&s);
}

// The slots past the file's end stay in the count, with empty (not null)
// texts, and fail as invalid data when started.
TEST(SeriesFile, FileEndsBeforeCount)
{
    testdir dir;
    // 65535 is the most the header's two-byte count can hold. Two levels follow, so indexes 0 and
    // 1 are filled and 2 to 65534 stay empty.
    loadedset s(dir.write("set.dat", compiled("count 65535\nlevel 1\ntitle \"One\"\nlevel 2\n")));
    EXPECT_EQ(s.result, 1);
    ASSERT_EQ(s.series.count, 65535);
    EXPECT_STREQ(mv::leveltitle(&s.level(0)), "One");
    EXPECT_STREQ(mv::leveltitle(&s.level(1)), "");
    // The password a level gets when its text names none fits its number in base 26 with A as 0: 2
    // is AAAC, and 96, which is 3 times 26 plus 18, is the AADS of the Lynx test below.
    EXPECT_STREQ(mv::levelpassword(&s.level(1)), "AAAC");
    EXPECT_EQ(s.level(2).number, 0);
    EXPECT_EQ(s.level(65534).leveldata, nullptr);
    EXPECT_STREQ(mv::leveltitle(&s.level(65534)), "");
    EXPECT_STREQ(mv::levelpassword(&s.level(65534)), "");
    EXPECT_FALSE(mv::hassolution(&s.level(65534)));
    EXPECT_EQ(s.err, "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::initgamestate(&s.series.levels[65534], mv::Ruleset_MS), 0);
    std::string started = testing::internal::GetCapturedStderr();
    EXPECT_NE(started.find("level 0: invalid data"), std::string::npos) << started;
    // The empty tail hides nothing: the last level read is still found.
    EXPECT_EQ(mv::findlevelinseries(&s.series, 2, nullptr), 1);
    EXPECT_EQ(mv::findlevelinseries(&s.series, 0, "AAAC"), 1);
}

// Slots come zeroed from calloc: zero bytes must read as "no solution",
// and every stored time, even one read from a damaged file, must read back.
TEST(LevelSlot, ZeroBytesHaveNoSolutionAndEveryTimeRoundTrips)
{
    // Raw calloc memory, so that no initialiser can supply the value; the value-initialised slot
    // is checked separately below.
    auto* zeroed = static_cast<mv::levelsetup*>(std::calloc(1, sizeof(mv::levelsetup)));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(zeroed->besttime, INT_MAX);
    EXPECT_FALSE(mv::hassolution(zeroed));
    std::free(zeroed);
    EXPECT_EQ(mv::levelsetup{}.besttime, INT_MAX);
    // Zero bytes read as INT_MAX, so the stored form is not the plain number. The extremes and -1
    // would expose a conversion that loses or overflows a value. Zero and negative times still
    // count as solutions; INT_MAX alone does not.
    for (int ticks : {0, 1, 20, 600, INT_MAX - 1, INT_MAX, -1, INT_MIN}) {
        mv::levelsetup level{};
        level.besttime = ticks;
        EXPECT_EQ(level.besttime, ticks);
        EXPECT_EQ(mv::hassolution(&level), ticks != INT_MAX) << ticks;
    }
}

TEST(SeriesFile, CutRecordIsDropped)
{
    testdir dir;
    // The second record claims 40 bytes; the file holds 3 of them.
    loadedset s(dir.write("set.dat", compiled("count 2\ntrailer 2800 010203\nlevel 1\n")));
    // The count drops here because the file ends inside a record. In FileEndsBeforeCount it ends
    // between two records, and the count stays as claimed.
    EXPECT_EQ(s.series.count, 1);
    EXPECT_NE(s.err.find(": missing or invalid level data\n"), std::string::npos) << s.err;
}

// A second read of a loaded series succeeds without loading again: the unchanged data pointer and
// count show that levels were neither replaced nor appended.
TEST(SeriesFile, LoadedTwice)
{
    testdir dir;
    loadedset s(dir.write("set.dat", compiled("level 1\nlevel 2\n")));
    uint8_t* first = s.series.levels[0].leveldata;
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::readseriesfile(&s.series), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(s.series.levels[0].leveldata, first);
    EXPECT_EQ(s.series.count, 2);
}

TEST(SeriesFile, FreeClearsTheRecord)
{
    testdir dir;
    // Created with new so that delete runs the destructor at a chosen point, after the series has
    // already been freed once. The flag makes seriesflags non-zero beforehand, so its clearing can
    // be seen.
    auto* s = new loadedset(dir.write("set.dat", compiled("level 1\n")), mv::GSF_NOPASSWORDS);
    mv::freeseriesdata(&s->series);
    EXPECT_EQ(s->series.levels, nullptr);
    EXPECT_EQ(s->series.count, 0);
    EXPECT_EQ(s->series.allocated, 0);
    EXPECT_EQ(s->series.seriesflags, 0);
    EXPECT_EQ(s->series.datafilename, nullptr);
    EXPECT_STREQ(s->series.name, "");
    delete s; // freeing twice is harmless
}

TEST(LevelHash, Crc32Bzip2)
{
    // These nine digits are the customary check input for CRC variants, and the result tells this
    // one from the more common CRC-32, which gives 0xCBF43926.
    EXPECT_EQ(mv::levelhash("123456789", 9), 0xFC891918u);
    // Without input the all-ones start value is merely inverted at the end, which gives 0.
    EXPECT_EQ(mv::levelhash("", 0), 0u);
    testdir dir;
    // Level 1 comes first in one file and second in the other, so equal hashes show that its place
    // in the set does not matter. Changing one letter of the title, "same" to "sane", must change
    // the hash.
    loadedset a(dir.write("a.dat", compiled("level 1\ntitle same\nlevel 2\n")));
    loadedset b(dir.write("b.dat", compiled("level 5\nlevel 1\ntitle same\n")));
    loadedset c(dir.write("c.dat", compiled("level 1\ntitle sane\n")));
    EXPECT_EQ(a.level(0).levelhash, b.level(1).levelhash);
    EXPECT_NE(a.level(0).levelhash, c.level(0).levelhash);
    EXPECT_NE(a.level(0).levelhash, a.level(1).levelhash);
}

// A set of `count` levels, each large enough for every patch offset.
std::string bigset(int count, int smalllevel = -1)
{
    // Each pad takes 257 bytes: type, length and 255 of content. Four make 1028, well past 866,
    // the highest offset checked below. The filler 0x11 doubles as the value expected wherever no
    // patch was made.
    std::string pad = hexfield(9, bytes(255, 0x11));
    std::string text = "ruleset lynx\n";
    for (int i = 1; i <= count; ++i) {
        text += "level " + std::to_string(i) + "\n";
        // smalllevel is an index from 0 while i is the level number, hence the minus one; the
        // default of -1 matches no level, so all are padded.
        if (i - 1 != smalllevel)
            text += pad + pad + pad + pad;
    }
    return text;
}

// The conversion happens only with GSF_LYNXFIX set and exactly 149 levels, and removes one of
// them. It is all or nothing: in the last row one patch does not fit its level, and the whole set
// must stay as it was.
TEST(SeriesFile, LynxConversion)
{
    struct Case {
        const char* name;
        int levels;
        int flags;
        int small; // index of a level too small for its patches, or -1
        int count; // levels after loading
    } cases[] = {
        {"149 levels", 149, mv::GSF_LYNXFIX, -1, 148},
        {"148 levels", 148, mv::GSF_LYNXFIX, -1, 148},
        {"150 levels", 150, mv::GSF_LYNXFIX, -1, 150},
        {"flag not set", 149, 0, -1, 149},
        {"a patch offset beyond its level", 149, mv::GSF_LYNXFIX, 126, 149},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdir dir;
        loadedset s(dir.write("lx.dat", compiled(bigset(c.levels, c.small))), c.flags);
        ASSERT_EQ(s.series.count, c.count);
        // Both numbers are needed, since the set of 148 levels also ends with 148 but unconverted.
        bool converted = c.count == 148 && c.levels == 149;
        // Index 144 normally holds level 145. Finding 146 there means the removed level sat at or
        // before that index and the later ones moved down by one, so index 147 holds 149.
        EXPECT_EQ(s.level(144).number, converted ? 146 : 145);
        EXPECT_EQ(s.level(147).number, converted ? 149 : 148);
        EXPECT_EQ(s.level(87).leveldata[328], converted ? 9 : 0x11);
        // The level left small in the last row has no byte 450, so the size is tested before the
        // access and -1 stands for the absent byte.
        EXPECT_EQ(s.level(126).levelsize > 450 ? s.level(126).leveldata[450] : -1,
                  converted ? 0 : (c.small == 126 ? -1 : 0x11));
        // Passwords and the bytes of their fields agree after the conversion.
        struct pw {
            // Letter pos of the password at index, and the offset of that same letter in the
            // level's data.
            int index, pos, offset;
        } letters[] = {{5, 3, 285}, {9, 0, 813}, {9, 1, 814}, {27, 3, 487},
                       {95, 0, 863}, {95, 1, 864}, {95, 2, 865}, {95, 3, 866}};
        for (const auto& l : letters) {
            char letter = mv::levelpassword(&s.level(l.index))[l.pos];
            EXPECT_TRUE(letter >= 'A' && letter <= 'Z');
            // After conversion the data holds the letter in its file form, XOR 0x99, so the
            // password text and the raw bytes must have been changed together. Without it, the
            // offset still lies in the filler.
            EXPECT_EQ(s.level(l.index).leveldata[l.offset], converted ? uint8_t(letter ^ 0x99) : 0x11);
        }
        EXPECT_STREQ(mv::levelpassword(&s.level(95)), converted ? "XYVZ" : "AADS"); // level 96's default password
    }
}

} // namespace

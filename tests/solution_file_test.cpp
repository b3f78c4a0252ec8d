/*
 * Checks how a level set's solution file is read, saved, refused and forgotten, by comparing whole
 * files byte for byte and report lines word for word. SolutionFile and levelrecord build the
 * expected or input bytes. A typical fixture test calls makeset, puts a file in the save directory
 * with writefile, calls read or save, then looks at the levels, the captured report and the
 * directory. The code under test uses the globals mv::savedir and mv::readonly, so the fixture
 * sets them before each test and puts them back after. The SaveDirectory tests at the end fork a
 * child for each run instead, because the save directory is checked only once per process.
 */
#include "settings.h"
#include "solution.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, whatever the byte order of the host: 0x1234 is stored as 34 12. Bits above the
// low sixteen are dropped, which put32 relies on when it passes its whole value for the lower
// half.
void put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Lower half first, so the default signature 0x999B3335 becomes 35 33 9B 99, the same bytes the
// cut-header cases below spell out by hand.
void put32(Bytes& b, uint32_t v)
{
    put16(b, v);
    put16(b, v >> 16);
}

// A solution file, byte by byte.
struct SolutionFile {
    // The whole file so far. The constructor writes the header, and record, setname and raw append
    // to it and return the object, so a file is written as one chain in file order.
    Bytes bytes;
    // The header is 8 bytes plus the extra ones: signature (4), ruleset (1), header word (2),
    // count of extra bytes (1). The count is a single byte, so extra may hold at most 255 bytes.
    explicit SolutionFile(int ruleset = mv::Ruleset_MS, uint16_t headerword = 0,
                          const Bytes& extra = {}, uint32_t signature = 0x999B3335)
    {
        put32(bytes, signature);
        bytes.push_back(uint8_t(ruleset));
        put16(bytes, headerword);
        bytes.push_back(uint8_t(extra.size()));
        bytes.insert(bytes.end(), extra.begin(), extra.end());
    }
    // A record is a 4-byte payload length, not counting itself, followed by the payload. An empty
    // payload gives just four zero bytes.
    SolutionFile& record(const Bytes& r)
    {
        put32(bytes, uint32_t(r.size()));
        bytes.insert(bytes.end(), r.begin(), r.end());
        return *this;
    }
    // The set name travels as a record whose payload starts with 16 zero bytes, where a level
    // record has its number and password. The name and its terminating zero follow, so "levels"
    // makes a payload of 16 + 6 + 1 = 23 bytes.
    SolutionFile& setname(const std::string& name)
    {
        Bytes r(16, 0);
        r.insert(r.end(), name.begin(), name.end());
        r.push_back(0);
        return record(r);
    }
    // Appends bytes with no length in front, for files that a well-formed record cannot express:
    // cut lengths, false lengths, end markers.
    SolutionFile& raw(const Bytes& b)
    {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
};

// A level record: 6 bytes when unsolved, else header plus coded moves.
// A hand-built level's password, held in a text record that must outlive it.
void setpassword(mv::levelsetup& level, mv::leveltext& text, const char* password)
{
    // Cuts a password too long for the field, and terminates it in either case.
    std::snprintf(text.password, sizeof text.password, "%s", password);
    level.text = &text;
}

// Builds a payload without its length; record adds that. The password must have at least four
// characters, as exactly four are copied. A solved record has the number at bytes 0-1, password at
// 2-5, flags at 6, slide and stepping at 7, a 4-byte value at 8-11, the time at 12-15 and the
// moves from 16. With the default single move byte that makes 17 bytes.
Bytes levelrecord(int number, const char* password, int time = -1, const Bytes& moves = {0xAD})
{
    Bytes r;
    r.reserve(16 + moves.size());
    put16(r, uint32_t(number));
    for (int i = 0; i < 4; ++i)
        r.push_back(uint8_t(password[i]));
    // A negative time stands for a level whose password is known but which has no solution, and
    // the record ends after 6 bytes.
    if (time < 0)
        return r;
    r.push_back(0);    // flags
    r.push_back(0x18); // slide north, stepping 3
    put32(r, 0x01020304);
    put32(r, uint32_t(time));
    r.insert(r.end(), moves.begin(), moves.end());
    return r;
}

// Gives an empty vector when the file cannot be opened, so a missing file shows up as a mismatch
// in the comparison rather than as an error here.
Bytes readfile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is closed on return, so the bytes are on file before
// the code under test opens it.
void writefile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Report lines without their source line numbers.
std::string normalized(const std::string& text)
{
    // Turns "[solution:123]" into "[solution]", so expected messages don't change each time a line
    // is added to the reporting source.
    return std::regex_replace(text, std::regex(R"(\[(\w+):\d+\])"), "[$1]");
}

// The end of the line of a save refused over a file not read in full.
const std::string unreadwhole = "it could not be read in full when the set was loaded; "
                                "solutions not saved; the file is left as it was\n";

struct LevelSpec {
    int number;
    const char* password;
};

// A loaded set with a save directory of its own; the set's solution file is
// savedir/levels.mvs unless the test names another.
class SolutionFiles : public testing::Test {
  protected:
    fs::path dir;
    // series.levels points into this vector and each level's text into texts. Neither may be
    // resized after makeset without setting those pointers again.
    std::vector<mv::levelsetup> levels;
    std::vector<mv::leveltext> texts;
    mv::gameseries series{};
    // The value of mv::savedir before the test. SetUp replaces the global with a buffer of its
    // own, and TearDown frees that buffer and puts this pointer back.
    char* oldsavedir = nullptr;
    // What the latest read or save wrote to stderr, with line numbers removed. Each call
    // overwrites it, so it must be checked before the next one.
    std::string captured;

    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a string literal.
        char name[] = "/tmp/mvsolXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        oldsavedir = mv::savedir;
        mv::savedir = mv::getpathbuffer();
        std::strcpy(mv::savedir, name);
        mv::readonly = 0;
    }
    void TearDown() override
    {
        // Must come while levels is still alive, since it works through series.levels. The
        // fixture's members are destroyed only after TearDown.
        mv::clearsolutions(&series);
        std::free(series.usersolutionname);
        std::free(mv::savedir);
        mv::savedir = oldsavedir;
        mv::readonly = 0;
        fs::remove_all(dir);
    }

    // Fills series with fresh, unsolved levels. It leaves seriesflags, the header fields and any
    // unmatched records alone, so a test that loops over cases has to reset those itself.
    void makeset(const std::vector<LevelSpec>& specs, const char* listedname = "levels.dat",
                 const char* name = "levels", int ruleset = mv::Ruleset_MS)
    {
        // This wipes the solution pointers held in the old levels. Tests that call makeset again
        // therefore call clearsolutions first, while the pointers are still there to be released.
        levels.assign(specs.size(), mv::levelsetup{});
        texts.assign(specs.size(), mv::leveltext{});
        for (size_t i = 0; i < specs.size(); ++i) {
            levels[i].number = specs[i].number;
            // INT_MAX stands for "no best time", and it is what the tests expect again wherever no
            // solution was attached.
            levels[i].besttime = INT_MAX;
            setpassword(levels[i], texts[i], specs[i].password);
        }
        series.count = int(levels.size());
        series.allocated = series.count;
        series.levels = levels.data();
        series.ruleset = ruleset;
        std::strcpy(series.listedname, listedname);
        std::strcpy(series.name, name);
    }

    fs::path file() const { return dir / "levels.mvs"; }

    // Runs the reader with stderr captured and returns its result. A result of 1 does not mean the
    // file was read to its end: a bad record also gives 1, with GSF_DONTSAVE set in the series.
    int read()
    {
        testing::internal::CaptureStderr();
        int r = mv::readsolutions(&series);
        captured = normalized(testing::internal::GetCapturedStderr());
        return r;
    }
    // Runs the writer in the same way. 1 also covers the cases where nothing is to be written,
    // such as read-only mode; 0 means the solutions were refused or the write failed.
    int save()
    {
        testing::internal::CaptureStderr();
        int r = mv::savesolutions(&series);
        captured = normalized(testing::internal::GetCapturedStderr());
        return r;
    }
    // The level's stored record payload, without its length. A level with none has size 0 and
    // gives an empty vector.
    Bytes solutionof(int index) const
    {
        const auto& l = levels[size_t(index)];
        return Bytes(l.solutiondata, l.solutiondata + l.solutionsize);
    }
    // The directory holds exactly these names.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // The directory is listed in no particular order, so the names are sorted to compare with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

// Level 1 has a solution, level 2 only a seen password and level 3 neither. The expected file thus
// has a full record, a 6-byte record and nothing at all for level 3. The extra header bytes must
// come back out between the header and the set name.
TEST_F(SolutionFiles, SaveWritesHeaderSetNameAndLevelRecords)
{
    makeset({{1, "AAAA"}, {2, "BBBB"}, {3, "CCCC"}});
    series.headerword = 0x1234;
    series.extraheadersize = 2;
    series.extraheader[0] = 0xEE;
    series.extraheader[1] = 0xFF;
    levels[1].levelflags = mv::LF_PASSWORDSEEN;
    levels[0].besttime = 40;
    // Zeroed, so the slide, stepping and 4-byte value in the record come out as zero. The expected
    // record is patched to match below.
    mv::expandedsolution solution{};
    mv::initmovelist(&solution.moves);
    // One move east at time 5 is coded as the single byte 0xAD, the default for moves in
    // levelrecord.
    mv::addtomovelist(&solution.moves, mv::makemove(5, mv::EAST));
    ASSERT_EQ(mv::contractsolution(&solution, &levels[0]), 1);
    mv::destroymovelist(&solution.moves);

    ASSERT_EQ(save(), 1);
    EXPECT_EQ(captured, "");
    SolutionFile expected(mv::Ruleset_MS, 0x1234, {0xEE, 0xFF});
    expected.setname("levels");
    Bytes first = levelrecord(1, "AAAA", 40);
    first[7] = 0; // slide north, stepping 0
    first[8] = first[9] = first[10] = first[11] = 0;
    expected.record(first).record(levelrecord(2, "BBBB"));
    EXPECT_EQ(readfile(file()), expected.bytes);
    // Only the finished file may remain, with no temporary beside it.
    EXPECT_EQ(entries(), std::vector<std::string>{"levels.mvs"});
}

// The records are out of level order on purpose: each finds its level by number and password, not
// by position. Level 3 occurs twice, with times 123 and 99, and ends with 99, the later one, even
// though order rather than the better time decides.
TEST_F(SolutionFiles, ReadAttachesRecordsByNumberAndPassword)
{
    makeset({{1, "AAAA"}, {2, "BBBB"}, {3, "CCCC"}});
    SolutionFile f(mv::Ruleset_MS, 0xBEEF, {7});
    f.setname("levels")
        .record(levelrecord(3, "CCCC", 123))
        .record(levelrecord(1, "AAAA"))
        .record({}) // an empty record carries nothing
        .record(levelrecord(3, "CCCC", 99)); // a later record replaces an earlier one
    writefile(file(), f.bytes);

    ASSERT_EQ(read(), 1);
    EXPECT_EQ(captured, "");
    EXPECT_EQ(series.headerword, 0xBEEF);
    EXPECT_EQ(series.extraheadersize, 1);
    EXPECT_EQ(series.extraheader[0], 7);
    EXPECT_EQ(levels[2].besttime, 99);
    // The payload is kept whole, number and password included, which lets a later save write it
    // back without coding it again.
    EXPECT_EQ(solutionof(2), levelrecord(3, "CCCC", 99));
    EXPECT_EQ(levels[2].levelflags, mv::LF_PASSWORDSEEN);
    EXPECT_EQ(levels[0].besttime, INT_MAX);
    EXPECT_EQ(levels[0].levelflags, mv::LF_PASSWORDSEEN);
    EXPECT_EQ(solutionof(0), levelrecord(1, "AAAA"));
    EXPECT_EQ(levels[1].solutionsize, 0);
    EXPECT_EQ(levels[1].levelflags, 0);
    // The reader closes the file once it is done; no stream is held open until the next save.
    EXPECT_EQ(series.solutionfile.stream, nullptr);
}

// Reading and then saving an unchanged set must give the same file byte for byte. For the
// password-only level that means its 6 bytes are kept as data while its best time stays INT_MAX.
TEST_F(SolutionFiles, PasswordOnlyRecordsAndSolutionsAreWrittenBackUnchanged)
{
    makeset({{1, "AAAA"}, {2, "BBBB"}, {3, "CCCC"}});
    SolutionFile f;
    f.setname("levels")
        .record(levelrecord(1, "AAAA", 500, {0x90, 0x13, 0x82}))
        .record(levelrecord(2, "BBBB"));
    writefile(file(), f.bytes);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(levels[1].besttime, INT_MAX);
    EXPECT_EQ(levels[1].solutionsize, 6);
    ASSERT_EQ(save(), 1);
    EXPECT_EQ(readfile(file()), f.bytes);
}

// No level has number 5, but MOVE belongs to exactly one level, number 7, so the record goes there
// with a warning. The password alone is enough only when it is unique.
TEST_F(SolutionFiles, RenumberedLevelIsFoundByItsPassword)
{
    makeset({{1, "AAAA"}, {7, "MOVE"}});
    writefile(file(), SolutionFile().setname("levels").record(levelrecord(5, "MOVE", 60)).bytes);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(captured, "warning: [solution] level 5 has been moved to level 7\n");
    EXPECT_EQ(levels[1].besttime, 60);
    EXPECT_EQ(levels[0].solutionsize, 0);
}

// Two levels share SAME, so the record numbered 9 could belong to either and is reported as
// unmatched. The one numbered 2 fits a level by both number and password and is attached.
TEST_F(SolutionFiles, SharedPasswordMatchesOnlyWithItsNumber)
{
    makeset({{1, "SAME"}, {2, "SAME"}});
    writefile(file(), SolutionFile()
                          .setname("levels")
                          .record(levelrecord(9, "SAME", 60))
                          .record(levelrecord(2, "SAME", 70))
                          .bytes);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(captured, "error: [solution] " + file().string() +
                            ": unmatched password in solution file\n");
    EXPECT_EQ(levels[0].solutionsize, 0);
    EXPECT_EQ(levels[1].besttime, 70);
}

// A record that fits no level is kept in series.unmatched instead of being lost at the next save.
// It stood first in the input but is written after the level records, so the order changes while
// its bytes do not.
TEST_F(SolutionFiles, UnmatchedRecordsAreWrittenBackAfterTheLevels)
{
    makeset({{1, "AAAA"}, {2, "BBBB"}});
    Bytes lost = levelrecord(9, "GONE", 80, {0x90});
    writefile(file(), SolutionFile()
                          .setname("levels")
                          .record(lost)
                          .record(levelrecord(2, "BBBB", 70))
                          .bytes);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(captured, "error: [solution] " + file().string() +
                            ": unmatched password in solution file\n");
    ASSERT_EQ(save(), 1);
    EXPECT_EQ(readfile(file()), SolutionFile()
                                    .setname("levels")
                                    .record(levelrecord(2, "BBBB", 70))
                                    .record(lost)
                                    .bytes);
    // Clearing must drop the kept records as well, or they would be written into the file of
    // whatever set used this series next.
    mv::clearsolutions(&series);
    EXPECT_EQ(series.unmatched, nullptr);
    EXPECT_EQ(series.unmatchedsize, 0);
}

TEST_F(SolutionFiles, ForeignSetNameAttachesNothingAfterItAndIsNeverOverwritten)
{
    makeset({{1, "AAAA"}, {2, "BBBB"}});
    SolutionFile f;
    // The level record stands before the set name, so the reader has already attached it when it
    // finds that the file belongs to another set.
    f.record(levelrecord(1, "AAAA", 50)).setname("other").record(levelrecord(2, "BBBB", 60));
    writefile(file(), f.bytes);
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(captured, "error: [solution] levels: ignoring solution file " + file().string() +
                            " as it was recorded for a different level set: other\n");
    EXPECT_EQ(levels[0].besttime, 50); // read before the foreign record: kept
    EXPECT_EQ(levels[1].solutionsize, 0);
    EXPECT_TRUE(series.seriesflags & mv::GSF_DONTSAVE);

    // Gives the save something new to write, so that the refusal comes from GSF_DONTSAVE and not
    // from there being nothing to save.
    levels[1].levelflags = mv::LF_PASSWORDSEEN;
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(captured, "error: [solution] " + file().string() + ": " + unreadwhole);
    EXPECT_EQ(readfile(file()), f.bytes);
}

// A file the reader could not make sense of keeps its bytes through a save.
// Each save says so, so that no win is dropped without a word.
TEST_F(SolutionFiles, UnreadableFilesAreReportedAndNeverOverwritten)
{
    const std::string path = file().string();
    // The record's length says 17, but after the cut only 15 bytes follow it.
    Bytes truncated = SolutionFile().setname("levels").record(levelrecord(1, "AAAA", 50)).bytes;
    truncated.resize(truncated.size() - 2);
    // The header announces 3 extra bytes and 2 are there.
    Bytes cutextra = SolutionFile(2, 0, {1, 2, 3}).bytes;
    cutextra.pop_back();
    // Trouble in the header gives result 0; trouble among the records gives 1 and keeps the levels
    // read before it. Both set GSF_DONTSAVE. A 10-byte record fits neither the 6-byte form nor the
    // 16 or more bytes of a solved one, and level 2 after it is not read. The length near 4 GB is
    // 0xFFFFFFFE, one below the end marker, so it must be handled as a length and found to exceed
    // the file.
    struct Case {
        const char* name;
        Bytes bytes;
        int result;
        std::string messages;
        int besttime; // of level 1 after reading
    } cases[] = {
        {"other signature", SolutionFile(2, 0, {}, 0x999B3336).setname("levels").bytes, 0,
         "error: [solution] " + path + ": not a valid solution file\n", INT_MAX},
        {"cut signature", {0x35, 0x33}, 0,
         "error: [fileio] " + path + ": not a valid solution file\n", INT_MAX},
        {"other ruleset", SolutionFile(mv::Ruleset_Lynx).setname("levels").bytes, 0,
         "error: [solution] " + path +
             ": solution file is for a different ruleset than the level set file\n",
         INT_MAX},
        {"cut extra header", cutextra, 0,
         "error: [fileio] " + path + ": not a valid solution file\n", INT_MAX},
        {"record of 10 bytes after a good one",
         SolutionFile()
             .setname("levels")
             .record(levelrecord(1, "AAAA", 50))
             .record(Bytes(10, 1))
             .record(levelrecord(2, "BBBB", 60))
             .bytes,
         1, "error: [solution] " + path + ": invalid data in solution file\n", 50},
        {"record longer than the file", truncated, 1,
         "error: [solution] " + path + ": unexpected EOF\nerror: [solution] " + path +
             ": invalid data in solution file\n",
         INT_MAX},
        {"record length near 4 GB",
         SolutionFile().setname("levels").raw({0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3}).bytes, 1,
         "error: [solution] " + path + ": unexpected EOF\nerror: [solution] " + path +
             ": invalid data in solution file\n",
         INT_MAX},
    };
    for (const auto& c : cases) {
        // Releases the previous case's solutions before makeset overwrites the pointers to them.
        // On the first pass the series is all zero and there are no levels to go through.
        mv::clearsolutions(&series);
        makeset({{1, "AAAA"}, {2, "BBBB"}});
        // makeset does not touch the flags, and GSF_DONTSAVE left from the previous case would
        // make the check below pass by itself.
        series.seriesflags = 0;
        writefile(file(), c.bytes);
        EXPECT_EQ(read(), c.result) << c.name;
        EXPECT_EQ(captured, c.messages) << c.name;
        EXPECT_EQ(levels[0].besttime, c.besttime) << c.name;
        EXPECT_EQ(levels[1].solutionsize, 0) << c.name;
        EXPECT_TRUE(series.seriesflags & mv::GSF_DONTSAVE) << c.name;
        levels[1].levelflags = mv::LF_PASSWORDSEEN;
        EXPECT_EQ(save(), 0) << c.name;
        EXPECT_EQ(captured, "error: [solution] " + path + ": " + unreadwhole) << c.name;
        EXPECT_EQ(readfile(file()), c.bytes) << c.name;
    }
}

// A length of 0xFFFFFFFF ends the records, and the two bytes after it are ignored. Two bytes where
// a 4-byte length should stand end them too. Neither counts as damage: there is no message, and
// the set may still be saved.
TEST_F(SolutionFiles, EndMarkerAndCutLengthEndTheRecordsQuietly)
{
    for (Bytes tail : {Bytes{0xFF, 0xFF, 0xFF, 0xFF, 9, 9}, Bytes{6, 0}}) {
        mv::clearsolutions(&series);
        makeset({{1, "AAAA"}, {2, "BBBB"}});
        writefile(file(), SolutionFile()
                              .setname("levels")
                              .record(levelrecord(1, "AAAA", 50))
                              .raw(tail)
                              .bytes);
        EXPECT_EQ(read(), 1);
        EXPECT_EQ(captured, "");
        EXPECT_EQ(levels[0].besttime, 50);
        EXPECT_FALSE(series.seriesflags & mv::GSF_DONTSAVE);
    }
}

TEST_F(SolutionFiles, MissingFileIsASetWithoutSolutions)
{
    makeset({{1, "AAAA"}});
    // Left over as if from an earlier file. Reading must reset both fields even when there is no
    // file to take them from, or the next save would write them into a new one.
    series.headerword = 5;
    series.extraheadersize = 3;
    EXPECT_EQ(read(), 1);
    EXPECT_EQ(captured, "");
    EXPECT_EQ(series.headerword, 0);
    EXPECT_EQ(series.extraheadersize, 0);
    EXPECT_FALSE(series.seriesflags & mv::GSF_DONTSAVE);
}

// A final ".dat" in any mix of case is replaced by ".mvs"; any other name gets ".mvs" added. Only
// the last one goes, so pack.dat.dat becomes pack.dat.mvs, and "dat" without its dot is not an
// extension.
TEST_F(SolutionFiles, FileNameRule)
{
    struct Case {
        const char* listedname;
        const char* expected;
    } cases[] = {
        {"levels.DAT", "levels.mvs"},        {"levels-ms.dac", "levels-ms.dac.mvs"},
        {"pack.dat.dat", "pack.dat.mvs"},    {"pack.Dat", "pack.mvs"},
        {"pack_dat", "pack_dat.mvs"},        {"dat", "dat.mvs"},
    };
    for (const auto& c : cases) {
        mv::clearsolutions(&series);
        makeset({{1, "AAAA"}}, c.listedname);
        levels[0].levelflags = mv::LF_PASSWORDSEEN;
        ASSERT_EQ(save(), 1) << c.listedname;
        EXPECT_EQ(entries(), std::vector<std::string>{c.expected}) << c.listedname;
        // Removed so that the next case finds only the file it made itself.
        fs::remove(dir / c.expected);
    }
}

// The user's name is taken as a path of its own, with no ".mvs" added. Saving must write to the
// same file and leave no levels.mvs beside it.
TEST_F(SolutionFiles, UserSolutionNameIsUsedUnchanged)
{
    makeset({{1, "AAAA"}});
    fs::path user = dir / "mine.sol";
    // Allocated with strdup because TearDown releases it with free.
    series.usersolutionname = strdup(user.c_str());
    writefile(user, SolutionFile().setname("levels").record(levelrecord(1, "AAAA", 50)).bytes);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(levels[0].besttime, 50);
    levels[0].besttime = 30;
    ASSERT_EQ(save(), 1);
    EXPECT_EQ(entries(), std::vector<std::string>{"mine.sol"});
}

TEST_F(SolutionFiles, SetNamedByPathUsesNoSolutionFileUnlessTheUserNamesOne)
{
    makeset({{1, "AAAA"}});
    // With this flag a matching levels.mvs is present but is neither read nor changed. Both calls
    // still return 1, since having no file to use is not a failure.
    series.seriesflags = mv::GSF_NOSOLUTIONFILE;
    levels[0].levelflags = mv::LF_PASSWORDSEEN;
    writefile(file(), SolutionFile().setname("levels").record(levelrecord(1, "AAAA", 50)).bytes);
    EXPECT_EQ(read(), 1);
    EXPECT_EQ(levels[0].besttime, INT_MAX);
    EXPECT_EQ(save(), 1);
    EXPECT_EQ(readfile(file()),
              SolutionFile().setname("levels").record(levelrecord(1, "AAAA", 50)).bytes);
}

TEST_F(SolutionFiles, ReadOnlyModeReadsButNeverWrites)
{
    makeset({{1, "AAAA"}, {2, "BBBB"}});
    Bytes original = SolutionFile().setname("levels").record(levelrecord(1, "AAAA", 50)).bytes;
    writefile(file(), original);
    mv::readonly = 1;
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(levels[0].besttime, 50);
    levels[1].levelflags = mv::LF_PASSWORDSEEN;
    // Returns 1 although nothing is written: read-only mode is a choice and not an error to
    // report.
    EXPECT_EQ(save(), 1);
    EXPECT_EQ(readfile(file()), original);
    mv::fileinfo f;
    mv::clearfileinfo(&f);
    // Opening the file for writing directly is refused too, and the fileinfo is left without a
    // stream.
    EXPECT_EQ(mv::opensolutionfile(&f, "levels.dat", 1), 0);
    EXPECT_EQ(f.stream, nullptr);
    // With the old file gone, a save must not create a new one either.
    fs::remove(file());
    EXPECT_EQ(save(), 1);
    EXPECT_TRUE(entries().empty());
}

// A write that fails part-way leaves the old file exactly as it was and no
// temporary behind. The process may not grow a file past 1024 bytes, which
// the new contents need but the captured report lines do not.
TEST_F(SolutionFiles, FailedWriteKeepsTheOldFile)
{
    std::vector<LevelSpec> specs;
    for (int i = 1; i <= 200; ++i)
        specs.push_back({i, "PASS"});
    makeset(specs);
    Bytes original = SolutionFile().setname("levels").record(levelrecord(1, "PASS", 50)).bytes;
    writefile(file(), original);
    ASSERT_EQ(read(), 1);
    for (auto& l : levels)
        l.levelflags |= mv::LF_PASSWORDSEEN;

    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. Raising it again up to the unchanged hard limit needs no
    // privilege.
    small.rlim_cur = 1024;
    // Going over the limit raises SIGXFSZ, which would end the whole test program. When it is
    // ignored, the write fails with EFBIG instead, the "File too large" in the expected message.
    auto oldhandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int r = save();
    // Limit and handler are restored before any check is made, so that the test's own output is
    // not held to 1024 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldhandler);

    EXPECT_EQ(r, 0);
    EXPECT_EQ(captured, "error: [solution] " + file().string() +
                            ": File too large; solutions not saved; the file is left as it was\n");
    EXPECT_EQ(readfile(file()), original);
    EXPECT_EQ(entries(), std::vector<std::string>{"levels.mvs"});

    // With room again the next save goes through.
    ASSERT_EQ(save(), 1);
    SolutionFile expected;
    expected.setname("levels").record(levelrecord(1, "PASS", 50));
    for (int i = 2; i <= 200; ++i)
        expected.record(levelrecord(i, "PASS"));
    EXPECT_EQ(readfile(file()), expected.bytes);
}

// A named pipe in the solution file's place is neither read nor written,
// and neither waits on it.
TEST_F(SolutionFiles, NamedPipeInPlaceOfTheFileIsRefusedAtOnce)
{
    makeset({{1, "AAAA"}});
    ASSERT_EQ(mkfifo(file().c_str(), 0644), 0);
    EXPECT_EQ(read(), 1);
    EXPECT_EQ(captured, "error: [fileio] " + file().string() + ": a named pipe, not a regular file\n");
    EXPECT_FALSE(series.seriesflags & mv::GSF_DONTSAVE);
    levels[0].levelflags = mv::LF_PASSWORDSEEN;
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(captured, "error: [solution] " + file().string() +
                            ": not a regular file; solutions not saved; the file is left as it was\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"levels.mvs"});
    EXPECT_TRUE(fs::is_fifo(file()));
}

TEST_F(SolutionFiles, SaveKeepsTheOldFilesPermissions)
{
    makeset({{1, "AAAA"}});
    writefile(file(), SolutionFile().setname("levels").bytes);
    // Owner only, narrower than what a newly made file gets under the common umask of 022. A save
    // that replaced the file without carrying the mode over would be noticed.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    levels[0].levelflags = mv::LF_PASSWORDSEEN;
    ASSERT_EQ(save(), 1) << captured;
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readfile(file()), SolutionFile().setname("levels").record(levelrecord(1, "AAAA")).bytes);
}

// A save cut short leaves its temporary under one fixed name; the next save
// takes it over, so no second one ever piles up.
TEST_F(SolutionFiles, NextSaveTakesOverAStaleTemporary)
{
    makeset({{1, "AAAA"}});
    writefile(file(), SolutionFile().setname("levels").bytes);
    // Far longer than the 45 bytes of the new contents, so if the stale file were written over
    // without being emptied first, the rest would show in the comparison.
    writefile(dir / "levels.mvs.new", Bytes(5000, 0xEE));
    levels[0].levelflags = mv::LF_PASSWORDSEEN;
    ASSERT_EQ(save(), 1) << captured;
    EXPECT_EQ(entries(), std::vector<std::string>{"levels.mvs"});
    EXPECT_EQ(readfile(file()), SolutionFile().setname("levels").record(levelrecord(1, "AAAA")).bytes);
}

// An old file the user may not write is refused as opening it for writing
// would have been, and stays as it was. Root may write anything, so as root
// the save runs in a child that has dropped to an unprivileged user.
TEST_F(SolutionFiles, ReadOnlyOldFileIsRefusedAndKept)
{
    makeset({{1, "AAAA"}});
    Bytes original = SolutionFile().setname("levels").bytes;
    writefile(file(), original);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // mkdtemp makes the directory for its owner alone. It is opened to everyone so that the
    // unprivileged child can reach and create files in it, and the refusal can only come from the
    // mode of the file.
    fs::permissions(dir, fs::perms::all);
    levels[0].levelflags = mv::LF_PASSWORDSEEN;
    // Calls savesolutions directly and not through save, because the death test matches the
    // child's stderr itself and a capture would take the line away from it. For the same reason
    // the pattern has to allow for the line number.
    auto saveasuser = [&]() {
        // The group is dropped first: once the user id is no longer root, setgid would be refused.
        // Exit code 3 sets a failed drop apart from a save that wrongly went through.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            std::exit(3);
        int r = mv::savesolutions(&series);
        std::exit(r == 0 ? 0 : 1);
    };
    EXPECT_EXIT(saveasuser(), testing::ExitedWithCode(0),
                "^error: \\[solution:[0-9]+\\] [^\n]*/levels.mvs: Permission denied; "
                "solutions not saved; the file is left as it was\n$");
    EXPECT_EQ(readfile(file()), original);
    EXPECT_EQ(entries(), std::vector<std::string>{"levels.mvs"});
}

// The new contents must reach the file behind the link. Putting a finished temporary in place of
// levels.mvs itself would turn the link into a plain file and leave the real one out of date.
TEST_F(SolutionFiles, SaveThroughALinkReplacesTheFileItPointsTo)
{
    makeset({{1, "AAAA"}});
    fs::create_directory(dir / "real");
    writefile(dir / "real" / "levels.mvs", SolutionFile().setname("levels").bytes);
    fs::create_symlink(dir / "real" / "levels.mvs", file());
    levels[0].levelflags = mv::LF_PASSWORDSEEN;
    ASSERT_EQ(save(), 1);
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(readfile(dir / "real" / "levels.mvs"),
              SolutionFile().setname("levels").record(levelrecord(1, "AAAA")).bytes);
}

TEST_F(SolutionFiles, ClearSolutionsForgetsEverything)
{
    makeset({{1, "AAAA"}, {2, "BBBB"}});
    writefile(file(), SolutionFile(2, 9, {1})
                          .setname("levels")
                          .record(levelrecord(1, "AAAA", 50))
                          .record(levelrecord(2, "BBBB"))
                          .bytes);
    ASSERT_EQ(read(), 1);
    // One more flag besides the password one set by reading, to show that clearing resets the
    // flags as a whole.
    levels[0].levelflags |= mv::LF_REPLACEABLE;
    mv::clearsolutions(&series);
    for (const auto& l : levels) {
        EXPECT_EQ(l.solutionsize, 0);
        EXPECT_EQ(l.solutiondata, nullptr);
        EXPECT_EQ(l.besttime, INT_MAX);
        EXPECT_EQ(l.levelflags, 0);
    }
    EXPECT_EQ(series.headerword, 0);
    EXPECT_EQ(series.extraheadersize, 0);
    EXPECT_EQ(series.solutionfile.filename, nullptr);
    EXPECT_EQ(series.solutionfile.stream, nullptr);
}

// Number 0 matches any number and a null password any password, and the result is an index only
// when exactly one level fits. So {3, null} gives -1 because two levels are numbered 3, {0,
// "SAME"} gives -1 because two share the password, and {3, "SAME"} gives 2. Case counts: "aaaa"
// does not match AAAA.
TEST(FindLevelInSeries, Matches)
{
    std::vector<mv::levelsetup> levels(4);
    std::vector<mv::leveltext> texts(4);
    const std::pair<int, const char*> specs[] = {
        {1, "AAAA"}, {2, "SAME"}, {3, "SAME"}, {3, "CCCC"}};
    for (size_t i = 0; i < levels.size(); ++i) {
        levels[i].number = specs[i].first;
        setpassword(levels[i], texts[i], specs[i].second);
    }
    mv::gameseries series{};
    series.count = 4;
    series.levels = levels.data();
    struct Case {
        int number;
        const char* password;
        int expected;
    } cases[] = {
        {1, "AAAA", 0}, {1, nullptr, 0},  {1, "aaaa", -1},   {2, "SAME", 1},   {3, "SAME", 2},
        {3, "CCCC", 3}, {3, nullptr, -1}, {0, "AAAA", 0},    {0, "SAME", -1},  {0, "CCCC", 3},
        {0, nullptr, -1}, {9, "AAAA", -1}, {0, "NONE", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mv::findlevelinseries(&series, c.number, c.password), c.expected)
            << c.number << " " << (c.password ? c.password : "(none)");
}

// The result is the length of the name with its terminating zero: 5 for "pack". It is 0 for a
// solution file whose first record gives no name, and -1 when the file is missing or its header is
// not valid. A 300-letter name is cut to 255 letters, which gives 256.
TEST_F(SolutionFiles, LoadSolutionSetName)
{
    std::string longname(300, 'n');
    Bytes nameless = SolutionFile().bytes;
    struct Case {
        const char* name;
        Bytes bytes;
        int result;
        std::string setname;
    } cases[] = {
        {"set-name record first", SolutionFile(1, 0, {1, 2}).setname("pack").bytes, 5, "pack"},
        {"long name cut to the buffer", SolutionFile().setname(longname).bytes, 256,
         longname.substr(0, 255)},
        {"no records", nameless, 0, ""},
        {"first record is a level", SolutionFile().record(levelrecord(1, "AAAA", 5)).bytes, 0, ""},
        {"empty name", SolutionFile().setname("").bytes, 0, ""},
        {"name cut by the file's end",
         SolutionFile().raw({40, 0, 0, 0}).raw(Bytes(16, 0)).raw({'a', 'b'}).bytes, 0, ""},
        {"other signature", SolutionFile(2, 0, {}, 0x12345678).setname("pack").bytes, -1, ""},
        {"cut header", {0x35, 0x33, 0x9B, 0x99, 2}, -1, ""},
    };
    for (const auto& c : cases) {
        writefile(dir / "some.mvs", c.bytes);
        // The callee may use 256 bytes. The 8 beyond are filled with '#' and checked after each
        // case, to catch a write past the end.
        char buffer[256 + 8];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(mv::loadsolutionsetname("some.mvs", buffer), c.result) << c.name;
        // The buffer's contents are checked only when a name was returned.
        if (c.result > 0) {
            EXPECT_EQ(std::string(buffer), c.setname) << c.name;
        }
        for (size_t i = 256; i < sizeof buffer; ++i)
            EXPECT_EQ(buffer[i], '#') << c.name;
    }
    char buffer[256];
    EXPECT_EQ(mv::loadsolutionsetname("missing.mvs", buffer), -1);
}

// The main flow's name check: a data file name that is a solution file in
// the save directory becomes the solution file name, its set the data file.
TEST_F(SolutionFiles, NameCheckTurnsASolutionFileNameIntoItsSet)
{
    writefile(dir / "mine.mvs", SolutionFile().setname("pack.dat").bytes);
    writefile(dir / "plain.dat", {0xAC, 0xAA, 0x02, 0x00, 0x01, 0x00});
    writefile(dir / "nameless.mvs", SolutionFile().record(levelrecord(1, "AAAA")).bytes);
    // Only the first case changes anything: the solution file's set name becomes the data file and
    // the given name the solution file. A file of another kind, a solution file without a name and
    // a missing file leave both as they were, as does a solution file name that was already given.
    struct Case {
        const char* given;
        const char* savename; // given
        std::string filename, savefilename;
    } cases[] = {
        {"mine.mvs", nullptr, "pack.dat", "mine.mvs"},
        {"plain.dat", nullptr, "plain.dat", "(none)"},
        {"nameless.mvs", nullptr, "nameless.mvs", "(none)"},
        {"absent.mvs", nullptr, "absent.mvs", "(none)"},
        {"mine.mvs", "other.mvs", "mine.mvs", "other.mvs"},
    };
    for (const auto& c : cases) {
        mv::startupdata start{};
        start.filename = mv::getpathbuffer();
        std::strcpy(start.filename, c.given);
        if (c.savename) {
            start.savefilename = mv::getpathbuffer();
            std::strcpy(start.savefilename, c.savename);
        }
        mv::checknames(&start);
        EXPECT_EQ(std::string(start.filename), c.filename) << c.given;
        EXPECT_EQ(std::string(start.savefilename ? start.savefilename : "(none)"), c.savefilename)
            << c.given;
        mv::freestartupdata(&start);
    }
}

// The save directory is checked once, before the first write there; each
// of these saves in a forked child (not a fresh start of the binary, which an
// emulator could not run) so that the parent removes the directory after it.
namespace {

// A set of one level, number 1 with the password AAAA, found as levels.dat.
struct onelevelset {
    mv::levelsetup level{};
    mv::leveltext text{};
    mv::gameseries series{};
    onelevelset()
    {
        level.number = 1;
        level.besttime = INT_MAX;
        setpassword(level, text, "AAAA");
        series.count = 1;
        series.levels = &level;
        series.ruleset = mv::Ruleset_MS;
        std::strcpy(series.listedname, "levels.dat");
        std::strcpy(series.name, "levels");
    }
    // A copy's series would still point at the level of the original, and both destructors would
    // then clear the same solutions.
    onelevelset(const onelevelset&) = delete;
    ~onelevelset() { mv::clearsolutions(&series); }
};

// Saves a one-level set with savedir set to `dir`, from `cwd`, after
// reading its (missing) solution file when `readfirst`; exits 0 when
// `expected` then holds the file, 1 otherwise.
[[noreturn]] void savefreshly(const fs::path& cwd, const std::string& dir, const fs::path& expected,
                              bool readfirst = false)
{
    // The current directory is one the test looks through afterwards, so a file written there by
    // mistake would be found.
    fs::current_path(cwd);
    mv::savedir = mv::getpathbuffer();
    std::strcpy(mv::savedir, dir.c_str());
    bool ok;
    {
        onelevelset set;
        set.level.levelflags = mv::LF_PASSWORDSEEN;
        if (readfirst && mv::readsolutions(&set.series) != 1)
            std::exit(1);
        ok = mv::savesolutions(&set.series) == 1 && fs::is_regular_file(expected);
    }
    std::exit(ok ? 0 : 1);
}

// A directory that is removed with its object. The forked children leave through std::exit, which
// skips the destructors of locals, so only the parent's copy removes it.
struct FreshDir {
    fs::path path;
    FreshDir()
    {
        char name[] = "/tmp/mvsolXXXXXX";
        path = mkdtemp(name);
    }
    ~FreshDir() { fs::remove_all(path); }
};

} // namespace

TEST(SaveDirectory, MissingOneIsMadeOnTheFirstSave)
{
    FreshDir dir;
    fs::path save = dir.path / "save";
    // The empty pattern also demands that making the directory goes without a message.
    EXPECT_EXIT(savefreshly(dir.path, save.string(), save / "levels.mvs"),
                testing::ExitedWithCode(0), "^$");
}

// A save directory that cannot be made is reported, and the save writes
// nothing anywhere else (not in the current directory either).
TEST(SaveDirectory, OneThatCannotBeMadeSavesNothingElsewhere)
{
    FreshDir dir;
    // An ordinary file where the save directory should be, so the directory can be neither used
    // nor made.
    writefile(dir.path / "plain", {1});
    for (bool readfirst : {false, true}) {
        EXPECT_EXIT(savefreshly(dir.path, (dir.path / "plain").string(), dir.path / "levels.mvs",
                                readfirst),
                    testing::ExitedWithCode(1),
                    "^error: \\[solution:[0-9]+\\] [^ ]*/plain/levels.mvs: can't access "
                    "directory; solutions not saved; the file is left as it was\n$")
            << readfirst;
        // One entry, the file "plain" itself: nothing was written beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    }
}

// Every save over a save directory that cannot be made fails in one line of
// its own, and leaves the error number saying there is no save folder, so
// that the score screen can say so at each win.
TEST(SaveDirectory, EverySaveWithoutASaveFolderSaysSo)
{
    FreshDir dir;
    fs::path plain = dir.path / "plain";
    writefile(plain, {1});
    // Both saves share one process. The second therefore comes after the one-time directory check
    // has already failed, and it still has to fail in the same way instead of passing over it.
    auto savetwice = [&]() {
        fs::current_path(dir.path);
        mv::savedir = mv::getpathbuffer();
        std::strcpy(mv::savedir, plain.c_str());
        onelevelset set;
        set.level.levelflags = mv::LF_PASSWORDSEEN;
        for (int i = 0; i < 2; ++i) {
            // Reset before each save, so that ENOTDIR from the first cannot be taken for the
            // second's.
            errno = 0;
            if (mv::savesolutions(&set.series) != 0 || errno != ENOTDIR)
                std::exit(1);
        }
        // Needed here because std::exit will not run the destructor of set.
        mv::clearsolutions(&set.series);
        std::exit(0);
    };
    const std::string line = "error: \\[solution:[0-9]+\\] [^ ]*/plain/levels.mvs: can't access "
                             "directory; solutions not saved; the file is left as it was\n";
    EXPECT_EXIT(savetwice(), testing::ExitedWithCode(0), "^" + line + line + "$");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// A first save to a file the user named by its path makes no check of the
// save directory, so a later set saving there still gets the directory made.
TEST(SaveDirectory, SaveByPathLeavesTheCheckForALaterSet)
{
    FreshDir dir;
    fs::path save = dir.path / "save", mine = dir.path / "mine.mvs";
    writefile(mine, SolutionFile().setname("first").bytes);
    // Both saves have to run in one child, since the question is whether the first uses up the
    // one-time check. The first goes to the named file, the second to second.mvs in a directory
    // that does not exist yet.
    auto savetwice = [&]() {
        fs::current_path(dir.path);
        mv::savedir = mv::getpathbuffer();
        std::strcpy(mv::savedir, save.c_str());
        std::vector<mv::levelsetup> levels(1);
        mv::leveltext text{};
        levels[0].number = 1;
        levels[0].besttime = INT_MAX;
        levels[0].levelflags = mv::LF_PASSWORDSEEN;
        setpassword(levels[0], text, "AAAA");
        int results[2];
        for (int i = 0; i < 2; ++i) {
            // A new series on each pass, so the user's file name from the first set does not carry
            // over and the second falls back to the save directory.
            mv::gameseries series{};
            series.count = 1;
            series.levels = levels.data();
            series.ruleset = mv::Ruleset_MS;
            std::strcpy(series.listedname, i ? "second.dat" : "first.dat");
            std::strcpy(series.name, i ? "second" : "first");
            if (i == 0)
                series.usersolutionname = strdup(mine.c_str());
            results[i] = mv::savesolutions(&series);
            mv::clearsolutions(&series);
            std::free(series.usersolutionname);
        }
        // Both saves must succeed and the second file must exist, which shows that the directory
        // was made for it.
        std::exit(results[0] == 1 && results[1] == 1 && fs::is_regular_file(save / "second.mvs")
                      ? 0
                      : 1);
    };
    EXPECT_EXIT(savetwice(), testing::ExitedWithCode(0), "^$");
}

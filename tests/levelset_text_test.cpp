#include "levelset_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A failure is recorded but does not stop the test, and the bytes are returned as they are. Tests
// that index into the result therefore assert its size first.
std::vector<uint8_t> compile(const std::string& text)
{
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(mv::compilelevelset(text, "t.txt", out, error)) << error;
    return out;
}

// The name "t.txt" passed here is what the expected messages start with; no such file is opened by
// the test itself.
std::string compileerror(const std::string& text)
{
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(mv::compilelevelset(text, "t.txt", out, error)) << text;
    return error;
}

std::string decompile(const std::vector<uint8_t>& data)
{
    std::string text, error;
    EXPECT_TRUE(mv::decompilelevelset(data, text, error)) << error;
    return text;
}

// text -> data -> text -> data: the data must come back unchanged.
void expectfixedpoint(const std::vector<uint8_t>& data)
{
    std::string text = decompile(data);
    std::vector<uint8_t> again = compile(text);
    EXPECT_EQ(again, data) << text;
    EXPECT_EQ(decompile(again), text);
}

using bytes = std::vector<uint8_t>;

// Six bytes: the signature AC AA, then ruleset and level count, each low byte first. Ruleset
// 0x0102 is thus stored as 02 01.
bytes header(unsigned ruleset, unsigned count)
{
    return {0xAC, 0xAA, uint8_t(ruleset), uint8_t(ruleset >> 8), uint8_t(count), uint8_t(count >> 8)};
}

TEST(LevelSetText, SmallLevelBytes)
{
    bytes data = compile("ruleset lynx\n"
                         "level 7\n"
                         "time 300\n"
                         "title Hi\n"
                         "map\n"
                         "#@c\n"
                         "end\n");
    // Upper: Wall, Lumo south, chip, then 1021 Empty as runs of 255 and one of 1.
    bytes layer = {0x01, 0x6E, 0x02, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00,
                   0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    // 1024 Empty cells: four runs of 255 make 1020, and a run of 4 holds the rest.
    bytes lower = {0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00,
                   0xFF, 0x04, 0x00};
    // Number 7, then 300 as 2C 01, then one chip, which the text doesn't state and the compiler
    // counts from the map.
    bytes rec = {7, 0, 0x2C, 0x01, 1, 0, 1, 0, uint8_t(layer.size()), 0};
    rec.insert(rec.end(), layer.begin(), layer.end());
    rec.push_back(uint8_t(lower.size()));
    rec.push_back(0);
    rec.insert(rec.end(), lower.begin(), lower.end());
    // The title's length 3 includes its closing zero. The password comes from the level number: 7
    // written in letters with A as 0 is AAAH. The map has no monsters, so no creature field
    // follows.
    bytes fields = {3, 3, 'H', 'i', 0, 6, 5, 'A' ^ 0x99, 'A' ^ 0x99, 'A' ^ 0x99, 'H' ^ 0x99, 0};
    rec.push_back(uint8_t(fields.size()));
    rec.push_back(0);
    rec.insert(rec.end(), fields.begin(), fields.end());
    bytes expected = header(0x0102, 1);
    expected.push_back(uint8_t(rec.size()));
    expected.push_back(uint8_t(rec.size() >> 8));
    expected.insert(expected.end(), rec.begin(), rec.end());
    EXPECT_EQ(data, expected);
}

// A set that uses every tile code on both layers and every field type.
TEST(LevelSetText, RoundTripEveryTileAndField)
{
    // 112 codes need more symbols than one level can bind, so level 1 draws
    // 0x00-0x37 and level 2 draws 0x38-0x6F, each on both layers.
    const std::string symbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrst";
    // Symbol i stands for code first + i. The upper layer fills one row of 32 and one of 24; the
    // lower one uses the reverse order with an empty row between, so the layers differ and a blank
    // map row is tested too.
    auto drawn = [&](int first) {
        std::string legend, row;
        for (int i = 0; i < 56; ++i) {
            legend += std::string("legend ") + symbols[i] + " " + mv::tilecodename(first + i) + "\n";
            row += symbols[i];
        }
        std::string reversed(row.rbegin(), row.rend());
        return legend + "map\n" + row.substr(0, 32) + "\n" + row.substr(32) + "\nend\n" +
               "lower\n" + reversed.substr(0, 32) + "\n\n" + reversed.substr(32) + "\nend\n";
    };
    // Fields with a directive of their own are mixed with raw "field" lines, among them an empty
    // one and one continued over a line end. Level 3 draws 0xFF, in a run of five and alone: it is
    // also the run marker in a coded layer, so even a single one must come back as a tile.
    std::string text = "ruleset ms\n"
                       "level 1\ntime 500\nchips 3\ndetail 0\n"
                       "title \"All \\\"tiles\\\"\"\n"
                       "hint Read the \\x41 as it is\n"
                       "traps 1,2->3,4 31,31->0,0\n"
                       "clones 5,6->7,8\n"
                       "password QWER\n"
                       "creatures 1,1 40,2\n"
                       "field 1 2c 01\n"
                       "field 2 05 00\n"
                       "field 8 41 42 43 44 00\n"
                       "field 9\n"
                       "field 200 ff ee \\\n 01\n" +
                       drawn(0) + "level 2\n" + drawn(0x38) +
                       "level 3\nlegend X 0x70\nlegend Z 0xFF\nmap\nXZZZZZ\nZ\nend\n";
    bytes data = compile(text);
    std::string back = decompile(data);
    EXPECT_NE(back.find("title \"All \\\"tiles\\\"\""), std::string::npos);
    // An unquoted value is taken literally: no escapes.
    EXPECT_NE(back.find("hint \"Read the \\\\x41 as it is\""), std::string::npos);
    EXPECT_NE(back.find("traps 1,2->3,4 31,31->0,0"), std::string::npos);
    EXPECT_NE(back.find("field 200 ff ee 01"), std::string::npos);
    EXPECT_NE(back.find("lower\n"), std::string::npos);
    // Everything in this set can be written in readable form, so falling back to raw bytes would
    // be an error even if the data came back unchanged.
    EXPECT_EQ(back.find("rawlevel"), std::string::npos) << back;
    EXPECT_EQ(back.find("upperbytes"), std::string::npos) << back;
    expectfixedpoint(data);
}

TEST(LevelSetText, Defaults)
{
    // Level 28 is 1 * 26 + 2, hence the password AABC. In the second case the tank at 0,1 stands
    // on the '&' below it and is left out, which leaves 1,0 and 2,1; its one chip lies in the
    // lower layer, so both layers are counted. A bare "creatures" writes an empty field 10, while
    // "creatures none" writes no field.
    struct Case {
        const char* name;
        std::string text;
        bytes fields; // optional fields expected at the record's end
        unsigned chips;
    } cases[] = {
        {"password from number, no monsters", "level 28\nmap\nc c\nend\n",
         {6, 5, 'A' ^ 0x99, 'A' ^ 0x99, 'B' ^ 0x99, 'C' ^ 0x99, 0}, 2},
        {"monsters in reading order, hero and clone patterns left out",
         "legend t Tank_North\nlegend u Bug_East\nlevel 1\npassword none\nmap\n u@\nt t\nend\n"
         "lower\n  &\n& c\nend\n",
         {10, 4, 1, 0, 2, 1}, 1},
        {"explicit lists replace the defaults", "level 1\npassword none\ncreatures\nmap\nc\nend\nlower\nc\nend\n",
         {10, 0}, 2},
        {"chips given", "level 1\npassword none\ncreatures none\nchips 9\nmap\nccc\nend\n", {}, 9},
    };
    for (const auto& c : cases) {
        bytes data = compile(c.text);
        // 18 bytes reach through the file header (6), the record size (2), the record's four
        // leading words (8) and the upper layer's size (2), so the chip count can be read below.
        ASSERT_GE(data.size(), 18u) << c.name;
        const uint8_t* rec = data.data() + 8;
        EXPECT_EQ(rec[4] | rec[5] << 8, int(c.chips)) << c.name;
        // Each text has a single level, so its optional fields are also the last bytes of the
        // file.
        bytes tail(data.end() - c.fields.size(), data.end());
        EXPECT_EQ(tail, c.fields) << c.name;
        // The word just before the fields holds their total size. Taking 8 off the file size turns
        // a file offset into one counted from rec. This also proves that nothing else stands
        // before the expected fields, or that there are none when the list is empty.
        size_t f = rec[data.size() - 8 - c.fields.size() - 2] |
                   rec[data.size() - 8 - c.fields.size() - 1] << 8;
        EXPECT_EQ(f, c.fields.size()) << c.name;
    }
}

TEST(LevelSetText, Deterministic)
{
    std::string text = "level 1\nmap\n#@#\nend\nlevel 2\nmap\n###\nend\n";
    EXPECT_EQ(compile(text), compile(text));
}

// Three equal cells stay single and four become a run, which pins the limit from both sides. The
// remaining 1016 cells are three runs of 255 and one of 251, or 0xFB.
TEST(LevelSetText, RunCoding)
{
    // One Wall, three Water (single bytes), four Fire (a run), 1016 Empty as runs.
    bytes data = compile("level 1\npassword none\ncreatures none\nmap\n#~~~FFFF\nend\n");
    bytes expect = {0x01, 0x03, 0x03, 0x03, 0xFF, 0x04, 0x04, 0xFF, 0xFF, 0x00, 0xFF, 0xFF,
                    0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFB, 0x00};
    ASSERT_GE(data.size(), 18 + expect.size());
    // Bytes 16 and 17 hold the size of the upper layer, and its coded bytes start at 18.
    EXPECT_EQ(data[16] | data[17] << 8, int(expect.size()));
    EXPECT_EQ(bytes(data.begin() + 18, data.begin() + 18 + expect.size()), expect);
}

TEST(LevelSetText, OddFilesRoundTrip)
{
    struct Case {
        const char* name;
        bytes data;
    } cases[] = {
        {"layer coded by another encoder and cut fields",
         [] {
             // The lower layer is a single run of 16 cells. The field size then says 9 but three
             // bytes follow, and the title field claims 40 bytes and has one.
             bytes d = header(0x0002, 2);
             // Record 1: two literal Walls then nothing: 1022 missing cells; field cut.
             bytes r = {1, 0, 0, 0, 0, 0, 1, 0, 2, 0, 1, 1, 3, 0, 0xFF, 0x10, 0x01, 9, 0, 3, 40, 'a'};
             d.push_back(uint8_t(r.size()));
             d.push_back(0);
             d.insert(d.end(), r.begin(), r.end());
             // Record 2: too short to hold a header.
             d.insert(d.end(), {3, 0, 5, 0, 7});
             return d;
         }()},
        {"count larger than the records present, trailing bytes", [] {
             // One record of two bytes is whole. The next size says 0x40 but just two bytes are
             // left, and the header's count of 5 is never reached.
             bytes d = header(0x0102, 5);
             d.insert(d.end(), {2, 0, 9, 0, 0x40, 0, 1, 2});
             return d;
         }()},
        {"unknown ruleset word, no levels", header(0x0303, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectfixedpoint(c.data);
    }
}

TEST(LevelSetText, OddFieldsUseRawForms)
{
    // Each line breaks the form its readable directive would produce: the title and password bytes
    // lack a closing zero, the trap entry ends in the word 5, for which "traps" has no place, the
    // field size does not match the fields, and the layers cover 16 cells and none.
    std::string text = "level 3\nfieldsize 99\nfield 3 41 42\nfield 4 01 00 02 00 03 00 04 00 05 00\n"
                       "field 6 d8 d8\nupperbytes ff 10 01\nlowerbytes\n";
    bytes data = compile(text);
    std::string back = decompile(data);
    for (const char* want : {"fieldsize 99", "field 3 41 42", "field 4 01 00", "field 6 d8 d8",
                             "upperbytes ff 10 01", "lowerbytes\n"})
        EXPECT_NE(back.find(want), std::string::npos) << want << " in\n" << back;
    expectfixedpoint(data);
}

TEST(LevelSetText, Errors)
{
    // Messages name the line at fault, but a map without "end" is reported at its "map" line, and
    // too many monsters at the "level" line. Several limits come from one-byte field lengths: a
    // title has 254 characters plus a zero, and 127 monsters take 254 bytes. The password byte
    // 0x99 would turn into zero when coded. Its string is split in two because the hex escape
    // would otherwise take in the 'b'.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"level 1\nmap\n#q#\nend\n", "t.txt:3: unknown map symbol 'q' in column 2"},
        {"level 1\nmap\n" + std::string(33, '#') + "\nend\n",
         "t.txt:3: map row is 33 characters long, at most 32"},
        {"level 1\nmap\n#\n", "t.txt:2: map block has no \"end\" line"},
        {"level 1\nmap\n" + [] { std::string s; for (int i = 0; i < 33; ++i) s += "#\n"; return s; }(),
         "t.txt:35: map block has more than 32 rows (or lacks its \"end\")"},
        {"time 5\n", "t.txt:1: \"time\" outside a level"},
        {"level 70000\n", "t.txt:1: level number 70000 out of range (0-65535)"},
        {"level 1\ntime 1x\n", "t.txt:2: invalid time limit \"1x\""},
        {"level 1\nfrobnicate\n", "t.txt:2: unknown directive \"frobnicate\""},
        {"level 1\nlegend q Nonsense\n", "t.txt:2: unknown tile \"Nonsense\""},
        {"level 1\nlegend qq Wall\n", "t.txt:2: expected \"legend SYMBOL TILE\""},
        {"level 1\ntitle \"open\n", "t.txt:2: unterminated quoted title"},
        {"level 1\ntraps 1,2\n", "t.txt:2: expected BUTTONX,BUTTONY->X,Y, found \"1,2\""},
        {"level 1\ncreatures 3\n", "t.txt:2: expected a position X,Y, found \"3\""},
        {"level 1\ncreatures 256,0\n", "t.txt:2: x coordinate 256 out of range (0-255)"},
        {"level 1\nfield 9 abc\n", "t.txt:2: hexadecimal bytes are written as pairs of digits"},
        {"level 1\nfield 9 zz\n", "t.txt:2: invalid hexadecimal digit 'z'"},
        {"level 1\nfield 300 00\n", "t.txt:2: field type 300 out of range (0-255)"},
        {"level 1\nfield 9 " + [] { std::string s; for (int i = 0; i < 256; ++i) s += "00"; return s; }() + "\n",
         "t.txt:2: field 9 holds 256 bytes, at most 255"},
        {"level 1\nmap\n#\nend\nmap\n#\nend\n",
         "t.txt:5: second map block in one level (first at line 2)"},
        {"level 1\nupperbytes 01\nmap\n#\nend\n",
         "t.txt:3: the upper layer is given both drawn and as bytes"},
        {"level 1\nruleset ms\n", "t.txt:2: \"ruleset\" belongs before the first level"},
        {"ruleset 0x10000\n", "t.txt:1: ruleset (ms, lynx or a number) 0x10000 out of range (0-65535)"},
        {"level 1\npassword \"a\x99" "b\"\n", "t.txt:2: password character 2 cannot be coded"},
        {"level 1\ntitle " + std::string(255, 'x') + "\n", "t.txt:2: title is longer than 254 characters"},
        {"legend t Tank_North\nlevel 1\nmap\n" + [] { std::string s; for (int i = 0; i < 5; ++i) s += std::string(32, 't') + "\n"; return s; }() + "end\n",
         "t.txt:2: the map has 160 monsters, more than the creature list holds (127)"},
        {"trailer 00 \\\n", "t.txt:1: the file ends after a continued line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compileerror(c.text), c.error);
}

TEST(LevelSetText, DecompileRefusesBadHeader)
{
    std::string text, error;
    // The second signature byte is wrong here; the data further down stops after three bytes,
    // short of the six-byte header.
    EXPECT_FALSE(mv::decompilelevelset({0xAC, 0xAB, 2, 0, 1, 0}, text, error));
    EXPECT_EQ(error, "not a valid data file");
    EXPECT_FALSE(mv::decompilelevelset({0xAC, 0xAA, 2}, text, error));
}

TEST(LevelSetText, TileNames)
{
    // Going through all 256 values shows that each code has a name, also those without a tile, and
    // that no two codes share one.
    for (int code = 0; code < 0x100; ++code)
        EXPECT_EQ(mv::tilecodefromname(mv::tilecodename(code)), code) << code;
    // Names are matched without regard to case, but have to be complete: "Tank" without a
    // direction gives -1.
    EXPECT_EQ(mv::tilecodefromname("tank_east"), 0x4F);
    EXPECT_EQ(mv::tilecodename(0x3C), "Lumo_Swimming_North");
    EXPECT_EQ(mv::tilecodename(0x6E), "Lumo_South");
    EXPECT_EQ(mv::tilecodefromname("Tank"), -1);
}

} // namespace

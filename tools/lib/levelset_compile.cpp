// Text form -> level set data file.
#include "levelset_common.h"
#include "levelset_text.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

namespace mv {
namespace {
using namespace lstext;

// Carries the first error from any depth up to compilelevelset, which turns it into the message
// text. The line counts from 1.
struct compileerror {
    int line;
    std::string message;
};

// It does not return, so callers may leave a value unset or a switch case open after it.
[[noreturn]] void fail(int line, const std::string& message) { throw compileerror{line, message}; }

std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Decimal or 0x-prefixed hexadecimal, the whole word, within [lo, hi].
long parsenumber(int line, const std::string& word, long lo, long hi, const char* what)
{
    // A bare 0x is not long enough to count as hexadecimal and fails below on its x. Leading zeros
    // do not mean octal: 010 is ten.
    bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    size_t start = hex ? 2 : 0;
    if (word.size() == start)
        fail(line, std::string("missing ") + what);
    long value = 0;
    for (size_t i = start; i < word.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(word[i]);
        int digit;
        if (std::isdigit(ch))
            digit = ch - '0';
        else if (hex && std::isxdigit(ch))
            digit = std::tolower(ch) - 'a' + 10;
        else
            fail(line, std::string("invalid ") + what + " \"" + word + "\"");
        value = value * (hex ? 16 : 10) + digit;
        // Stopping at the first value above hi keeps long input from overflowing; what follows is
        // not looked at, so 70000z with a limit of 65535 is reported as out of range.
        if (value > hi)
            break;
    }
    if (value < lo || value > hi)
        fail(line, std::string(what) + " " + word + " out of range (" + std::to_string(lo) +
                       "-" + std::to_string(hi) + ")");
    return value;
}

// A text value: a quoted string with C escapes, or the rest of the line.
std::string parsetext(int line, const std::string& rest, const char* what)
{
    // Unquoted text is taken as it stands, backslashes included. It arrives trimmed, so a value
    // with spaces at either end needs quotes.
    if (rest.empty() || rest[0] != '"') {
        if (rest.empty())
            fail(line, std::string("missing ") + what);
        return rest;
    }
    std::string out;
    size_t i = 1;
    for (;;) {
        if (i >= rest.size())
            fail(line, std::string("unterminated quoted ") + what);
        char ch = rest[i++];
        if (ch == '"')
            break;
        if (ch != '\\') {
            out += ch;
            continue;
        }
        if (i >= rest.size())
            fail(line, std::string("unterminated quoted ") + what);
        char esc = rest[i++];
        switch (esc) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        // Exactly two digits are used: \x414 gives A followed by 4. The break leaves the switch,
        // and without the digits fail ends the case.
        case 'x':
            if (i + 1 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i])) &&
                std::isxdigit(static_cast<unsigned char>(rest[i + 1]))) {
                out += static_cast<char>(std::stoi(rest.substr(i, 2), nullptr, 16));
                i += 2;
                break;
            }
            fail(line, "\\x needs two hexadecimal digits");
        default: fail(line, std::string("unknown escape \\") + esc + " in " + what);
        }
    }
    if (!trim(rest.substr(i)).empty())
        fail(line, std::string("text after the closing quote of the ") + what);
    return out;
}

std::vector<uint8_t> parsehex(int line, const std::string& text)
{
    std::vector<uint8_t> out;
    // The first digit of a pair, or -1 between pairs. Spaces may stand between pairs but not
    // inside one: 0A FF gives 10 and 255, while 0 A fails. Empty text gives no bytes.
    int pending = -1;
    for (char ch : text) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (std::isspace(u)) {
            if (pending >= 0)
                fail(line, "hexadecimal bytes are written as pairs of digits");
            continue;
        }
        if (!std::isxdigit(u))
            fail(line, std::string("invalid hexadecimal digit '") + ch + "'");
        int v = std::isdigit(u) ? u - '0' : std::tolower(u) - 'a' + 10;
        if (pending < 0) {
            pending = v;
        } else {
            out.push_back(static_cast<uint8_t>(pending * 16 + v));
            pending = -1;
        }
    }
    if (pending >= 0)
        fail(line, "hexadecimal bytes are written as pairs of digits");
    return out;
}

// "X,Y" with each coordinate in [0, hi].
std::pair<unsigned, unsigned> parsexy(int line, const std::string& word, long hi)
{
    // Splits at the first comma; a second one then fails as a digit of y. hi depends on how the
    // position is stored: 0xFFFF for words, 255 for bytes.
    size_t comma = word.find(',');
    if (comma == std::string::npos)
        fail(line, "expected a position X,Y, found \"" + word + "\"");
    return {static_cast<unsigned>(parsenumber(line, word.substr(0, comma), 0, hi, "x coordinate")),
            static_cast<unsigned>(parsenumber(line, word.substr(comma + 1), 0, hi, "y coordinate"))};
}

struct maprows {
    int line = 0; // of the "map" or "lower" line; 0 when not given
    std::vector<std::pair<int, std::string>> rows;
};

// One level as written, before any encoding. For a raw level buildrecord uses just line and
// rawrecord. Without a value, chips is counted from the cells and fieldsize is taken from the
// fields written.
struct levelsource {
    int line = 0;
    bool raw = false;
    std::vector<uint8_t> rawrecord;
    long number = 0;
    long time = 0;
    long detail = 1;
    std::optional<long> chips;
    // Replaces the stored size of the field section without changing the fields written.
    std::optional<long> fieldsize;
    maprows upper, lower;
    std::optional<std::vector<uint8_t>> upperbytes, lowerbytes;
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> fields;
    // Set once the text gives these in any form, none included; buildrecord adds its default only
    // while they are false.
    bool haspassword = false, hascreatures = false;
    std::map<char, uint8_t> legend;
};

struct setsource {
    long ruleset = 0x0002;
    std::optional<long> count;
    std::vector<uint8_t> trailer;
    std::map<char, uint8_t> legend;
    std::vector<levelsource> levels;
};

// Reads the text line by line. next is the one cursor: parse takes a directive line, and readrows
// and continued move it on over the lines that belong to that directive, so parse resumes behind
// them. Levels are collected unencoded, because their defaults depend on the whole level. An
// object is good for one parse.
class parser {
  public:
    explicit parser(const std::string& text)
    {
        std::istringstream in(text);
        std::string l;
        while (std::getline(in, l)) {
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            lines.push_back(l);
        }
        for (int i = 0; i < defaultlegendsize; ++i)
            set.legend[defaultlegend[i].symbol] = defaultlegend[i].code;
    }

    setsource parse()
    {
        while (next < lines.size()) {
            int line = static_cast<int>(next) + 1;
            std::string text = trim(lines[next++]);
            // A # starts a comment only here. Map rows are consumed by readrows and do not come
            // through this loop, so # can be a tile symbol there.
            if (text.empty() || text[0] == '#')
                continue;
            size_t sp = 0;
            while (sp < text.size() && !std::isspace(static_cast<unsigned char>(text[sp])))
                ++sp;
            directive(line, text.substr(0, sp), trim(text.substr(sp)));
        }
        return set;
    }

  private:
    std::vector<std::string> lines;
    size_t next = 0;
    setsource set;

    // The level that a directive applies to, which is the last one begun. A raw level takes no
    // directives, since its record is already complete. The reference holds until the next level
    // is added.
    levelsource& current(int line, const std::string& key)
    {
        if (set.levels.empty() || set.levels.back().raw)
            fail(line, "\"" + key + "\" outside a level");
        return set.levels.back();
    }

    // A hexadecimal value may go on over lines that end with a backslash.
    std::string continued(int line, std::string rest)
    {
        while (!rest.empty() && rest.back() == '\\') {
            rest.pop_back();
            if (next >= lines.size())
                fail(line, "the file ends after a continued line");
            // Joined with a space, so a pair of digits cannot be split over two lines. Blank and
            // comment lines are not skipped here.
            rest += " " + trim(lines[next++]);
        }
        return rest;
    }

    void readrows(int line, maprows& m, const char* what)
    {
        if (m.line)
            fail(line, std::string("second ") + what + " block in one level (first at line " +
                           std::to_string(m.line) + ")");
        // Set before any row is read, so an empty block also counts as given.
        m.line = line;
        for (;;) {
            if (next >= lines.size())
                fail(line, std::string(what) + " block has no \"end\" line");
            int rowline = static_cast<int>(next) + 1;
            // The row is not trimmed, since a leading space is a cell. For the same reason the
            // closing word must stand alone at the start of its line.
            std::string row = lines[next++];
            if (!row.empty() && row.back() == '\r')
                row.pop_back();
            if (row == "end")
                return;
            if (m.rows.size() == MAPWIDTH)
                fail(rowline, std::string(what) + " block has more than 32 rows (or lacks its \"end\")");
            if (row.size() > MAPWIDTH)
                fail(rowline, "map row is " + std::to_string(row.size()) +
                                  " characters long, at most 32");
            m.rows.emplace_back(rowline, row);
        }
    }

    void addfield(levelsource& lv, int line, uint8_t type, std::vector<uint8_t> bytes)
    {
        if (bytes.size() > 255)
            fail(line, "field " + std::to_string(type) + " holds " + std::to_string(bytes.size()) +
                           " bytes, at most 255");
        // A password or creature list given in any form replaces the default.
        lv.haspassword = lv.haspassword || type == FIELD_PASSWORD;
        lv.hascreatures = lv.hascreatures || type == FIELD_CREATURES;
        lv.fields.emplace_back(type, std::move(bytes));
    }

    std::vector<uint8_t> terminated(int line, const std::string& text, const char* what)
    {
        // One byte is left for the terminator, which keeps the total within addfield's 255.
        if (text.size() > 254)
            fail(line, std::string(what) + " is longer than 254 characters");
        std::vector<uint8_t> out(text.begin(), text.end());
        out.push_back(0);
        return out;
    }

    // A link is four little-endian words; a trap gets a fifth word of 0. For a trap, 5,6->7,8
    // becomes 05 00 06 00 07 00 08 00 00 00. With addfield's limit one line holds 25 traps or 31
    // clone links.
    void wiring(levelsource& lv, int line, const std::string& rest, uint8_t type)
    {
        std::vector<uint8_t> bytes;
        for (const auto& w : words(rest)) {
            size_t arrow = w.find("->");
            if (arrow == std::string::npos)
                fail(line, "expected BUTTONX,BUTTONY->X,Y, found \"" + w + "\"");
            auto from = parsexy(line, w.substr(0, arrow), 0xFFFF);
            auto to = parsexy(line, w.substr(arrow + 2), 0xFFFF);
            putword(bytes, from.first);
            putword(bytes, from.second);
            putword(bytes, to.first);
            putword(bytes, to.second);
            if (type == FIELD_TRAPS)
                putword(bytes, 0);
        }
        addfield(lv, line, type, std::move(bytes));
    }

    // Handles what concerns the whole set or begins a level and passes the rest to leveldirective.
    // The set's header values and trailer are refused after the first level; when one is repeated,
    // the last counts.
    void directive(int line, const std::string& key, const std::string& rest)
    {
        if (key == "ruleset") {
            if (!set.levels.empty())
                fail(line, "\"ruleset\" belongs before the first level");
            if (rest == "ms")
                set.ruleset = 0x0002;
            else if (rest == "lynx")
                set.ruleset = 0x0102;
            else
                set.ruleset = parsenumber(line, rest, 0, 0xFFFF, "ruleset (ms, lynx or a number)");
        } else if (key == "count") {
            if (!set.levels.empty())
                fail(line, "\"count\" belongs before the first level");
            set.count = parsenumber(line, rest, 0, 0xFFFF, "level count");
        } else if (key == "trailer") {
            if (!set.levels.empty())
                fail(line, "\"trailer\" belongs before the first level");
            set.trailer = parsehex(line, continued(line, rest));
        } else if (key == "legend") {
            legend(line, rest);
        } else if (key == "level") {
            levelsource lv;
            lv.line = line;
            lv.number = parsenumber(line, rest, 0, 0xFFFF, "level number");
            // A copy, so the level's own legend lines leave the other levels alone. The set's
            // table no longer changes from here on, because later legend lines go to a level.
            lv.legend = set.legend;
            set.levels.push_back(std::move(lv));
        } else if (key == "rawlevel") {
            levelsource lv;
            lv.line = line;
            lv.raw = true;
            lv.rawrecord = parsehex(line, continued(line, rest));
            set.levels.push_back(std::move(lv));
        } else {
            leveldirective(line, key, rest);
        }
    }

    void legend(int line, const std::string& rest)
    {
        auto w = words(rest);
        if (w.size() != 2 || w[0].size() != 1)
            fail(line, "expected \"legend SYMBOL TILE\"");
        int code = tilecodefromname(w[1]);
        if (code < 0)
            fail(line, "unknown tile \"" + w[1] + "\"");
        // Before the first level the symbol is for all drawn levels, after that for the current
        // one. Symbols are resolved after parsing, so a legend line may also follow the map that
        // uses it.
        auto& table = set.levels.empty() ? set.legend : current(line, "legend").legend;
        table[w[0][0]] = static_cast<uint8_t>(code);
    }

    void leveldirective(int line, const std::string& key, const std::string& rest)
    {
        levelsource& lv = current(line, key);
        if (key == "time") {
            lv.time = parsenumber(line, rest, 0, 0xFFFF, "time limit");
        } else if (key == "chips") {
            lv.chips = parsenumber(line, rest, 0, 0xFFFF, "chip count");
        } else if (key == "detail") {
            lv.detail = parsenumber(line, rest, 0, 0xFFFF, "map detail");
        } else if (key == "fieldsize") {
            lv.fieldsize = parsenumber(line, rest, 0, 0xFFFF, "field size");
        } else if (key == "title") {
            addfield(lv, line, FIELD_TITLE, terminated(line, parsetext(line, rest, "title"), "title"));
        } else if (key == "hint") {
            addfield(lv, line, FIELD_HINT, terminated(line, parsetext(line, rest, "hint"), "hint"));
        } else if (key == "password") {
            // Set before the test for none, so that none leaves the field out instead of getting
            // the default. A password that reads none has to be quoted.
            lv.haspassword = true;
            if (rest == "none")
                return;
            std::string pw = parsetext(line, rest, "password");
            std::vector<uint8_t> bytes = terminated(line, pw, "password");
            // Each character is masked with 0x99 and the zero at the end is left as it is. A
            // character 0x99 would turn into 0 and end the password early. The letter A becomes
            // 0xD8.
            for (size_t i = 0; i + 1 < bytes.size(); ++i) {
                if (bytes[i] == 0x99 || bytes[i] == 0)
                    fail(line, "password character " + std::to_string(i + 1) + " cannot be coded");
                bytes[i] ^= 0x99;
            }
            addfield(lv, line, FIELD_PASSWORD, std::move(bytes));
        } else if (key == "traps") {
            wiring(lv, line, rest, FIELD_TRAPS);
        } else if (key == "clones") {
            wiring(lv, line, rest, FIELD_CLONES);
        } else if (key == "creatures") {
            lv.hascreatures = true;
            if (rest == "none")
                return;
            std::vector<uint8_t> bytes;
            for (const auto& w : words(rest)) {
                auto xy = parsexy(line, w, 255);
                bytes.push_back(static_cast<uint8_t>(xy.first));
                bytes.push_back(static_cast<uint8_t>(xy.second));
            }
            addfield(lv, line, FIELD_CREATURES, std::move(bytes));
        } else if (key == "field") {
            // With no space after the type, all of rest is the type and the field is empty. The
            // bytes are stored as given, so a password written this way must already be masked.
            size_t sp = rest.find_first_of(" \t");
            std::string type = rest.substr(0, sp);
            std::string hex = sp == std::string::npos ? "" : rest.substr(sp);
            long t = parsenumber(line, type, 0, 255, "field type");
            addfield(lv, line, static_cast<uint8_t>(t), parsehex(line, continued(line, hex)));
        } else if (key == "map") {
            if (!rest.empty())
                fail(line, "the map rows start on the line after \"map\"");
            readrows(line, lv.upper, "map");
        } else if (key == "lower") {
            if (!rest.empty())
                fail(line, "the lower layer's rows start on the line after \"lower\"");
            readrows(line, lv.lower, "lower");
        } else if (key == "upperbytes") {
            lv.upperbytes = parsehex(line, continued(line, rest));
        } else if (key == "lowerbytes") {
            lv.lowerbytes = parsehex(line, continued(line, rest));
        } else {
            fail(line, "unknown directive \"" + key + "\"");
        }
    }
};

// Cells of one layer: drawn rows (short rows and missing rows are Empty),
// or the decoding of raw bytes.
std::vector<uint8_t> layerbytes(const levelsource& lv, const maprows& rows,
                                const std::optional<std::vector<uint8_t>>& raw, const char* what,
                                uint8_t* cells)
{
    // Raw bytes go into the record unchanged, even if they do not decode exactly, so the result of
    // decodelayer is not needed. The cells are filled for buildrecord, which looks for monsters
    // and chips in them.
    if (raw) {
        if (rows.line)
            fail(rows.line, std::string("the ") + what + " layer is given both drawn and as bytes");
        decodelayer(raw->data(), raw->size(), cells);
        return *raw;
    }
    for (int i = 0; i < MAPCELLS; ++i)
        cells[i] = 0;
    for (size_t y = 0; y < rows.rows.size(); ++y) {
        const auto& [rowline, row] = rows.rows[y];
        for (size_t x = 0; x < row.size(); ++x) {
            auto it = lv.legend.find(row[x]);
            if (it == lv.legend.end())
                fail(rowline, std::string("unknown map symbol '") + row[x] + "' in column " +
                                  std::to_string(x + 1));
            // readrows allows 32 rows of 32 symbols, so the index ends at 31 * 32 + 31 = 1023.
            cells[y * MAPWIDTH + x] = it->second;
        }
    }
    return encodelayer(cells);
}

// Turns a parsed level into the record's bytes. Both layers come first, because the default
// creature list and the chip count are read from their cells.
std::vector<uint8_t> buildrecord(const levelsource& lv)
{
    if (lv.raw) {
        if (lv.rawrecord.size() > 0xFFFF)
            fail(lv.line, "level record is " + std::to_string(lv.rawrecord.size()) +
                              " bytes, at most 65535");
        return lv.rawrecord;
    }
    uint8_t upper[MAPCELLS], lower[MAPCELLS];
    std::vector<uint8_t> l1 = layerbytes(lv, lv.upper, lv.upperbytes, "upper", upper);
    std::vector<uint8_t> l2 = layerbytes(lv, lv.lower, lv.lowerbytes, "lower", lower);

    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> fields = lv.fields;
    if (!lv.haspassword) {
        std::vector<uint8_t> pw;
        for (char ch : defaultpassword(static_cast<unsigned>(lv.number)))
            pw.push_back(static_cast<uint8_t>(ch ^ 0x99));
        pw.push_back(0);
        fields.emplace_back(FIELD_PASSWORD, std::move(pw));
    }
    if (!lv.hascreatures) {
        std::vector<uint8_t> list;
        // Cells are scanned row by row, which sets the order of the list; cell 70 is stored as x
        // 6, y 2. A monster whose lower cell is a clone machine is left out.
        for (int p = 0; p < MAPCELLS; ++p)
            if (ismonstercode(upper[p]) && lower[p] != CODE_CLONEMACHINE) {
                list.push_back(static_cast<uint8_t>(p % MAPWIDTH));
                list.push_back(static_cast<uint8_t>(p / MAPWIDTH));
            }
        // Two bytes per monster and a size byte of at most 255 allow 127.
        if (list.size() > 254)
            fail(lv.line, "the map has " + std::to_string(list.size() / 2) +
                              " monsters, more than the creature list holds (127)");
        if (!list.empty())
            fields.emplace_back(FIELD_CREATURES, std::move(list));
    }
    long chips = 0;
    if (lv.chips) {
        chips = *lv.chips;
    } else {
        // Counts both layers, so one that lies under another tile is included.
        for (int p = 0; p < MAPCELLS; ++p)
            chips += (upper[p] == CODE_ICZIZA) + (lower[p] == CODE_ICZIZA);
    }

    std::vector<uint8_t> tail;
    // Each field is a type byte, a size byte and the data. The size fits, as addfield and the
    // checks above keep it to 255.
    for (const auto& [type, bytes] : fields) {
        tail.push_back(type);
        tail.push_back(static_cast<uint8_t>(bytes.size()));
        tail.insert(tail.end(), bytes.begin(), bytes.end());
    }
    if (l1.size() > 0xFFFF || l2.size() > 0xFFFF || tail.size() > 0xFFFF)
        fail(lv.line, "level data too large");

    std::vector<uint8_t> rec;
    putword(rec, static_cast<unsigned>(lv.number));
    putword(rec, static_cast<unsigned>(lv.time));
    putword(rec, static_cast<unsigned>(chips));
    putword(rec, static_cast<unsigned>(lv.detail));
    putword(rec, static_cast<unsigned>(l1.size()));
    rec.insert(rec.end(), l1.begin(), l1.end());
    putword(rec, static_cast<unsigned>(l2.size()));
    rec.insert(rec.end(), l2.begin(), l2.end());
    // Only the number changes when fieldsize is given; the whole tail is still written.
    putword(rec, static_cast<unsigned>(lv.fieldsize ? *lv.fieldsize : static_cast<long>(tail.size())));
    rec.insert(rec.end(), tail.begin(), tail.end());
    // Parts that fit on their own can still add up to too much, and the caller stores this size in
    // a word.
    if (rec.size() > 0xFFFF)
        fail(lv.line, "level record is " + std::to_string(rec.size()) + " bytes, at most 65535");
    return rec;
}

} // namespace

// Returns 1 and sets out, or returns 0 and sets error to the name, line and message; the other
// argument is left untouched. The whole text is parsed before the first level is encoded, so a
// syntax error anywhere is reported ahead of an encoding error. Exceptions other than compileerror
// pass through.
int compilelevelset(const std::string& text, const std::string& name, std::vector<uint8_t>& out,
                    std::string& error)
{
    try {
        setsource set = parser(text).parse();
        // Index 0xFFFF is the 65536th level, the first one too many for a count stored in a word.
        if (set.levels.size() > 0xFFFF)
            fail(set.levels[0xFFFF].line, "more than 65535 levels");
        std::vector<uint8_t> data;
        putword(data, 0xAAAC);
        putword(data, static_cast<unsigned>(set.ruleset));
        putword(data, static_cast<unsigned>(set.count ? *set.count : static_cast<long>(set.levels.size())));
        for (const auto& lv : set.levels) {
            std::vector<uint8_t> rec = buildrecord(lv);
            putword(data, static_cast<unsigned>(rec.size()));
            data.insert(data.end(), rec.begin(), rec.end());
        }
        data.insert(data.end(), set.trailer.begin(), set.trailer.end());
        out = std::move(data);
        return 1;
    } catch (const compileerror& e) {
        error = name + ":" + std::to_string(e.line) + ": " + e.message;
        return 0;
    }
}

} // namespace mv

// Level set data file -> text form. Every level is written in the readable
// form where that compiles back to the very same bytes; what cannot be said
// that way (another encoder's run-length choices, unusual field contents, a
// damaged record) is written as raw bytes, so the result always recompiles
// to the input byte for byte.
#include "levelset_common.h"
#include "levelset_text.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

namespace mv {
namespace {
using namespace lstext;

// Two hex digits per byte, 32 bytes to a line; before byte 32, 64 and so on a backslash, a line
// break and one space go in, so a long run stays one directive. The first byte of a line has no
// leading blank, and the longest piece, a blank and two digits, just fits buf with its ending
// zero.
std::string hexbytes(const uint8_t* p, size_t n)
{
    std::string out;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        if (i && i % 32 == 0)
            out += " \\\n ";
        std::snprintf(buf, sizeof buf, i % 32 ? " %02x" : "%02x", p[i]);
        out += buf;
    }
    return out;
}

// With n == 0 only the key is written, with no trailing blank; an empty layer, field or record
// still keeps its line that way.
std::string hexdirective(const std::string& key, const uint8_t* p, size_t n)
{
    return n ? key + " " + hexbytes(p, n) + "\n" : key + "\n";
}

// Everything outside printable ASCII becomes \n or \xNN, so the text stays plain ASCII on one line
// whatever the bytes are. A quote or backslash gets a backslash in front, or it would end the
// string early or start an escape.
std::string quoted(const uint8_t* p, size_t n)
{
    std::string out = "\"";
    char buf[8];
    for (size_t i = 0; i < n; ++i) {
        uint8_t ch = p[i];
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch >= 0x20 && ch < 0x7F) {
            out += static_cast<char>(ch);
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02x", ch);
            out += buf;
        }
    }
    return out + "\"";
}

// K bytes of text ended by its one zero byte.
bool isterminatedtext(const uint8_t* p, size_t k)
{
    if (k < 1 || k > 255 || p[k - 1] != 0)
        return false;
    for (size_t i = 0; i + 1 < k; ++i)
        if (p[i] == 0)
            return false;
    return true;
}

// Prints the first eight bytes of each entry as four words, "x,y->x,y". The caller must have
// checked that k is a multiple of entry, or the last entry would be read past the field's end;
// bytes 8 and 9 of a ten-byte entry are dropped.
std::string wiringentries(const uint8_t* p, size_t k, size_t entry)
{
    std::string out;
    for (size_t i = 0; i < k; i += entry)
        out += " " + std::to_string(getword(p + i)) + "," + std::to_string(getword(p + i + 2)) +
               "->" + std::to_string(getword(p + i + 4)) + "," + std::to_string(getword(p + i + 6));
    return out;
}

// Each case checks that the contents fit its readable directive. A break out of the switch means
// they do not, and the field is then written as a hex "field N" line, which holds any bytes.
std::string fieldline(uint8_t type, const uint8_t* p, size_t k)
{
    switch (type) {
    case FIELD_TITLE:
        if (isterminatedtext(p, k))
            return "title " + quoted(p, k - 1) + "\n";
        break;
    case FIELD_HINT:
        if (isterminatedtext(p, k))
            return "hint " + quoted(p, k - 1) + "\n";
        break;
    case FIELD_PASSWORD:
        if (isterminatedtext(p, k)) {
            // The password is stored with each byte XORed with 0x99, so 0xD8 reads as 'A' (0x41).
            // A stored 0x99 would come out as a zero byte, and such a password stays in hex.
            std::vector<uint8_t> plain(p, p + k - 1);
            bool codable = true;
            for (auto& ch : plain) {
                ch ^= 0x99;
                codable = codable && ch != 0;
            }
            if (codable)
                return "password " + quoted(plain.data(), plain.size()) + "\n";
        }
        break;
    case FIELD_TRAPS: {
        // A trap entry is ten bytes, and the printed form has no place for the last two, so they
        // must be zero in every entry. The loop is entered only when k is a multiple of 10, which
        // keeps p[i + 9] inside the field.
        bool plain = k % 10 == 0;
        for (size_t i = 0; plain && i < k; i += 10)
            plain = p[i + 8] == 0 && p[i + 9] == 0;
        if (plain)
            return "traps" + wiringentries(p, k, 10) + "\n";
        break;
    }
    case FIELD_CLONES:
        if (k % 8 == 0)
            return "clones" + wiringentries(p, k, 8) + "\n";
        break;
    case FIELD_CREATURES:
        if (k % 2 == 0) {
            std::string out = "creatures";
            for (size_t i = 0; i < k; i += 2)
                out += " " + std::to_string(p[i]) + "," + std::to_string(p[i + 1]);
            return out + "\n";
        }
        break;
    default: break;
    }
    return hexdirective("field " + std::to_string(type), p, k);
}

// Symbols for codes that the default legend lacks; 'e' and 'n' are kept
// out so that no drawn row can read "end".
const char symbolpool[] = "0123456789ahjlmopqtuzACDIJKLMNPQSUVWXZ!'(),./;[]_`{|}\"";

// What draw returns: the extra legend lines and the two pictures. When ok is false the symbols ran
// out, and upper and lower are empty.
struct drawing {
    std::string legend, upper, lower;
    bool ok = true;
};

// Every code in cells must have a symbol, since at() throws for a missing one; draw sees to that
// first. Blanks at a row's end and empty rows at the bottom are cut off, so a picture may have
// fewer than 32 rows or none.
std::string rows(const uint8_t* cells, const std::map<uint8_t, char>& symbols)
{
    std::vector<std::string> lines;
    for (int y = 0; y < MAPWIDTH; ++y) {
        std::string row;
        for (int x = 0; x < MAPWIDTH; ++x)
            row += symbols.at(cells[y * MAPWIDTH + x]);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        lines.push_back(row);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// Both layers share one set of symbols. Codes are tried from 0 to 255, so the same cells always
// give the same legend. The lower layer counts only when withlower is set, and its codes then use
// up pool symbols too.
drawing draw(const uint8_t* upper, const uint8_t* lower, bool withlower)
{
    std::map<uint8_t, char> symbols;
    for (int i = 0; i < defaultlegendsize; ++i)
        symbols[defaultlegend[i].code] = defaultlegend[i].symbol;
    drawing d;
    size_t pool = 0;
    for (int code = 0; code < 256; ++code) {
        bool used = false;
        for (int p = 0; p < MAPCELLS && !used; ++p)
            used = upper[p] == code || (withlower && lower[p] == code);
        if (!used || symbols.count(static_cast<uint8_t>(code)))
            continue;
        // sizeof counts the string's ending zero, so this is true once the last pool symbol has
        // been handed out.
        if (pool + 1 >= sizeof symbolpool) {
            d.ok = false;
            return d;
        }
        symbols[static_cast<uint8_t>(code)] = symbolpool[pool];
        d.legend += std::string("legend ") + symbolpool[pool] + " " + tilecodename(code) + "\n";
        ++pool;
    }
    d.upper = rows(upper, symbols);
    if (withlower)
        d.lower = rows(lower, symbols);
    return d;
}

// Every line of text must end in a newline, as rows writes them. The bar at the end shows where
// the row stops.
std::string commented(const std::string& text)
{
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        out += "#   |" + text.substr(start, end - start) + "|\n";
        start = end + 1;
    }
    return out;
}

// The readable form of one record, or nothing when its shape does not allow it.
std::optional<std::string> levelsourcetext(const uint8_t* rec, size_t n)
{
    if (n < 10)
        return std::nullopt;
    size_t l1 = getword(rec + 8);
    if (10 + l1 + 2 > n)
        return std::nullopt;
    // The lower layer's size follows the upper layer's bytes, and the field size follows the lower
    // layer's. With l1 = 100 and l2 = 20 the words are at 110 and 132, and the fields start at
    // 134. Each size is checked against n before anything behind it is read.
    size_t l2 = getword(rec + 10 + l1);
    size_t fstart = 12 + l1 + l2 + 2;
    if (fstart > n)
        return std::nullopt;
    size_t fsize = getword(rec + fstart - 2);

    std::string fields;
    bool haspassword = false, hascreatures = false;
    // The walk runs to the record's end and not to fsize; where the two differ, a fieldsize line
    // below keeps the stored number. Fields keep their order in the record.
    for (size_t p = fstart; p < n;) {
        if (p + 2 > n || p + 2 + rec[p + 1] > n)
            return std::nullopt; // a field cut off by the record's end
        uint8_t type = rec[p];
        size_t k = rec[p + 1];
        // A password written as a hex field counts as well, so "password none" appears only when
        // the record has no such field at all.
        haspassword = haspassword || type == FIELD_PASSWORD;
        hascreatures = hascreatures || type == FIELD_CREATURES;
        fields += fieldline(type, rec + p + 2, k);
        p += 2 + k;
    }

    std::string out = "level " + std::to_string(getword(rec)) + "\n";
    out += "time " + std::to_string(getword(rec + 2)) + "\n";
    out += "chips " + std::to_string(getword(rec + 4)) + "\n";
    if (getword(rec + 6) != 1)
        out += "detail " + std::to_string(getword(rec + 6)) + "\n";
    if (fsize != n - fstart)
        out += "fieldsize " + std::to_string(fsize) + "\n";
    out += fields;
    if (!haspassword)
        out += "password none\n";
    if (!hascreatures)
        out += "creatures none\n";

    uint8_t upper[MAPCELLS], lower[MAPCELLS];
    const uint8_t* ub = rec + 10;
    const uint8_t* lb = rec + 12 + l1;
    // A layer is drawn only when encoding its cells again gives the stored bytes. The same cells
    // with runs split in another way fail this and are written in hex.
    bool upperclean = decodelayer(ub, l1, upper) && encodelayer(upper) == std::vector<uint8_t>(ub, ub + l1);
    bool lowerclean = decodelayer(lb, l2, lower) && encodelayer(lower) == std::vector<uint8_t>(lb, lb + l2);
    bool lowerempty = true;
    for (int p = 0; p < MAPCELLS; ++p)
        lowerempty = lowerempty && lower[p] == 0;
    drawing d = draw(upper, lower, !lowerempty);
    // Without a full set of symbols neither layer can be drawn, so both go out as hex and the
    // partial legend is dropped.
    if (!d.ok)
        upperclean = lowerclean = false;
    else
        out += d.legend;
    if (upperclean) {
        out += "map\n" + d.upper + "end\n";
    } else {
        if (d.ok)
            out += "# the upper layer as coded in the file; it decodes to:\n" + commented(d.upper);
        out += hexdirective("upperbytes", ub, l1);
    }
    // A clean lower layer of nothing but code 0 is left out of the text. If it is empty but coded
    // in another way, its lowerbytes line is still needed, without a picture.
    if (lowerclean) {
        if (!lowerempty)
            out += "lower\n" + d.lower + "end\n";
    } else {
        if (d.ok && !lowerempty)
            out += "# the lower layer as coded in the file; it decodes to:\n" + commented(d.lower);
        out += hexdirective("lowerbytes", lb, l2);
    }
    return out;
}

std::string rulesetline(unsigned code)
{
    if (code == 0x0002)
        return "ruleset ms\n";
    if (code == 0x0102)
        return "ruleset lynx\n";
    char buf[32];
    std::snprintf(buf, sizeof buf, "ruleset 0x%04X\n", code);
    return buf;
}

// Uses errno when it is set, so callers clear it before the call they report on; a stale value
// would name the wrong reason.
std::string oserror(const std::string& path, const char* fallback)
{
    return path + ": " + (errno ? std::strerror(errno) : fallback);
}

} // namespace

bool lstext::readfile(const std::string& path, std::string& out, std::string& error)
{
    errno = 0;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        error = oserror(path, "cannot open for reading");
        return false;
    }
    struct stat st;
    if (fstat(fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(in);
        // Set after fclose, which may change errno itself.
        errno = EISDIR;
        error = oserror(path, "cannot read");
        return false;
    }
    out.clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        out.append(buf, n);
    errno = 0;
    bool failed = std::ferror(in);
    std::fclose(in);
    if (failed) {
        error = oserror(path, "cannot read");
        return false;
    }
    return true;
}

namespace {

// Every write and the close are checked: a full disk must not pass for a
// written file.
bool writefile(const std::string& path, const void* data, size_t size, std::string& error)
{
    errno = 0;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = oserror(path, "cannot write");
        return false;
    }
    errno = 0;
    // The flush pushes buffered bytes out here, so a late write error is caught while errno still
    // tells its reason.
    bool ok = std::fwrite(data, 1, size, out) == size && std::fflush(out) == 0;
    int saved = errno;
    // fclose stands first so that the file is closed even after a failed write. The write's own
    // errno, saved above, wins over the one from closing.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        if (saved)
            errno = saved;
        error = oserror(path, "cannot write");
        return false;
    }
    return true;
}

} // namespace

int decompilelevelset(const std::vector<uint8_t>& data, std::string& out, std::string& error)
{
    if (data.size() < 6 || getword(data.data()) != 0xAAAC) {
        error = "not a valid data file";
        return 0;
    }
    unsigned ruleset = getword(data.data() + 2);
    unsigned count = getword(data.data() + 4);
    std::string head = rulesetline(ruleset);
    std::string levels;
    size_t pos = 6;
    unsigned found = 0;
    while (found < count && pos + 2 <= data.size()) {
        size_t n = getword(data.data() + pos);
        if (pos + 2 + n > data.size())
            break; // a record cut off by the end of the file: kept as trailer bytes
        const uint8_t* rec = data.data() + pos + 2;
        std::optional<std::string> text = levelsourcetext(rec, n);
        if (text) {
            // Keep the readable form only when it gives back the same record.
            std::vector<uint8_t> again;
            std::string ignored;
            // The text is compiled as a set of one level under the same ruleset. That gives six
            // header bytes, a two-byte record size and the record, so it must be 8 + n bytes long
            // and match from offset 8.
            if (!compilelevelset(rulesetline(ruleset) + *text, "", again, ignored) ||
                again.size() != 8 + n || !std::equal(rec, rec + n, again.begin() + 8))
                text.reset();
        }
        levels += "\n" + (text ? *text : hexdirective("rawlevel", rec, n));
        pos += 2 + n;
        ++found;
    }
    // Known only after the walk. A header count of 3 with two whole records and five bytes left
    // gives "count 3" and a five-byte trailer. A cut-off record goes there with its size word,
    // since pos still points at it.
    if (found != count)
        head += "count " + std::to_string(count) + "\n";
    if (pos < data.size())
        head += hexdirective("trailer", data.data() + pos, data.size() - pos);
    out = "# level set: " + std::to_string(found) + " level records\n" + head + levels;
    return 1;
}

// With no input file to name, compile errors carry outpath. The file is opened only after the text
// has compiled, so bad text leaves an old one untouched.
int writelevelset(const std::string& text, const std::string& outpath, std::string& error)
{
    std::vector<uint8_t> data;
    return compilelevelset(text, outpath, data, error) &&
           writefile(outpath, data.data(), data.size(), error);
}

int compilelevelsetfile(const std::string& inpath, const std::string& outpath, std::string& error)
{
    std::string text;
    std::vector<uint8_t> data;
    return lstext::readfile(inpath, text, error) && compilelevelset(text, inpath, data, error) &&
           writefile(outpath, data.data(), data.size(), error);
}

int decompilelevelsetfile(const std::string& inpath, const std::string& outpath,
                          std::string& error)
{
    std::string bytes, text;
    if (!lstext::readfile(inpath, bytes, error))
        return 0;
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    if (!decompilelevelset(data, text, error)) {
        // The conversion's error has no path, unlike those of readfile and writefile, so it is
        // added here.
        error = inpath + ": " + error;
        return 0;
    }
    return writefile(outpath, text.data(), text.size(), error);
}

} // namespace mv

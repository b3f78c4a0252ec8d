// Any argument strings through the option reader, and any cell texts
// through the table printer and the line breaker: no crash, no hang, no
// access outside the strings.
#include "cmdline.h"
#include "texttable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void readall(const std::vector<const char*>& args, size_t totalbytes)
{
    mv::optionstate st{};
    mv::initoptions(&st, static_cast<int>(args.size()), args.data(), "abD:dFfHhL:lm:n:PpqR:rS:stVv");
    // Each call reads a string or a letter, so the count is bounded.
    size_t limit = totalbytes + args.size() + 2;
    for (size_t calls = 0;; ++calls) {
        if (calls > limit)
            std::abort();
        int r = mv::readoption(&st);
        if (r == -1)
            break;
        if (st.kind < 0 || st.kind > 5)
            std::abort();
        if (st.value && st.kind != mv::OPT_NOARGUMENT)
            (void)std::strlen(st.value);
    }
}

void breakall(const char* text, int width)
{
    const char* cursor = text;
    size_t left = std::strlen(text) + 1; // calls allowed: one per character, at least one
    do {
        const char* before = cursor;
        int len = -1;
        const char* line = mv::findstrbreak(&cursor, width, &len);
        if (len < 0 || line + len > text + std::strlen(text))
            std::abort();
        if (*before && cursor == before)
            std::abort(); // no progress: the caller would loop for ever
        if (left-- == 0)
            std::abort();
    } while (*cursor);
}

void printall(const std::vector<std::string>& texts, int cols, int gap, int collapse)
{
    // Build well-formed rows: each row's spans add up to the column count.
    std::vector<std::string> cells;
    int rows = 0, col = 0;
    size_t rowcells = 0; // cells of the row being filled
    for (const std::string& t : texts) {
        if (t.size() < 2)
            continue;
        int span = 1 + static_cast<unsigned char>(t[0]) % 9;
        if (span > cols - col)
            span = cols - col;
        static const char layouts[] = "-+.!";
        std::string cell = std::to_string(span) + layouts[static_cast<unsigned char>(t[1]) % 4];
        cells.push_back(cell + t.substr(2));
        col += span;
        ++rowcells;
        if (col == cols) {
            ++rows;
            col = 0;
            rowcells = 0;
        }
    }
    cells.resize(cells.size() - rowcells); // drop an unfinished row
    std::vector<const char*> ptrs;
    for (const std::string& c : cells)
        ptrs.push_back(c.c_str());
    static std::FILE* sink = std::fopen("/dev/null", "w");
    const mv::texttable table = {static_cast<int16_t>(rows), static_cast<int16_t>(cols),
                                 static_cast<int16_t>(gap), static_cast<int16_t>(collapse),
                                 ptrs.data()};
    mv::printtable(sink, &table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > 4096)
        return 0;
    int cols = 1 + data[0] % 4;
    int gap = data[1] % 4;
    int collapse = static_cast<int>(data[2] % 6) - 1;
    std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);

    // Strings are separated by zero bytes.
    std::vector<std::string> texts;
    size_t start = 0;
    for (size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == '\0') {
            texts.push_back(rest.substr(start, i - start));
            start = i + 1;
        }
    }
    std::vector<const char*> args;
    for (const std::string& t : texts)
        args.push_back(t.c_str());

    readall(args, rest.size());
    for (const std::string& t : texts)
        breakall(t.c_str(), data[0] % 90 - 2);
    printall(texts, cols, gap, collapse);
    return 0;
}

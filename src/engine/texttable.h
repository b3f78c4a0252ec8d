// Plain-text tables, printed 79 columns wide: the usage and licence reports.
#pragma once

#include <cstdint>
#include <cstdio>

namespace mv {

// Each cell's text begins with a span digit ('1'..'9', the number of
// columns it covers) and a layout character: '-' left-aligned, '+'
// right-aligned, '.' centred, '!' word-wrapped. Each row's cells together
// span exactly colcount columns.
struct texttable {
    int16_t rowcount;
    int16_t colcount;
    int16_t colgap;      // blanks between adjacent columns
    int16_t collapsecol; // column that gives way when too wide; -1 for none
    const char* const* cells; // row after row
};

void printtable(std::FILE* out, const texttable* table);

// Breaks the text at *cursor into a line of at most width characters:
// returns where the line starts, stores its length (trailing blanks not
// counted) and moves *cursor to the start of the following line.
const char* findstrbreak(const char** cursor, int width, int* length);

} // namespace mv

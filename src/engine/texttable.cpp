/*
 * Lays out and prints a table in several passes over one flat array of cells, each pass stepping
 * the column by the cell's span. The first pass measures single-column cells, and the next steps
 * shrink or widen columns to suit the line width. The last pass prints each row with the final
 * widths, using findstrbreak to split word-wrapped text. The spare room is carried from step to
 * step, so their order matters.
 */
#include "texttable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace mv {

namespace {

constexpr int TABLEWIDTH = 79;

bool iswhite(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

// A cell's span, kept inside the columns left in its row so that a
// malformed cell can never index past the column widths.
int cellspan(const char* cell, int col, int colcount)
{
    // A '5' at column 2 of 4 gives 2, and a character below '1' gives 1. The inner max keeps
    // clamp's upper bound from falling below its lower one.
    int span = cell[0] - '0';
    return std::clamp(span, 1, std::max(colcount - col, 1));
}

// Skips the span digit and the layout character, so a cell must hold at least those two.
int celllength(const char* cell) { return static_cast<int>(std::strlen(cell + 2)); }

} // namespace

const char* findstrbreak(const char** cursor, int width, int* length)
{
    // A column collapsed to nothing still shows one character per line, so
    // the text is never lost and the cursor always moves on.
    if (width < 1)
        width = 1;
    // With width 8, "hello world" has no blank at index 8, so the search goes back to the one at
    // 5: the line is "hello" and the cursor lands on "world".
    for (;;) {
        const char* start = *cursor;
        int n = static_cast<int>(std::strlen(start));
        int len;
        if (n <= width) {
            len = n;
            *cursor = start + n;
        } else if (iswhite(start[width])) {
            // The text fits exactly up to a blank; the whole run of blanks is skipped so the next
            // line starts with a word.
            len = width;
            const char* p = start + width;
            while (*p && iswhite(*p))
                ++p;
            *cursor = p;
        } else {
            int brk = width - 1;
            while (brk >= 0 && !iswhite(start[brk]))
                --brk;
            if (brk < 0) {
                len = width; // one word longer than the line: cut it
                *cursor = start + width;
            } else {
                len = brk;
                *cursor = start + brk + 1;
            }
        }
        while (len > 0 && iswhite(start[len - 1]))
            --len;
        // A line of nothing but blanks is skipped, unless nothing follows.
        if (len > 0 || !**cursor) {
            *length = len;
            return start;
        }
    }
}

void printtable(std::FILE* out, const texttable* table)
{
    const int cols = table->colcount;
    const int gap = table->colgap;
    if (table->rowcount <= 0 || cols <= 0)
        return;
    std::vector<int> widths(cols, 0);
    // Longest word-wrapped text per column; the column of the last wrapped
    // single-column cell is the one that may take up spare room.
    std::vector<int> wraplen(cols, 0);
    int wrapcol = -1;

    const char* const* cell = table->cells;
    for (int row = 0; row < table->rowcount; ++row) {
        for (int col = 0; col < cols; ++cell) {
            int span = cellspan(*cell, col, cols);
            // Spanning cells wait until the single widths are known. Wrapped text claims no width
            // here, only a wish recorded in wraplen.
            if (span == 1) {
                int len = celllength(*cell);
                if ((*cell)[1] == '!') {
                    wrapcol = col;
                    wraplen[col] = std::max(wraplen[col], len);
                } else {
                    widths[col] = std::max(widths[col], len);
                }
            }
            col += span;
        }
    }

    // Three columns of 10, 20 and 30 with a gap of 2 leave 79 - 4 - 60 = 15; a negative result
    // means the table is too wide.
    int room = TABLEWIDTH - gap * (cols - 1);
    for (int w : widths)
        room -= w;

    const int collapse = table->collapsecol;
    if (room < 0 && collapse >= 0 && collapse < cols) {
        int shortfall = -room;
        // A column of 10 gives up 4 for a shortfall of 4. For a shortfall of 12 it gives 9 and
        // keeps 1, so room stays at -3 and nothing is widened later.
        int taken = shortfall > widths[collapse] ? widths[collapse] - 1 : shortfall;
        widths[collapse] -= taken;
        room += taken;
    }

    cell = table->cells;
    for (int row = 0; row < table->rowcount; ++row) {
        for (int col = 0; col < cols; ++cell) {
            int span = cellspan(*cell, col, cols);
            if (room > 0 && span > 1 && (*cell)[1] != '!') {
                int spanned = gap * (span - 1);
                for (int c = col; c < col + span; ++c)
                    spanned += widths[c];
                // One gap is added to the text length: with gap 1, columns of 5 and 6 span 12, so
                // a text of 20 asks for 9 more.
                int excess = celllength(*cell) + gap - spanned;
                if (excess > 0) {
                    // The last spanned column grows unless the collapsing column, or failing that
                    // the wrapping one, lies within the span.
                    int widen = col + span - 1;
                    if (collapse >= col && collapse < col + span)
                        widen = collapse;
                    else if (wrapcol >= col && wrapcol < col + span)
                        widen = wrapcol;
                    int amount = std::min(excess, room);
                    widths[widen] += amount;
                    room -= amount;
                }
            }
            col += span;
        }
    }

    // Leftover room goes to the wrapping column, but no more than its longest text needs.
    if (room > 0 && wrapcol >= 0 && wraplen[wrapcol] > widths[wrapcol])
        widths[wrapcol] += std::min(wraplen[wrapcol] - widths[wrapcol], room);

    cell = table->cells;
    for (int row = 0; row < table->rowcount; ++row) {
        // The row's last word-wrapped cell continues on the lines below.
        const char* rest = nullptr;
        int restindent = 0, restwidth = 0;
        int pos = 0;
        for (int col = 0; col < cols; ++cell) {
            int span = cellspan(*cell, col, cols);
            // A spanning cell also covers the gaps between its columns, which keeps later cells
            // aligned.
            int width = gap * (span - 1);
            for (int c = col; c < col + span; ++c)
                width += widths[c];
            if (col > 0) {
                std::fprintf(out, "%*s", gap, "");
                pos += gap;
            }
            const char* text = *cell + 2;
            int len = celllength(*cell);
            switch ((*cell)[1]) {
            case '+':
                // The precision cuts text that is too long, while the field width pads short text
                // on the left.
                std::fprintf(out, "%*.*s", width, width, text);
                break;
            case '.': {
                len = std::min(len, width);
                int spare = width - len;
                // An odd blank goes to the left: 5 spare columns become 3 before the text and 2
                // after.
                std::fprintf(out, "%*s%.*s%*s", (spare + 1) / 2, "", len, text, spare / 2, "");
                break;
            }
            case '!': {
                const char* cursor = text;
                int linelen;
                const char* line = findstrbreak(&cursor, width, &linelen);
                // Only the first line is printed here, padded so that the cells after it stay in
                // place.
                std::fprintf(out, "%.*s%*s", linelen, line, std::max(width - linelen, 0), "");
                rest = cursor;
                restindent = pos;
                restwidth = width;
                break;
            }
            default:
                std::fprintf(out, "%-*.*s", width, width, text);
                break;
            }
            pos += width;
            col += span;
        }
        std::fputc('\n', out);
        // Continuation lines are indented to the cell's own column; a remainder of nothing but
        // blanks prints no line.
        while (rest && *rest) {
            int linelen;
            const char* line = findstrbreak(&rest, restwidth, &linelen);
            if (linelen > 0)
                std::fprintf(out, "%*s%.*s\n", restindent, "", linelen, line);
        }
    }
}

} // namespace mv

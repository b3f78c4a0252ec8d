// The usage and version-and-licence reports.
#include "startup.h"

#include "texttable.h"

#include <iterator>

namespace mv {

namespace {

// Holds the text of the two reports as flat lists of cells and prints each through a small table
// description handed to printtable. A cell starts with the number of columns it spans, followed by
// a layout character and then the text, so the spans in each row must add up to the table's two
// columns. Nothing here parses options: the accepted letters are in startup.cpp, and a change to
// one has to be made in the other by hand.
const char* const usagecells[] = {
    "1-Usage:", "1!morvane [-hvVdlsbtpqrPFa] [-n N] [-DLRS DIR] [NAME] [SNAME] [LEVEL]",
    "1-   -D", "1!Read data files from DIR instead of the default.",
    "1-   -L", "1!Read level sets from DIR instead of the default.",
    "1-   -R", "1!Read resource files from DIR instead of the default.",
    "1-   -S", "1!Save games in DIR instead of the default.",
    "1-   -p", "1!Disable password checking.",
    "1-   -F", "1!Run in fullscreen mode.",
    "1-   -q", "1!Run quietly.",
    "1-   -r", "1!Run in read-only mode; solutions will not be saved.",
    "1-   -P", "1!Put Lynx ruleset emulation in pedantic mode.",
    "1-   -n", "1!Set initial volume level to N.",
    "1-   -a", "1!Double the size of the sound buffer (can be repeated).",
    "1-   -l", "1!Display the list of available data files and exit.",
    "1-   -s", "1!Display scores for the selected data file and exit.",
    "1-   -t", "1!Display times for the selected data file and exit.",
    "1-   -b", "1!Batch-verify solutions for the selected data file and exit.",
    "1-   -h", "1!Display this help and exit.",
    "1-   -d", "1!Display default directories and exit.",
    "1-   -v", "1!Display version number and exit.",
    "1-   -V", "1!Display version and license information and exit.",
    "2!NAME specifies which data file to use.",
    "2!LEVEL specifies which level to start at.",
    "2!SNAME specifies an alternate solution file.",
};

// Our own code is under the MIT licence; the text is that of LICENSE.
const char* const versioncells[] = {
    "1-Morvane2X", "1-version 1.3.0",
    "1-License:", "1-MIT License",
    "1-", "1-Copyright (c) 2026 The Morvane2X developers",
    "1-", "1!Permission is hereby granted, free of charge, to any person obtaining a copy "
          "of this software and associated documentation files (the \"Software\"), to deal "
          "in the Software without restriction, including without limitation the rights "
          "to use, copy, modify, merge, publish, distribute, sublicense, and/or sell "
          "copies of the Software, and to permit persons to whom the Software is "
          "furnished to do so, subject to the following conditions:",
    "1-", "1!The above copyright notice and this permission notice shall be included in all "
          "copies or substantial portions of the Software.",
    "1-", "1!THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR "
          "IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, "
          "FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE "
          "AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER "
          "LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, "
          "OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE "
          "SOFTWARE.",
};

} // namespace

// Goes to standard output for -h and to standard error after a command-line error; the caller
// picks the exit status.
void printusage(std::FILE* out)
{
    // Twenty rows of two cells plus three single cells spanning both columns give 43. A forgotten
    // comma would join two neighbouring strings into one cell and stop the build here.
    static_assert(std::size(usagecells) == 20 * 2 + 3);
    // The 23 rows are 20 + 3, so a new row changes both this number and the check above.
    const texttable table = {23, 2, 2, -1, usagecells};
    printtable(out, &table);
}

// Serves -V only; -v prints its own copy of the version number in option(), so both must change
// together.
void printversion(std::FILE* out)
{
    // Each licence paragraph is one cell made of adjoining literals, so six rows give 12 cells
    // however many source lines they take.
    static_assert(std::size(versioncells) == 6 * 2);
    const texttable table = {6, 2, 1, -1, versioncells};
    printtable(out, &table);
}

} // namespace mv

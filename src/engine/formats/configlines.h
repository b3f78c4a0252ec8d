// The lines of a text configuration file, read one at a time into a buffer
// of the reader's own. Lines that hold white space alone (a CR of a CR LF
// end included) or whose first other character is "#" are skipped; a line
// longer than the room is cut there and the rest of it dropped, so it still
// counts as one line.
#pragma once

#include "fileio.h"

namespace mv {

struct configlines {
    static constexpr int MAXROOM = 256;

    fileinfo* file;
    int room;           // bytes for a line and its terminator, 1..MAXROOM
    int number = 0;     // of the line last read; the file's first line is 1
    char text[MAXROOM]; // the line last read, as it stands in the file

    configlines(fileinfo* file, int room) : file(file), room(room) { text[0] = '\0'; }

    // The next line, whatever it holds; false at the end of the file (after
    // reporting it under message, unless that is null).
    bool readline(const char* message = nullptr);
    // The next line that is neither blank nor a comment; false at the end.
    bool next();
    // The line last read, past its leading white space.
    char* trimmed();
};

} // namespace mv

/*
 * Steps through a file's lines in one buffer, each read overwriting the last.
 */
#include "configlines.h"

#include <cctype>

namespace mv {

bool configlines::readline(const char* message)
{
    // Passed by address, so a copy keeps room unchanged.
    int length = room;
    if (!filegetline(file, text, &length, message))
        return false;
    ++number;
    return true;
}

bool configlines::next()
{
    while (readline()) {
        const char* start = trimmed();
        if (*start && *start != '#')
            return true;
    }
    return false;
}

char* configlines::trimmed()
{
    char* p = text;
    // Without the cast, bytes above 0x7F could go negative, undefined for isspace.
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

} // namespace mv

/*
 * Parses numbers through strtol, with 0 free to mean rejected input because valid numbers start at
 * 1.
 */
#include "numbers.h"

#include <cerrno>
#include <cstdlib>

namespace mv {

int positiveprefix(const char* text, const char** end, int max)
{
    errno = 0;
    char* after;
    long n = std::strtol(text, &after, 10);
    *end = after;
    if (after == text || errno == ERANGE || n < 1 || n > max)
        return 0;
    return static_cast<int>(n);
}

int positivenumber(const char* text, int max)
{
    const char* end;
    int n = positiveprefix(text, &end, max);
    // Text left after the digits rejects the whole: "12x" gives 0.
    return *end ? 0 : n;
}

} // namespace mv

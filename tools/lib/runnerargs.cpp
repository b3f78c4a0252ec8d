#include "runnerargs.h"

#include "err.h"
#include "state.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mv {

void usageerror(const char* module, const char* what, const char* value)
{
    const char* errmodule = module;
    if (value)
        ERRMSG(nullptr, "%s: invalid value \"%s\"", what, value);
    else
        ERRMSG(nullptr, "%s", what);
    std::exit(2);
}

long numberarg(const char* module, const char* option, const char* value, long lo, long hi)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(value, &end, 10);
    if (!*value || *end || errno || v < lo || v > hi)
        usageerror(module, option, value);
    return v;
}

int slidedirection(const std::string& word)
{
    if (word == "N")
        return NORTH;
    if (word == "W")
        return WEST;
    if (word == "S")
        return SOUTH;
    if (word == "E")
        return EAST;
    return -1;
}

bool readscript(const char* name, std::string& text)
{
    bool standardinput = std::strcmp(name, "-") == 0;
    errno = 0;
    std::FILE* in = standardinput ? stdin : std::fopen(name, "rb");
    if (!in)
        return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, n);
    bool ok = !std::ferror(in);
    int error = errno;
    if (!standardinput)
        std::fclose(in);
    errno = error;
    return ok;
}

} // namespace mv

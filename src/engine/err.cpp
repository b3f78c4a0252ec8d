/*
 * Turns reports into lines on standard error. The report macros store module and line in two
 * globals, then call a variadic function that passes them with a severity to usermessage(). Errors
 * and warnings clear the globals afterwards, while a fatal report ends the process.
 */
#include "err.h"

#include <cstdio>
#include <cstdlib>

namespace mv {

const char* _err_cfile = nullptr;
unsigned long _err_lineno = 0;

// Keeps a later report made without the macros from showing an old origin.
static void clearorigin()
{
    _err_cfile = nullptr;
    _err_lineno = 0;
}

void _errmsg(const char* prefix, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    usermessage(SEVERITY_ERROR, prefix, _err_cfile, _err_lineno, fmt, args);
    va_end(args);
    clearorigin();
}

void _warn(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    usermessage(SEVERITY_WARNING, nullptr, _err_cfile, _err_lineno, fmt, args);
    va_end(args);
    clearorigin();
}

void _die(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    usermessage(SEVERITY_FATAL, nullptr, _err_cfile, _err_lineno, fmt, args);
    va_end(args);
    // Exit handlers and static destructors still run here.
    std::exit(1);
}

// The handheld has no console of its own, so the game, the tools and the
// tests all report the same way: one flushed line on standard error.
void usermessage(int severity, const char* prefix, const char* cfile, unsigned long lineno,
                 const char* fmt, va_list args)
{
    // An unknown severity prints as "warning".
    const char* word = severity == SEVERITY_FATAL   ? "FATAL"
                       : severity == SEVERITY_ERROR ? "error"
                                                    : "warning";
    std::fprintf(stderr, "%s: ", word);
    // With origin and prefix a line reads "error: [encoding:12] prefix: message".
    if (cfile)
        std::fprintf(stderr, "[%s:%lu] ", cfile, lineno);
    if (prefix)
        std::fprintf(stderr, "%s: ", prefix);
    if (fmt)
        std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ding()
{
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

} // namespace mv

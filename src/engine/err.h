// The one reporting front: every fatal error, error and warning of the
// program is one line on standard error.
#pragma once

#include <cstdarg>

namespace mv {

// Origin of the next report; set by the report site right before it reports.
extern const char* _err_cfile;
extern unsigned long _err_lineno;

// Severity codes of usermessage().
enum { SEVERITY_FATAL = 0, SEVERITY_ERROR = 1, SEVERITY_WARNING = 2 };

void _errmsg(const char* prefix, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void _warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void _die(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Writes one report line: severity word, [module:line], prefix, message.
void usermessage(int severity, const char* prefix, const char* cfile, unsigned long lineno,
                 const char* fmt, va_list args);

// The audible refusal: a terminal bell on standard error.
void ding();

inline void seterrorigin(const char* module, unsigned long line)
{
    _err_cfile = module;
    _err_lineno = line;
}

} // namespace mv

// Report sites name their module once per source file:
//     namespace { constexpr const char* errmodule = "fileio"; }
// and then report through these, which set the origin and report in one step.
#define ERRMSG(prefix, ...) (mv::seterrorigin(errmodule, __LINE__), mv::_errmsg(prefix, __VA_ARGS__))
#define WARN(...) (mv::seterrorigin(errmodule, __LINE__), mv::_warn(__VA_ARGS__))
#define DIE(...) (mv::seterrorigin(errmodule, __LINE__), mv::_die(__VA_ARGS__))

// A state the rules can never reach: fatal, naming the expression.
#define SANITYCHECK(expr)                                                                          \
    ((expr) ? (void)0                                                                              \
            : (mv::seterrorigin(errmodule, __LINE__),                                             \
               mv::_die("internal error: failed sanity check (%s)", #expr)))

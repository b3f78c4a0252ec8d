// Command-line pieces the headless runners share: their refusals (one line,
// status 2), number options, direction words and move script files.
#pragma once

#include <string>

namespace mv {

// Reports "what: invalid value "value"" (or just what, when value is null)
// as an error of module and ends the process with status 2.
[[noreturn]] void usageerror(const char* module, const char* what, const char* value);

// The decimal value of an option, lo..hi, or a usage error.
long numberarg(const char* module, const char* option, const char* value, long lo, long hi);

// The direction a --slide word names (N, W, S, E), or -1.
int slidedirection(const std::string& word);

// The whole move script ("-": standard input); 0 with errno set when it
// cannot be opened or read to its end (a directory opens, but never reads).
bool readscript(const char* name, std::string& text);

} // namespace mv

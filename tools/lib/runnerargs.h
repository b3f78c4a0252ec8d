// Command-line pieces the headless runners share: their refusals (one line,
// status 2), number options, direction words and move script files.
#pragma once

#include "run.h"
#include "series.h"

#include <functional>
#include <string>
#include <vector>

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

// The options that choose and start a run, which both runners take.
struct runoptions {
    int ruleset = Ruleset_None;   // --ruleset ms|lynx; none: the data file's
    long level = -1;              // --level N; -1: every level or the first
    const char* movesfile = nullptr; // --moves FILE
    runsettings settings;         // --seed, --stepping, --slide
};

// Takes arg when it is one of the run options (--pedantic included),
// reading its value through value(); 0 when arg is none of them.
int runoption(const char* module, const std::string& arg,
              const std::function<const char*()>& value, runoptions& options);

// Any other word of a runner's command line: --help (or -h) prints usage
// and ends with status 0, an unknown option is a usage error, and the
// first other word is the data file (a second one is an error).
void otherarg(const char* module, const char* arg, const char* usage, const char*& datafile);

// Reads a runner's whole command line: the run options, then the runner's
// own options through own(arg, value) (0: not one of them), then otherarg.
// value() reads an option's value, or is a usage error at the end of argv.
void parserunargs(const char* module, int argc, char** argv, const char* usage,
                  runoptions& options, const char*& datafile,
                  const std::function<int(const std::string&, const std::function<const char*()>&)>& own);

// Reads and parses the move script file ("-": standard input); 0 after a
// one-line report (as module's) naming it.
int loadmovescript(const char* module, const char* file, std::vector<scriptmove>& moves);

// Takes the level set at path as the game takes one named by its path: a
// data file, or a configuration file whose data file is looked up in datadir
// (null: "data" under $MORVANEDIR, or under the current directory). The set
// keeps no solutions; its levels are not read yet. 1, or 0 after a report.
int takelevelset(gameseries& series, const char* path, const char* datadir);

} // namespace mv

/*
 * Handles the command line of a headless run and loads what it names. parserunargs offers each
 * argument to runoption, then to the caller's own handler, and last to otherarg, which takes it as
 * the data file or ends the program. Mistakes in arguments exit through usageerror with status 2,
 * while loadmovescript and takelevelset return 0 and leave the decision to the caller.
 */
#include "runnerargs.h"

#include "err.h"
#include "movescript.h"
#include "play.h"
#include "serieslist.h"
#include "settings.h"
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
    // An empty value needs its own test, since strtol returns 0 for it with end at the terminator.
    // "12x" stops at the x, and overflow shows only in errno, which is why that is cleared first.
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
    // Saved because fclose may change errno, which loadmovescript turns into its message.
    int error = errno;
    if (!standardinput)
        std::fclose(in);
    errno = error;
    return ok;
}

// Returns 0 for an argument it does not know. value() is called only for options that take a
// value, because each call uses up the next argument.
int runoption(const char* module, const std::string& arg,
              const std::function<const char*()>& value, runoptions& options)
{
    runsettings& settings = options.settings;
    if (arg == "--ruleset") {
        std::string v = value();
        if (v == "ms")
            options.ruleset = Ruleset_MS;
        else if (v == "lynx")
            options.ruleset = Ruleset_Lynx;
        else
            usageerror(module, "--ruleset", v.c_str());
    } else if (arg == "--level") {
        options.level = numberarg(module, "--level", value(), 0, 65535);
    } else if (arg == "--moves") {
        options.movesfile = value();
    } else if (arg == "--seed") {
        settings.seed = int32_t(numberarg(module, "--seed", value(), 0, INT32_MAX));
    } else if (arg == "--stepping") {
        settings.stepping = int(numberarg(module, "--stepping", value(), 0, 7));
    } else if (arg == "--slide") {
        std::string v = value();
        settings.initrndslidedir = slidedirection(v);
        if (settings.initrndslidedir < 0)
            usageerror(module, "--slide", v.c_str());
    } else if (arg == "--pedantic") {
        setpedanticmode();
    } else {
        return 0;
    }
    return 1;
}

void otherarg(const char* module, const char* arg, const char* usage, const char*& datafile)
{
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
        std::fputs(usage, stdout);
        std::exit(0);
    }
    // A lone "-" is not an option and passes on as the data file.
    if (arg[0] == '-' && arg[1] != '\0')
        usageerror(module, ("unknown option " + std::string(arg)).c_str(), nullptr);
    if (datafile)
        usageerror(module, "only one data file may be given", nullptr);
    datafile = arg;
}

void parserunargs(const char* module, int argc, char** argv, const char* usage,
                  runoptions& options, const char*& datafile,
                  const std::function<int(const std::string&, const std::function<const char*()>&)>& own)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Captures i by reference, so taking a value also moves the loop on: for "--level 5" it
        // returns "5" and the next round starts after it. own must not call it for an argument it
        // refuses, or otherarg would get the wrong one.
        std::function<const char*()> value = [&]() -> const char* {
            if (i + 1 >= argc)
                usageerror(module, (arg + ": missing value").c_str(), nullptr);
            return argv[++i];
        };
        if (!runoption(module, arg, value, options) && !own(arg, value))
            otherarg(module, argv[i], usage, datafile);
    }
}

int loadmovescript(const char* module, const char* file, std::vector<scriptmove>& moves)
{
    const char* errmodule = module;
    std::string text, error;
    if (!readscript(file, text)) {
        ERRMSG(file, "%s", std::strerror(errno));
        return 0;
    }
    if (!parsemovescript(text, moves, error)) {
        ERRMSG(file, "%s", error.c_str());
        return 0;
    }
    return 1;
}

int takelevelset(gameseries& series, const char* path, const char* datadir)
{
    // seriesdatdir is shared state that is set just for the getseriesbypath call, then freed and
    // nulled so that no stale pointer remains.
    seriesdatdir = getpathbuffer();
    if (datadir) {
        std::snprintf(seriesdatdir, PATHBUFLEN + 1, "%s", datadir);
    } else {
        const char* root = std::getenv("MORVANEDIR");
        // The 8 spare characters leave room for a separator and "data"; an unset, empty or longer
        // root falls back to the current directory.
        if (!root || !*root || std::strlen(root) >= size_t(PATHBUFLEN - 8))
            root = ".";
        combinepath(seriesdatdir, root, "data");
    }
    std::memset(&series, 0, sizeof series);
    int found = getseriesbypath(path, &series);
    std::free(seriesdatdir);
    seriesdatdir = nullptr;
    if (found)
        series.seriesflags |= GSF_DONTSAVE;
    return found;
}

} // namespace mv

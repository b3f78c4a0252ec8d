// Reading the command line and settling the directories.
#include "startup.h"

#include "cmdline.h"
#include "err.h"
#include "fileio.h"
#include "settings.h"
#include "solution.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* errmodule = "morvane";
}

namespace mv {

namespace {

constexpr const char* OPTLETTERS = "abD:dFfHhL:lm:n:PpqR:rS:stVv";

// -m and -n take the number as written; text that is not a number reads as
// 0 and a number beyond int is held at int's limit.
int readint(const char* text)
{
    long n = std::strtol(text, nullptr, 10);
    return static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
}

// A level number is a string that reads completely as a decimal integer of
// at least 1 (and fits an int); anything else is a name.
int readlevelnumber(const char* text)
{
    if (!*text)
        return 0;
    char* end;
    errno = 0;
    long n = std::strtol(text, &end, 10);
    if (*end || errno == ERANGE || n < 1 || n > INT_MAX)
        return 0;
    return static_cast<int>(n);
}

// Copies a name into a path buffer, cut to the buffer's length.
void copyname(char* dest, const char* name)
{
    std::strncpy(dest, name, PATHBUFLEN);
    dest[PATHBUFLEN] = '\0';
}

int toggle(int flag) { return flag ? 0 : 1; }

// Sorts a positional argument into NAME, SNAME or LEVEL; 0 when there are
// too many.
int positional(startupdata* start, const char* arg)
{
    if (start->savefilename && start->levelnum) {
        std::fprintf(stderr, "too many arguments: %s\n", arg);
        printusage(stderr);
        return 0;
    }
    if (!start->levelnum) {
        int n = readlevelnumber(arg);
        if (n) {
            start->levelnum = n;
            return 1;
        }
    }
    if (!*start->filename) {
        copyname(start->filename, arg);
    } else {
        // A third name replaces the second.
        if (!start->savefilename)
            start->savefilename = getpathbuffer();
        copyname(start->savefilename, arg);
    }
    return 1;
}

// One option letter; returns CMDLINE_CONTINUE unless the letter ends the run.
int option(int letter, const char* value, startupdata* start, dirrequest* dirs, int* pedantic,
           int* printdirs)
{
    switch (letter) {
    case 'a': ++soundbufsize; break;
    case 'b': start->batchverify = 1; break;
    case 'D': dirs->seriesdatdir = value; break;
    case 'd': *printdirs = 1; break;
    case 'F': fullscreen = toggle(fullscreen); break;
    case 'f': noframeskip = toggle(noframeskip); break;
    case 'H': showhistogram = toggle(showhistogram); break;
    case 'h': printusage(stdout); return CMDLINE_DONE;
    case 'L': dirs->seriesdir = value; break;
    case 'l': start->listseries = 1; break;
    case 'm': startup::mudsucking = readint(value); break;
    case 'n': volumelevel = readint(value); break;
    case 'P': *pedantic = toggle(*pedantic); break;
    case 'p': usepasswds = toggle(usepasswds); break;
    case 'q': silence = toggle(silence); break;
    case 'R': dirs->resdir = value; break;
    case 'r': readonly = toggle(readonly); break;
    case 'S': dirs->savedir = value; break;
    case 's': start->listscores = 1; break;
    case 't': start->listtimes = 1; break;
    case 'V': printversion(stdout); return CMDLINE_DONE;
    case 'v': std::printf("1.3.0\n"); return CMDLINE_DONE;
    default:
        // A letter of the accepted list without an action here.
        printusage(stderr);
        return CMDLINE_FAILED;
    }
    return CMDLINE_CONTINUE;
}

} // namespace

int readcmdline(int argc, char** argv, startupdata* start, dirrequest* dirs, int* pedantic,
                int* printdirs)
{
    start->filename = getpathbuffer();
    optionstate opts;
    initoptions(&opts, argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0), OPTLETTERS);
    for (;;) {
        int ch = readoption(&opts);
        if (ch == -1)
            return CMDLINE_CONTINUE;
        switch (opts.kind) {
        case OPT_LETTER: {
            int r = option(opts.letter, opts.value, start, dirs, pedantic, printdirs);
            if (r != CMDLINE_CONTINUE)
                return r;
            break;
        }
        case OPT_POSITIONAL:
        case OPT_DASH:
            if (!positional(start, opts.value))
                return CMDLINE_FAILED;
            break;
        case OPT_UNKNOWN:
            std::fprintf(stderr, "unrecognized option: -%c\n", opts.letter);
            printusage(stderr);
            return CMDLINE_FAILED;
        case OPT_NOARGUMENT:
            std::fprintf(stderr, "option requires an argument: -%c\n", opts.letter);
            printusage(stderr);
            return CMDLINE_FAILED;
        default:
            printusage(stderr);
            return CMDLINE_FAILED;
        }
    }
}

void freestartupdata(startupdata* start)
{
    std::free(start->filename);
    std::free(start->savefilename);
    start->filename = nullptr;
    start->savefilename = nullptr;
}

void checknames(startupdata* start)
{
    // A data file name that names a solution file (looked up in savedir)
    // becomes the solution file name, and the set it was recorded for the
    // data file name.
    if (*start->filename && !start->savefilename) {
        char setname[256];
        if (loadsolutionsetname(start->filename, setname) > 0) {
            start->savefilename = getpathbuffer();
            std::strcpy(start->savefilename, start->filename);
            std::strcpy(start->filename, setname);
        }
    }
    if ((start->listscores || start->listtimes || start->batchverify || start->levelnum)
        && !*start->filename)
        std::strcpy(start->filename, "lumos.dat");
}

// ---- Directories ----

namespace {

struct dirslot {
    char** dir;
    const char* defaultname;
    const char* toolong; // error when the option's value does not fit
};

// In the order the buffers are filled. The -L and -D texts name other
// letters than their options; they are kept word for word.
const dirslot slots[4] = {
    {&resdir, "res", "Resource (-R) directory name is too long; using default value instead"},
    {&seriesdir, "sets", "Data (-D) directory name is too long; using default value instead"},
    {&seriesdatdir, "data",
     "Configured data (-C) directory name is too long; using default value instead"},
    {&savedir, "save", "Save (-S) directory name is too long; using default value instead"},
};

bool fits(const char* value) { return std::strlen(value) < static_cast<size_t>(PATHBUFLEN); }

// The root directory: "MORVANEDIR" when set, not empty and short enough to
// take a default name after it; else ".".
const char* rootdir()
{
    const char* root = std::getenv("MORVANEDIR");
    if (!root || !*root)
        return ".";
    if (std::strlen(root) >= static_cast<size_t>(PATHBUFLEN - 8)) {
        WARN("Value of environment variable MORVANEDIR is too long");
        return ".";
    }
    return root;
}

} // namespace

void initdirs(const dirrequest* dirs)
{
    const char* values[4] = {dirs->resdir, dirs->seriesdir, dirs->seriesdatdir, dirs->savedir};
    // Over-long values are reported in the order -L, -D, -R, -S.
    for (int i : {1, 2, 0, 3}) {
        if (values[i] && !fits(values[i])) {
            ERRMSG(nullptr, "%s", slots[i].toolong);
            values[i] = nullptr;
        }
    }
    if (!values[3]) {
        const char* env = std::getenv("MORVANESAVEDIR");
        if (env && *env) {
            if (fits(env))
                values[3] = env;
            else
                WARN("Value of environment variable MORVANESAVEDIR is too long");
        }
    }
    const char* root = nullptr;
    for (const char* v : values)
        if (!v && !root)
            root = rootdir();

    for (int i = 0; i < 4; ++i) {
        std::free(*slots[i].dir);
        char* buf = getpathbuffer();
        if (values[i])
            std::strcpy(buf, values[i]);
        else
            combinepath(buf, root, slots[i].defaultname); // root < 4088 characters: fits
        *slots[i].dir = buf;
    }
}

void freedirs()
{
    for (const dirslot& slot : slots) {
        std::free(*slot.dir);
        *slot.dir = nullptr;
    }
}

void printdirs(std::FILE* out)
{
    std::fprintf(out, "Resource files read from:        %s\n", resdir);
    std::fprintf(out, "Level sets read from:            %s\n", seriesdir);
    std::fprintf(out, "Configured data files read from: %s\n", seriesdatdir);
    std::fprintf(out, "Solution files saved in:         %s\n", savedir);
}

} // namespace mv

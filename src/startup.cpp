// Reading the command line and settling the directories.
#include "startup.h"

#include "cmdline.h"
#include "err.h"
#include "fileio.h"
#include "gamedirs.h"
#include "numbers.h"
#include "settings.h"
#include "solution.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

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
int readlevelnumber(const char* text) { return positivenumber(text, INT_MAX); }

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
    // Accepted and only counted: the count is handed to the platform
    // start-up, which ignores it (the sound buffer has a fixed size), so a
    // command line that gives -a still runs.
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
    start->namegiven = *start->filename != '\0';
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

int checklevelargument(const startupdata* start)
{
    auto wholenumber = [](const char* s) {
        char* end;
        std::strtol(s, &end, 10);
        return *s && !*end;
    };
    const char* bad = nullptr;
    if (wholenumber(start->filename))
        bad = start->filename;
    else if (start->savefilename && std::isdigit(static_cast<unsigned char>(*start->savefilename)))
        bad = start->savefilename;
    else if (start->savefilename && wholenumber(start->savefilename))
        bad = start->savefilename;
    if (bad) {
        ERRMSG(bad, "not a level number (levels count from 1)");
        return 0;
    }
    // Only the reports read a solution file by another name: in the game a
    // second name, often a LEVEL mistyped, would otherwise vanish unsaid.
    if (start->savefilename)
        WARN("%s: not a level number, nor a solution file the game can use: ignored",
             start->savefilename);
    return 1;
}

// ---- Directories ----

namespace {

struct dirslot {
    char** dir;
    std::string defaultdirs::* defaultname;
    const char* toolong; // error when the option's value does not fit
};

// In the order the buffers are filled. The -L and -D texts name other
// letters than their options; they are kept word for word.
const dirslot slots[4] = {
    {&resdir, &defaultdirs::res,
     "Resource (-R) directory name is too long; using default value instead"},
    {&seriesdir, &defaultdirs::sets,
     "Data (-D) directory name is too long; using default value instead"},
    {&seriesdatdir, &defaultdirs::data,
     "Configured data (-C) directory name is too long; using default value instead"},
    {&savedir, &defaultdirs::save,
     "Save (-S) directory name is too long; using default value instead"},
};

bool fits(const char* value) { return std::strlen(value) < static_cast<size_t>(PATHBUFLEN); }
bool fits(const std::string& value) { return fits(value.c_str()); }

// The root directory: "MORVANEDIR" when set, not empty and short enough to
// take a default name after it; else ".". The warning goes with settling
// one of the four directories from it.
const char* rootdir(bool warn)
{
    const char* root = std::getenv("MORVANEDIR");
    if (!root || !*root)
        return ".";
    if (std::strlen(root) >= static_cast<size_t>(PATHBUFLEN - 8)) {
        if (warn)
            WARN("Value of environment variable MORVANEDIR is too long");
        return ".";
    }
    return root;
}

// The folders used where no option names one: those under "MORVANEDIR"
// when it is set, else the installed layout when the program runs
// installed, else the working folder's.
defaultdirs settledefaults(bool warn)
{
    const char* root = std::getenv("MORVANEDIR");
    defaultdirs d;
    if ((root && *root) || !installeddirs(&d))
        return portabledirs(rootdir(warn));
    for (const std::string* name : {&d.res, &d.sets, &d.data, &d.save, &d.music, &d.pack}) {
        if (!fits(*name)) {
            if (warn)
                WARN("%s: folder name too long; using the current folder instead",
                     name->c_str());
            return portabledirs(".");
        }
    }
    return d;
}

// The user's data folder when the defaults come from it, else empty.
std::string userfolder;

char* pathcopy(const char* value)
{
    char* buf = getpathbuffer();
    std::strcpy(buf, value);
    return buf;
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
    bool needdefault = false;
    for (const char* v : values)
        needdefault = needdefault || !v;
    const defaultdirs defaults = settledefaults(needdefault);

    freedirs();
    for (int i = 0; i < 4; ++i)
        *slots[i].dir = pathcopy(values[i] ? values[i] : (defaults.*slots[i].defaultname).c_str());
    musicdir = pathcopy(defaults.music.c_str());
    // The installed pack belongs to the default data folder; -D replaces both.
    if (!values[2] && !defaults.pack.empty())
        packdatdir = pathcopy(defaults.pack.c_str());
    // Made only when a folder of the game's is in it.
    userfolder = !values[1] || !values[2] || !values[3] ? defaults.user : "";
}

int makeuserfolder()
{
    if (userfolder.empty() || makefolders(userfolder))
        return 1;
    ERRMSG(userfolder.c_str(), "cannot make the folder: %s", std::strerror(errno));
    return 0;
}

void freedirs()
{
    for (char** dir : {&resdir, &seriesdir, &seriesdatdir, &savedir, &musicdir, &packdatdir}) {
        std::free(*dir);
        *dir = nullptr;
    }
}

void printdirs(std::FILE* out)
{
    std::fprintf(out, "Resource files read from:        %s\n", resdir);
    std::fprintf(out, "Level sets read from:            %s\n", seriesdir);
    std::fprintf(out, "Configured data files read from: %s\n", seriesdatdir);
    std::fprintf(out, "Solution files saved in:         %s\n", savedir);
    if (packdatdir)
        std::fprintf(out, "Installed data files read from:  %s\n", packdatdir);
}

} // namespace mv

// The data folder scan. Its directories are fixed, relative to the working
// directory, whatever -D and -L say: the game folder's own layout.
#include "datadir.h"

#include "err.h"
#include "fileio.h"
#include "state.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* errmodule = "morvane";
constexpr const char* DATADIRPATTERN = "./data/*";
constexpr const char* SETSDIR = "./sets/";

// A name without "./" in front and "/" behind, for comparing by text.
std::string plainpath(const char* name)
{
    std::string s = name;
    while (s.size() > 2 && s.compare(0, 2, "./") == 0)
        s.erase(0, 2);
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

bool writeconfig(const mv::dataconfig& config)
{
    int fd = open(config.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    std::string text = "file=" + config.datname + "\nruleset=" +
                       (config.ruleset == mv::Ruleset_MS ? "ms" : "lynx") + "\n";
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    return close(fd) == 0 && ok;
}

} // namespace

namespace mv {

int listdataconfigs(std::vector<dataconfig>& configs)
{
    glob_t found;
    int r = glob(DATADIRPATTERN, 0, nullptr, &found);
    if (r != 0) {
        if (r != GLOB_NOMATCH)
            globfree(&found);
        return 0;
    }
    for (size_t i = 0; i < found.gl_pathc; ++i) {
        const char* path = found.gl_pathv[i];
        struct stat st;
        if (stat(path, &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        std::string base = skippathname(path);
        std::string stem = base.substr(0, base.find('.'));
        // Files sharing a stem ("pack.dat", "pack.old.dat") share the
        // configuration files: the first in the scan's order claims them,
        // as a non-empty one is never rewritten.
        if (std::any_of(configs.begin(), configs.end(),
                        [&](const dataconfig& c) { return c.stem == stem; }))
            continue;
        for (int ruleset : {Ruleset_MS, Ruleset_Lynx}) {
            dataconfig c;
            c.stem = stem;
            c.name = stem + (ruleset == Ruleset_MS ? "-ms.dac" : "-lynx.dac");
            c.path = SETSDIR + c.name;
            c.datname = base;
            c.ruleset = ruleset;
            // What is there but no regular file (a named pipe) is no file to
            // write either: opening it would wait for a reader forever.
            struct stat cst;
            c.kept = stat(c.path.c_str(), &cst) == 0 && (cst.st_size > 0 || !S_ISREG(cst.st_mode));
            configs.push_back(c);
        }
    }
    globfree(&found);
    return 1;
}

int parsedatadir()
{
    std::vector<dataconfig> configs;
    if (!listdataconfigs(configs))
        return 0;
    // A fresh game folder has no "./sets/" yet: the first start makes it.
    finddir(SETSDIR);
    for (const dataconfig& c : configs)
        if (!c.kept && !writeconfig(c))
            ERRMSG(nullptr, "write error in parsedatadir()");
    return 1;
}

bool samedirectory(const char* a, const char* b)
{
    struct stat sa, sb;
    if (stat(a, &sa) == 0 && stat(b, &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return plainpath(a) == plainpath(b);
}

} // namespace mv

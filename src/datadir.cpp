// The data folder scan: it reads the data directory (and, installed, the
// game's own data folder) and writes into the level set directory.
#include "datadir.h"

#include "err.h"
#include "fileio.h"
#include "settings.h"
#include "state.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* errmodule = "morvane";

// The pattern for every entry of a folder: a folder's name is matched as
// written, whatever characters of the pattern syntax it holds.
std::string everyentry(const char* dir)
{
    std::string pattern;
    for (const char* p = dir; *p; ++p) {
        if (std::strchr("*?[\\", *p))
            pattern += '\\';
        pattern += *p;
    }
    if (pattern.empty() || pattern.back() != '/')
        pattern += '/';
    return pattern + "*";
}

std::string inseriesdir(const std::string& name)
{
    const char* dir = mv::seriesdir ? mv::seriesdir : "";
    char* path = mv::getpathforfileindir(dir, name.c_str());
    if (!path)
        return "";
    std::string s = path;
    std::free(path);
    return s;
}

bool writeconfig(const mv::dataconfig& config)
{
    int fd = open(config.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    std::string text = "file=" + config.datname + "\nruleset=" +
                       (config.ruleset == mv::Ruleset_MS ? "ms" : "lynx") + "\n";
    // A short write counts as a failure. close() stands first in the next line so that the
    // descriptor is released even then, and its own error counts too.
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    return close(fd) == 0 && ok;
}

} // namespace

namespace mv {

int listdataconfigs(std::vector<dataconfig>& configs)
{
    // A player's own data files are scanned before the installed pack, so
    // one of the player's claims its stem (below) and the installed file of
    // the same stem gives way.
    int listed = 0;
    for (const char* dir : {seriesdatdir, packdatdir}) {
        if (!dir || !*dir)
            continue;
        glob_t found;
        int r = glob(everyentry(dir).c_str(), 0, nullptr, &found);
        if (r != 0) {
            if (r != GLOB_NOMATCH)
                globfree(&found);
            continue;
        }
        listed = 1;
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            const char* path = found.gl_pathv[i];
            struct stat st;
            if (stat(path, &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            std::string base = skippathname(path);
            std::string stem = base.substr(0, base.find('.'));
            // Files sharing a stem ("pack.dat", "pack.old.dat") share the
            // configuration files: the first in the scan's order claims
            // them, as a non-empty one is never rewritten.
            if (std::any_of(configs.begin(), configs.end(),
                            [&](const dataconfig& c) { return c.stem == stem; }))
                continue;
            for (int ruleset : {Ruleset_MS, Ruleset_Lynx}) {
                dataconfig c;
                c.stem = stem;
                c.name = stem + (ruleset == Ruleset_MS ? "-ms.dac" : "-lynx.dac");
                c.path = inseriesdir(c.name);
                c.datname = base;
                c.ruleset = ruleset;
                // What is there but no regular file (a named pipe) is no
                // file to write either: opening it would wait forever.
                struct stat cst;
                c.kept = stat(c.path.c_str(), &cst) == 0 &&
                         (cst.st_size > 0 || !S_ISREG(cst.st_mode));
                configs.push_back(c);
            }
        }
        globfree(&found);
    }
    return listed;
}

int parsedatadir()
{
    std::vector<dataconfig> configs;
    if (!listdataconfigs(configs))
        return 0;
    // A fresh game folder has no level set directory yet: the first start
    // makes it. Without one nothing is written anywhere else.
    if (!seriesdir || !*seriesdir || !finddir(seriesdir)) {
        if (!configs.empty())
            ERRMSG(seriesdir, "can't access directory");
        return 1;
    }
    // A folder that refuses one file mostly refuses them all: the first
    // failure is reported, naming its file and why, and the rest are still
    // tried.
    bool reported = false;
    for (const dataconfig& c : configs) {
        errno = 0;
        if (c.kept || writeconfig(c) || reported)
            continue;
        ERRMSG(c.path.c_str(), "write error in parsedatadir(): %s",
               errno ? std::strerror(errno) : "cut short");
        reported = true;
    }
    return 1;
}

} // namespace mv

// The level set list: data files and configuration files found in the
// level set directory, each read as far as its header, in name order.
#include "serieslist.h"

#include "configlines.h"
#include "err.h"
#include "numbers.h"
#include "platform.h"
#include "settings.h"
#include "state.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {
constexpr const char* errmodule = "series";
}

namespace mv {

namespace {

constexpr uint32_t CONFIGMARK = 'f' | 'i' << 8 | 'l' << 16 | uint32_t('e') << 24;
constexpr uint16_t DATAMARK = 0xAAAC;
constexpr int LINEBUFLEN = 256;
constexpr size_t NAMELEN = 255;

// Reports a fault of the file's contents with its name as prefix.
int contenterror(fileinfo* file, const char* message)
{
    errno = 0;
    return FILEERR(file, message);
}

void copyname(char* dest, const char* src)
{
    std::snprintf(dest, NAMELEN + 1, "%s", src);
}

// "lastlevel" takes a whole decimal number greater than 0, nothing else.
int readlastlevel(const char* value)
{
    if (!std::isdigit(static_cast<unsigned char>(*value)))
        return 0;
    return positivenumber(value, INT_MAX);
}

// Applies one directive line; 0 after reporting why the file is refused.
int applydirective(fileinfo* file, gameseries* series, const char* line, int lineno)
{
    char key[LINEBUFLEN], value[LINEBUFLEN];
    if (std::sscanf(line, "%255[^= \t] = %255s", key, value) != 2)
        return contenterror(file, "invalid configuration file syntax");
    for (char* p = key; *p; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));

    if (!std::strcmp(key, "name")) {
        copyname(series->name, skippathname(value));
    } else if (!std::strcmp(key, "lastlevel")) {
        int n = readlastlevel(value);
        if (!n)
            return contenterror(file, "invalid lastlevel in configuration file");
        series->lastlevel = n;
    } else if (!std::strcmp(key, "ruleset")) {
        if (!strcasecmp(value, "ms"))
            series->ruleset = Ruleset_MS;
        else if (!strcasecmp(value, "lynx"))
            series->ruleset = Ruleset_Lynx;
        else
            return contenterror(file, "invalid ruleset in configuration file");
    } else if (!std::strcmp(key, "usepasswords")) {
        if (value[0] == 'n' || value[0] == 'N')
            series->seriesflags |= GSF_NOPASSWORDS;
        else
            series->seriesflags &= ~GSF_NOPASSWORDS;
    } else if (!std::strcmp(key, "fixlynx")) {
        if (value[0] == 'n' || value[0] == 'N')
            series->seriesflags &= ~GSF_LYNXFIX;
        else
            series->seriesflags |= GSF_LYNXFIX;
    } else {
        WARN("line %d: directive \"%s\" unknown", lineno, key);
        return contenterror(file, "unrecognized setting in configuration file");
    }
    return 1;
}

// Reads a configuration file into the record and names its data file in
// datname (LINEBUFLEN bytes). 0 after a report.
int readconfigfile(fileinfo* file, gameseries* series, char* datname)
{
    configlines lines(file, LINEBUFLEN);
    if (!lines.readline("invalid configuration file"))
        return 0;
    // The name is everything after the first "=", blanks included. A first
    // line without "=" names no file.
    const char* eq = std::strchr(lines.text, '=');
    datname[0] = '\0';
    if (eq)
        copyname(datname, eq + 1);
    datname[std::strcspn(datname, "\r\n")] = '\0';
    if (!*datname)
        return contenterror(file, "bad filename in configuration file");

    while (lines.next())
        if (!applydirective(file, series, lines.text, lines.number))
            return 0;
    return 1;
}

// Takes the header of the data file a configuration file names from the
// data directory, or else from the installed game's own data folder (a
// player's file of the same name comes first). 0 (with a warning when it
// cannot be opened) when unusable.
int readconfigureddata(gameseries* series, const char* configname, const char* datname)
{
    plat().sound.soundupdate();
    fileinfo* file = &series->datafile;
    const char* dir = seriesdatdir;
    if (!openfileindir(file, dir, datname, "rb", nullptr)) {
        // What is there but no regular file has had its own report.
        bool reported = errno == ENOTREGULAR;
        fileclose(file, nullptr);
        dir = packdatdir;
        if (reported || !dir || !*dir || !openfileindir(file, dir, datname, "rb", nullptr)) {
            reported = reported || errno == ENOTREGULAR;
            fileclose(file, nullptr);
            if (!reported)
                WARN("cannot use %s: %s unavailable", configname, datname);
            return 0;
        }
    }
    int ok = readseriesheader(series);
    fileclose(file, nullptr);
    clearfileinfo(file);
    if (!ok)
        return 0;
    series->datafilename = getpathforfileindir(dir, datname);
    return series->datafilename != nullptr;
}

gameseries* nextslot(serieslist* list)
{
    if (list->count >= list->allocated) {
        auto* grown = static_cast<gameseries*>(
            std::realloc(list->list, sizeof(gameseries) * size_t(list->count + 1)));
        if (!grown)
            DIE("out of memory");
        list->list = grown;
        list->allocated = list->count + 1;
    }
    gameseries* series = &list->list[list->count];
    std::memset(series, 0, sizeof *series);
    clearfileinfo(&series->datafile);
    clearfileinfo(&series->solutionfile);
    return series;
}

void freelistrecords(gameseries* list, int from, int to)
{
    for (int i = from; i < to; ++i) {
        std::free(list[i].datafilename);
        list[i].datafilename = nullptr;
    }
}

} // namespace

void strupr(char* dest, const char* src)
{
    while ((*dest++ = static_cast<char>(std::toupper(static_cast<unsigned char>(*src++)))))
        ;
}

int gameseriescmp(const gameseries* a, const gameseries* b)
{
    char na[sizeof a->name], nb[sizeof b->name];
    strupr(na, a->name);
    strupr(nb, b->name);
    return std::strcmp(na, nb);
}

void sortserieslist(gameseries* list, int count)
{
    // Sets whose upper-cased names are equal keep a fixed order too: by the
    // names as written, then by where they were found.
    std::sort(list, list + count, [](const gameseries& a, const gameseries& b) {
        if (int c = gameseriescmp(&a, &b))
            return c < 0;
        if (int c = std::strcmp(a.name, b.name))
            return c < 0;
        return std::strcmp(a.listedname, b.listedname) < 0;
    });
}

int appendconfiguredseries(serieslist* list, const char* configname, const char* datname,
                           int ruleset)
{
    gameseries* series = nextslot(list);
    copyname(series->listedname, configname);
    copyname(series->name, skippathname(configname));
    series->ruleset = ruleset;
    if (!readconfigureddata(series, configname, datname))
        return 0;
    ++list->count;
    return 1;
}

int getseriesfile(char* filename, void* data)
{
    auto* list = static_cast<serieslist*>(data);
    plat().sound.soundupdate();
    fileinfo file;
    clearfileinfo(&file);
    if (!openfileindir(&file, seriesdir, filename, "rb", "unknown error")) {
        fileclose(&file, nullptr);
        return 0;
    }
    uint32_t mark;
    if (!filereadint32(&file, &mark, "unexpected EOF")) {
        fileclose(&file, nullptr);
        return 0;
    }
    filerewind(&file);
    bool config = mark == CONFIGMARK;
    if (!config && (mark & 0xFFFF) != DATAMARK) {
        contenterror(&file, "not a valid data file or configuration file");
        fileclose(&file, nullptr);
        return 0;
    }

    gameseries* series = nextslot(list);
    copyname(series->listedname, filename);
    copyname(series->name, skippathname(filename));

    if (!config) {
        series->datafile = file;
        int ok = readseriesheader(series);
        fileclose(&series->datafile, nullptr);
        clearfileinfo(&series->datafile);
        if (ok) {
            series->datafilename = getpathforfileindir(seriesdir, filename);
            if (series->datafilename)
                ++list->count;
        }
        return 0;
    }

    fileclose(&file, nullptr);
    if (!openfileindir(&file, seriesdir, filename, "r", "unknown error")) {
        fileclose(&file, nullptr);
        return 0;
    }
    plat().sound.soundupdate();
    char datname[LINEBUFLEN];
    int ok = readconfigfile(&file, series, datname);
    fileclose(&file, nullptr);
    if (ok && readconfigureddata(series, filename, datname))
        ++list->count;
    return 0;
}

int createserieslist(const char* preferred, gameseries** list, int* count)
{
    plat().sound.soundupdate();
    serieslist found{nullptr, 0, 0};
    bool named = preferred && *preferred;

    if (named && haspathname(preferred)) {
        std::string path = preferred;
        getseriesfile(path.data(), &found);
        if (!found.count) {
            ERRMSG(preferred, "couldn't read data file");
            std::free(found.list);
            return 0;
        }
        // Later opens go by the set's full paths.
        if (seriesdir)
            seriesdir[0] = '\0';
        found.list[0].seriesflags |= GSF_NOSOLUTIONFILE;
    } else {
        if (!seriesdir || !*seriesdir)
            return 0;
        if (!findfiles(seriesdir, &found, getseriesfile) || !found.count) {
            ERRMSG(seriesdir, "directory contains no data files");
            freeserieslist(found.list, found.count); // a failed listing may have found some
            return 0;
        }
        if (named) {
            int i = 0;
            while (i < found.count && std::strcmp(found.list[i].name, preferred))
                ++i;
            if (i == found.count) {
                ERRMSG(preferred, "no such data file");
                freeserieslist(found.list, found.count);
                return 0;
            }
            freelistrecords(found.list, 0, i);
            freelistrecords(found.list, i + 1, found.count);
            if (i)
                found.list[0] = found.list[i];
            found.count = 1;
        } else {
            sortserieslist(found.list, found.count);
        }
    }
    *list = found.list;
    *count = found.count;
    return 1;
}

void getseriesfromlist(gameseries* dest, const gameseries* list, int index)
{
    *dest = list[index];
    dest->datafilename = nullptr;
    if (list[index].datafilename) {
        dest->datafilename = strdup(list[index].datafilename);
        if (!dest->datafilename)
            DIE("out of memory");
    }
}

void freeserieslist(gameseries* list, int count)
{
    if (list)
        freelistrecords(list, 0, count);
    std::free(list);
}

int getseriesbypath(const char* path, gameseries* dest)
{
    // The file is opened as named, not in the level set directory.
    char* dir = seriesdir;
    seriesdir = nullptr;
    serieslist found{nullptr, 0, 0};
    std::string name = path;
    getseriesfile(name.data(), &found);
    seriesdir = dir;
    if (!found.count) {
        std::free(found.list);
        return 0;
    }
    *dest = found.list[0];
    dest->seriesflags |= GSF_NOSOLUTIONFILE;
    std::free(found.list);
    return 1;
}

} // namespace mv

// The four reports. They write nothing to any file: the level set list is
// the one the main menu would offer, but the configuration files the data
// folder scan would write are stood in for in memory, and solution files
// are only read.
#include "reports.h"

#include "datadir.h"
#include "err.h"
#include "fileio.h"
#include "play.h"
#include "score.h"
#include "serieslist.h"
#include "settings.h"
#include "solution.h"
#include "state.h"
#include "texttable.h"
#include "verify.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
constexpr const char* errmodule = "morvane";
}

namespace mv {

namespace {

const char* rulesetname(int ruleset) { return ruleset == Ruleset_Lynx ? "lynx" : "ms"; }

// Cells of a text table, kept alive while it prints.
struct cells {
    std::vector<std::string> text;
    void add(const std::string& cell) { text.push_back(cell); }
    void print(int rows, int cols, int gap, int collapse) const
    {
        std::vector<const char*> ptrs;
        for (const std::string& s : text)
            ptrs.push_back(s.c_str());
        const texttable table = {int16_t(rows), int16_t(cols), int16_t(gap), int16_t(collapse),
                                 ptrs.data()};
        printtable(stdout, &table);
    }
};

struct scancontext {
    serieslist* list;
    std::set<std::string> skipped;
};

// Files the data folder scan would rewrite before the menu lists them are
// not read as they stand now.
int scanone(char* name, void* data)
{
    auto* ctx = static_cast<scancontext*>(data);
    if (!ctx->skipped.count(name))
        getseriesfile(name, ctx->list);
    return 0;
}

bool isdirectory(const char* name)
{
    struct stat st;
    return stat(name, &st) == 0 && S_ISDIR(st.st_mode);
}

// The level sets the main menu would offer, in its order. The menu first
// writes a configuration file for each data file of the data directory;
// here each one it would write is added as the set it would make, without
// writing.
int listlevelsets(gameseries** list, int* count)
{
    serieslist found{nullptr, 0, 0};
    std::vector<dataconfig> configs;
    if (seriesdir && *seriesdir)
        listdataconfigs(configs);
    scancontext ctx{&found, {}};
    for (const dataconfig& c : configs)
        if (!c.kept)
            ctx.skipped.insert(c.name);

    // A missing level set directory is made by the scan, when it has
    // anything to write there.
    if (seriesdir && *seriesdir && (ctx.skipped.empty() || isdirectory(seriesdir)))
        findfiles(seriesdir, &ctx, scanone);
    for (const dataconfig& c : configs)
        if (!c.kept)
            appendconfiguredseries(&found, c.name.c_str(), c.datname.c_str(), c.ruleset);
    if (!found.count) {
        if (seriesdir && *seriesdir)
            ERRMSG(seriesdir, "directory contains no data files");
        else
            ERRMSG(nullptr, "no level sets found");
        freeserieslist(found.list, found.count);
        return 0;
    }
    sortserieslist(found.list, found.count);
    *list = found.list;
    *count = found.count;
    return 1;
}

int listreport()
{
    gameseries* list;
    int count;
    if (!listlevelsets(&list, &count))
        return 1;
    cells t;
    for (const char* head : {"1-Name", "1-Ruleset", "1+Levels", "1-Data file"})
        t.add(head);
    for (int i = 0; i < count; ++i) {
        t.add(std::string("1-") + list[i].name);
        t.add(std::string("1-") + rulesetname(list[i].ruleset));
        t.add("1+" + std::to_string(list[i].count));
        t.add(std::string("1-") + list[i].datafilename);
    }
    t.print(count + 1, 4, 2, 3);
    freeserieslist(list, count);
    return 0;
}

} // namespace

int findlevelset(const char* name, int namegiven, gameseries** list, int* count, int* index)
{
    *index = 0;
    if (namegiven && haspathname(name))
        return createserieslist(name, list, count);
    if (!listlevelsets(list, count))
        return 0;
    if (!namegiven)
        return 1;
    int i = 0;
    while (i < *count && std::strcmp((*list)[i].name, name))
        ++i;
    // Else the first set made from a data file of that name.
    for (int j = 0; i == *count && j < *count; ++j)
        if ((*list)[j].datafilename && !std::strcmp(skippathname((*list)[j].datafilename), name))
            i = j;
    if (i == *count) {
        ERRMSG(name, "no such data file");
        freeserieslist(*list, *count);
        *list = nullptr;
        *count = 0;
        return 0;
    }
    *index = i;
    return 1;
}

namespace {

// Loads the set the -s, -t and -b reports are about: the one NAME names,
// or else the first of the list.
int loadreportset(const startupdata* start, int namegiven, gameseries* series)
{
    gameseries* list;
    int count, index;
    if (!findlevelset(start->filename, namegiven, &list, &count, &index))
        return 0;
    getseriesfromlist(series, list, index);
    freeserieslist(list, count);
    if (start->savefilename) {
        series->usersolutionname = strdup(start->savefilename);
        if (!series->usersolutionname)
            DIE("out of memory");
    }
    return readseriesfile(series);
}

void scoresreport(const gameseries* series)
{
    cells t;
    for (const char* head : {"1+Level", "1-Title", "1+Best time", "1+Score"})
        t.add(head);
    int base, bonus, total = 0;
    for (int i = 0; i < series->count; ++i) {
        const levelsetup& level = series->levels[i];
        getscoresforlevel(series, i, &base, &bonus, &total);
        t.add("1+" + std::to_string(level.number));
        t.add(std::string("1-") + leveltitle(&level));
        t.add(level.besttime == INT_MAX ? "1+-" : "1+" + std::to_string(besttimeshown(&level)));
        t.add("1+" + std::to_string(base + bonus));
    }
    if (!series->count)
        getscoresforlevel(series, -1, &base, &bonus, &total);
    t.add("3-Total Score");
    t.add("1+" + std::to_string(total));
    t.print(series->count + 2, 4, 2, 1);
}

void timesreport(const gameseries* series)
{
    for (int i = 0; i < series->count; ++i) {
        const levelsetup& level = series->levels[i];
        if (level.besttime != INT_MAX)
            std::printf("%d %d %d\n", level.number, int(level.besttime), besttimeshown(&level));
    }
}

std::string mismatchdetail(const runoutcome& out, int stored)
{
    switch (out.result) {
    case RUN_COMPLETED:
        return "completed in " + std::to_string(out.elapsed) + " ticks, stored " +
               std::to_string(stored);
    case RUN_LOST:
        return "lost at tick " + std::to_string(out.finaltick);
    case RUN_UNPLAYABLE:
        return "the level cannot be played";
    default:
        return "unfinished after tick " + std::to_string(out.finaltick);
    }
}

// Replays every stored solution; 0 when all verify.
int batchreport(gameseries* series)
{
    int tally[4] = {0, 0, 0, 0};
    for (int i = 0; i < series->count; ++i) {
        levelsetup* level = &series->levels[i];
        runoutcome out{};
        int verdict = verifysolution(level, series->ruleset, -1, &out);
        ++tally[verdict];
        switch (verdict) {
        case VERIFY_OK: std::printf("level %d ok\n", level->number); break;
        case VERIFY_MISMATCH:
            std::printf("level %d mismatch: %s\n", level->number,
                        mismatchdetail(out, level->besttime).c_str());
            break;
        case VERIFY_NOSOLUTION: std::printf("level %d no solution\n", level->number); break;
        default: std::printf("level %d bad solution\n", level->number); break;
        }
        std::fflush(stdout);
    }
    shutdowngamestate();
    // A solution file that could not be read to its end may hold more
    // solutions than were checked.
    bool unread = series->seriesflags & GSF_DONTSAVE;
    std::printf("%d ok, %d mismatch, %d bad solution, %d no solution%s\n", tally[VERIFY_OK],
                tally[VERIFY_MISMATCH], tally[VERIFY_BADSOLUTION], tally[VERIFY_NOSOLUTION],
                unread ? ", solution file not read to its end" : "");
    return tally[VERIFY_MISMATCH] || tally[VERIFY_BADSOLUTION] || unread ? 1 : 0;
}

} // namespace

int reportrequested(const startupdata* start)
{
    return start->listseries || start->listscores || start->listtimes || start->batchverify;
}

int runreports(const startupdata* start, int namegiven)
{
    // Reading a set never writes, but a report must not even by mistake.
    readonly = 1;
    int status = 0;
    if (start->listseries)
        status |= listreport();
    if (!start->listscores && !start->listtimes && !start->batchverify)
        return status;

    gameseries series;
    std::memset(&series, 0, sizeof series);
    if (!loadreportset(start, namegiven, &series)) {
        freeseriesdata(&series);
        return 1;
    }
    if (start->listscores)
        scoresreport(&series);
    if (start->listtimes)
        timesreport(&series);
    if (start->batchverify)
        status |= batchreport(&series);
    std::fflush(stdout);
    freeseriesdata(&series);
    return status;
}

} // namespace mv

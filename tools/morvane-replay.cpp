// morvane-replay: plays levels of a level set headless, from a move script,
// and prints one line per run.
#include "err.h"
#include "movescript.h"
#include "play.h"
#include "runnerargs.h"
#include "run.h"
#include "series.h"
#include "settings.h"
#include "solutionrun.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr const char* errmodule = "replay";

const char usage[] =
    "usage: morvane-replay [options] LEVELSET\n"
    "  LEVELSET is a data file, or a configuration file (.dac) naming one in the data\n"
    "  directory\n"
    "  --data DIR            the data directory (default: \"data\" under $MORVANEDIR or .)\n"
    "  --ruleset ms|lynx     ruleset to play under (default: the configuration's, else the\n"
    "                        data file's header)\n"
    "  --level N             only the level with this number (default: every level)\n"
    "  --moves FILE          play this move script on the chosen level (\"-\": standard input)\n"
    "  --seed N              start value of the level's random generator (default 0)\n"
    "  --stepping S          stepping phase 0-7 (default 0)\n"
    "  --slide N|W|S|E       initial random-slide direction (default N)\n"
    "  --pedantic            Lynx pedantic mode\n"
    "  --ticks N             stop an unfinished run after tick N (default: the time limit,\n"
    "                        under Lynx 12 ticks more for the closing countdown, or 20000)\n"
    "  --trace               one line per tick: tick, hero position and direction, chips needed,\n"
    "                        keys, boots\n"
    "  --solutions FILE      replay the solutions stored in FILE, each with its own seed,\n"
    "                        stepping and slide direction\n"
    "  --record FILE         store each completed run as its level's solution in FILE\n";

// Shadows the shared function inside this file, filling in the module name; it never returns, so
// callers need no return after it.
[[noreturn]] void usageerror(const char* what, const char* value)
{
    mv::usageerror(errmodule, what, value);
}

long numberarg(const char* option, const char* value, long lo, long hi)
{
    return mv::numberarg(errmodule, option, value, lo, hi);
}

// The trace shows the cell the view follows, which is the hero's: both
// rulesets keep the view on him (the MS view-shift cheats aside).
void traceline(const mv::gamestate& st)
{
    // The view position counts eighths of a cell, so a viewx of 40 is column 5. The dash stays as
    // the direction when no hero is found below.
    int x = st.viewx / 8, y = st.viewy / 8;
    char dir = '-';
    if (st.ruleset == mv::Ruleset_Lynx) {
        // The Lynx map holds only floors: the hero is entry 0 of the list,
        // at the cell he occupies or is entering.
        const mv::creature& h = st.creatures[0];
        // Positions run row by row: 2 * CXGRID + 5 gives column 5, row 2.
        x = h.pos % mv::CXGRID;
        y = h.pos / mv::CXGRID;
        // A hidden hero, or an entry 0 with another id, still prints its cell but keeps the dash.
        // The direction is tested against EAST before it is used as an index into dirchars.
        if (!h.hidden && (h.id == mv::Lumo || h.id == mv::Lumo_Pushing) && h.dir <= mv::EAST)
            dir = mv::dirchars[h.dir];
    } else if (x >= 0 && x < mv::CXGRID && y >= 0 && y < mv::CYGRID) {
        // The range test above guards this lookup. A creature's id carries its direction too, so
        // creatureid reduces it to the kind before the comparison, and creaturedirid with idxdir
        // recovers the direction for dirchars.
        int id = st.map[y * mv::CXGRID + x].top.id;
        int kind = mv::creatureid(id);
        if (mv::iscreature(id) && (kind == mv::Lumo || kind == mv::Lumo_Swimming))
            dir = mv::dirchars[mv::idxdir(mv::creaturedirid(id))];
    }
    std::printf("tick %d hero (%d %d) %c chips %d keys %d %d %d %d boots %d %d %d %d\n",
                st.currenttime, x, y, dir, st.chipsneeded, st.keys[0], st.keys[1], st.keys[2],
                st.keys[3], st.boots[0], st.boots[1], st.boots[2], st.boots[3]);
}

} // namespace

// Ends with status 0 when every level played completed (and was stored, if asked), or every replay
// matched; with 1 when one did not; and with 2 when the command line, the script, the solution
// file or the level set cannot be used.
int main(int argc, char** argv)
{
    mv::runoptions options;
    const char* datafile = nullptr;
    const char* solutionsfile = nullptr;
    const char* recordfile = nullptr;
    const char* datadir = nullptr;
    bool trace = false;
    mv::runsettings& settings = options.settings;

    // The shared run options are tried first, so the lambda sees only the words they leave.
    // Returning 0 passes a word on to otherarg, which takes it as the data file or refuses it.
    // value() may only be called in a branch that has matched, because it uses up the next word.
    mv::parserunargs(errmodule, argc, argv, usage, options, datafile,
                     [&](const std::string& arg, const std::function<const char*()>& value) {
        if (arg == "--data") {
            datadir = value();
        } else if (arg == "--ticks") {
            settings.lasttick = int(numberarg("--ticks", value(), 0, mv::MAXRECORDABLETICK));
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "--solutions") {
            solutionsfile = value();
        } else if (arg == "--record") {
            recordfile = value();
        } else {
            return 0;
        }
        return 1;
    });
    // The call does not return, so datafile is not null from here on.
    if (!datafile)
        usageerror("a data file must be given (--help lists the options)", nullptr);
    if (solutionsfile && (options.movesfile || recordfile))
        usageerror("--solutions plays the stored moves: it takes no --moves or --record", nullptr);
    if (solutionsfile) {
        // A missing file would read as a set without solutions.
        if (std::FILE* f = std::fopen(solutionsfile, "rb")) {
            std::fclose(f);
        } else {
            ERRMSG(solutionsfile, "%s", std::strerror(errno));
            return 2;
        }
        mv::readonly = 1; // replaying never writes
    }

    // Stays empty without --moves; the levels are then run with no input.
    std::vector<mv::scriptmove> moves;
    if (options.movesfile && !mv::loadmovescript(errmodule, options.movesfile, moves))
        return 2;

    mv::gameseries series;
    if (!mv::takelevelset(series, datafile, datadir))
        return 2;
    if (solutionsfile || recordfile) {
        // takelevelset leaves the set without solutions, so the file name and the cleared flag
        // must be in place before readseriesfile runs. GSF_DONTSAVE found set after that call then
        // tells of a solution file that was not read whole.
        series.usersolutionname = strdup(solutionsfile ? solutionsfile : recordfile);
        series.seriesflags &= ~mv::GSF_DONTSAVE;
    }
    int ruleset = options.ruleset;
    long onlylevel = options.level;
    // A ruleset from the command line is put into the set before its levels are read. Without one,
    // the set's own ruleset is picked up after the reading.
    if (ruleset != mv::Ruleset_None)
        series.ruleset = ruleset;
    if (!mv::readseriesfile(&series)) {
        mv::freeseriesdata(&series);
        return 2;
    }
    if (ruleset == mv::Ruleset_None)
        ruleset = series.ruleset;

    // Every level of a set may have been dropped as damaged.
    bool found = false;
    // With no --level, onlylevel is -1 and the first level already ends the search; an empty set
    // leaves found false.
    for (int i = 0; i < series.count && !found; ++i)
        found = onlylevel < 0 || series.levels[i].number == onlylevel;
    if (!found) {
        if (onlylevel < 0)
            ERRMSG(datafile, "no level in this level set");
        else
            ERRMSG(datafile, "no level %ld in this level set", onlylevel);
        mv::freeseriesdata(&series);
        return 2;
    }

    mv::tickobserver observer;
    if (trace)
        observer = traceline;
    if (solutionsfile) {
        // A file that could not be read to its end fails the check too.
        bool readwhole = !(series.seriesflags & mv::GSF_DONTSAVE);
        // Here onlylevel is either -1 or a number known to be in the set, so at least one level is
        // looked at. Seed, stepping and slide options are not passed on, since each solution
        // brings its own.
        int good = mv::replaystoredsolutions(&series, ruleset, int(onlylevel), settings.lasttick,
                                             stdout, observer);
        mv::shutdowngamestate();
        mv::freeseriesdata(&series);
        // Levels without a stored solution do not spoil the result: nine matches and one
        // "nosolution" still end with 0, while a single mismatch or unreadable record ends with 1.
        return good && readwhole ? 0 : 1;
    }

    bool allcompleted = true;
    for (int i = 0; i < series.count; ++i) {
        mv::levelsetup* level = &series.levels[i];
        // The loop goes on after a match, so levels that share the number are all played.
        if (onlylevel >= 0 && level->number != onlylevel)
            continue;
        // Every level played gets the same script and settings; without --level the moves are
        // repeated from the start on each one.
        mv::runoutcome out = mv::runlevel(level, ruleset, settings, moves, observer);
        std::printf("%s\n", mv::formatrunline(level->number, out).c_str());
        // Flushed per level, so that finished results show at once even when the output goes to a
        // pipe.
        std::fflush(stdout);
        // Recording must come before the next runlevel, which replaces the moves in the game
        // state. The solution file is rewritten after each completed level, so a later failure
        // does not undo what is already stored; it only turns the exit status to 1.
        if (out.result != mv::RUN_COMPLETED)
            allcompleted = false;
        else if (recordfile && !mv::recordsolution(&series, level, out))
            allcompleted = false;
    }
    mv::shutdowngamestate();
    mv::freeseriesdata(&series);
    return allcompleted ? 0 : 1;
}

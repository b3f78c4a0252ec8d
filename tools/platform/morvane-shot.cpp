// morvane-shot: plays a level headless up to a tick and writes the game
// view of that tick (optionally under the end-of-level screen) to an image
// file, drawn by the game's own display from a game folder's art.
#include "err.h"
#include "movescript.h"
#include "oshw.h"
#include "play.h"
#include "res.h"
#include "run.h"
#include "runnerargs.h"
#include "sdlout.h"
#include "sdlshot.h"
#include "series.h"
#include "settings.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef MORVANE_GAMEDIR
#define MORVANE_GAMEDIR "build/game"
#endif

namespace {
constexpr const char* errmodule = "shot";

const char usage[] =
    "usage: morvane-shot [options] --out FILE DATAFILE\n"
    "  --ruleset ms|lynx     ruleset to play under (default: the data file's header)\n"
    "  --level N             the level with this number (default: the set's first)\n"
    "  --moves FILE          play this move script (\"-\": standard input)\n"
    "  --seed N              start value of the level's random generator (default 0)\n"
    "  --stepping S          stepping phase 0-7 (default 0)\n"
    "  --slide N|W|S|E       initial random-slide direction (default N)\n"
    "  --pedantic            Lynx pedantic mode\n"
    "  --tick T              draw the frame after tick T (default -1: the level as it\n"
    "                        starts); a tick past the level's end draws its last frame\n"
    "  --end B,T,TOTAL,NEW   draw the end-of-level screen with these figures over it\n"
    "  --data DIR            the data directory a configuration file's data file is\n"
    "                        looked up in (default: \"data\" under $MORVANEDIR, or the\n"
    "                        game folder's)\n"
    "  --root DIR            the game folder whose res/ holds the art (default:\n"
    "                        " MORVANE_GAMEDIR ")\n"
    "  --out FILE            the picture: a 24-bit BMP, or a PNG when FILE ends in .png\n";

[[noreturn]] void usageerror(const char* what, const char* value)
{
    mv::usageerror(errmodule, what, value);
}

long numberarg(const char* option, const char* value, long lo, long hi)
{
    return mv::numberarg(errmodule, option, value, lo, hi);
}

// Four comma-separated integers.
void endfigures(const char* value, int figures[4])
{
    const char* p = value;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(p, &end, 10);
        if (end == p || errno || v < INT_MIN || v > INT_MAX || *end != (i < 3 ? ',' : '\0'))
            usageerror("--end", value);
        figures[i] = int(v);
        p = end + 1;
    }
}

// A path given relative to where the tool was started, made to survive the
// change into the game folder.
std::string absolute(const char* path)
{
    if (path[0] == '/' || std::strcmp(path, "-") == 0)
        return path;
    std::vector<char> cwd(4096);
    while (!getcwd(cwd.data(), cwd.size())) {
        if (errno != ERANGE)
            return path;
        cwd.resize(cwd.size() * 2);
    }
    return std::string(cwd.data()) + "/" + path;
}

// A copy of the game state as a tick left it, the creature list included,
// since the run releases its storage when it ends.
struct snapshot {
    bool taken = false;
    mv::gamestate state;
    std::vector<mv::creature> creatures;

    void take(const mv::gamestate& st)
    {
        taken = true;
        std::memcpy(&state, &st, sizeof state);
        creatures.clear();
        for (const mv::creature* cr = st.creatures; cr && cr->id != mv::Nothing; ++cr)
            creatures.push_back(*cr);
        creatures.push_back(mv::creature{});
        state.creatures = creatures.data();
    }
};

// As the game does when a ruleset is selected: its resources, then the
// layout of the game view.
int rulesetplatform(int ruleset) { return mv::loadgameresources(ruleset) && mv::creategamedisplay(); }

char resourcedir[4097] = "res";

} // namespace

int main(int argc, char** argv)
{
    mv::runoptions options;
    long tick = -1;
    const char* datafile = nullptr;
    const char* outfile = nullptr;
    const char* root = MORVANE_GAMEDIR;
    const char* datadir = nullptr;
    bool endscreen = false;
    int figures[4] = {0, 0, 0, 0};

    mv::parserunargs(errmodule, argc, argv, usage, options, datafile,
                     [&](const std::string& arg, const std::function<const char*()>& value) {
        if (arg == "--tick") {
            tick = numberarg("--tick", value(), -1, mv::MAXRECORDABLETICK);
        } else if (arg == "--end") {
            endfigures(value(), figures);
            endscreen = true;
        } else if (arg == "--root") {
            root = value();
        } else if (arg == "--data") {
            datadir = value();
        } else if (arg == "--out") {
            outfile = value();
        } else {
            return 0;
        }
        return 1;
    });
    if (!datafile)
        usageerror("a data file must be given (--help lists the options)", nullptr);
    if (!outfile)
        usageerror("--out FILE must be given", nullptr);

    std::vector<mv::scriptmove> moves;
    if (options.movesfile && !mv::loadmovescript(errmodule, options.movesfile, moves))
        return 2;
    std::string datapath = absolute(datafile), outpath = absolute(outfile);
    std::string datadirpath = datadir ? absolute(datadir) : std::string();

    // The game folder, exactly as the game sees it: res/ and its rc.
    if (chdir(root) != 0) {
        ERRMSG(root, "%s", std::strerror(errno));
        return 2;
    }
    mv::resdir = resourcedir;
    if (!mv::startheadlessdisplay())
        return 2;
    if (!mv::initresources()) {
        mv::stopheadlessdisplay();
        return 2;
    }

    // After the resources, so that the unsolvable list marks the levels.
    // The level set as the game takes one named by its path: a data file, or
    // a configuration file whose ruleset wins unless --ruleset is given.
    mv::gameseries series;
    int ruleset = options.ruleset;
    long onlylevel = options.level;
    int status = 2;
    mv::levelsetup* level = nullptr;
    bool taken = mv::takelevelset(series, datapath.c_str(),
                                  datadir ? datadirpath.c_str() : nullptr);
    if (taken && ruleset != mv::Ruleset_None)
        series.ruleset = ruleset;
    if (taken && mv::readseriesfile(&series)) {
        if (ruleset == mv::Ruleset_None)
            ruleset = series.ruleset;
        for (int i = 0; i < series.count && !level; ++i)
            if (onlylevel < 0 || series.levels[i].number == onlylevel)
                level = &series.levels[i];
        if (!level && onlylevel < 0)
            ERRMSG(datafile, "no level in this level set");
        else if (!level)
            ERRMSG(datafile, "no level %ld in this level set", onlylevel);
    }

    if (level) {
        mv::runsettings& settings = options.settings;
        snapshot frame;
        auto keep = [&](const mv::gamestate& st) { frame.take(st); };
        mv::setrulesetplatformhook(rulesetplatform);
        if (tick >= 0) {
            settings.lasttick = int(tick);
            mv::runlevel(level, ruleset, settings, moves, keep, keep);
        } else {
            settings.lasttick = 0; // the start is all that is drawn
            mv::runlevel(level, ruleset, settings, {}, {}, keep);
        }
        if (frame.taken) {
            mv::displaygame(&frame.state, mv::timeleftshown(&frame.state), mv::besttimeshown(frame.state.setup), 1);
            if (endscreen) {
                mv::displayendmessage(figures[0], figures[1], figures[2], 1, figures[3]);
                mv::showbuffer();
            }
            std::fflush(stdout);
            status = mv::savescreen(outpath.c_str()) ? 0 : 2;
        }
        // Without a frame the level could not be decoded, which the decoder
        // has reported in its line.
        mv::shutdowngamestate();
    }
    mv::freeseriesdata(&series);
    mv::freeallresources();
    mv::stopheadlessdisplay();
    return status;
}

// morvane-shot: plays a level headless up to a tick and writes the game
// view of that tick (optionally under the end-of-level screen) to an image
// file, drawn by the game's own display from a game folder's art; or the
// whole run as an animated GIF, one frame per tick.
#include "err.h"
#include "gifmovie.h"
#include "movescript.h"
#include "platform.h"
#include "play.h"
#include "res.h"
#include "run.h"
#include "runnerargs.h"
#include "sdlout.h"
#include "sdlshot.h"
#include "series.h"
#include "settings.h"
#include "solution.h"
#include "verify.h"

#include <strings.h>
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
    "       morvane-shot [options] --movie FILE.gif DATAFILE\n"
    "  --ruleset ms|lynx     ruleset to play under (default: the data file's header)\n"
    "  --level N             the level with this number (default: the set's first)\n"
    "  --moves FILE          play this move script (\"-\": standard input)\n"
    "  --solutions FILE      play the level's solution stored in FILE, with its own\n"
    "                        seed, stepping and slide direction\n"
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
    "  --out FILE            the picture: a 24-bit BMP, or a PNG when FILE ends in .png\n"
    "  --movie FILE          the whole run (to --tick T, if given) as an animated GIF:\n"
    "                        one frame per tick at 20 frames a second, the last held\n"
    "                        for two seconds (a name ending in .png or .bmp is\n"
    "                        refused)\n"
    "  --scale N             the movie enlarged N times, 1-4 (default 1)\n";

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

// Whether name ends in ending, in either case.
bool endsincase(const char* name, const char* ending)
{
    std::size_t n = std::strlen(name), e = std::strlen(ending);
    return n >= e && strcasecmp(name + n - e, ending) == 0;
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

// The movie's frame rate: 20 a second, in the GIF's hundredths of a second;
// the last frame stays two seconds.
constexpr int FRAMEDELAY = 5, HOLDDELAY = 200;

// Plays the run twice: once to count the colours of its frames for the
// palette, once to write them. A run cut short by the usual tick limit
// (not by a --tick asked for) is noted. 1, or 0 after a report (no file is
// left).
int writemovie(mv::levelsetup* level, int ruleset, const mv::runsettings& settings,
               const std::vector<mv::scriptmove>& moves, const std::string& path, int scale,
               bool lastticktold)
{
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    auto draw = [&](const mv::gamestate& st) {
        mv::displaygame(&st, mv::timeleftshown(&st), mv::besttimeshown(st.setup), 1);
        return mv::grabbuffer(pixels, &w, &h);
    };
    mv::colourcount colours;
    std::vector<uint32_t> before;
    mv::runoutcome out = mv::runlevel(level, ruleset, settings, moves, [&](const mv::gamestate& st) {
        if (!draw(st))
            return;
        if (before.size() == pixels.size())
            colours.addchanged(pixels.data(), before.data(), pixels.size());
        else
            colours.add(pixels.data(), pixels.size());
        before.swap(pixels);
    });
    // A level that could not be decoded has been reported by the decoder.
    if (out.result == mv::RUN_UNPLAYABLE) {
        if (mv::getgamestate()->runflags & mv::SF_UNPLAYABLE)
            ERRMSG(nullptr, "level %d cannot be played under this ruleset", level->number);
        return 0;
    }
    if (w <= 0 || h <= 0) {
        ERRMSG(nullptr, "no display to take a picture of");
        return 0;
    }
    if (out.result == mv::RUN_UNFINISHED && !lastticktold)
        WARN("level %d: the run has not ended by tick %d; the movie stops there", level->number,
             out.finaltick);

    mv::gifwriter movie;
    if (!mv::opengif(movie, path.c_str(), w, h, scale, mv::choosepalette(colours)))
        return 0;
    bool ok = true;
    mv::runlevel(level, ruleset, settings, moves, [&](const mv::gamestate& st) {
        ok = ok && draw(st) && mv::putgifframe(movie, pixels.data(), FRAMEDELAY);
    });
    ok = ok && mv::holdgifframe(movie, HOLDDELAY);
    return mv::closegif(movie, ok);
}

// The level's stored solution as the run to play. 1, or 0 after a report.
// A file read only up to damage (readtoend false) may hold the level's
// solution past it.
int storedsolution(mv::levelsetup* level, mv::runsettings& settings, std::vector<mv::scriptmove>& moves,
                   const char* file, bool readtoend)
{
    switch (mv::storedrun(level, settings.lasttick, &settings, &moves)) {
    case mv::VERIFY_OK:
        return 1;
    case mv::VERIFY_NOSOLUTION:
        if (readtoend)
            ERRMSG(file, "no solution of level %d is stored", level->number);
        else
            ERRMSG(file, "no solution of level %d in the part of the file that could be read", level->number);
        return 0;
    default:
        ERRMSG(file, "the stored solution of level %d is damaged", level->number);
        return 0;
    }
}

} // namespace

int main(int argc, char** argv)
{
    mv::runoptions options;
    long tick = -1;
    const char* datafile = nullptr;
    const char* outfile = nullptr;
    const char* moviefile = nullptr;
    const char* solutionsfile = nullptr;
    int scale = 0; // 0: not given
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
        } else if (arg == "--movie") {
            moviefile = value();
        } else if (arg == "--scale") {
            scale = int(numberarg("--scale", value(), 1, 4));
        } else if (arg == "--solutions") {
            solutionsfile = value();
        } else {
            return 0;
        }
        return 1;
    });
    if (!datafile)
        usageerror("a data file must be given (--help lists the options)", nullptr);
    if (!outfile && !moviefile)
        usageerror("--out FILE must be given", nullptr);
    if (outfile && moviefile)
        usageerror("--out draws one picture: it takes no --movie", nullptr);
    if (scale && !moviefile)
        usageerror("--scale enlarges a movie: it needs --movie", nullptr);
    if (!scale)
        scale = 1;
    // --out picks the picture's kind by the name's ending; a movie has only
    // one kind, and a name that says otherwise would mislabel it.
    if (moviefile && (endsincase(moviefile, ".png") || endsincase(moviefile, ".bmp")))
        usageerror("--movie writes an animated GIF, not a PNG or BMP picture", moviefile);
    if (moviefile && endscreen)
        usageerror("--end draws one picture: it takes no --movie", nullptr);
    if (solutionsfile && options.movesfile)
        usageerror("--solutions plays the stored moves: it takes no --moves", nullptr);
    std::string solutionspath;
    if (solutionsfile) {
        // A missing file would read as a set without solutions.
        std::FILE* f = std::fopen(solutionsfile, "rb");
        if (!f) {
            ERRMSG(solutionsfile, "%s", std::strerror(errno));
            return 2;
        }
        std::fclose(f);
        solutionspath = absolute(solutionsfile);
        mv::readonly = 1; // watching a run never writes
    }

    std::vector<mv::scriptmove> moves;
    if (options.movesfile && !mv::loadmovescript(errmodule, options.movesfile, moves))
        return 2;
    std::string datapath = absolute(datafile), outpath = absolute(outfile ? outfile : moviefile);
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
    if (taken && solutionsfile) {
        series.usersolutionname = strdup(solutionspath.c_str());
        series.seriesflags &= ~mv::GSF_DONTSAVE;
    }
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

    mv::runsettings& settings = options.settings;
    if (level && tick >= 0)
        settings.lasttick = int(tick);
    if (level && solutionsfile && !storedsolution(level, settings, moves, solutionsfile,
                                                      !(series.seriesflags & mv::GSF_DONTSAVE)))
        level = nullptr;
    if (level && moviefile) {
        mv::plat().system.rulesetplatform = rulesetplatform;
        status = writemovie(level, ruleset, settings, moves, outpath, scale, tick >= 0) ? 0 : 2;
        mv::shutdowngamestate();
    } else if (level) {
        snapshot frame;
        auto keep = [&](const mv::gamestate& st) { frame.take(st); };
        mv::plat().system.rulesetplatform = rulesetplatform;
        if (tick >= 0 || solutionsfile) {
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

// Plays one level headless, through the same driver path the game uses:
// the runner, the replay tests, the benchmarks and solution checks share it.
#pragma once

#include "state.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace mv {

// Start parameters of a run, given before its first tick.
struct runsettings {
    int32_t seed = 0;             // start value of the level's generator, 0..2^31-1
    int stepping = 0;             // stepping phase 0-7
    int initrndslidedir = NORTH;  // initial random-slide direction
    int lasttick = -1;            // stop an unfinished run after this tick;
                                  // -1: the time limit in ticks (under Lynx 12
                                  // more for the closing countdown), or 20000
};

constexpr int RUN_DEFAULTTICKS = 20000;

// What became of a run.
enum { RUN_COMPLETED, RUN_LOST, RUN_UNPLAYABLE, RUN_UNFINISHED };

struct runoutcome {
    int result;    // RUN_*
    int finaltick; // currenttime at the end (-1 when the level never started)
    int elapsed;   // currenttime + tickadjust
};

// One command of a move script: the command given at a tick.
struct scriptmove {
    int tick;
    int move;
};

// Called after every tick with the game state as the tick left it.
using tickobserver = std::function<void(const gamestate& state)>;

// A run fed from a script one tick at a time, for callers that pace and
// draw the ticks themselves (the game's replay); runlevel is its loop.
struct scriptedrun {
    const std::vector<scriptmove>* moves = nullptr;
    std::size_t next = 0; // the first move not yet given
    int tick = 0;         // the tick the next step plays
    int lasttick = 0;     // the last tick a step plays
};

// Starts level under ruleset with settings, fed from moves (which must
// outlive the run). 1, or 0 when the level cannot be started.
int startscriptedrun(scriptedrun& run, levelsetup* level, int ruleset, const runsettings& settings,
                     const std::vector<scriptmove>& moves);
// Whether a step is left before the run's last tick.
inline bool scriptedrunleft(const scriptedrun& run) { return run.tick <= run.lasttick; }
// Plays the next tick through the driver: doturnat's result.
int stepscriptedrun(scriptedrun& run);

// Plays level under ruleset from tick 0. moves must be in increasing tick
// order; a tick without an entry gives CMD_NONE. The run stays in the game
// state afterwards (recorded moves included) until the next run starts; the
// ruleset's endgame has been called. onstart sees the state before the
// first tick, also for a level the rules refuse (SF_UNPLAYABLE).
runoutcome runlevel(levelsetup* level, int ruleset, const runsettings& settings,
                    const std::vector<scriptmove>& moves, const tickobserver& observer = {},
                    const tickobserver& onstart = {});

// "completed", "lost", "unplayable" or "unfinished".
const char* runresultname(int result);

} // namespace mv

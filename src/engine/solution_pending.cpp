// Stand-in for the solution file layer until it lands: readseriesfile
// already calls readsolutions at its place, and freeseriesdata needs
// clearsolutions. This file goes away with the real layer.
#include "solution.h"

#include <climits>
#include <cstdlib>

namespace mv {

// No solution files are read yet: every level keeps "no solution".
int readsolutions(gameseries* series)
{
    (void)series;
    return 1;
}

void clearsolutions(gameseries* series)
{
    for (int i = 0; i < series->allocated; ++i) {
        levelsetup& level = series->levels[i];
        std::free(level.solutiondata);
        level.solutiondata = nullptr;
        level.solutionsize = 0;
        level.besttime = INT_MAX;
        level.levelflags = 0;
    }
}

} // namespace mv

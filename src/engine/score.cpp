// Scores come from the stored solutions alone: 500 points per level number
// of a solved level, plus 10 for every whole second left on its clock.
#include "score.h"

#include "platform.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace mv {

int getscoresforlevel(const gameseries* series, int index, int* base, int* bonus, int* total)
{
    plat().sound.soundupdate();
    *base = 0;
    *bonus = 0;
    *total = 0;
    // A solution file may hold any time, so the sum over a set can pass
    // int's range; it is taken wide and held at the limit instead.
    int64_t sum = 0;
    for (int i = 0; i < series->count; ++i) {
        const levelsetup& level = series->levels[i];
        if (level.besttime == INT_MAX)
            continue;
        int levelbase = 500 * level.number;
        // Ticks to whole seconds, truncating toward zero.
        int levelbonus = level.timelimit ? 10 * (level.timelimit - level.besttime / 20) : 0;
        if (i == index) {
            *base = levelbase;
            *bonus = levelbonus;
        }
        sum += int64_t(levelbase) + levelbonus;
    }
    *total = int(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    plat().sound.soundupdate();
    return 1;
}

} // namespace mv

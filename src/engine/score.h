// A level set's score, from its stored solutions alone.
#pragma once

#include "series.h"

namespace mv {

int getscoresforlevel(const gameseries* series, int index, int* base, int* bonus, int* total);

} // namespace mv

// Compiles as a front-end or engine source: the platform record is theirs.
#include "platform.h"

int probe() { return mv::plat().clock.gettickcount(); }

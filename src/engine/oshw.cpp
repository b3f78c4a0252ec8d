#include "oshw.h"

namespace mv {

resourcehooks reshooks;

static soundupdatefn soundupdatehook = nullptr;

void setsoundupdatehook(soundupdatefn hook) { soundupdatehook = hook; }

void callsoundupdatehook()
{
    if (soundupdatehook)
        soundupdatehook();
}

} // namespace mv

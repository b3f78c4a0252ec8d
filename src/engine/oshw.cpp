/*
 * Holds the program-wide platform hooks. A setter replaces whatever was installed before, and
 * callsoundupdatehook does nothing while its hook is null.
 */
#include "oshw.h"

namespace mv {

resourcehooks reshooks;

static soundupdatefn soundupdatehook = nullptr;
static playhooks installedplayhooks;

void setsoundupdatehook(soundupdatefn hook) { soundupdatehook = hook; }

void callsoundupdatehook()
{
    if (soundupdatehook)
        soundupdatehook();
}

void setplayhooks(const playhooks& hooks) { installedplayhooks = hooks; }
const playhooks& getplayhooks() { return installedplayhooks; }

} // namespace mv

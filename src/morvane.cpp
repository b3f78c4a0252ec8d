// The main flow: command line, directories, reports, then the front end.
#include "startup.h"

#include "mainmenu.h"
#include "platform.h"
#include "play.h"
#include "reports.h"
#include "res.h"

#include <unistd.h>

namespace mv {

int morvane(int argc, char** argv)
{
    startupdata start{};
    dirrequest dirs{};
    int pedantic = 0, showdirs = 0;

    int r = readcmdline(argc, argv, &start, &dirs, &pedantic, &showdirs);
    if (r != CMDLINE_CONTINUE) {
        freestartupdata(&start);
        return r == CMDLINE_DONE ? 0 : 1;
    }
    if (pedantic)
        setpedanticmode();

    initdirs(&dirs);
    if (showdirs) {
        printdirs(stdout);
        freestartupdata(&start);
        freedirs();
        return 0;
    }

    // The reports and the game take the first set when none was named.
    int game = !reportrequested(&start);
    if (game && !checklevelargument(&start)) {
        freestartupdata(&start);
        freedirs();
        return 1;
    }
    checknames(&start);
    if (!game) {
        int status = runreports(&start, start.namegiven);
        freestartupdata(&start);
        freedirs();
        return status;
    }

    // A user folder that cannot be made is reported; the game still runs,
    // with the installed pack, and says so where it cannot save.
    makeuserfolder();
    int result = mainmenu(&start);

    // Each step tolerates the parts that never started.
    shutdowngamestate();
    plat().system.oshwclosejoystick();
    plat().sound.setsoundeffects(-1);
    plat().sound.setaudiosystem(0);
    freeallresources();
    freestartupdata(&start);
    freedirs();
    plat().display.freedisplay();
    plat().system.oshwquit();
    sync();
    return result < 0 ? 1 : 0;
}

} // namespace mv

// The main flow: command line, directories, reports, then the front end.
#include "startup.h"

#include "err.h"
#include "play.h"
#include "reports.h"

namespace {
constexpr const char* errmodule = "morvane";
}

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

    // The reports take the first set when none was named; the default
    // name below is for the game's own start.
    int namegiven = *start.filename != '\0';
    checknames(&start);
    if (reportrequested(&start)) {
        int status = runreports(&start, namegiven);
        freestartupdata(&start);
        freedirs();
        return status;
    }

    // Scaffolding until the main menu exists: it will take the start-up
    // record here, start the platform layer, and its result (negative after
    // a failed start) becomes the exit status after the shutdown.
    ERRMSG(nullptr, "the front end is not built yet");
    freestartupdata(&start);
    freedirs();
    return 1;
}

} // namespace mv

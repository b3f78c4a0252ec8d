// Start-up settings: read from the command line and the environment by the
// main flow, read by the modules that start the platform and play levels.
#pragma once

namespace mv {

extern int volumelevel;   // -n: initial volume, -1 for none
extern int soundbufsize;  // -a: counted, handed to the sound start-up
extern int fullscreen;    // -F toggles (off by default: a window)
extern int silence;       // -q toggles
extern int showhistogram; // -H toggles: idle-time report at exit
extern int noframeskip;   // -f toggles: draw every frame even when late
extern int usepasswds;    // -p toggles (on by default)
extern int readonly;      // -r toggles: solution files are never written

// The four directories, each a path buffer settled once at start-up
// (null until then): resource files, level set configuration files, level
// set data files, solution files.
extern char* resdir;
extern char* seriesdir;
extern char* seriesdatdir;
extern char* savedir;
// Also settled at start-up (null until then, or when not in use): the
// folder of the music modules, and the installed game's own data folder,
// where a data file is looked for when seriesdatdir lacks it.
extern char* musicdir;
extern char* packdatdir;

namespace startup {
// The speed factor as given with -m, unchecked. The game state driver keeps
// its own checked factor (mv::mudsucking), handed over through
// setmudsuckingfactor() when the front end starts.
extern int mudsucking;
} // namespace startup

} // namespace mv

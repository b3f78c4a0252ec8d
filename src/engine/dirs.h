// The directories of a run, settled once by the main flow at start-up.
// Each is a full path or null while not settled.
#pragma once

namespace mv {

extern char* resdir;       // the system's resources (tileset, sounds, lists)
extern char* savedir;      // the user's files (solutions, the user's own lists)
extern char* seriesdir;    // the level set directory that is scanned
extern char* seriesdatdir; // where data files named by configuration files live

} // namespace mv

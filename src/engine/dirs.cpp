/*
 * Storage for the shared directory pointers, all starting out null.
 */
#include "dirs.h"

namespace mv {

char* resdir = nullptr;
char* savedir = nullptr;
char* seriesdir = nullptr;
char* seriesdatdir = nullptr;

} // namespace mv

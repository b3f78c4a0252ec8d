/*
 * Gives the start-up settings their storage and the values they hold until start-up code changes
 * them; paths begin as null.
 */
#include "settings.h"

namespace mv {

int volumelevel = -1;
int soundbufsize = 0;
int fullscreen = 0;
int silence = 0;
int showhistogram = 0;
int noframeskip = 0;
int usepasswds = 1;
int readonly = 0;

char* resdir = nullptr;
char* seriesdir = nullptr;
char* seriesdatdir = nullptr;
char* savedir = nullptr;
char* musicdir = nullptr;
char* packdatdir = nullptr;

int startup::mudsucking = 1;

} // namespace mv

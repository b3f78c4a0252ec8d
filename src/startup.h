// The main flow's start-up: the command line, the directories and the
// reports that end the program before anything is started.
#pragma once

#include <cstdio>

namespace mv {

// What the command line asks the front end for.
struct startupdata {
    char* filename;     // data file name: a path buffer, empty when none given
    char* savefilename; // solution file name: a path buffer, or null
    int levelnum;       // level to start at, 0 for none
    int listseries;     // -l
    int listscores;     // -s
    int listtimes;      // -t
    int batchverify;    // -b
    int namegiven;      // NAME was given (not the "lumos.dat" default)
};

// Directory values given on the command line (null when not given).
struct dirrequest {
    const char* resdir;       // -R
    const char* seriesdir;    // -L
    const char* seriesdatdir; // -D
    const char* savedir;      // -S
};

// Result of reading the command line: go on, stop with status 0 (a report
// was printed), or stop with status 1 (an error was printed).
enum { CMDLINE_CONTINUE = 1, CMDLINE_DONE = 0, CMDLINE_FAILED = -1 };

// Reads the options and positional arguments into the start-up record, the
// directory request and the two requests below. Reports -h, -V and -v
// itself, and every command-line error with the usage table.
int readcmdline(int argc, char** argv, startupdata* start, dirrequest* dirs, int* pedantic,
                int* printdirs);

// Settles resdir, seriesdir, seriesdatdir and savedir from the request,
// "MORVANESAVEDIR" and "MORVANEDIR".
// Where none is given, they are those of the layout the game runs in (see
// gamedirs.h). Also settles musicdir and, installed, packdatdir.
void initdirs(const dirrequest* dirs);
// Makes the user's data folder when the installed layout keeps folders
// there; 1, or 0 after a report.
int makeuserfolder();
void freedirs();
void printdirs(std::FILE* out);

// Settles the data file name from a given solution file name and the
// default "lumos.dat" rule, and notes whether a name was given.
void checknames(startupdata* start);

// For the game: a positional argument that can only have been meant as
// LEVEL but is none (a whole number below 1 or too large, or a second name
// that begins with a digit) is one report; 0 then.
int checklevelargument(const startupdata* start);
void freestartupdata(startupdata* start);

void printusage(std::FILE* out);
void printversion(std::FILE* out);

int morvane(int argc, char** argv);

} // namespace mv

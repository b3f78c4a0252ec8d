// The level set list: every data file and configuration file of the level
// set directory, in the order the menus offer them.
#pragma once

#include "series.h"

namespace mv {

// A list under construction: the scan appends to it one record at a time.
struct serieslist {
    gameseries* list;
    int allocated;
    int count;
};

// Examines one file of the level set directory (or one file given by path)
// and appends a set to `data` (a serieslist) when the file is a usable data
// or configuration file. Always 0, so a directory scan goes on.
int getseriesfile(char* filename, void* data);

// Appends the set a configuration file of just the two lines "file=" +
// datname and "ruleset=" + ruleset's name would give, found as configname.
// 1, or 0 when its data file is unusable (reported as for such a file).
int appendconfiguredseries(serieslist* list, const char* configname, const char* datname,
                           int ruleset);

// Sorts a list into the order the menus offer it.
void sortserieslist(gameseries* list, int count);

// Builds the list of level sets: just the one file `preferred` names by a
// path, just the set whose name is `preferred`, or every set in name order.
// The array and its count belong to the caller (freeserieslist). 1, or 0
// after reporting why no list could be made.
int createserieslist(const char* preferred, gameseries** list, int* count);

// The list order: the sets' names, upper-cased, as byte strings.
int gameseriescmp(const gameseries* a, const gameseries* b);

// Copies the set at `index` into dest with its own copy of the data file
// name, so that the list can be freed.
void getseriesfromlist(gameseries* dest, const gameseries* list, int index);
void freeserieslist(gameseries* list, int count);

// Takes the level set one file names by its path (a data file, or a
// configuration file whose data file is looked up in seriesdatdir), as the
// game takes a set named on its command line. 1, or 0 after a report.
int getseriesbypath(const char* path, gameseries* dest);

// Copies src to dest with every character upper-cased by the C library.
void strupr(char* dest, const char* src);

} // namespace mv

/*
 * Defines the shared record and builds resource and music paths.
 */
#include "sdlgen.h"

#include "settings.h"

namespace mv {

sdlgstate sdlg;

namespace {

std::string pathinfolder(const char* dir, const char* fallback, const char* name)
{
    // An empty folder name counts as unset, so back() has a character to read.
    std::string path = dir && *dir ? dir : fallback;
    if (path.back() != '/')
        path += '/';
    return path + name;
}

} // namespace

std::string resourcefile(const char* name) { return pathinfolder(resdir, "res", name); }
std::string musicfile(const char* name) { return pathinfolder(musicdir, "music", name); }

} // namespace mv

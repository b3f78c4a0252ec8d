// Reading an image file (PNG or BMP) through the file access layer, so that
// a named pipe or a device in an image's place is refused, not waited on.
// For the platform modules only (SDL-typed).
#pragma once

#include <SDL.h>

namespace mv {

// The image in the file `path`, or null with the reason in SDL's error
// text. A name that is no regular file has had its report already; its
// error number is then ENOTREGULAR.
SDL_Surface* loadimagefile(const char* path);

} // namespace mv

/*
 * Decodes an image from a stream the file layer opened.
 */
#include "sdlimage.h"

#include "fileio.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstring>

namespace mv {

SDL_Surface* loadimagefile(const char* path)
{
    fileinfo file;
    clearfileinfo(&file);
    if (!fileopen(&file, path, "rb", nullptr)) {
        // Saved because SDL_SetError and fileclose may change errno.
        int error = errno;
        SDL_SetError("%s", error == ENOTREGULAR ? "not a regular file" : std::strerror(error));
        fileclose(&file, nullptr);
        errno = error;
        return nullptr;
    }
    errno = 0;
    // SDL_FALSE keeps the stream open when SDL_image frees the RWops, leaving it to fileclose.
    SDL_Surface* image = IMG_Load_RW(SDL_RWFromFP(file.stream, SDL_FALSE), 1);
    fileclose(&file, nullptr);
    return image;
}

} // namespace mv

// Path buffers and the one joining rule for directory + name.
#include "fileio.h"

#include "err.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* errmodule = "fileio";
}

namespace mv {

int getpathbufferlen() { return PATHBUFLEN; }

// The caller owns the buffer and releases it with std::free.
char* getpathbuffer()
{
    char* buf = static_cast<char*>(std::malloc(PATHBUFLEN + 1));
    if (!buf)
        DIE("out of memory");
    buf[0] = '\0';
    return buf;
}

// Joins into dest, which needs PATHBUFLEN + 1 bytes and may be dir itself; name must not point
// into dest unless it starts with '/', when it replaces dir. On 0, errno is ENAMETOOLONG and dest
// may already hold dir.
int combinepath(char* dest, const char* dir, const char* name)
{
    if (name[0] == '/') {
        size_t n = std::strlen(name);
        if (n > PATHBUFLEN) {
            errno = ENAMETOOLONG;
            return 0;
        }
        std::memmove(dest, name, n + 1);
        return 1;
    }
    size_t m = std::strlen(dir);
    if (m > PATHBUFLEN - 1) {
        errno = ENAMETOOLONG;
        return 0;
    }
    if (dest != dir)
        std::memmove(dest, dir, m + 1);
    // "sets" and "a.dat" give "sets/a.dat"; "sets/" gets no second slash. From here on m counts
    // the slash.
    if (m == 0 || dest[m - 1] != '/') {
        if (m + 1 > PATHBUFLEN - 1) {
            errno = ENAMETOOLONG;
            return 0;
        }
        dest[m++] = '/';
        dest[m] = '\0';
    }
    size_t n = std::strlen(name);
    if (m + n > PATHBUFLEN - 1) {
        errno = ENAMETOOLONG;
        return 0;
    }
    std::memcpy(dest + m, name, n + 1);
    return 1;
}

char* getpathforfileindir(const char* dir, const char* name)
{
    size_t n = std::strlen(name);
    // A slash anywhere in name, not just a leading one as in combinepath, means dir is ignored:
    // "sub/a" stays "sub/a".
    if (dir && *dir && !std::strchr(name, '/')) {
        size_t m = std::strlen(dir);
        // The slash is not part of m + n: 4000 + 95 passes and makes 4096 characters, which just
        // fills the buffer.
        if (m + n > PATHBUFLEN - 1) {
            errno = ENAMETOOLONG;
            return nullptr;
        }
        char* path = getpathbuffer();
        std::memcpy(path, dir, m);
        path[m] = '/';
        std::memcpy(path + m + 1, name, n + 1);
        return path;
    }
    if (n > PATHBUFLEN) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    char* path = getpathbuffer();
    std::memcpy(path, name, n + 1);
    return path;
}

const char* skippathname(const char* name)
{
    const char* slash = std::strrchr(name, '/');
    return slash ? slash + 1 : name;
}

} // namespace mv

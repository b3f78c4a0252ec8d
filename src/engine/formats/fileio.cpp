// The file access layer: one record per open file, little-endian integers,
// lines, blocks and directory scans over the C standard I/O streams.
#include "fileio.h"

#include "err.h"
#include "platform.h"
#include "seams.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* errmodule = "fileio";
}

namespace mv {

namespace {

// What a name that is no regular file names, for the report.
const char* filekind(const char* name)
{
    struct stat st;
    if (stat(name, &st) != 0)
        return "not a file";
    if (S_ISDIR(st.st_mode))
        return "a directory";
    if (S_ISFIFO(st.st_mode))
        return "a named pipe";
    if (S_ISSOCK(st.st_mode))
        return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "a device";
    return "not a plain file";
}

// Opens `name` as stdio's `mode` would, but without blocking, and only when
// it is a regular file: opening a named pipe waits for a writer forever,
// and a device or a directory is no file of ours. Null with errno set
// (ENOTREGULAR for what is not a regular file).
std::FILE* openregular(const char* name, const char* mode)
{
    bool plus = std::strchr(mode, '+') != nullptr;
    int flags = O_NONBLOCK | O_CLOEXEC;
    switch (mode[0]) {
    case 'r': flags |= plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
    }
    int fd = open(name, flags, 0666);
    if (fd < 0) {
        // A named pipe opened for writing without a reader says ENXIO.
        if (errno == ENXIO || errno == EISDIR)
            errno = ENOTREGULAR;
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = ENOTREGULAR;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = fdopen(fd, mode);
    if (!stream) {
        int saved = errno;
        close(fd);
        errno = saved;
    }
    return stream;
}

} // namespace

// The error number is cleared right before every stdio call, so here a
// zero number means the call failed without one (a short read at the end
// of the file) and the caller's message is the better text.
int _fileerr(const char* source, unsigned long line, fileinfo* file, const char* message)
{
    if (!message)
        return 0;
    const char* text = errno ? std::strerror(errno) : message;
    seterrorigin(source, line);
    _errmsg(file && file->filename ? file->filename : "file error", "%s", text);
    return 0;
}

void clearfileinfo(fileinfo* file)
{
    file->filename = nullptr;
    file->stream = nullptr;
    file->ownsname = 0;
}

int fileopen(fileinfo* file, const char* name, const char* mode, const char* message)
{
    if (!file->filename) {
        char* copy = static_cast<char*>(std::malloc(std::strlen(name) + 1));
        if (copy) {
            std::strcpy(copy, name);
            file->filename = copy;
            file->ownsname = 1;
        }
        // Without a copy the record keeps no name: callers pass temporary
        // buffers, so keeping their pointer would leave it dangling, and a
        // report then says "file error" instead.
    }
    errno = 0;
    file->stream = openregular(name, mode);
    if (!file->stream) {
        if (errno == ENOTREGULAR) {
            // Never expected, so reported even to callers that pass no
            // message; they see an error number of their own.
            seterrorigin(errmodule, __LINE__);
            _errmsg(file->filename ? file->filename : name, "%s, not a regular file",
                    filekind(name));
            errno = ENOTREGULAR;
            return 0;
        }
        return FILEERR(file, message);
    }
    return 1;
}

int openfileindir(fileinfo* file, const char* dir, const char* name, const char* mode,
                  const char* message)
{
    if (!dir || !*dir || std::strchr(name, '/'))
        return fileopen(file, name, mode, message);
    size_t m = std::strlen(dir), n = std::strlen(name);
    if (m + n >= PATHBUFLEN) {
        errno = ENAMETOOLONG;
        return 0;
    }
    char* path = getpathbuffer();
    std::memcpy(path, dir, m);
    path[m] = '/';
    std::memcpy(path + m + 1, name, n + 1);
    int ok = fileopen(file, path, mode, message);
    std::free(path);
    return ok;
}

int fileclose(fileinfo* file, const char* message)
{
    (void)message; // a failed close is never reported
    plat().sound.soundupdate();
    if (file->stream) {
        std::fclose(file->stream);
        file->stream = nullptr;
    }
    if (file->ownsname) {
        std::free(file->filename);
        file->filename = nullptr;
        file->ownsname = 0;
    }
    return 1;
}

int filetestend(fileinfo* file)
{
    if (std::feof(file->stream))
        return 1;
    errno = 0;
    int ch = std::fgetc(file->stream);
    if (ch == EOF)
        return 1;
    std::ungetc(ch, file->stream);
    return 0;
}

int filerewind(fileinfo* file)
{
    std::rewind(file->stream);
    return 1;
}

int fileskip(fileinfo* file, int offset, const char* message)
{
    errno = 0;
    if (std::fseek(file->stream, offset, SEEK_CUR))
        return FILEERR(file, message);
    return 1;
}

int fileread(fileinfo* file, void* buffer, unsigned long size, const char* message)
{
    if (!size)
        return 1;
    errno = 0;
    if (std::fread(buffer, 1, size, file->stream) != size)
        return FILEERR(file, message);
    return 1;
}

void* filereadbuf(fileinfo* file, unsigned long size, const char* message)
{
    void* buf = std::malloc(size ? size : 1);
    if (!buf) {
        errno = 0; // the caller's message says what was being read
        FILEERR(file, message);
        return nullptr;
    }
    if (!fileread(file, buf, size, message)) {
        std::free(buf);
        return nullptr;
    }
    return buf;
}

namespace {
// Reads `count` bytes least significant first; 0 at the end of the file.
int readlittle(fileinfo* file, int count, uint32_t* out)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        errno = 0;
        int ch = std::fgetc(file->stream);
        if (ch == EOF)
            return 0;
        value |= static_cast<uint32_t>(ch) << (8 * i);
    }
    *out = value;
    return 1;
}

int writelittle(fileinfo* file, int count, uint32_t value)
{
    for (int i = 0; i < count; ++i) {
        errno = 0;
        if (std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file->stream) == EOF)
            return 0;
    }
    return 1;
}
} // namespace

int filereadint8(fileinfo* file, uint8_t* out, const char* message)
{
    uint32_t v;
    if (!readlittle(file, 1, &v))
        return FILEERR(file, message);
    *out = static_cast<uint8_t>(v);
    return 1;
}

int filereadint16(fileinfo* file, uint16_t* out, const char* message)
{
    uint32_t v;
    if (!readlittle(file, 2, &v))
        return FILEERR(file, message);
    *out = static_cast<uint16_t>(v);
    return 1;
}

int filereadint32(fileinfo* file, uint32_t* out, const char* message)
{
    if (!readlittle(file, 4, out))
        return FILEERR(file, message);
    return 1;
}

int filegetline(fileinfo* file, char* buffer, int* length, const char* message)
{
    // A capacity of 0 leaves no room even for the terminator, so the buffer
    // is not touched at all.
    if (*length <= 0) {
        *length = 0;
        return 1;
    }
    int capacity = *length;
    int n = 0;
    int ch = 0;
    bool newline = false;
    errno = 0;
    while (n < capacity - 1) {
        ch = std::fgetc(file->stream);
        if (ch == EOF)
            break;
        if (ch == '\n') {
            newline = true;
            break;
        }
        buffer[n++] = static_cast<char>(ch);
    }
    bool full = !newline && ch != EOF;
    if (full && n == 0) {
        // Room for the terminator only: the loop read nothing, so the end
        // of the file can only show here.
        ch = std::fgetc(file->stream);
        full = ch != EOF && ch != '\n';
    }
    if (n == 0 && !newline && ch == EOF) {
        buffer[0] = '\0';
        *length = 0;
        return FILEERR(file, message);
    }
    buffer[n] = '\0';
    if (full) {
        // The line did not fit: drop the rest of it, so the next call reads the next line.
        while ((ch = std::fgetc(file->stream)) != EOF && ch != '\n')
            ;
    }
    *length = n;
    return 1;
}

int filewrite(fileinfo* file, const void* data, unsigned long size, const char* message)
{
    if (!size)
        return 1;
    errno = 0;
    if (std::fwrite(data, 1, size, file->stream) != size)
        return FILEERR(file, message);
    return 1;
}

int filewriteint8(fileinfo* file, uint8_t value, const char* message)
{
    return writelittle(file, 1, value) ? 1 : FILEERR(file, message);
}

int filewriteint16(fileinfo* file, uint16_t value, const char* message)
{
    return writelittle(file, 2, value) ? 1 : FILEERR(file, message);
}

int filewriteint32(fileinfo* file, uint32_t value, const char* message)
{
    return writelittle(file, 4, value) ? 1 : FILEERR(file, message);
}

int haspathname(const char* name)
{
    struct stat st;
    if (!std::strchr(name, '/'))
        return 0;
    return stat(name, &st) == 0 && !S_ISDIR(st.st_mode);
}

int finddir(const char* dir)
{
    struct stat st;
    if (stat(dir, &st) == 0)
        return S_ISDIR(st.st_mode) ? 1 : 0;
    return mkdir(dir, 0755) == 0;
}

int findfiles(const char* dir, void* context, namehandler handler)
{
    errno = 0;
    DIR* d = opendir(dir);
    if (!d) {
        fileinfo named;
        clearfileinfo(&named);
        named.filename = const_cast<char*>(dir);
        return FILEERR(&named, "couldn't access directory");
    }
    char* name = nullptr;
    int result = 1;
    for (;;) {
        errno = 0;
        auto read = seams().readdir;
        struct dirent* entry = read ? read(d) : readdir(d);
        if (!entry) {
            // A failed read is not the end of the folder: a short list
            // would look like files that are gone.
            if (errno != 0) {
                fileinfo named;
                clearfileinfo(&named);
                named.filename = const_cast<char*>(dir);
                result = FILEERR(&named, "couldn't read directory");
            }
            break;
        }
        if (entry->d_name[0] == '.')
            continue;
        size_t n = std::strlen(entry->d_name);
        char* grown = static_cast<char*>(std::realloc(name, n + 1));
        if (!grown)
            DIE("out of memory");
        name = grown;
        std::memcpy(name, entry->d_name, n + 1);
        int r = handler(name, context);
        if (r < 0)
            break;
        if (r > 0)
            name = nullptr; // the handler keeps this buffer
    }
    std::free(name);
    closedir(d);
    return result;
}

} // namespace mv

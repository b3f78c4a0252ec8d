// The solution file of a level set: found beside the set's name in the save
// directory, read into the levels when the set is loaded, and rewritten as a
// whole from them after every change.
#include "solution.h"

#include "err.h"
#include "platform.h"
#include "settings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* errmodule = "solution";

constexpr uint32_t SOLUTIONSIGNATURE = 0x999B3335;
constexpr uint32_t ENDOFRECORDS = 0xFFFFFFFF;
// A level record: number, password, flags, slide and stepping, seed and
// time, then the moves; the set-name record has the same 16-byte head.
constexpr int RECORDHEADERSIZE = 16;
constexpr int PASSWORDONLYSIZE = 6;

// The save directory is made once, before the first solution file is
// written there; this names the one that was (a new one is checked again).
std::string checkedsavedir;
bool savedirusable = false;

// The file being written: the new contents go to a temporary file beside
// the solution file, which takes its place only once it is complete.
std::string pendingpath, pendingtemp;

// Why the save under way failed, in words: the system's text, or ours.
std::string failure;
// The words of the last save that failed without an error number.
std::string shownfailure;

// Notes why the save failed: the system's text when the error number has
// one, else `message`. Returns 0.
int savefailure(const char* message)
{
    failure = errno ? std::strerror(errno) : message;
    return 0;
}

// The one line of a save that failed, naming the file and why. The error
// number stays as the failure left it, for whoever shows the failure.
int notsaved(const char* name, const std::string& why)
{
    int saved = errno;
    ERRMSG(name, "%s; solutions not saved; the file is left as it was", why.c_str());
    errno = saved;
    return 0;
}

const char* savedirname() { return mv::savedir ? mv::savedir : ""; }

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The solution file's name for a set found as `listedname`: a final ".dat"
// (any case) gives way to ".mvs"; any other name has ".mvs" appended.
std::string solutionfilename(const char* listedname)
{
    std::string name = listedname;
    size_t n = name.size();
    if (n >= 4 && name[n - 4] == '.' && strncasecmp(name.c_str() + n - 3, "dat", 3) == 0)
        name.resize(n - 4);
    return name + ".mvs";
}

// The solution file's path for a report: in the save directory.
std::string savedpath(const std::string& name)
{
    char* path = mv::getpathforfileindir(savedirname(), name.c_str());
    std::string full = path ? path : name;
    std::free(path);
    return full;
}

// Bytes left between the read position and the end of the file, so that a
// damaged record length never makes us allocate more than the file holds.
long bytesleft(std::FILE* stream)
{
    long here = std::ftell(stream);
    struct stat st;
    if (here < 0 || fstat(fileno(stream), &st) != 0)
        return -1;
    return st.st_size > here ? long(st.st_size - here) : 0;
}

int readheader(mv::gameseries* series)
{
    mv::fileinfo* file = &series->solutionfile;
    uint32_t signature;
    uint8_t ruleset, extrasize;
    uint16_t headerword;
    if (!mv::filereadint32(file, &signature, "not a valid solution file"))
        return 0;
    if (signature != SOLUTIONSIGNATURE) {
        ERRMSG(file->filename, "not a valid solution file");
        return 0;
    }
    if (!mv::filereadint8(file, &ruleset, "not a valid solution file"))
        return 0;
    if (ruleset != series->ruleset) {
        ERRMSG(file->filename, "solution file is for a different ruleset than the level set file");
        return 0;
    }
    if (!mv::filereadint16(file, &headerword, "not a valid solution file") ||
        !mv::filereadint8(file, &extrasize, "not a valid solution file") ||
        !mv::fileread(file, series->extraheader, extrasize, "not a valid solution file"))
        return 0;
    series->headerword = headerword;
    series->extraheadersize = extrasize;
    return 1;
}

// Reads the next record; 1 with the record in *data, 0 at the normal end of
// the records, -1 after reporting damage.
int readrecord(mv::fileinfo* file, uint8_t** data, uint32_t* size)
{
    for (;;) {
        uint32_t length;
        if (!mv::filereadint32(file, &length, nullptr) || length == ENDOFRECORDS)
            return 0;
        // The writer never produces an empty record; one carries nothing.
        if (length == 0)
            continue;
        long left = bytesleft(file->stream);
        uint8_t* bytes = nullptr;
        if (left >= 0 && uint64_t(length) > uint64_t(left)) {
            errno = 0;
            FILEERR(file, "unexpected EOF");
        } else {
            bytes = static_cast<uint8_t*>(mv::filereadbuf(file, length, "unexpected EOF"));
        }
        if (!bytes || (length != PASSWORDONLYSIZE && length <= RECORDHEADERSIZE)) {
            std::free(bytes);
            ERRMSG(file->filename, "invalid data in solution file");
            return -1;
        }
        *data = bytes;
        *size = length;
        return 1;
    }
}

// Drops the temporary file of a failed save; the old file is untouched.
void abandonsave(mv::fileinfo* file)
{
    if (file->stream) {
        std::fclose(file->stream);
        file->stream = nullptr;
    }
    if (!pendingtemp.empty())
        unlink(pendingtemp.c_str());
    mv::fileclose(file, nullptr);
    pendingpath.clear();
    pendingtemp.clear();
}

// Puts the completely written temporary file in place of the old one; on
// failure the caller abandons the save.
int commitsave(mv::fileinfo* file)
{
    errno = 0;
    bool written = std::fflush(file->stream) == 0 && fsync(fileno(file->stream)) == 0;
    if (written) {
        int closed = std::fclose(file->stream);
        file->stream = nullptr;
        written = closed == 0;
    }
    if (!written)
        return savefailure("write error");
    errno = 0;
    if (std::rename(pendingtemp.c_str(), pendingpath.c_str()) != 0)
        return savefailure("can't access file");
    // The rename itself lasts only once the directory is on the disk too.
    std::string dir = pendingpath.substr(0, pendingpath.rfind('/') + 1);
    int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    pendingtemp.clear();
    pendingpath.clear();
    mv::fileclose(file, nullptr);
    return 1;
}

// Opens a fresh temporary file beside `path` for writing; the file keeps
// the solution file's name for its messages.
int opentemporary(mv::fileinfo* file, const std::string& path)
{
    if (!file->filename) {
        file->filename = strdup(path.c_str());
        file->ownsname = file->filename != nullptr;
        if (!file->filename)
            file->filename = const_cast<char*>("solution file");
    }
    // Write beside the file a link points to, so the link survives; and
    // refuse what is not a plain file, which a rename would replace.
    std::string target = path;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    errno = 0;
    bool exists = stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        errno = 0;
        return savefailure("not a regular file");
    }
    // Writing the old file in place would have failed: so does the save.
    errno = 0;
    if (exists && access(target.c_str(), W_OK) != 0)
        return savefailure("can't access file");
    // One fixed name beside the file, so a save cut short leaves at most one
    // stale temporary, which the next save takes over.
    std::string temp = target + ".new";
    errno = 0;
    // Without blocking: a named pipe in its place must not stop the game.
    constexpr int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = open(temp.c_str(), flags, 0600);
    if (fd < 0 && (errno == ELOOP || errno == ENXIO) && unlink(temp.c_str()) == 0)
        fd = open(temp.c_str(), flags, 0600);
    if (fd < 0)
        return savefailure("can't access file");
    struct stat tempst;
    if (fstat(fd, &tempst) != 0 || !S_ISREG(tempst.st_mode)) {
        close(fd);
        errno = 0;
        return savefailure("not a regular file");
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The new file keeps the old one's permissions (a private file stays
    // private); a first file gets the mode a new file gets.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    file->stream = fdopen(fd, "wb");
    if (!file->stream) {
        int saved = errno;
        close(fd);
        unlink(temp.c_str());
        errno = saved;
        return savefailure("can't access file");
    }
    pendingpath = target;
    pendingtemp = temp;
    return 1;
}

int writerecordheader(mv::fileinfo* file, const mv::gameseries* series)
{
    size_t namelength = std::strlen(series->name);
    static const uint8_t zeros[RECORDHEADERSIZE] = {};
    return mv::filewriteint32(file, SOLUTIONSIGNATURE, nullptr) &&
           mv::filewriteint8(file, uint8_t(series->ruleset), nullptr) &&
           mv::filewriteint16(file, uint16_t(series->headerword), nullptr) &&
           mv::filewriteint8(file, uint8_t(series->extraheadersize), nullptr) &&
           mv::filewrite(file, series->extraheader, unsigned(series->extraheadersize),
                         nullptr) &&
           mv::filewriteint32(file, uint32_t(namelength + RECORDHEADERSIZE + 1), nullptr) &&
           mv::filewrite(file, zeros, sizeof zeros, nullptr) &&
           mv::filewrite(file, series->name, namelength + 1, nullptr);
}

// A record no level takes is kept, length first, for the next save to write
// back: it may belong to a version of the set that comes back.
void keepunmatched(mv::gameseries* series, const uint8_t* data, uint32_t size)
{
    size_t total = size_t(series->unmatchedsize) + 4 + size;
    if (total > size_t(INT_MAX))
        return;
    auto* p = static_cast<uint8_t*>(std::realloc(series->unmatched, total));
    if (!p)
        DIE("out of memory");
    uint8_t* out = p + series->unmatchedsize;
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(size >> (8 * i));
    std::memcpy(out + 4, data, size);
    series->unmatched = p;
    series->unmatchedsize = int(total);
}

int writelevel(mv::fileinfo* file, const mv::levelsetup* level)
{
    if (level->solutionsize > 0)
        return mv::filewriteint32(file, uint32_t(level->solutionsize), nullptr) &&
               mv::filewrite(file, level->solutiondata, unsigned(level->solutionsize),
                             nullptr);
    if (!(level->levelflags & mv::LF_PASSWORDSEEN))
        return 1;
    char password[4] = {};
    std::memcpy(password, levelpassword(level), strnlen(levelpassword(level), 4));
    return mv::filewriteint32(file, PASSWORDONLYSIZE, nullptr) &&
           mv::filewriteint16(file, uint16_t(level->number), nullptr) &&
           mv::filewrite(file, password, 4, nullptr);
}

} // namespace

namespace mv {

int opensolutionfile(fileinfo* file, const char* listedname, int writing)
{
    std::string name = file->filename ? file->filename : solutionfilename(listedname);
    if (!writing)
        return openfileindir(file, savedirname(), name.c_str(), "rb", nullptr);

    if (readonly)
        return 0;
    // A file named by its path needs no save directory: the check waits for
    // the first save that does, so a later set still gets it made.
    // A save directory that cannot be made (a file is in its place, or its
    // parent is missing or not writable) is checked once; nothing is then
    // saved rather than written anywhere else, and each save says so.
    if (*savedirname() && !haspathname(name.c_str())) {
        if (checkedsavedir != savedirname()) {
            checkedsavedir = savedirname();
            savedirusable = finddir(savedir);
        }
        if (!savedirusable) {
            errno = ENOTDIR;
            failure = "can't access directory";
            return 0;
        }
    }
    char* path = getpathforfileindir(savedirname(), name.c_str());
    if (!path)
        return 0; // too long for a path: silent, as for any open in a directory
    std::string fullpath = path;
    std::free(path);
    return opentemporary(file, fullpath);
}

int readsolutions(gameseries* series)
{
    fileinfo* file = &series->solutionfile;
    if (!file->filename && series->usersolutionname) {
        file->filename = series->usersolutionname;
        file->ownsname = 0;
    }
    if (!file->filename && (series->seriesflags & GSF_NOSOLUTIONFILE)) {
        series->extraheadersize = 0;
        series->headerword = 0;
        return 1;
    }
    errno = 0;
    if (!opensolutionfile(file, series->listedname, 0)) {
        // The name is worked out afresh for the first save, which makes
        // the save directory when it is missing.
        int openerror = errno;
        fileclose(file, nullptr);
        errno = openerror;
        series->extraheadersize = 0;
        series->headerword = 0;
        // Only a file that is not there is a set without solutions; one we
        // could not open may hold solutions that a save must not destroy.
        // What is no regular file holds none, and a save refuses it itself.
        if (errno != ENOENT && errno != ENOTDIR && errno != ENOTREGULAR)
            series->seriesflags |= GSF_DONTSAVE;
        return 1;
    }
    plat().sound.soundupdate();

    // A file we cannot make sense of is never overwritten by a later save.
    if (!readheader(series)) {
        series->seriesflags |= GSF_DONTSAVE;
        fileclose(file, nullptr);
        return 0;
    }

    uint8_t* data;
    uint32_t size;
    int r;
    while ((r = readrecord(file, &data, &size)) > 0) {
        int number = get16(data);
        char password[5] = {};
        std::memcpy(password, data + 2, 4);
        if (number == 0 && password[0] == '\0') {
            char recorded[256] = {};
            if (size > RECORDHEADERSIZE)
                std::memcpy(recorded, data + RECORDHEADERSIZE,
                            strnlen(reinterpret_cast<char*>(data) + RECORDHEADERSIZE,
                                    std::min<size_t>(size - RECORDHEADERSIZE, 255)));
            std::free(data);
            if (std::strcmp(recorded, series->name) == 0)
                continue;
            ERRMSG(series->name,
                   "ignoring solution file %s as it was recorded for a different level set: %s",
                   file->filename, recorded);
            series->seriesflags |= GSF_DONTSAVE;
            fileclose(file, nullptr);
            return 0;
        }

        int n = findlevelinseries(series, number, password);
        if (n < 0) {
            n = findlevelinseries(series, 0, password);
            if (n >= 0)
                WARN("level %d has been moved to level %d", number, series->levels[n].number);
        }
        if (n < 0) {
            ERRMSG(file->filename, "unmatched password in solution file");
            keepunmatched(series, data, size);
            std::free(data);
            continue;
        }
        levelsetup* level = &series->levels[n];
        std::free(level->solutiondata);
        level->solutiondata = data;
        level->solutionsize = int(size);
        level->besttime = size > RECORDHEADERSIZE ? int(get32(data + 12)) : INT_MAX;
        level->levelflags = LF_PASSWORDSEEN;
        plat().sound.soundupdate();
    }
    // What was read before the damage stays; the file itself is left alone.
    if (r < 0)
        series->seriesflags |= GSF_DONTSAVE;
    fileclose(file, nullptr);
    return 1;
}

const char* lastsavefailure() { return shownfailure.c_str(); }

int savesolutions(gameseries* series)
{
    plat().sound.soundupdate();
    shownfailure.clear();
    if (readonly)
        return 1;

    fileinfo* file = &series->solutionfile;
    if (file->stream)
        fileclose(file, nullptr);
    if (!file->filename && series->usersolutionname) {
        file->filename = series->usersolutionname;
        file->ownsname = 0;
    }
    if (!file->filename && (series->seriesflags & GSF_NOSOLUTIONFILE))
        return 1;
    if (series->seriesflags & GSF_DONTSAVE) {
        // What the file holds beyond what could be read would be lost.
        std::string name = file->filename ? file->filename
                                          : savedpath(solutionfilename(series->listedname));
        errno = 0;
        shownfailure = "its file is unreadable";
        return notsaved(name.c_str(), "it could not be read in full when the set was loaded");
    }
    failure.clear();
    errno = 0;
    if (!opensolutionfile(file, series->listedname, 1)) {
        if (failure.empty())
            savefailure("can't access file");
        if (!errno)
            shownfailure = failure;
        std::string name =
            file->filename ? file->filename : savedpath(solutionfilename(series->listedname));
        return notsaved(name.c_str(), failure);
    }

    bool written = writerecordheader(file, series);
    for (int i = 0; written && i < series->count; ++i) {
        plat().sound.soundupdate();
        written = writelevel(file, &series->levels[i]);
    }
    written = written &&
              filewrite(file, series->unmatched, unsigned(series->unmatchedsize), nullptr);
    if (written && commitsave(file)) {
        plat().sound.soundupdate();
        return 1;
    }
    if (!written)
        savefailure("write error");
    int error = errno;
    if (!error)
        shownfailure = failure;
    std::string name = file->filename ? file->filename : "solution file";
    abandonsave(file);
    errno = error;
    return notsaved(name.c_str(), failure);
}

void clearsolutions(gameseries* series)
{
    for (int i = 0; series->levels && i < filledslots(series); ++i) {
        levelsetup* level = &series->levels[i];
        if (level->solutiondata) {
            std::free(level->solutiondata);
            level->solutiondata = nullptr;
        }
        level->solutionsize = 0;
        level->besttime = INT_MAX;
        level->levelflags = 0;
    }
    std::free(series->unmatched);
    series->unmatched = nullptr;
    series->unmatchedsize = 0;
    series->extraheadersize = 0;
    series->headerword = 0;
    fileclose(&series->solutionfile, nullptr);
    clearfileinfo(&series->solutionfile);
}

int findlevelinseries(const gameseries* series, int number, const char* password)
{
    bool withpassword = password && *password;
    if (!number && !withpassword)
        return -1;
    int found = -1;
    // An empty slot has neither a number nor a password, so the empty tail
    // cannot match.
    for (int i = 0; i < filledslots(series); ++i) {
        const levelsetup& level = series->levels[i];
        if (number && level.number != number)
            continue;
        if (withpassword && std::strcmp(levelpassword(&level), password) != 0)
            continue;
        if (found >= 0)
            return -1; // more than one match is no match
        found = i;
    }
    return found;
}

int loadsolutionsetname(const char* filename, char* buffer)
{
    fileinfo file;
    clearfileinfo(&file);
    if (!openfileindir(&file, savedirname(), filename, "rb", nullptr)) {
        fileclose(&file, nullptr);
        return -1;
    }
    uint32_t signature = 0, length;
    uint8_t ruleset, extrasize;
    uint16_t headerword;
    uint8_t head[RECORDHEADERSIZE], extra[255];
    int result = -1;
    if (!filereadint32(&file, &signature, nullptr) || signature != SOLUTIONSIGNATURE ||
        !filereadint8(&file, &ruleset, nullptr) || !filereadint16(&file, &headerword, nullptr) ||
        !filereadint8(&file, &extrasize, nullptr) || !fileread(&file, extra, extrasize, nullptr)) {
        result = -1;
    } else if (!filereadint32(&file, &length, nullptr) || length <= RECORDHEADERSIZE ||
               length == ENDOFRECORDS || !fileread(&file, head, sizeof head, nullptr) ||
               get16(head) != 0 || head[2] != 0) {
        result = 0;
    } else {
        // The name is cut to what the caller's 256 bytes hold with its zero.
        size_t want = std::min<size_t>(length - RECORDHEADERSIZE, 255);
        char name[256] = {};
        size_t got = std::fread(name, 1, want, file.stream);
        size_t n = strnlen(name, got);
        // An empty name names no set.
        if (n == 0 || (n == got && got < want)) {
            result = 0;
        } else {
            std::memcpy(buffer, name, n);
            buffer[n] = '\0';
            result = int(n + 1);
        }
    }
    fileclose(&file, nullptr);
    return result;
}

} // namespace mv

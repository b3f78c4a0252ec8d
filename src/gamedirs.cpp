// The two layouts the game runs in.
//
// How the game knows it runs installed: its own program file (read from
// /proc/self/exe) lies in a folder from which the compiled-in relative path
// MORVANE_SHARE_FROM_BIN (bin/ to share/morvane2x/ of the install) leads to
// a folder holding "res/rc". A relative path rather than the prefix itself,
// so that an install unpacked under DESTDIR or moved as a whole is found
// too; a game folder has its res/ beside the program and no share/ above
// it, so it never matches. Where /proc is missing the game is portable.
#include "gamedirs.h"

#include "err.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef MORVANE_SHARE_FROM_BIN
#define MORVANE_SHARE_FROM_BIN "../share/morvane2x"
#endif

namespace {
constexpr const char* errmodule = "morvane";
}

namespace mv {

namespace {

std::string join(const std::string& dir, const char* name)
{
    if (!dir.empty() && dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

std::string realfolder(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return "";
    std::string s = real;
    std::free(real);
    return s;
}

std::string ownprogram()
{
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
    if (n <= 0)
        return "";
    return std::string(buf.data(), size_t(n));
}

bool isregular(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isabsolute(const char* path) { return path && path[0] == '/'; }

} // namespace

defaultdirs portabledirs(const std::string& root)
{
    defaultdirs d;
    d.res = join(root, "res");
    d.sets = join(root, "sets");
    d.data = join(root, "data");
    d.save = join(root, "save");
    d.music = join(root, "music");
    return d;
}

std::string installedshare(const std::string& exe)
{
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return "";
    std::string share = exe.substr(0, slash + 1) + MORVANE_SHARE_FROM_BIN;
    if (!isregular(share + "/res/rc"))
        return "";
    return realfolder(share);
}

std::string userdatadir()
{
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (isabsolute(xdg)) {
        base = xdg;
    } else {
        if (xdg && *xdg)
            WARN("XDG_DATA_HOME is not an absolute path (%s): ignored", xdg);
        if (!isabsolute(home)) {
            struct passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!isabsolute(home))
            return "";
        base = join(home, ".local/share");
    }
    return join(base, "morvane2x");
}

int installeddirs(defaultdirs* dirs)
{
    std::string share = installedshare(ownprogram());
    if (share.empty())
        return 0;
    std::string user = userdatadir();
    // Without a home there is nowhere of the player's own: the writable
    // folders stay in the working folder, as in a game folder.
    if (user.empty()) {
        WARN("no home folder known: sets/ and save/ are kept in the current folder");
        user = ".";
    }
    defaultdirs d = portabledirs(user);
    d.res = join(share, "res");
    d.music = join(share, "music");
    d.pack = join(share, "data");
    d.installed = 1;
    if (user != ".")
        d.user = user;
    *dirs = d;
    return 1;
}

int makefolders(const std::string& dir)
{
    struct stat st;
    if (stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_not_of('/');
    slash = slash == std::string::npos ? std::string::npos : dir.rfind('/', slash);
    if (slash != std::string::npos && slash > 0 && !makefolders(dir.substr(0, slash)))
        return 0;
    return mkdir(dir.c_str(), 0700) == 0 || (errno == EEXIST && stat(dir.c_str(), &st) == 0 &&
                                              S_ISDIR(st.st_mode));
}

std::string absolutefolder(const char* dir)
{
    std::string real = realfolder(dir);
    if (!real.empty())
        return real;
    std::string name = dir;
    while (name.size() > 2 && name.compare(0, 2, "./") == 0)
        name.erase(0, 2);
    if (isabsolute(name.c_str()))
        return name;
    std::vector<char> cwd(PATH_MAX + 1);
    if (!getcwd(cwd.data(), cwd.size()))
        return name;
    return name == "." ? cwd.data() : join(cwd.data(), name.c_str());
}

} // namespace mv

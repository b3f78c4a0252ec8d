// The resource configuration: three blocks of resource values (common,
// Lynx, MS) filled from the defaults and the "rc" file, and the loading of
// the tile images and sounds a ruleset names.
//
// Reading "rc" is plain text work and stays here, headless and fuzzable.
// Loading an image or a sample needs SDL and MikMod, so this module hands
// the joined paths to the platform through its record's resource operations;
// the fallback rules (ruleset value, then common value) live only here.
#include "res.h"

#include "configlines.h"
#include "err.h"
#include "fileio.h"
#include "platform.h"
#include "settings.h"
#include "unslist.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* errmodule = "res";
}

namespace mv {

namespace {

constexpr int BLOCKCOUNT = 3; // 0 common ("all"), 1 Lynx, 2 MS
constexpr int VALUELEN = 256;  // values of up to 255 characters

struct resourcedef {
    const char* key;
    const char* defaultvalue;
};

const resourcedef resourcedefs[RES_COUNT] = {
    {"tileimages", "atiles.png"},
    {"font", "font.bmp"},
    {"backgroundcolor", "000000"},
    {"textcolor", "FFFFFF"},
    {"boldtextcolor", "FFFF00"},
    {"dimtextcolor", "C0C0C0"},
    {"unsolvablelist", ""},
    {"lumodeathsound", ""},
    {"levelcompletesound", ""},
    {"lumodeathbytimesound", ""},
    {"ticksound", ""},
    {"derezzsound", ""},
    {"blockedmovesound", ""},
    {"pickupchipsound", ""},
    {"pickuptoolsound", ""},
    {"thiefsound", ""},
    {"teleportsound", ""},
    {"opendoorsound", ""},
    {"socketsound", ""},
    {"switchsound", ""},
    {"tileemptiedsound", ""},
    {"wallcreatedsound", ""},
    {"trapenteredsound", ""},
    {"bombsound", ""},
    {"splashsound", ""},
    {"blockmovingsound", ""},
    {"skatingforwardsound", ""},
    {"skatingturnsound", ""},
    {"slidingsound", ""},
    {"slidewalkingsound", ""},
    {"icewalkingsound", ""},
    {"waterwalkingsound", ""},
    {"firewalkingsound", ""},
    {"bellsound", ""},
};

char blocks[BLOCKCOUNT][RES_COUNT][VALUELEN];
int currentruleset = 0;
int images_loaded = 0;

void setvalue(int block, int key, const char* value)
{
    std::snprintf(blocks[block][key], VALUELEN, "%s", value);
}

void lowercase(char* text)
{
    for (; *text; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

int findkey(const char* key)
{
    for (int i = 0; i < RES_COUNT; ++i)
        if (!std::strcmp(resourcedefs[i].key, key))
            return i;
    return -1;
}

int sectionblock(const char* name)
{
    if (!std::strcmp(name, "all"))
        return 0;
    if (!std::strcmp(name, "lynx"))
        return 1;
    if (!std::strcmp(name, "ms"))
        return 2;
    return -1;
}

void readrc(fileinfo* file)
{
    char key[256];
    char value[256];
    int section = 0;
    configlines lines(file, 255);
    while (lines.next()) {
        const char* line = lines.text;
        int lineno = lines.number;
        if (std::sscanf(line, "[%255[^]]]", key) == 1) {
            lowercase(key);
            int block = sectionblock(key);
            if (block < 0)
                WARN("rc:%d: syntax error", lineno);
            else
                section = block;
            continue;
        }
        if (std::sscanf(line, "%255[^=]=%255s", key, value) != 2) {
            WARN("rc:%d: syntax error", lineno);
            continue;
        }
        lowercase(key);
        int index = findkey(key);
        if (index < 0) {
            WARN("rc:%d: illegal resource name \"%s\"", lineno, key);
            continue;
        }
        // The common section writes every block, so a later common value
        // also overrides a ruleset's own.
        if (section == 0) {
            for (int block = 0; block < BLOCKCOUNT; ++block)
                setvalue(block, index, value);
        } else {
            setvalue(section, index, value);
        }
    }
}

// `value` in the resource directory, in a fresh path buffer (or null).
char* resourcepath(const char* value)
{
    char* path = getpathbuffer();
    if (!combinepath(path, resdir ? resdir : "", value)) {
        ERRMSG(value, "%s", std::strerror(errno));
        std::free(path);
        return nullptr;
    }
    return path;
}

int loadtilesetvalue(const char* value)
{
    if (!*value)
        return 0;
    char* path = resourcepath(value);
    int ok = path && plat().resources.loadtileset(path, 1);
    std::free(path);
    return ok;
}

int loadsoundvalue(int n, const char* value)
{
    if (!*value)
        return 0;
    char* path = resourcepath(value);
    int ok = path && plat().resources.loadsfx(n, path);
    std::free(path);
    return ok;
}

} // namespace

int initresources()
{
    for (int block = 0; block < BLOCKCOUNT; ++block)
        for (int i = 0; i < RES_COUNT; ++i)
            setvalue(block, i, resourcedefs[i].defaultvalue);
    currentruleset = 0;

    fileinfo file;
    clearfileinfo(&file);
    if (!openfileindir(&file, resdir, "rc", "r", "can't open")) {
        fileclose(&file, nullptr);
        return 0;
    }
    readrc(&file);
    fileclose(&file, nullptr);

    if (*blocks[0][RES_UNSOLVABLELIST])
        loadunslistfromfile(blocks[0][RES_UNSOLVABLELIST]);
    return 1;
}

int loadgameresources(int ruleset)
{
    // Callers pass a ruleset number; anything else reads the common block
    // rather than memory past the three blocks.
    if (ruleset < 0 || ruleset >= BLOCKCOUNT)
        ruleset = 0;
    currentruleset = ruleset;
    const auto& block = blocks[ruleset];
    const auto& common = blocks[0];

    if (!images_loaded) {
        std::fputs("loading tile images..", stdout);
        int ok = loadtilesetvalue(block[RES_TILEIMAGES]);
        if (!ok && ruleset != 0 && *common[RES_TILEIMAGES])
            ok = loadtilesetvalue(common[RES_TILEIMAGES]);
        if (!ok) {
            ERRMSG(resdir, "no valid tilesets found");
            return 0;
        }
        images_loaded = 1;
    }

    int loaded = 0;
    for (int n = 0; n < RES_COUNT - RES_SOUNDS; ++n) {
        int ok = loadsoundvalue(n, block[RES_SOUNDS + n]);
        if (!ok && ruleset != 0)
            ok = loadsoundvalue(n, common[RES_SOUNDS + n]);
        loaded += ok;
    }
    if (!loaded)
        plat().sound.setaudiosystem(0);
    return 1;
}

void freeallresources()
{
    plat().resources.freefonts();
    if (images_loaded)
        plat().resources.freetileset();
    images_loaded = 0;
    clearunslist();
    for (int n = 0; n < RES_COUNT - RES_SOUNDS; ++n)
        plat().resources.freesfx(n);
}

const char* getresource(int ruleset, int key)
{
    if (ruleset < 0 || ruleset >= BLOCKCOUNT || key < 0 || key >= RES_COUNT)
        return "";
    return blocks[ruleset][key];
}

int getresourceruleset() { return currentruleset; }

} // namespace mv

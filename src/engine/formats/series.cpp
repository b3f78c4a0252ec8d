// Level set data files: the header, every level record with its checks,
// the record hash, and the conversion of the 149-level set for Lynx play.
#include "series.h"

#include "err.h"
#include "platform.h"
#include "solution.h"
#include "state.h"
#include "unslist.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

namespace {
constexpr const char* errmodule = "series";
}

namespace mv {

// Slots are made by calloc and moved by memcpy.
static_assert(std::is_trivially_copyable_v<levelsetup>);

struct leveltexts {
    std::deque<leveltext> records; // a deque, so that records never move
    std::vector<std::unique_ptr<char[]>> titles;
};

namespace {

constexpr uint16_t SIGNATURE = 0xAAAC;
constexpr uint16_t RULESET_CODE_MS = 0x0002;
constexpr uint16_t RULESET_CODE_LYNX = 0x0102;

unsigned word(const uint8_t* p) { return p[0] | (p[1] << 8); }

// --- The Lynx conversion -------------------------------------------------
//
// The eight password letters it gives four levels, with the record byte of
// each letter's password field (the letter XOR 0x99 is written there too, so
// the record and the password agree). This one table is the choice: the
// first eight patch entries and the password replacements are made from it.
struct lynxletter {
    int index;  // level slot after the removal
    int offset; // byte of leveldata holding the coded letter
    int charpos;
    char letter;
};
constexpr lynxletter lynxletters[8] = {
    {5, 285, 3, 'W'},  {95, 863, 0, 'X'}, {9, 813, 0, 'J'},  {95, 864, 1, 'Y'},
    {9, 814, 1, 'K'},  {95, 865, 2, 'V'}, {27, 487, 3, 'Q'}, {95, 866, 3, 'Z'},
};

struct lynxpatch {
    int index;
    int offset;
    int value;
};
// Patch entries 9-36 of the conversion; entries 1-8 are the letters above.
constexpr lynxpatch lynxpatches[] = {
    {87, 328, 9},   {120, 405, 0},  {98, 832, 8},   {98, 834, 14},  {98, 842, 23},
    {98, 844, 14},  {98, 852, 8},   {98, 854, 16},  {98, 862, 23},  {98, 864, 16},
    {98, 872, 16},  {98, 874, 18},  {98, 882, 6},   {98, 884, 20},  {98, 892, 16},
    {98, 894, 20},  {98, 902, 23},  {98, 904, 23},  {98, 912, 23},  {98, 914, 25},
    {110, 694, 22}, {110, 696, 11}, {110, 704, 15}, {110, 706, 6},  {126, 182, 0},
    {126, 194, 1},  {126, 438, 1},  {126, 450, 0},
};

constexpr int LYNXSETSIZE = 149;
constexpr int LYNXDROPPED = 144;

bool patchfits(const gameseries* series, int index, int offset)
{
    return index < series->count && offset < series->levels[index].levelsize;
}

void fixlynx(gameseries* series)
{
    // Checked against the slots as loaded: any patch that misses its level
    // means this is not the set the conversion is for.
    for (const auto& l : lynxletters)
        if (!patchfits(series, l.index, l.offset))
            return;
    for (const auto& p : lynxpatches)
        if (!patchfits(series, p.index, p.offset))
            return;

    std::free(series->levels[LYNXDROPPED].leveldata);
    series->levels[LYNXDROPPED].leveldata = nullptr;
    series->levels[LYNXDROPPED].levelsize = 0;
    for (int i = LYNXDROPPED; i < LYNXSETSIZE - 1; ++i)
        series->levels[i] = series->levels[i + 1];
    series->levels[LYNXSETSIZE - 1] = levelsetup{};
    series->count = LYNXSETSIZE - 1;

    for (const auto& l : lynxletters)
        series->levels[l.index].leveldata[l.offset] = static_cast<uint8_t>(l.letter ^ 0x99);
    for (const auto& p : lynxpatches)
        series->levels[p.index].leveldata[p.offset] = static_cast<uint8_t>(p.value);
    // Every level patched has a four-letter password (only such are kept),
    // so it has its text record.
    for (const auto& l : lynxletters)
        series->levels[l.index].text->password[l.charpos] = l.letter;
}

// --- One level record ----------------------------------------------------

// A copy of the first length bytes of title (cut at a zero byte), owned by
// the set; noleveltext when it is empty.
const char* keeptitle(gameseries* series, const char* title, size_t length)
{
    length = strnlen(title, length);
    if (!length)
        return noleveltext;
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), title, length);
    copy[length] = '\0';
    series->texts->titles.push_back(std::move(copy));
    return series->texts->titles.back().get();
}

// Reads what the menus need from a record and decides whether it is kept:
// only a record with a four-character password is.
bool checklevel(gameseries* series, levelsetup* level)
{
    const uint8_t* data = level->leveldata;
    const long size = level->levelsize;
    if (size < 10)
        return false;
    char title[256] = "";
    long titlesize = 0;
    char password[16] = "";
    level->timelimit = static_cast<int>(word(data + 2));
    level->besttime = INT_MAX;

    long l1 = word(data + 8);
    if (size <= l1 + 12)
        return false;
    long l2 = word(data + 10 + l1);
    long fstart = 14 + l1 + l2;
    // A lower layer that leaves no room for the fields' length word: the
    // record is read as having no optional fields.
    if (fstart <= size) {
        long declared = word(data + fstart - 2);
        if (declared != size - fstart)
            WARN("level %d: inconsistent size data (%ld vs %ld)", level->number, size - fstart,
                 declared);
        for (long p = fstart; p + 2 < size;) {
            int type = data[p];
            long k = data[p + 1];
            const uint8_t* content = data + p + 2;
            long avail = size - (p + 2);
            long used = k < avail ? k : avail;
            if (type == 1 && used >= 2) {
                level->timelimit = static_cast<int>(word(content));
            } else if (type == 3) {
                std::memcpy(title, content, static_cast<size_t>(used));
                titlesize = used;
            } else if (type == 6) {
                int n = 0;
                for (long i = 0; i < used && content[i] != 0 && n < 15; ++i)
                    password[n++] = static_cast<char>(content[i] ^ 0x99);
                password[n] = '\0';
            } else if (type == 8) {
                WARN("level %d: ignoring field 8 password", level->number);
            }
            p += 2 + k;
        }
    }
    if (std::strlen(password) != 4)
        return false;
    leveltext* text = leveltextof(series, level);
    std::memcpy(text->password, password, 5);
    text->title = keeptitle(series, title, static_cast<size_t>(titlesize));
    level->levelhash = levelhash(data, static_cast<unsigned long>(size));
    return true;
}

void clearlevel(levelsetup* level)
{
    std::free(level->leveldata);
    *level = levelsetup{};
}

} // namespace

leveltext* leveltextof(gameseries* series, levelsetup* level)
{
    if (!level->text) {
        if (!series->texts)
            series->texts = new leveltexts;
        level->text = &series->texts->records.emplace_back();
    }
    return level->text;
}

uint32_t levelhash(const void* data, unsigned long size)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i << 24;
            for (int k = 0; k < 8; ++k)
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
            table[i] = c;
        }
        ready = true;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned long i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
    return crc ^ 0xFFFFFFFFu;
}

int readseriesheader(gameseries* series)
{
    fileinfo* file = &series->datafile;
    uint16_t value;
    if (!filereadint16(file, &value, "not a valid data file"))
        return 0;
    if (value != SIGNATURE) {
        errno = 0;
        return FILEERR(file, "not a valid data file");
    }
    if (!filereadint16(file, &value, "not a valid data file"))
        return 0;
    int ruleset;
    if (value == RULESET_CODE_MS) {
        ruleset = Ruleset_MS;
    } else if (value == RULESET_CODE_LYNX) {
        ruleset = Ruleset_Lynx;
    } else {
        errno = 0;
        return FILEERR(file, "data file uses an unrecognized ruleset");
    }
    if (!series->ruleset)
        series->ruleset = ruleset;
    if (!filereadint16(file, &value, "not a valid data file"))
        return 0;
    series->count = value;
    if (!series->count) {
        errno = 0;
        return FILEERR(file, "file contains no maps");
    }
    return 1;
}

int readseriesfile(gameseries* series)
{
    plat().sound.soundupdate();
    if (series->seriesflags & GSF_LOADED)
        return 1;
    if (series->count < 1) {
        ERRMSG(series->listedname, "cannot read from empty level set");
        return 0;
    }
    fileinfo* file = &series->datafile;
    if (!file->stream) {
        if (!series->datafilename || !fileopen(file, series->datafilename, "rb", "unknown error"))
            return 0;
        if (!readseriesheader(series)) {
            fileclose(file, nullptr);
            return 0;
        }
    }

    if (series->count > series->allocated) {
        // Fresh slots come zeroed, which is the empty slot: the pages of a
        // slot never filled are never written.
        auto* grown = static_cast<levelsetup*>(
            std::calloc(static_cast<size_t>(series->count), sizeof(levelsetup)));
        if (!grown)
            DIE("out of memory");
        if (series->allocated)
            std::memcpy(grown, series->levels, sizeof(levelsetup) * size_t(series->allocated));
        std::free(series->levels);
        series->levels = grown;
        series->allocated = series->count;
    }

    int j = 0;
    while (j < series->count && !filetestend(file)) {
        plat().sound.soundupdate();
        levelsetup* level = &series->levels[j];
        uint16_t size;
        if (!filereadint16(file, &size, nullptr)) {
            --series->count;
            continue;
        }
        auto* data = static_cast<uint8_t*>(filereadbuf(file, size, "missing or invalid level data"));
        if (!data) {
            --series->count;
            continue;
        }
        if (size < 2) {
            std::free(data);
            errno = 0;
            FILEERR(file, "invalid level data");
            --series->count;
            continue;
        }
        level->levelsize = size;
        level->leveldata = data;
        level->number = static_cast<int>(word(data));
        if (checklevel(series, level)) {
            ++j;
        } else {
            ERRMSG(file->filename, "level %d: invalid level data", level->number);
            clearlevel(level);
            --series->count;
        }
    }
    fileclose(file, nullptr);
    series->seriesflags |= GSF_LOADED;

    if ((series->seriesflags & GSF_LYNXFIX) && series->count == LYNXSETSIZE)
        fixlynx(series);
    // The conversion may drop a filled slot, so this can count one empty
    // slot as filled, never the other way.
    series->emptytail = series->count - std::min(j, series->count);

    markunsolvablelevels(series);
    readsolutions(series);
    plat().sound.soundupdate();
    return 1;
}

void freeseriesdata(gameseries* series)
{
    // The slots go with their array, so they are not cleared one by one,
    // and the empty tail holds nothing to free: a damaged header can claim
    // 65,535 of them.
    for (int i = 0, n = std::min(series->allocated, filledslots(series)); i < n; ++i) {
        levelsetup& level = series->levels[i];
        if (level.leveldata)
            std::free(level.leveldata);
        if (level.solutiondata)
            std::free(level.solutiondata);
    }
    std::free(series->levels);
    series->levels = nullptr;
    series->count = 0;
    series->allocated = 0;
    series->emptytail = 0;
    clearsolutions(series);
    fileclose(&series->datafile, nullptr);
    clearfileinfo(&series->datafile);
    std::free(series->datafilename);
    series->datafilename = nullptr;
    std::free(series->usersolutionname);
    series->usersolutionname = nullptr;
    delete series->texts;
    series->texts = nullptr;
    series->ruleset = 0;
    series->seriesflags = 0;
    series->headerword = 0;
    series->listedname[0] = '\0';
    series->name[0] = '\0';
}

} // namespace mv

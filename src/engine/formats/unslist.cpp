// The unsolvable-level list.
#include "unslist.h"

#include "configlines.h"
#include "err.h"
#include "numbers.h"
#include "settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr const char* errmodule = "unslist";
}

namespace mv {

namespace {

struct unsentry {
    size_t setname; // offsets into the text pool
    size_t note;
    int number;
    int size;
    uint32_t hash;
};

// Texts are kept by offset, so the pool may grow while lists are read; the
// notes handed to marked levels stay valid until the next load or clear.
std::vector<char> pool;
std::vector<size_t> setnames;
std::vector<unsentry> entries;

size_t storetext(const char* text)
{
    size_t at = pool.size();
    pool.insert(pool.end(), text, text + std::strlen(text) + 1);
    return at;
}

size_t storesetname(const char* name)
{
    for (size_t at : setnames)
        if (!std::strcmp(&pool[at], name))
            return at;
    size_t at = storetext(name);
    setnames.push_back(at);
    return at;
}

void withdraw(size_t setname, int number)
{
    for (size_t i = 0; i < entries.size();) {
        if (entries[i].setname == setname && entries[i].number == number) {
            entries[i] = entries.back();
            entries.pop_back();
        } else {
            ++i;
        }
    }
}

void readlist(fileinfo* file)
{
    char text[256];
    bool haveset = false;
    size_t setname = 0;
    configlines lines(file, 255);
    while (lines.next()) {
        const char* line = lines.trimmed();
        int lineno = lines.number;
        if (std::sscanf(line, "[%255[^]]]", text) == 1) {
            setname = storesetname(text);
            haveset = true;
            continue;
        }
        const char* rest;
        int number = positiveprefix(line, &rest, 65535);
        unsigned size = 0;
        unsigned long hash = 0;
        text[0] = '\0';
        int n = number ? std::sscanf(rest, ": %04X%08lX: %255[^\n\r]", &size, &hash, text) : 0;
        if (number && haveset && n >= 2) {
            entries.push_back({setname, storetext(text), number, static_cast<int>(size),
                               static_cast<uint32_t>(hash)});
            continue;
        }
        if (number && haveset && n <= 0 && std::sscanf(rest, ": %255s", text) == 1 &&
            !std::strcmp(text, "ok")) {
            withdraw(setname, number);
            continue;
        }
        WARN("%s:%d: syntax error", file->filename, lineno);
    }
}

void loadfrom(const char* dir, const char* name)
{
    fileinfo file;
    clearfileinfo(&file);
    if (openfileindir(&file, dir, name, "r", nullptr))
        readlist(&file);
    fileclose(&file, nullptr);
}

} // namespace

int loadunslistfromfile(const char* name)
{
    loadfrom(resdir, name);
    if (!haspathname(name))
        loadfrom(savedir, name);
    return 1;
}

int markunsolvablelevels(gameseries* series)
{
    // This set's entries by level number, each number's in list order.
    std::vector<const unsentry*> wanted;
    for (size_t at : setnames) {
        if (std::strcmp(&pool[at], series->name))
            continue;
        for (const auto& e : entries)
            if (e.setname == at)
                wanted.push_back(&e);
    }
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const unsentry* a, const unsentry* b) { return a->number < b->number; });
    const int lowest = wanted.empty() ? 1 : wanted.front()->number;
    const int highest = wanted.empty() ? 0 : wanted.back()->number;

    // Each entry marks the first level it matches, and a later entry's note
    // replaces an earlier one's. One pass over the levels in order, clearing
    // the old marks and trying only the entries of each level's number, gives
    // the same marks without a pass per entry (a damaged header can claim
    // 65,535 levels).
    std::vector<bool> used(wanted.size());
    int marked = 0;
    for (int i = 0; i < filledslots(series); ++i) {
        levelsetup& level = series->levels[i];
        if (level.text)
            level.text->unsolvable = nullptr;
        if (level.number < lowest || level.number > highest)
            continue;
        auto first = std::lower_bound(
            wanted.begin(), wanted.end(), level.number,
            [](const unsentry* e, int number) { return e->number < number; });
        for (auto at = first; at != wanted.end() && (*at)->number == level.number; ++at) {
            const unsentry& e = **at;
            size_t k = size_t(at - wanted.begin());
            if (!used[k] && level.levelsize == e.size && level.levelhash == e.hash) {
                leveltextof(series, &level)->unsolvable = &pool[e.note];
                used[k] = true;
                ++marked;
            }
        }
    }
    return marked;
}

void clearunslist()
{
    entries.clear();
    setnames.clear();
    pool.clear();
    pool.shrink_to_fit();
}

} // namespace mv

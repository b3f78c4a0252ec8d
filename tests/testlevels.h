// Levels for tests, read from their data file by the game's own reader, so
// that no test decodes the file's layout itself: a whole set as the level
// list leaves it for the reader, or one level of a set written in the
// level-set text form.
#pragma once

#include "levelset_text.h"
#include "series.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace testlevels {

// A data file read by the reader into a set record, as the level list
// fills one (a header count of 1; the reader reads the header itself),
// freed with this. result and err are what the reader returned and wrote;
// without capture, what it writes goes to standard error as usual (where
// that is captured already, as in a death test, it cannot be again).
struct loadedset {
    mv::gameseries series;
    int result = 0;
    std::string err;

    explicit loadedset(const std::string& path, int flags = 0,
                       const std::string& name = "fixture.dat", bool capture = true)
    {
        std::memset(&series, 0, sizeof series);
        series.datafilename = strdup(path.c_str());
        std::snprintf(series.listedname, sizeof series.listedname, "%s", name.c_str());
        std::snprintf(series.name, sizeof series.name, "%s", name.c_str());
        series.seriesflags = flags;
        series.count = 1;
        if (capture)
            testing::internal::CaptureStderr();
        result = mv::readseriesfile(&series);
        if (capture)
            err = testing::internal::GetCapturedStderr();
    }
    ~loadedset() { mv::freeseriesdata(&series); }
    loadedset(const loadedset&) = delete;
    loadedset& operator=(const loadedset&) = delete;

    const mv::levelsetup& level(int index) const { return series.levels[index]; }
    // The first slot holding the level with this number; null for none.
    mv::levelsetup* numbered(int number)
    {
        for (int i = 0; result && i < mv::filledslots(&series); ++i)
            if (series.levels[i].number == number)
                return &series.levels[i];
        return nullptr;
    }
};

// The level with the given number of a set in the level-set text form,
// compiled into a data file of its own and read back (no solution file is
// looked for; capture as for loadedset). A bad source or a level the set
// does not hold fails the test with what the reader wrote, and leaves setup
// on an empty slot, which no level starts from.
struct textlevel {
    testdir dir;
    std::unique_ptr<loadedset> set;
    mv::levelsetup none{};
    mv::levelsetup* setup = &none;

    explicit textlevel(const std::string& source, int number = 1, bool capture = true)
    {
        std::string error;
        if (!mv::writelevelset(source, dir.file("level.dat"), error)) {
            ADD_FAILURE() << error;
            return;
        }
        set = std::make_unique<loadedset>(dir.file("level.dat"), mv::GSF_NOSOLUTIONFILE,
                                          "level.dat", capture);
        if (mv::levelsetup* level = set->numbered(number))
            setup = level;
        else
            ADD_FAILURE() << "no level " << number << " in the set\n" << set->err;
    }
    explicit operator bool() const { return setup != &none; }
    // The level's record, as the file holds it.
    std::vector<uint8_t> record() const
    {
        return std::vector<uint8_t>(setup->leveldata, setup->leveldata + setup->levelsize);
    }
};

} // namespace testlevels

// What the sound tests set around the sound module, and put back after each
// test: the working folder, a clock of their own, the mixer device and the
// output that MORVANE_AUDIO names.
#pragma once

#include "sdlsfx.h"
#include "seams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace soundtest {

// The file and no-sound outputs are fed as fast as the clock says their
// sound has played; this clock lets a whole buffer's time (8,192 frames,
// 0.37 s) pass at every reading, so that every update mixes one buffer.
inline unsigned fastclocknow = 0;
inline unsigned fastnow() { return fastclocknow += 400; }
inline void fastsleep(unsigned ms) { fastclocknow += ms; }
inline constexpr mv::timerclock fastclock = {fastnow, fastsleep};

class soundtest : public testing::Test {
  protected:
    std::string oldcwd;

    // Works in folder on the fast clock, with the mixer device at mixer
    // (answering through request) and the output audio.
    void enter(const std::string& folder, const std::string& mixer,
               mv::mixerrequestfn request, const std::string& audio)
    {
        char buf[4096];
        ASSERT_TRUE(getcwd(buf, sizeof buf));
        oldcwd = buf;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        mv::seams().clock = fastclock;
        mv::seams().mixer = {mixer, request};
        setenv("MORVANE_AUDIO", audio.c_str(), 1);
    }
    void TearDown() override
    {
        mv::_sdlsfxshutdown();
        mv::seams().mixer = {};
        mv::seams().clock = {};
        unsetenv("MORVANE_AUDIO");
        EXPECT_EQ(chdir(oldcwd.c_str()), 0);
    }
};

} // namespace soundtest

// The GIF writer on its own: frames of many colours (past the 255 of one
// palette) come back from the file as they went in, and writing them holds
// on to no memory.
#include "gifdecode.h"
#include "gifmovie.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int W = 24, H = 16;
using frame = std::vector<uint32_t>;

// Frame k: a grey field with a band of 200 colours of its own at row k, so
// that the movie as a whole has far more colours than one palette holds
// while each changed rectangle fits in one.
frame bandframe(int k)
{
    frame f(size_t(W) * H, 0x808080);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < 8; ++y)
            f[size_t(k % (H - 8) + y) * W + size_t(x)] = 0x010000u * uint32_t(k + 1) + uint32_t(y * W + x);
    return f;
}

std::vector<frame> bandframes(int n)
{
    std::vector<frame> frames;
    for (int k = 0; k < n; ++k)
        frames.push_back(bandframe(k));
    return frames;
}

// Writes the frames through the writer, the palette counted as the tool
// counts it. True when every step went through.
bool writemovie(const std::string& path, const std::vector<frame>& frames, int scale)
{
    mv::colourcount colours;
    colours.add(frames[0].data(), frames[0].size());
    for (size_t k = 1; k < frames.size(); ++k)
        colours.addchanged(frames[k].data(), frames[k - 1].data(), frames[k].size());
    mv::gifwriter movie;
    if (!mv::opengif(movie, path.c_str(), W, H, scale, mv::choosepalette(colours)))
        return false;
    bool ok = true;
    for (const frame& f : frames)
        ok = ok && mv::putgifframe(movie, f.data(), 5);
    ok = ok && mv::holdgifframe(movie, 200);
    return mv::closegif(movie, ok) == 1;
}

// Each frame as shown, at scale 1.
std::vector<frame> shown(const std::string& path)
{
    decodedgif gif;
    decodegif(path, gif);
    return gif.frames;
}

TEST(GifMovie, FramesPastOnePaletteComeBackExact)
{
    testdir dir;
    std::vector<frame> frames = bandframes(12);
    ASSERT_TRUE(writemovie(dir.file("bands.gif"), frames, 1));
    std::vector<frame> back = shown(dir.file("bands.gif"));
    ASSERT_EQ(back.size(), frames.size() + 1) << "every frame and the held last one";
    for (size_t k = 0; k < frames.size(); ++k)
        EXPECT_TRUE(back[k] == frames[k]) << "frame " << k;
    EXPECT_TRUE(back.back() == frames.back());
}

// Holding the last frame of a movie that has none is refused, and the
// movie is not kept.
TEST(GifMovie, HoldingBeforeAnyFrameIsRefused)
{
    testdir dir;
    mv::gifwriter movie;
    ASSERT_TRUE(mv::opengif(movie, dir.file("empty.gif").c_str(), W, H, 1, {0x808080}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(mv::holdgifframe(movie, 200), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no frame to hold"), std::string::npos) << err;
    mv::closegif(movie, false);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

// A frame with a palette of its own followed by one on the movie's palette
// used to lose the first's palette in the library without freeing it.
TEST(GifMovie, FramesWithPalettesOfTheirOwnHoldNoMemory)
{
    testdir dir;
    std::vector<frame> frames;
    for (int k = 0; k < 60; ++k) {
        frames.push_back(bandframe(k));
        frames.push_back(frame(size_t(W) * H, 0x808080)); // back to the movie's palette
    }
    ASSERT_TRUE(writemovie(dir.file("warm.gif"), frames, 1)); // the allocator's own set-up
    size_t before = mallinfo2().uordblks;
    ASSERT_TRUE(writemovie(dir.file("bands.gif"), frames, 1));
    size_t after = mallinfo2().uordblks;
    EXPECT_LE(after, before + 1024) << "bytes held after the movie was written and closed";
}

} // namespace

// A GIF read back as it is shown: each frame composed over the ones before
// it (transparent pixels keep what was there), as 0xRRGGBB pixels, with
// each frame's delay. Shared by the tests of the movie writer and the tool.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

struct decodedgif {
    int w = 0, h = 0;
    std::vector<std::vector<uint32_t>> frames;
    std::vector<int> delays;
};

inline bool decodegif(const std::string& path, decodedgif& out)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return false;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return false;
    }
    out.w = gif->SWidth;
    out.h = gif->SHeight;
    std::vector<uint32_t> canvas(size_t(out.w) * size_t(out.h));
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                int index = image.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor || index >= map->ColorCount)
                    continue;
                const GifColorType& c = map->Colors[index];
                canvas[size_t(d.Top + y) * size_t(out.w) + size_t(d.Left + x)] =
                    uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
            }
        }
        out.frames.push_back(canvas);
        out.delays.push_back(control.DelayTime);
    }
    DGifCloseFile(gif, &error);
    return true;
}

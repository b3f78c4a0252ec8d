#include "gifmovie.h"

#include "err.h"

#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
constexpr const char* errmodule = "gifmovie";
} // namespace

namespace mv {

void colourcount::add(const uint32_t* pixels, std::size_t n)
{
    // Runs of one colour are the rule in a game picture: count them at once.
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i + 1;
        while (j < n && pixels[j] == pixels[i])
            ++j;
        counts[pixels[i]] += j - i;
        i = j;
    }
}

void colourcount::addchanged(const uint32_t* pixels, const uint32_t* before, std::size_t n)
{
    if (std::memcmp(pixels, before, n * sizeof *pixels) == 0)
        return;
    uint64_t* last = nullptr;
    uint32_t lastcolour = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (pixels[i] == before[i])
            continue;
        if (!last || pixels[i] != lastcolour) {
            lastcolour = pixels[i];
            last = &counts[lastcolour];
        }
        ++*last;
    }
}

std::vector<uint32_t> choosepalette(const colourcount& colours)
{
    std::vector<std::pair<uint64_t, uint32_t>> list;
    list.reserve(colours.counts.size());
    for (const auto& [colour, count] : colours.counts)
        list.emplace_back(count, colour);
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    if (list.size() > 255)
        list.resize(255);
    std::vector<uint32_t> palette;
    for (const auto& entry : list)
        palette.push_back(entry.second);
    return palette;
}

namespace {

// The palette's size in the file: the least power of two (at least 4) with
// room for the colours and the transparent index after them. A smaller
// palette starts the compression with shorter codes.
int mapsize(const std::vector<uint32_t>& palette)
{
    int size = 4;
    while (size < int(palette.size()) + 1)
        size *= 2;
    return size;
}

struct mapdeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using mapptr = std::unique_ptr<ColorMapObject, mapdeleter>;

mapptr colourmap(const std::vector<uint32_t>& palette)
{
    GifColorType colours[256] = {};
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i)
        colours[i] = {GifByteType(palette[i] >> 16), GifByteType(palette[i] >> 8), GifByteType(palette[i])};
    return mapptr(GifMakeMapObject(mapsize(palette), colours));
}

int nearest(const std::vector<uint32_t>& palette, uint32_t colour)
{
    int best = 0;
    long bestdistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        long dr = long(palette[i] >> 16 & 0xFF) - long(colour >> 16 & 0xFF);
        long dg = long(palette[i] >> 8 & 0xFF) - long(colour >> 8 & 0xFF);
        long db = long(palette[i] & 0xFF) - long(colour & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bestdistance < 0 || d < bestdistance) {
            bestdistance = d;
            best = int(i);
        }
    }
    return best;
}

int writebytes(GifFileType* gif, const GifByteType* data, int n)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + n);
    return n;
}

bool failed(gifwriter& movie, int error)
{
    ERRMSG(movie.path.c_str(), "%s", GifErrorString(error));
    return false;
}

// Loop for ever, as the NETSCAPE2.0 application block says.
bool putloop(gifwriter& movie)
{
    static const GifByteType name[] = "NETSCAPE2.0";
    static const GifByteType loop[] = {1, 0, 0};
    return (EGifPutExtensionLeader(movie.gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
            EGifPutExtensionBlock(movie.gif, 11, name) == GIF_OK &&
            EGifPutExtensionBlock(movie.gif, 3, loop) == GIF_OK &&
            EGifPutExtensionTrailer(movie.gif) == GIF_OK) ||
           failed(movie, movie.gif->Error);
}

// One frame's rectangle, rw x rh palette indices, enlarged by the scale.
struct framepart {
    int x, y, w, h;
    const ColorMapObject* map; // null: the global palette
    int transparent;
    int delay;
};

bool putframe(gifwriter& movie, const framepart& part, const std::vector<GifPixelType>& indices)
{
    int s = movie.scale;
    // Keep the picture under the next frame; the transparent index lets it
    // show through.
    GifByteType control[4] = {GifByteType(DISPOSE_DO_NOT << 2 | 1), GifByteType(part.delay & 0xFF),
                              GifByteType(part.delay >> 8 & 0xFF), GifByteType(part.transparent)};
    // A frame on the movie's palette after one with its own: giflib drops
    // the one it kept of the frame before without freeing it.
    if (!part.map && movie.gif->Image.ColorMap) {
        GifFreeMapObject(movie.gif->Image.ColorMap);
        movie.gif->Image.ColorMap = nullptr;
    }
    if (EGifPutExtension(movie.gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_OK ||
        EGifPutImageDesc(movie.gif, part.x * s, part.y * s, part.w * s, part.h * s, false, part.map) != GIF_OK)
        return failed(movie, movie.gif->Error);
    std::vector<GifPixelType> line(std::size_t(part.w) * std::size_t(s));
    for (int y = 0; y < part.h; ++y) {
        const GifPixelType* row = &indices[std::size_t(y) * std::size_t(part.w)];
        for (int x = 0; x < part.w; ++x)
            std::fill_n(line.begin() + long(x) * s, s, row[x]);
        for (int k = 0; k < s; ++k)
            if (EGifPutLine(movie.gif, line.data(), int(line.size())) != GIF_OK)
                return failed(movie, movie.gif->Error);
    }
    return true;
}

} // namespace

int opengif(gifwriter& movie, const char* path, int width, int height, int scale,
            const std::vector<uint32_t>& palette)
{
    movie = gifwriter{};
    movie.path = path;
    movie.width = width;
    movie.height = height;
    movie.scale = scale;
    movie.palette = palette;
    for (std::size_t i = 0; i < palette.size(); ++i)
        movie.index[palette[i]] = int(i);

    // The file is made beside its target and renamed over it, which would
    // replace whatever the name is: a folder is refused at once, as is
    // anything else that is not a plain file (a device, a pipe), and a link
    // is followed, so that the file it names gets the movie and it stays.
    struct stat target;
    if (stat(path, &target) == 0 && !S_ISREG(target.st_mode)) {
        ERRMSG(path, "%s", S_ISDIR(target.st_mode) ? std::strerror(EISDIR) : "not a plain file");
        return 0;
    }
    movie.target = movie.path;
    struct stat link;
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = realpath(path, nullptr)) {
            movie.target = real;
            std::free(real);
        }
    }
    movie.temppath = movie.target + ".XXXXXX";
    errno = 0;
    movie.fd = mkstemp(movie.temppath.data());
    if (movie.fd < 0) {
        ERRMSG(path, "%s", std::strerror(errno));
        return 0;
    }
    // The file gets the mode any new file gets, not the temporary one's.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(movie.fd, 0666 & ~mask);

    int error = 0;
    movie.gif = EGifOpen(&movie.bytes, writebytes, &error);
    if (!movie.gif) {
        ERRMSG(path, "%s", GifErrorString(error));
        closegif(movie, false);
        return 0;
    }
    EGifSetGifVersion(movie.gif, true);
    mapptr map = colourmap(palette);
    bool ok = map && EGifPutScreenDesc(movie.gif, width * scale, height * scale, map->BitsPerPixel, 0,
                                       map.get()) == GIF_OK;
    if (!ok)
        failed(movie, movie.gif->Error);
    if (!ok || !putloop(movie)) {
        closegif(movie, false);
        return 0;
    }
    return 1;
}

int putgifframe(gifwriter& movie, const uint32_t* frame, int delay)
{
    int w = movie.width, h = movie.height;
    auto at = [w](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };
    // The rectangle that changed; all of the first frame.
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    bool first = movie.previous.empty();
    if (first) {
        movie.previous.assign(frame, frame + std::size_t(w) * std::size_t(h));
    } else {
        x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (int y = 0; y < h; ++y) {
            if (std::memcmp(frame + at(0, y), &movie.previous[at(0, y)], std::size_t(w) * sizeof *frame) == 0)
                continue;
            for (int x = 0; x < w; ++x) {
                if (frame[at(x, y)] != movie.previous[at(x, y)]) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
                }
            }
        }
        if (x1 <= x0)
            x0 = y0 = 0, x1 = y1 = 1;
    }
    int rw = x1 - x0, rh = y1 - y0;

    // The rectangle's palette: the global one unless a colour is missing.
    bool local = false;
    for (int y = y0; y < y1 && !local; ++y)
        for (int x = x0; x < x1 && !local; ++x)
            local = !movie.index.count(frame[at(x, y)]);
    std::vector<uint32_t> localpalette;
    std::unordered_map<uint32_t, int> localindex;
    if (local) {
        colourcount colours;
        for (int y = y0; y < y1; ++y)
            colours.add(frame + at(x0, y), std::size_t(rw));
        localpalette = choosepalette(colours);
        for (std::size_t i = 0; i < localpalette.size(); ++i)
            localindex[localpalette[i]] = int(i);
    }
    const std::vector<uint32_t>& palette = local ? localpalette : movie.palette;
    std::unordered_map<uint32_t, int>& index = local ? localindex : movie.index;
    mapptr map = local ? colourmap(localpalette) : nullptr;
    if (local && !map)
        return failed(movie, E_GIF_ERR_NOT_ENOUGH_MEM);
    framepart part{x0, y0, rw, rh, map.get(), mapsize(palette) - 1, delay};

    // Every pixel drawn, and the same with the unchanged ones transparent.
    std::vector<GifPixelType> drawn(std::size_t(rw) * std::size_t(rh)), masked(drawn.size());
    // Neighbours mostly share a colour: the last look-up is kept.
    uint32_t lastcolour = ~frame[at(x0, y0)];
    int lastindex = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            uint32_t colour = frame[at(x, y)];
            if (colour != lastcolour) {
                auto found = index.find(colour);
                if (found == index.end())
                    found = index.emplace(colour, nearest(palette, colour)).first;
                lastcolour = colour;
                lastindex = found->second;
            }
            std::size_t i = std::size_t(y - y0) * std::size_t(rw) + std::size_t(x - x0);
            drawn[i] = GifPixelType(lastindex);
            uint32_t shown = palette[std::size_t(lastindex)];
            masked[i] = !first && shown == movie.previous[at(x, y)] ? GifPixelType(part.transparent)
                                                                     : drawn[i];
            movie.previous[at(x, y)] = shown;
        }
    }

    std::size_t start = movie.bytes.size();
    if (!putframe(movie, part, masked))
        return 0;
    std::vector<uint8_t> maskedbytes(movie.bytes.begin() + long(start), movie.bytes.end());
    movie.bytes.resize(start);
    if (!putframe(movie, part, drawn))
        return 0;
    if (maskedbytes.size() < movie.bytes.size() - start) {
        movie.bytes.resize(start);
        movie.bytes.insert(movie.bytes.end(), maskedbytes.begin(), maskedbytes.end());
    }
    ++movie.frames;
    return 1;
}

int holdgifframe(gifwriter& movie, int delay)
{
    if (movie.previous.empty()) {
        ERRMSG(movie.path.c_str(), "no frame to hold");
        return 0;
    }
    std::vector<uint32_t> last = movie.previous;
    return putgifframe(movie, last.data(), delay);
}

int closegif(gifwriter& movie, bool keep)
{
    bool ok = true;
    if (movie.gif) {
        int error = 0;
        ok = EGifCloseFile(movie.gif, &error) == GIF_OK;
        movie.gif = nullptr;
        if (keep && !ok)
            ERRMSG(movie.path.c_str(), "%s", GifErrorString(error));
    }
    if (movie.fd < 0)
        return 0;
    // The bytes go out in one piece; a short write is a full disk.
    errno = 0;
    std::size_t done = 0;
    while (keep && ok && done < movie.bytes.size()) {
        ssize_t n = write(movie.fd, movie.bytes.data() + done, movie.bytes.size() - done);
        if (n <= 0 && errno != EINTR) {
            ERRMSG(movie.path.c_str(), "%s", n < 0 ? std::strerror(errno) : "write error");
            ok = false;
        }
        done += n > 0 ? std::size_t(n) : 0;
    }
    if (close(movie.fd) != 0 && keep && ok) {
        ERRMSG(movie.path.c_str(), "%s", std::strerror(errno));
        ok = false;
    }
    movie.fd = -1;
    if (keep && ok && std::rename(movie.temppath.c_str(), movie.target.c_str()) != 0) {
        ERRMSG(movie.path.c_str(), "%s", std::strerror(errno));
        ok = false;
    }
    if (!keep || !ok)
        std::remove(movie.temppath.c_str());
    return keep && ok;
}

} // namespace mv

/*
 * Turns what the game has drawn into pixels outside the window: a picture file on disk, or an
 * array of packed colours for a caller that records frames. The saved picture comes from the
 * shared display record's screen surface, while the frame grab reads its buffer surface, so the
 * two can differ until the buffer has been shown. Saving expands the surface to plain RGB rows,
 * builds the whole PNG or BMP in memory and only then opens the target, so a failed compression
 * leaves an existing file untouched. A pair of functions starts and stops the display under a
 * chosen SDL video driver; without a started display both readers report failure.
 */
#include "sdlshot.h"

#include "err.h"
#include "sdlgen.h"
#include "sdlout.h"
#include "sdloutdraw.h"
#include "sdlres.h"
#include "sdltext.h"
#include "sdltile.h"

#include <SDL.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace mv {

namespace {
constexpr const char* errmodule = "sdlshot";

// The surface as rows of red, green, blue bytes, top row first.
std::vector<uint8_t> rgbrows(SDL_Surface* s)
{
    std::vector<uint8_t> rgb(size_t(s->w) * size_t(s->h) * 3);
    SDL_LockSurface(s);
    int bytes = s->format->BytesPerPixel;
    uint8_t* out = rgb.data();
    for (int y = 0; y < s->h; ++y) {
        // Rows are found through the pitch, since SDL may pad a row beyond its width times the
        // bytes per pixel.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint32 pixel = 0;
            const uint8_t* p = row + x * bytes;
            switch (bytes) {
            case 1: pixel = *p; break;
            case 2: pixel = *reinterpret_cast<const Uint16*>(p); break;
            case 3: std::memcpy(&pixel, p, 3); break; // the host order SDL uses
            default: pixel = *reinterpret_cast<const Uint32*>(p); break;
            }
            SDL_GetRGB(pixel, s->format, &out[0], &out[1], &out[2]);
            out += 3;
        }
    }
    SDL_UnlockSurface(s);
    return rgb;
}

// Low byte first, as BMP wants whatever the host's own order: 24 becomes the bytes 18 00 in hex.
void put16(std::string& out, unsigned v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// PNG stores its numbers high byte first, so its chunks and header use this instead of put32.
void put32be(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

// Rows bottom first, blue-green-red, each padded to four bytes.
std::string bmpfile(const std::vector<uint8_t>& rgb, int w, int h)
{
    // Rounds up to a multiple of four: a width of 5 gives 15 bytes of colour, 15 + 3 = 18, masked
    // down to 16, so each row ends in one zero byte.
    uint32_t rowbytes = (uint32_t(w) * 3 + 3) & ~3u;
    // The pixels start after 54 bytes, a 14-byte file header and the 40-byte picture header. A 5
    // by 2 picture makes 54 + 2 * 16 = 86 bytes.
    uint32_t size = 54 + rowbytes * uint32_t(h);
    std::string out;
    out.reserve(size);
    out += "BM";
    put32(out, size);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, uint32_t(w));
    put32(out, uint32_t(h));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0); // no compression
    put32(out, rowbytes * uint32_t(h));
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // A positive height in the header means the bottom row is stored first, hence the downward
    // count.
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* p = &rgb[size_t(y) * size_t(w) * 3];
        for (int x = 0; x < w; ++x, p += 3) {
            out += char(p[2]);
            out += char(p[1]);
            out += char(p[0]);
        }
        out.append(rowbytes - uint32_t(w) * 3, '\0');
    }
    return out;
}

void pngchunk(std::string& out, const char* type, const std::string& data)
{
    put32be(out, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so the length is written first
    // and kept out of this string.
    std::string body = std::string(type, 4) + data;
    out += body;
    put32be(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// 8-bit RGB, every row unfiltered.
bool pngfile(const std::vector<uint8_t>& rgb, int w, int h, std::string& out)
{
    std::string raw;
    raw.reserve(rgb.size() + size_t(h));
    for (int y = 0; y < h; ++y) {
        // Each row is led by its filter type, 0 for none, which makes the raw data h * (1 + 3 * w)
        // bytes.
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&rgb[size_t(y) * size_t(w) * 3]), size_t(w) * 3);
    }
    uLongf packedsize = compressBound(uLong(raw.size()));
    std::string packed(packedsize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedsize,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9) != Z_OK)
        return false;
    // compress2 has replaced the upper bound with the real length; the unused tail must go or it
    // would be counted into the IDAT chunk.
    packed.resize(packedsize);
    std::string header;
    put32be(header, uint32_t(w));
    put32be(header, uint32_t(h));
    header += char(8); // bits per sample
    header += char(2); // truecolour
    // Compression method, filter method and interlacing, all zero: deflate, the standard filters,
    // no interlace.
    header.append(3, '\0');
    out = "\x89PNG\r\n\x1a\n";
    pngchunk(out, "IHDR", header);
    pngchunk(out, "IDAT", packed);
    pngchunk(out, "IEND", "");
    return true;
}

bool endswith(const std::string& s, const char* tail)
{
    size_t n = std::strlen(tail);
    // The size test comes first because a path shorter than the tail would make the unsigned
    // subtraction wrap.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

} // namespace

int startheadlessdisplay(const char* driver)
{
    // SDL reads the variable when its video starts, so it must be set before SDL_Init; the 1
    // replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", driver, 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        ERRMSG(nullptr, "Cannot initialize SDL system: %s\n", SDL_GetError());
        return 0;
    }
    if (!_sdltextinitialize() || !_sdltileinitialize() || !_sdloutputinitialize(0))
        return 0;
    // The resource layer reads the tile set and frees the fonts through these.
    return _sdlresinitialize();
}

void stopheadlessdisplay()
{
    // Undoes the start in reverse, with SDL_Quit last so that the tile set and display are
    // released while SDL is still running.
    freetileset();
    freedisplay();
    SDL_Quit();
}

// Fills `pixels` with one 0xRRGGBB value per pixel, top row first and without row padding. Returns
// 0 and leaves the arguments alone when there is no buffer.
int grabbuffer(std::vector<uint32_t>& pixels, int* w, int* h)
{
    SDL_Surface* s = sdlg.buffer;
    if (!s)
        return 0;
    *w = s->w;
    *h = s->h;
    pixels.resize(size_t(s->w) * size_t(s->h));
    // A movie grabs every frame: a 16-bit buffer goes through a table of
    // its 65536 colours rather than a conversion per pixel.
    if (s->format->BytesPerPixel == 2) {
        static std::vector<uint32_t> table;
        static Uint32 masks[3] = {0, 0, 0};
        const SDL_PixelFormat* f = s->format;
        // The table outlives the call and is valid for one pixel layout only, so a buffer with
        // other colour masks has it rebuilt.
        if (table.empty() || masks[0] != f->Rmask || masks[1] != f->Gmask || masks[2] != f->Bmask) {
            table.resize(65536);
            for (Uint32 v = 0; v < 65536; ++v) {
                Uint8 r, g, b;
                SDL_GetRGB(v, s->format, &r, &g, &b);
                table[v] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
            }
            masks[0] = f->Rmask, masks[1] = f->Gmask, masks[2] = f->Bmask;
        }
        SDL_LockSurface(s);
        uint32_t* out = pixels.data();
        for (int y = 0; y < s->h; ++y) {
            const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                *out++ = table[row[x]];
        }
        SDL_UnlockSurface(s);
        return 1;
    }
    std::vector<uint8_t> rgb = rgbrows(s);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return 1;
}

int savescreen(const char* path)
{
    SDL_Surface* s = sdlg.screen;
    if (!s) {
        ERRMSG(path, "no display to take a picture of");
        return 0;
    }
    std::vector<uint8_t> rgb = rgbrows(s);
    std::string bytes;
    // Only these two spellings select PNG; any other name, even one ending in ".Png", gets a BMP.
    if (endswith(path, ".png") || endswith(path, ".PNG")) {
        if (!pngfile(rgb, s->w, s->h, bytes)) {
            ERRMSG(path, "cannot compress the picture");
            return 0;
        }
    } else {
        bytes = bmpfile(rgb, s->w, s->h);
    }
    // Cleared so that a short write that sets no reason is reported as "write error" rather than
    // with a stale one.
    errno = 0;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) {
        ERRMSG(path, "%s", std::strerror(errno));
        return 0;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Kept before fclose, which may change errno.
    int error = errno;
    // Buffered bytes may reach the disk only here, so a full disk can first show at the close. An
    // earlier write failure keeps its own reason.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ERRMSG(path, "%s", error ? std::strerror(error) : "write error");
        // Only a plain file of ours is half written; a device, a pipe or a
        // link the name stands for is not ours to delete.
        struct stat st;
        // lstat looks at the name itself, so a symbolic link is not taken for the regular file it
        // points to.
        if (lstat(path, &st) == 0 && S_ISREG(st.st_mode))
            std::remove(path);
        return 0;
    }
    return 1;
}

} // namespace mv

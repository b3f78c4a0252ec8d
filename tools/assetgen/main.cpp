// morvane-assetgen: writes the game's pictures, fonts, sounds, music and
// resource file into a folder, the same bytes on every run.
//   morvane-assetgen [--fonts DIR] OUTDIR
// OUTDIR receives res/, music/ and the desktop icons in icons/. Everything is written into OUTDIR.partial
// first and renamed into place at the end, so an interrupted or failed run
// never leaves a folder that looks complete.
#include "assetgen.h"
#include "image.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

void generate(const std::string& fontdir, const fs::path& out)
{
    fs::path partial = out;
    partial += ".partial";
    fs::remove_all(partial);
    fs::create_directories(partial / "res");
    fs::create_directories(partial / "music");
    fs::create_directories(partial / "icons");
    std::string res = (partial / "res").string();

    fontset fonts = loadfonts(fontdir);
    makefonts(res, fonts);
    maketiles(res);
    makescreens(res, fonts);
    makesounds(res);
    makerc(res);
    makemusic((partial / "music").string());
    makeicons((partial / "icons").string());
    // written last: the build takes the folder as complete when this is there
    const std::string stamp = "morvane-assetgen\n";
    writefile((partial / "assets.stamp").string(), std::vector<uint8_t>(stamp.begin(), stamp.end()));

    fs::remove_all(out);
    fs::rename(partial, out);
}

int usage()
{
    std::fprintf(stderr, "usage: morvane-assetgen [--fonts DIR] OUTDIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string fontdir = "/usr/share/consolefonts";
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--fonts") && i + 1 < argc)
            fontdir = argv[++i];
        else if (argv[i][0] == '-' || !out.empty())
            return usage();
        else
            out = argv[i];
    }
    if (out.empty())
        return usage();
    try {
        generate(fontdir, out);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvane-assetgen: %s\n", e.what());
        std::error_code ignored;
        fs::remove_all(fs::path(out + ".partial"), ignored);
        return 1;
    }
}

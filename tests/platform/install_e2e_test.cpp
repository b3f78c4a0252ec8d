// The installed game: `cmake --install` into a staging folder (DESTDIR),
// the installed program started from an unrelated folder by a player whose
// home is fresh, a level won with real keys, and the solution found in that
// home's data folder. And the Debian package: built, unpacked, its files
// and control fields looked at, and lintian's verdict.
#include "xsession.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace xsession;

// The colour of a picture at (x, y), as the game shows it.
rgb pixelof(const fs::path& png, int x, int y)
{
    SDL_Surface* image = IMG_Load(png.c_str());
    if (!image)
        return {0, 0, 0};
    SDL_Surface* rgbimage = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 32,
                                                 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_BlitSurface(image, nullptr, rgbimage, nullptr);
    Uint32 v = static_cast<Uint32*>(rgbimage->pixels)[y * rgbimage->pitch / 4 + x];
    SDL_FreeSurface(rgbimage);
    SDL_FreeSurface(image);
    return {Uint8(v >> 16), Uint8(v >> 8), Uint8(v)};
}

std::set<std::string> filesbelow(const fs::path& root)
{
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory())
            files.insert(fs::relative(e.path(), root).string());
    return files;
}

TEST(Installed, PlaysFromAFreshHomeAndSavesThere)
{
    if (toolsmissing())
        GTEST_SKIP() << "Xvfb, xdotool or xwd is missing (scripts/setup installs them)";
    testdir stage, home, elsewhere, scratch;
    programresult install = runprogram(MORVANE_CMAKE,
                                       {"--install", MORVANE_BUILD_DIR, "--prefix", "/usr"},
                                       {"DESTDIR=" + stage.path.string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    fs::path share = stage.path / "usr/share/morvane2x";

    // A level file of the player's own beside the installed pack: its set
    // comes first in the list, and its level 1 is won by one step east.
    laygamefolder(scratch, {});
    fs::path userdata = home.path / ".local/share/morvane2x";
    fs::create_directories(userdata / "data");
    fs::copy_file(scratch.path / "data/e2e.dat", userdata / "data/e2e.dat");

    xserver::xvfb server(screensize);
    ASSERT_EQ(server.failure, "");
    process game;
    session x;
    x.display = server.display;
    x.menubg = pixelof(share / "res/menubg.png", 316, 5);
    x.playbg = pixelof(share / "res/playbg.png", 316, 5);
    x.playbgbottom = pixelof(share / "res/playbg.png", 6, 234);
    startgame(game, scratch, x.display, {}, {"HOME=" + home.path.string()},
              elsewhere.path.string(), (stage.path / "usr/bin/morvane").string());
    playtosolution(x, userdata / "save/e2e-lynx.dac.mvs", [&] {
        return "\nscreen: " + x.describe() + "\nstderr:\n" + slurp(scratch.path / "err.txt");
    });
    std::set<std::string> sets = filesbelow(userdata / "sets");
    EXPECT_EQ(sets, (std::set<std::string>{"e2e-lynx.dac", "e2e-ms.dac", "lumos-lynx.dac",
                                           "lumos-ms.dac"}));
    EXPECT_TRUE(fs::is_empty(elsewhere.path));
}

std::string field(const fs::path& deb, const std::string& name)
{
    programresult r = runprogram("/usr/bin/dpkg-deb", {"-f", deb.string(), name});
    return r.out.substr(0, r.out.find_last_not_of('\n') + 1);
}

TEST(DebianPackage, HoldsTheInstalledLayoutAndItsDependencies)
{
    for (const char* tool : {"/usr/bin/dpkg-deb", "/usr/bin/dpkg-shlibdeps", "/usr/bin/lintian"})
        ASSERT_TRUE(fs::exists(tool)) << tool << " is missing (scripts/setup installs it)";
    testdir out;
    programresult pack = runprogram(MORVANE_CPACK, {"--config",
                                                    std::string(MORVANE_BUILD_DIR) +
                                                        "/CPackConfig.cmake",
                                                    "-G", "DEB", "-B", out.path.string()});
    ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
    std::string arch = runprogram("/usr/bin/dpkg", {"--print-architecture"}).out;
    arch = arch.substr(0, arch.find('\n'));
    fs::path deb;
    for (const auto& e : fs::directory_iterator(out.path))
        if (e.path().extension() == ".deb")
            deb = e.path();
    EXPECT_EQ(deb.filename().string(), "morvane2x_1.3.0_" + arch + ".deb");

    EXPECT_EQ(field(deb, "Package"), "morvane2x");
    EXPECT_EQ(field(deb, "Version"), "1.3.0");
    EXPECT_EQ(field(deb, "Architecture"), arch);
    std::string depends = field(deb, "Depends");
    for (const char* lib : {"libsdl1.2debian", "libsdl-image1.2", "libsdl-gfx1.2-5", "libmikmod3",
                            "libc6"})
        EXPECT_NE(depends.find(lib), std::string::npos) << lib << " in " << depends;

    fs::path tree = out.path / "tree";
    ASSERT_EQ(runprogram("/usr/bin/dpkg-deb", {"-x", deb.string(), tree.string()}).status, 0);
    std::set<std::string> files = filesbelow(tree);
    for (const char* f : {"usr/bin/morvane", "usr/share/morvane2x/res/rc",
                          "usr/share/morvane2x/res/menubg.png",
                          "usr/share/morvane2x/music/menu.s3m",
                          "usr/share/morvane2x/data/lumos.dat",
                          "usr/share/applications/morvane2x.desktop",
                          "usr/share/icons/hicolor/64x64/apps/morvane2x.png",
                          "usr/share/icons/hicolor/256x256/apps/morvane2x.png",
                          "usr/share/man/man6/morvane.6.gz", "usr/share/doc/morvane2x/copyright",
                          "usr/share/doc/morvane2x/changelog.gz"})
        EXPECT_EQ(files.count(f), 1u) << f;
    // Nothing but the game: no tool, test or build file.
    for (const std::string& f : files)
        EXPECT_TRUE(f == "usr/bin/morvane" || f.rfind("usr/share/", 0) == 0) << f;
    std::ostringstream bins;
    for (const auto& e : fs::directory_iterator(tree / "usr/bin"))
        bins << e.path().filename().string() << " ";
    EXPECT_EQ(bins.str(), "morvane ");

    // The font's licence asks for its copyright notice to go with the
    // binary: the package's copyright file carries the font's own lines,
    // not a pointer to a package that need not be installed.
    std::string fontcopyright = slurp("/usr/share/doc/fonts-spleen/copyright");
    ASSERT_NE(fontcopyright, "") << "fonts-spleen is missing (scripts/setup installs it)";
    std::string notice = fontcopyright.substr(fontcopyright.find("\nCopyright:") + 1);
    notice = notice.substr(0, notice.find('\n'));
    std::string copyright = slurp(tree / "usr/share/doc/morvane2x/copyright");
    std::string fontstanza = copyright.substr(copyright.find("Files: usr/share/morvane2x/res/font_"));
    EXPECT_NE(fontstanza.find("\n" + notice + "\n"), std::string::npos) << notice << "\n"
                                                                      << fontstanza;

    programresult lint = runprogram("/usr/bin/lintian", {deb.string()});
    EXPECT_EQ(lint.out.find("E: "), std::string::npos) << lint.out;
}

} // namespace

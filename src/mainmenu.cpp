// The main menu: play the current level pack, choose another, switch the
// music, quit. Menus poll their input; between polls that bring nothing
// they sleep in short steps that keep the music fed.
#include "mainmenu.h"

#include "datadir.h"
#include "err.h"
#include "menulogic.h"
#include "oshw.h"
#include "play.h"
#include "playloop.h"
#include "res.h"
#include "sdlidle.h"
#include "sdlin.h"
#include "sdlmenus.h"
#include "sdloshw.h"
#include "sdlsfx.h"
#include "sdltimer.h"
#include "serieslist.h"
#include "settings.h"
#include "state.h"

#include <cstdlib>
#include <iterator>
#include <string>

namespace {
constexpr const char* errmodule = "morvane";
}

namespace mv {

namespace {

// The splash screen: the title, our notice, the loading line and the
// credits, each centred at its y.
const menuline splashlines[] = {
    {10, "Morvane2X Beta 1"},
    {20, "Copyright (c) 2026 The Morvane2X developers"},
    {30, "Free software under the MIT License"},
    {55, "LOADING..."},
    {80, "-CREDITS-"},
    {90, "Original game & concept: "},
    {100, "Morvane2X by the Morvane2X team"},
    {120, "Programming:"},
    {130, "The Morvane2X team"},
    {140, "Engine, platform layer and tools"},
    {160, "Music:"},
    {170, "Our own modules, generated from source"},
    {180, "by the Morvane2X team"},
    {200, "Fonts:"},
    {210, "Spleen, from Debian's fonts-spleen"},
    {220, "BSD 2-clause licence"},
};

const char nopacks[] = "Sorry, no level packs were found. Please place level packs in data/ "
                       "subfolder or reinstall Morvane2X.(Press any button to continue)";

int loadset(gameseries* series, const gameseries* list, int index, const char* failure)
{
    getseriesfromlist(series, list, index);
    if (readseriesfile(series))
        return 1;
    ERRMSG(series->listedname, "%s", failure);
    return 0;
}

void drawmenu(const playcontext& context, int selection)
{
    std::string setline = currentsetline(context.levelset.listedname);
    const char* items[MENU_ITEMS] = {"Play Level Pack", "Select New Level Pack",
                                     ismusicenabled() ? "Disable Music" : "Enable Music", "Quit"};
    drawmainmenu(setline.c_str(), items, selection);
}

// Plays the current set until the level play loop hands back.
void playlevelpack(playcontext* context)
{
    gameseries& set = context->levelset;
    // A set that could not be loaded has no levels to start.
    if (!(set.seriesflags & GSF_LOADED) || set.count < 1) {
        ERRMSG(set.listedname, "no levels found in data file");
        return;
    }
    context->mode = 0;
    context->showending = 0;
    context->current = firstunsolved(context);
    setkeyboardinputmode(0);
    freemenusurface();
    quittomainmenu = 0;
    displaylevelselect = 1;
    while (runcurrentlevel(context))
        ;
    displaylevelselect = 1;
    quittomainmenu = 0;
    playmenusong();
    createmenusurface();
}

// "Select New Level Pack".
void selectlevelpack(playcontext* context)
{
    gameseries* list;
    int count;
    if (!createserieslist(nullptr, &list, &count)) {
        // The data files may have gone while the game ran: the player is
        // told so on the screen, and keeps the set already loaded.
        seriesmenu(nullptr, 0, 0);
        return;
    }
    int chosen = seriesmenu(list, count, 0);
    if (chosen >= 0) {
        freeseriesdata(&context->levelset);
        loadset(&context->levelset, list, chosen, "cannot read data file");
    }
    freeserieslist(list, count);
}

} // namespace

int seriesmenu(const gameseries* list, int count, int initial)
{
    if (!openseriesmenu())
        return -1;
    if (count < 1) {
        ERRMSG(nullptr, "no level sets found");
        drawseriesmenumessage(nopacks);
        anykey();
        closeseriesmenu();
        return -1;
    }
    int selection = initial < 0 || initial >= count ? 0 : initial;
    // The list changes only with the selection, so it is drawn then: a
    // redraw on every 10 ms poll kept a fifth of a core busy.
    bool changed = true;
    for (;;) {
        if (changed) {
            std::string lines[9];
            serieswindow(list, count, selection, lines);
            const char* text[9];
            for (int i = 0; i < 9; ++i)
                text[i] = lines[i].c_str();
            drawseriesmenu(text);
        }
        int command = input(0);
        if (command == CMD_QUIT_LEVEL) {
            closeseriesmenu();
            return -1;
        }
        if (command == CMD_PROCEED) {
            closeseriesmenu();
            return selection;
        }
        int delay;
        int moved = seriesmenumove(selection, count, command, &delay);
        if (delay)
            controlleddelay(delay);
        else
            idlewait();
        changed = moved != selection;
        selection = moved;
    }
}

int mainmenu(startupdata* start)
{
    // Read errors and an empty folder alike: the sets already written stay.
    if (!parsedatadir())
        ERRMSG(nullptr, "read error in parsedatadir()\n");
    setmudsuckingfactor(startup::mudsucking);
    // The resource file is read before the platform starts (it needs none
    // of it), so that a start that cannot go on shows no window.
    if (!initresources() || !oshwinitialize(silence, soundbufsize, showhistogram, fullscreen)) {
        ERRMSG(nullptr, "cannot initialize program due to previous errors");
        return -1;
    }
    setkeyboardrepeat(1);
    if (volumelevel >= 0)
        setvolume(volumelevel);

    createmenusurface();
    showsplash(splashlines, int(std::size(splashlines)));
    // Without a tile set no level can start: found here, not at the first
    // level start, where it would end the program in the middle of play.
    if (!loadgameresources(0)) {
        ERRMSG(nullptr, "cannot initialize program due to previous errors");
        freemenusurface();
        return -1;
    }
    showsplashstatus("PRESS ANY BUTTON");
    playmenusong();
    setkeyboardinputmode(1);
    anykey();

    gameseries* list;
    int count;
    if (!createserieslist(nullptr, &list, &count)) {
        freemenusurface();
        return -1;
    }
    std::free(start->filename);
    start->filename = nullptr;
    if (count < 1) {
        ERRMSG(nullptr, "no level sets found");
        freeserieslist(list, count);
        freemenusurface();
        return -1;
    }
    playcontext context;
    loadset(&context.levelset, list, 0, "cannot read default data file");
    freeserieslist(list, count);

    int selection = MENU_PLAY;
    for (;;) {
        setkeyboardinputmode(1);
        int command;
        // Drawn when the selection moves (and on coming back from an
        // action, which may change a label), not on every poll.
        bool changed = true;
        for (;;) {
            if (changed)
                drawmenu(context, selection);
            else
                callsoundupdatehook();
            changed = false;
            command = input(0);
            if (command == SOUTH || command == NORTH) {
                controlleddelay(200);
                selection = mainmenumove(selection, command);
                changed = true;
            } else if (command == CMD_PROCEED) {
                controlleddelay(200);
                break;
            } else {
                // Nothing for the menu (a held key may repeat every poll).
                idlewait();
            }
        }
        switch (selection) {
        case MENU_PLAY:
            playlevelpack(&context);
            break;
        case MENU_SELECTPACK:
            selectlevelpack(&context);
            selection = MENU_PLAY;
            break;
        case MENU_MUSIC:
            if (ismusicenabled())
                disablemusic();
            else
                enablemusic();
            break;
        default:
            freemenusurface();
            freeseriesdata(&context.levelset);
            return 1;
        }
    }
}

} // namespace mv

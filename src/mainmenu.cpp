// The main menu: play the current level pack, choose another, switch the
// music, quit. Menus poll their input; between polls that bring nothing
// they sleep in short steps that keep the music fed.
#include "mainmenu.h"

#include "datadir.h"
#include "err.h"
#include "menulogic.h"
#include "platform.h"
#include "play.h"
#include "playloop.h"
#include "reports.h"
#include "res.h"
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

void drawmenu(const playcontext& context, int selection, const char* notice)
{
    std::string setline = currentsetline(context.levelset.listedname);
    const char* music = plat().sound.ismusicenabled() ? "Disable Music" : "Enable Music";
    const char* items[MENU_ITEMS] = {"Play Level Pack", "Select New Level Pack", music, "Quit"};
    plat().screens.drawmainmenu(setline.c_str(), items, selection, notice);
}

// Plays the current set until the level play loop hands back. A LEVEL from
// the command line picks the first level once.
void playlevelpack(playcontext* context, int* startlevel)
{
    gameseries& set = context->levelset;
    // A set that could not be loaded has no levels to start.
    if (!(set.seriesflags & GSF_LOADED) || set.count < 1) {
        if (*set.listedname)
            ERRMSG(set.listedname, "no levels found in data file");
        else
            ERRMSG(nullptr, "no level sets found");
        return;
    }
    context->mode = 0;
    context->showending = 0;
    context->current = *startlevel ? startlevelindex(context, *startlevel) : firstunsolved(context);
    *startlevel = 0;
    plat().input.setkeyboardinputmode(0);
    plat().screens.freemenusurface();
    context->quittomainmenu = 0;
    context->displaylevelselect = 1;
    while (runcurrentlevel(context))
        ;
    context->displaylevelselect = 1;
    context->quittomainmenu = 0;
    plat().sound.playmenusong();
    plat().screens.createmenusurface();
}

// "Select New Level Pack": 1 when a set was chosen. With no level set to
// list the level pack list says so, and the menu stays.
int selectlevelpack(playcontext* context)
{
    gameseries* list = nullptr;
    int count = 0;
    if (!createserieslist(nullptr, &list, &count))
        count = 0;
    int chosen = seriesmenu(list, count, 0);
    if (chosen >= 0) {
        freeseriesdata(&context->levelset);
        loadset(&context->levelset, list, chosen, "cannot read data file");
    }
    freeserieslist(list, count);
    return chosen >= 0;
}

} // namespace

int seriesmenu(const gameseries* list, int count, int initial)
{
    if (!plat().screens.openseriesmenu())
        return -1;
    if (count < 1) {
        ERRMSG(nullptr, "no level sets found");
        plat().screens.drawseriesmenumessage(nopacks);
        plat().input.anykey();
        plat().screens.closeseriesmenu();
        return -1;
    }
    menu packs = polledmenu(seriesmenucommands, count);
    // The list changes only with the selection, so it is drawn then: a
    // redraw on every 10 ms poll kept a fifth of a core busy.
    packs.show = [&](int selection, bool changed) {
        if (!changed)
            return;
        std::string lines[9];
        serieswindow(list, count, selection, lines);
        const char* text[9];
        for (int i = 0; i < 9; ++i)
            text[i] = lines[i].c_str();
        plat().screens.drawseriesmenu(text);
    };
    menuresult chosen = runmenu(packs, initial < 0 || initial >= count ? 0 : initial);
    plat().screens.closeseriesmenu();
    return chosen.action == MENU_CONFIRM ? chosen.selection : -1;
}

int mainmenu(startupdata* start)
{
    // Read errors and an empty folder alike: the sets already written stay.
    if (!parsedatadir())
        ERRMSG(seriesdatdir, "read error in parsedatadir()\n");
    setmudsuckingfactor(startup::mudsucking);
    // NAME is looked up before any window opens: an unknown one ends the
    // program as the reports end. No set at all leaves the menu to say so.
    gameseries* list = nullptr;
    int count = 0, index = 0;
    if (!findlevelset(start->filename, start->namegiven, &list, &count, &index)) {
        if (start->namegiven)
            return -1;
        list = nullptr;
        count = 0;
    }
    int startlevel = start->levelnum;
    // The resource file is read before the platform starts (it needs none
    // of it), so that a start that cannot go on shows no window.
    if (!initresources()
        || !plat().system.oshwinitialize(silence, soundbufsize, showhistogram, fullscreen)) {
        ERRMSG(nullptr, "cannot initialize program due to previous errors");
        freeserieslist(list, count);
        return -1;
    }
    plat().input.setkeyboardrepeat(1);
    if (volumelevel >= 0)
        plat().sound.setvolume(volumelevel);

    plat().screens.createmenusurface();
    plat().screens.showsplash(splashlines, int(std::size(splashlines)));
    // Without a tile set no level can start: found here, not at the first
    // level start, where it would end the program in the middle of play.
    if (!loadgameresources(0)) {
        ERRMSG(nullptr, "cannot initialize program due to previous errors");
        freeserieslist(list, count);
        plat().screens.freemenusurface();
        return -1;
    }
    plat().screens.showsplashstatus("PRESS ANY BUTTON");
    plat().sound.playmenusong();
    plat().input.setkeyboardinputmode(1);
    plat().input.anykey();

    std::free(start->filename);
    start->filename = nullptr;
    playcontext context;
    std::string notice;
    if (count > 0)
        loadset(&context.levelset, list, index, "cannot read default data file");
    else
        notice = nolevelsetsnotice(seriesdatdir ? seriesdatdir : ".");
    freeserieslist(list, count);

    menu items = polledmenu(mainmenucommands, MENU_ITEMS);
    // Drawn when the selection moves (and on coming back from an action,
    // which may change a label), not on every poll.
    items.show = [&](int selection, bool changed) {
        if (changed)
            drawmenu(context, selection, notice.empty() ? nullptr : notice.c_str());
        else
            plat().sound.soundupdate();
    };
    int selection = MENU_PLAY;
    for (;;) {
        plat().input.setkeyboardinputmode(1);
        selection = runmenu(items, selection).selection;
        switch (selection) {
        case MENU_PLAY:
            playlevelpack(&context, &startlevel);
            break;
        case MENU_SELECTPACK:
            if (selectlevelpack(&context)) {
                startlevel = 0;
                notice.clear();
            }
            selection = MENU_PLAY;
            break;
        case MENU_MUSIC:
            if (plat().sound.ismusicenabled())
                plat().sound.disablemusic();
            else
                plat().sound.enablemusic();
            break;
        default:
            plat().screens.freemenusurface();
            freeseriesdata(&context.levelset);
            return 1;
        }
    }
}

} // namespace mv

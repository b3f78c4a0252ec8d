// The platform record of the SDL implementation, as the game installs it.
#include "platform.h"

#include "sdlidle.h"
#include "sdlin.h"
#include "sdlmenus.h"
#include "sdloshw.h"
#include "sdlout.h"
#include "sdlplay.h"
#include "sdlplayscreens.h"
#include "sdlsfx.h"
#include "sdltimer.h"

namespace mv {

namespace {

platform sdlplatform()
{
    platform p;
    p.clock = {gettickcount, settimer, waitfortick, controlleddelay, idlewait};
    p.input = {input, anykey, anykeybutton, setkeyboardinputmode, setkeyboardrepeat};
    p.display = {displaygame, displayendmessage, setpanelmark, showbuffer, cleardisplay,
                 freedisplay};
    p.screens = {createmenusurface, freemenusurface, showsplash, showsplashstatus, drawmainmenu,
                 openseriesmenu, drawseriesmenu, drawseriesmenumessage, closeseriesmenu,
                 showlevelselect, openingamemenu, drawingamemenu, closeingamemenu, showoops,
                 shownotice, showpaused, drawendnotice, showhelp};
    p.sound = {_updatesound, playsoundeffects, setsoundeffects, ringbell, setvolume,
               changevolume, playmenusong, playgamesongs, enablemusic, disablemusic,
               ismusicenabled, setaudiosystem};
    // The resource loaders and the ruleset's part are left to the start-ups
    // of the modules that serve them.
    p.system.oshwinitialize = oshwinitialize;
    p.system.oshwclosejoystick = oshwclosejoystick;
    p.system.oshwquit = oshwquit;
    return p;
}

} // namespace

const platform& gameplatform()
{
    static const platform record = sdlplatform();
    return record;
}

} // namespace mv

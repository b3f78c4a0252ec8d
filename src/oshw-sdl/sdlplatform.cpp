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

namespace mv
{

namespace
{

// Builds the record by value from functions declared in the included headers. The clock, input,
// display, screens and sound groups are each assigned whole, so a member missing from a list gets
// its default rather than a function from here. The system group is assigned one member at a time,
// so its other members stay as the platform type itself sets them up.
platform sdlplatform()
{
    platform p;
    // Designated, so that the compiler checks each operation against its
    // member's name and order.
    p.clock = {.gettickcount = gettickcount,
               .settimer = settimer,
               .waitfortick = waitfortick,
               .controlleddelay = controlleddelay,
               .idlewait = idlewait};
    p.input = {.input = input,
               .anykey = anykey,
               .anykeybutton = anykeybutton,
               .setkeyboardinputmode = setkeyboardinputmode,
               .setkeyboardrepeat = setkeyboardrepeat};
    // displaygame shows its own frame, while displayendmessage only draws, so its caller must
    // follow it with showbuffer.
    p.display = {.displaygame = displaygame,
                 .displayendmessage = displayendmessage,
                 .setpanelmark = setpanelmark,
                 .showbuffer = showbuffer,
                 .cleardisplay = cleardisplay,
                 .freedisplay = freedisplay};
    // The in-game menu's three operations belong together: open keeps a copy of the view, draw
    // paints over it, close puts it back and frees it.
    p.screens = {.createmenusurface = createmenusurface,
                 .freemenusurface = freemenusurface,
                 .showsplash = showsplash,
                 .showsplashstatus = showsplashstatus,
                 .drawmainmenu = drawmainmenu,
                 .openseriesmenu = openseriesmenu,
                 .drawseriesmenu = drawseriesmenu,
                 .drawseriesmenumessage = drawseriesmenumessage,
                 .closeseriesmenu = closeseriesmenu,
                 .showlevelselect = showlevelselect,
                 .openingamemenu = openingamemenu,
                 .drawingamemenu = drawingamemenu,
                 .closeingamemenu = closeingamemenu,
                 .showoops = showoops,
                 .shownotice = shownotice,
                 .showpaused = showpaused,
                 .drawendnotice = drawendnotice,
                 .showhelp = showhelp};
    p.sound = {.soundupdate = _updatesound,
               .playsoundeffects = playsoundeffects,
               .setsoundeffects = setsoundeffects,
               .ringbell = ringbell,
               .setvolume = setvolume,
               .changevolume = changevolume,
               .playmenusong = playmenusong,
               .playgamesongs = playgamesongs,
               .enablemusic = enablemusic,
               .disablemusic = disablemusic,
               .ismusicenabled = ismusicenabled,
               .setaudiosystem = setaudiosystem};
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
    // Built on the first call and kept until the program ends, so each caller gets the same
    // object. It is const, which is why _sdlplayinitialize() sets rulesetplatform through plat()
    // and not here.
    static const platform record = sdlplatform();
    return record;
}

} // namespace mv

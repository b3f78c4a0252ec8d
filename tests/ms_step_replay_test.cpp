// The MS step rules (legality, the mover, doors, traps, teleports): small
// levels in the text form, a move script each, and the runner line worked
// out by hand from the rules.
#include "replay_support.h"

#include <gtest/gtest.h>

namespace {

const msreplaycase cases[] = {
    // --- doors ---
    // A green key is never used up: one opens both green doors (ticks 4
    // and 8) and the hero reaches the exit at 12.
    {"GreenKeyOpensEveryGreenDoor",
     "time 1\nlegend g Key_Green\nlegend G Door_Green\nmap\n#######\n#@gGGE#\n#######\nend\n",
     "0:E 4:E 8:E 12:E", "level 1 completed tick 12 time 12"},
    // A red key opens one red door: the second refuses him until the clock
    // runs out.
    {"RedKeyOpensOneRedDoor",
     "time 1\nlegend r Key_Red\nlegend R Door_Red\nmap\n#######\n#@rRRE#\n#######\nend\n",
     "0:E 4:E 8:E 12:E", "level 1 lost tick 20 time 20"},

    // --- bear traps ---
    // A key lies over a wired trap whose button (4,2) nobody presses: the
    // step that collects it uncovers the trap, and any wiring to that cell
    // frees him at once, so he walks on at 4 and onto the exit at 8.
    {"TrapUnderACollectedKeyReleasesAtOnce",
     "time 1\nlegend r Key_Red\nmap\n######\n#@r E#\n####-#\n######\nend\n"
     "lower\n\n  x\nend\ntraps 4,2->2,1\n",
     "0:E 4:E 8:E", "level 1 completed tick 8 time 8"},
    // The same trap entered directly: its button is up, so he is held.
    {"TrapEnteredWithItsButtonUpHolds",
     "time 1\nmap\n######\n#@x E#\n####-#\n######\nend\ntraps 4,2->2,1\n", "0:E 4:E 8:E",
     "level 1 lost tick 20 time 20"},

    // --- thin walls ---
    // Standing on a south thin wall, the hero cannot leave southwards
    // (tick 0 is refused and uses his period); he goes round instead.
    {"ThinWallUnderTheHeroRefusesLeaving",
     "time 1\nlegend L Wall_South\nmap\n####\n#@ #\n#E #\n####\nend\nlower\n\n L\nend\n",
     "0:S 4:E 8:S 12:W", "level 1 completed tick 12 time 12"},
    // A south thin wall is entered moving west and left moving north...
    {"ThinWallEnteredFromTheSide", "time 1\nlegend L Wall_South\nmap\n#E##\n#L@#\n####\nend\n",
     "0:W 4:N", "level 1 completed tick 4 time 4"},
    // ...but not entered moving north, across its wall.
    {"ThinWallRefusesEntryAcrossIt", "time 1\nlegend L Wall_South\nmap\n#E#\n#L#\n#@#\n###\nend\n",
     "0:N 4:N", "level 1 lost tick 20 time 20"},
    // A north thin wall is not entered moving south, across its wall.
    {"NorthThinWallRefusesEntryFromAbove",
     "time 1\nlegend L Wall_North\nmap\n#@#\n#L#\n#E#\n###\nend\n", "0:S 4:S",
     "level 1 lost tick 20 time 20"},

    // --- the teleport search ---
    // From the teleport at (1,0) the search goes back to (0,0), then wraps
    // to the last cell (31,31), the only other teleport; he slides west
    // out of it onto the exit at tick 2. (Without the wrap he would stay
    // and slide west into the water.)
    {"TeleportSearchWrapsToTheLastCell",
     "map\n~T@\n"
     "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
     "                              ET\nend\n",
     "0:W", "level 1 completed tick 2 time 1"},

    // --- clone machines ---
    // A block on a clone machine, pushed by the hero, moves off but leaves
    // its picture behind (so he is refused at 0 and again at 44): each push
    // makes one more block. The first fills the upper water (tick 16), the
    // second, pushed at 44, is walked down and fills the lower one (64);
    // he reaches the exit at 72. (Were the machine left bare, there would
    // be no second block, and he would drown in the lower water at 68.)
    {"PushedBlockLeavesItsPictureOnTheMachine",
     "time 4\nmap\n#####\n#   #\n#@O #\n###~#\n###~#\n###E#\n#####\nend\nlower\n\n\n  &\nend\n",
     "0:E 4:N 8:E 12:E 16:S 20:S 24:N 28:N 32:W 36:W 40:S 44:E 48:N 52:E 56:E 60:S 64:S 68:S 72:S",
     "level 1 completed tick 72 time 72"},

    // --- walking into creatures ---
    // A monster does not stop the hero: he walks into the walled-in tank
    // and dies there at once.
    {"HeroWalksIntoATank", "legend t Tank_North\nmap\n####\n#@t#\n####\nend\n", "0:E",
     "level 1 lost tick 0 time 0"},
};

MS_REPLAY_SUITE(Cases, MsStepRules, cases);

} // namespace

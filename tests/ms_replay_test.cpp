// Replays of small MS levels: each row is a level in the text form, a move
// script and the runner line the rules demand, worked out by hand.
#include "replay_support.h"

#include <gtest/gtest.h>

namespace {

const msreplaycase cases[] = {
    // --- the hero's pace and input ---
    // A command every tick from 5: he moves at 5, then not before the next
    // 4-tick period (8), then at 12 onto the exit.
    {"HeroPaceOneMovePerPeriod", "map\n######\n#@  E#\n######\nend\n",
     "5:E 6:E 7:E 8:E 9:E 10:E 11:E 12:E", "level 1 completed tick 12 time 12"},
    // Only the vertical part of a diagonal is taken.
    {"DiagonalTakesVerticalPart", "map\n####\n#@ #\n#E #\n####\nend\n", "0:SE",
     "level 1 completed tick 0 time 0"},
    // Mouse target (3, -3): north first (ties favour the vertical), then the
    // longer axis each time; moves on even ticks after the first.
    // An absolute target beyond reach is brought within eight cells: (31,31)
    // from (1,1) becomes (9,9), the exit, 16 steps away.
    {"FarAbsoluteTargetIsClamped",
     "map\n############\n#@         #\n#          #\n#          #\n#          #\n#          #\n"
     "#          #\n#          #\n#          #\n#        E #\n#          #\n############\nend\n",
     "0:1535", "level 1 completed tick 60 time 60"},
    {"MouseTargetSteers", "map\n######\n#   E#\n#    #\n#    #\n#@   #\n######\nend\n",
     "0:142", "level 1 completed tick 20 time 20"},

    // --- the turn sequence ---
    // A tank reaches the hero in the monster phase of tick 8: the run ends
    // before the clock is adjusted, so it counts one tick less.
    {"MonsterPhaseDeathCountsOneTickLess", "legend t Tank_West\nmap\n#####\n#@ t#\n#####\nend\n",
     "", "level 1 lost tick 8 time 7"},
    // At tick 4 the tank moves first; the hero then walks into it: a death
    // in the hero's phase keeps the full count.
    {"MonstersMoveBeforeHero", "legend t Tank_West\nmap\n#####\n#@ t#\n#####\nend\n", "4:E",
     "level 1 lost tick 4 time 4"},
    {"TimeLimitLosesAtTheLimit", "time 10\nmap\n###\n#@#\n###\nend\n", "",
     "level 1 lost tick 200 time 200"},
    // An unlisted monster never moves but still kills the hero who walks in;
    // a list entry naming an empty cell is skipped with a warning.
    {"UnlistedMonsterStaysPut",
     "legend t Tank_West\nmap\n######\n#@  t#\n######\nend\ncreatures 2,1\n",
     "0:E 4:E 8:E", "level 1 lost tick 8 time 8"},

    // --- force floors ---
    {"ForceFloorCarriesHero", "map\n###\n#@#\n#v#\n#v#\n#E#\n###\nend\n", "0:S",
     "level 1 completed tick 4 time 3"},
    // With force boots the floor does not carry him.
    {"ForceBootsStandOnForceFloor", "map\n####\n#@s#\n#<<#\n# E#\n####\nend\n", "0:E 4:S 8:S",
     "level 1 completed tick 8 time 8"},
    // Carried east, he may step north off the floor at once.
    {"SteerOffForceFloor", "map\n#####\n#@E##\n#>>>#\n#####\nend\n", "0:S 2:N",
     "level 1 completed tick 2 time 2"},
    // Pressing the way the floor already pushes is ignored.
    {"PushingAlongForceFloorIgnored", "map\n#####\n#@###\n#>>E#\n#####\nend\n", "0:S 2:E",
     "level 1 completed tick 4 time 3"},
    // The thief takes the boots: the force floor carries him again.
    {"ThiefTakesBoots", "map\n######\n#@s$ #\n###>E#\n######\nend\n", "0:E 4:E 8:S 12:E",
     "level 1 completed tick 10 time 9"},

    // --- ice ---
    // Entering a south-west corner moving south turns the slide east.
    {"IceCornerTurns", "legend 4 IceCorner_SouthWest\nmap\n#####\n#@###\n#4=E#\n#####\nend\n",
     "0:S", "level 1 completed tick 4 time 3"},
    // Sliding into a wall bounces back the way he came, onto the exit that
    // lay under his start.
    {"IceBounceOffWall", "map\n###\n#@#\n#=#\n#=#\n###\nend\nlower\n\n E\nend\n", "0:S",
     "level 1 completed tick 6 time 5"},
    // Turned north by a south-east corner into a wall: the bounce off the
    // corner goes west.
    {"IceCornerBounce",
     "legend 3 IceCorner_SouthEast\nmap\n####\n#@3#\n####\nend\nlower\n\n E\nend\n", "0:E",
     "level 1 completed tick 2 time 1"},
    {"IceBootsWalkOnIce", "map\n#######\n#@k==E#\n#######\nend\n", "0:E 4:E 8:E 12:E",
     "level 1 completed tick 12 time 12"},
    // A block pushed onto ice slides on the next even tick (into the water,
    // which becomes dirt) before the hero moves again.
    {"PushedBlockSlidesOnIce", "map\n#######\n#@O=~E#\n#######\nend\n", "0:E 4:E 8:E",
     "level 1 completed tick 8 time 8"},

    // --- teleports ---
    // The search runs backwards from the teleport entered: (1,1) leads to
    // (2,0), not forward to (4,2) with water beyond it.
    {"TeleportSearchesBackwards", "map\n  TE\n@T\n    T~\nend\n", "0:E",
     "level 1 completed tick 2 time 1"},
    // A lone teleport keeps the hero where he entered; he slides on.
    {"LoneTeleportKeepsHero", "map\n#####\n#@TE#\n#####\nend\n", "0:E",
     "level 1 completed tick 2 time 1"},

    // --- monsters ---
    {"BallBouncesBack", "legend a Ball_East\nmap\n#####\n#@ a#\n#####\nend\n", "",
     "level 1 lost tick 8 time 7"},
    // A glider blocked ahead turns left before right.
    {"GliderTurnsLeftFirst", "legend g Glider_North\nmap\n######\n######\n#@ g #\n######\nend\n",
     "", "level 1 lost tick 8 time 7"},
    // A fireball turns right before left.
    {"FireballTurnsRightFirst",
     "legend f Fireball_North\nmap\n#######\n#######\n#  f @#\n#######\nend\n", "",
     "level 1 lost tick 8 time 7"},
    // A bug prefers its left even with the way ahead open.
    {"BugKeepsLeft", "legend u Bug_North\nmap\n######\n### ##\n#@ u #\n######\nend\n", "",
     "level 1 lost tick 8 time 7"},
    // A paramecium prefers its right.
    {"ParameciumKeepsRight",
     "legend p Paramecium_North\nmap\n######\n### ##\n## p @#\n######\nend\n", "",
     "level 1 lost tick 8 time 7"},
    // Teeth two east and two south of the hero go north first; they act on
    // ticks where (tick + stepping) & 4 is 0.
    {"TeethChaseHero", "legend t Teeth_North\nmap\n#####\n#@  #\n#   #\n#  t#\n#####\nend\n", "",
     "level 1 lost tick 32 time 31"},
    {"TeethOtherStepping",
     "legend t Teeth_North\nmap\n#####\n#@  #\n#   #\n#  t#\n#####\nend\n", "",
     "level 1 lost tick 28 time 27", 0, 4},
    // Walkers draw their turn: seed 0 puts right first, seed 13 left first.
    {"WalkerDrawSeed0", "legend w Walker_North\nmap\n######\n######\n#@ w #\n######\nend\n", "",
     "level 1 lost tick 16 time 15", 0},
    {"WalkerDrawSeed13", "legend w Walker_North\nmap\n######\n######\n#@ w #\n######\nend\n", "",
     "level 1 lost tick 8 time 7", 13},
    // A blob shuffles all four ways on every move (seed 0).
    {"BlobDrawSeed0", "legend o Blob_North\nmap\n######\n######\n#@ o #\n######\nend\n", "",
     "level 1 lost tick 48 time 47", 0},

    // A bug in a trap takes the direction the monster before it last tried
    // (the tank's west), not its own choice (east).
    {"TrappedBugFollowsLastMonster",
     "legend u Bug_East\nlegend t Tank_West\nmap\n########\n#@  u t#\n######O#\n########\nend\n"
     "lower\n\n    x\n      -\nend\ncreatures 6,1 4,1\ntraps 6,2->4,1\n",
     "", "level 1 lost tick 12 time 11"},

    // --- buttons, traps, clone machines ---
    // A tank facing a wall stays until the blue button turns it round.
    {"BlueButtonTurnsTank", "legend t Tank_East\nlegend b BlueButton\nmap\n#######\n#@b  t#\n#######\nend\n",
     "0:E", "level 1 lost tick 12 time 11"},
    // A trap whose button is covered at start holds its occupant open.
    {"TrapButtonCoveredAtStart",
     "legend t Tank_West\nmap\n#######\n#@ t O#\n#######\nend\nlower\n\n   x -\nend\ntraps 5,1->3,1\n",
     "", "level 1 lost tick 8 time 7"},
    {"TrapHoldsWithoutButton",
     "time 2\nlegend t Tank_West\nmap\n#######\n#@ t -#\n#######\nend\nlower\n\n   x\nend\ntraps 5,1->3,1\n",
     "", "level 1 lost tick 40 time 40"},
    // The hero on the brown button releases the tank.
    {"BrownButtonReleasesTrap",
     "legend t Tank_West\nmap\n######\n#@- t#\n######\nend\nlower\n\n    x\nend\ntraps 2,1->4,1\n",
     "0:E", "level 1 lost tick 8 time 7"},
    // A block pushed onto the brown button opens the trap once the hero's
    // own step is done.
    {"BlockPressesBrownButton",
     "legend t Tank_North\nmap\n#####\n#@O-#\n## ##\n## ##\n##t##\n#####\nend\nlower\n\n\n\n\n  x\nend\ntraps 3,1->2,4\n",
     "0:E", "level 1 lost tick 12 time 11"},
    // The block moves onto the button, but the hero is then refused (the
    // block hid a west-facing thin wall): the pending press is dropped.
    {"PendingPressDroppedWhenStepRefused",
     "time 2\nlegend t Tank_North\nlegend L Wall_West\nmap\n#####\n#@O-#\n## ##\n## ##\n##t##\n#####\nend\nlower\n\n  L\n\n\n  x\nend\ntraps 3,1->2,4\n",
     "0:E", "level 1 lost tick 40 time 40"},
    // The red button clones the tank on the machine; the clone leaves it.
    {"CloneMachineMakesTank",
     "legend t Tank_West\nmap\n######\n#@  t#\n#+####\n######\nend\nlower\n\n    &\nend\nclones 1,2->4,1\n",
     "0:S 4:N", "level 1 lost tick 12 time 11"},
    // A block on a clone machine is pushed out at once, onto the hero.
    {"CloneMachineLaunchesBlock",
     "legend k Block_East\nmap\n#####\n#k+@#\n#####\nend\nlower\n\n &\nend\nclones 2,1->1,1\n",
     "0:W", "level 1 lost tick 0 time 0"},
    {"GreenButtonOpensToggleWall",
     "legend g GreenButton\nlegend C ToggleWall_Closed\nmap\n######\n#@gCE#\n######\nend\n",
     "0:E 4:E 8:E", "level 1 completed tick 8 time 8"},
    // A toggle wall covered during play still switches: the hero pushes the
    // block onto the open wall and steps onto the green button it hid, which
    // closes the wall under the block. Pushed on at 4, the block uncovers a
    // closed wall that refuses him; he goes south to the exit at 8.
    {"CoveredToggleWallSwitches",
     "time 1\nlegend g GreenButton\nlegend o ToggleWall_Open\n"
     "map\n#######\n#@Oo  #\n##E####\n#######\nend\nlower\n\n  g\nend\n",
     "0:E 4:E 8:S", "level 1 completed tick 8 time 8"},
    // A toggle wall buried under a key at start is inert for good.
    {"BuriedToggleWallIsInert",
     "time 1\nlegend g GreenButton\nlegend C ToggleWall_Closed\nmap\n######\n#@gyE#\n######\nend\nlower\n\n   C\nend\n",
     "0:E 4:E 8:E", "level 1 lost tick 20 time 20"},

    // --- floors and objects ---
    {"BombKillsHero", "map\n#####\n#@*E#\n#####\nend\n", "0:E", "level 1 lost tick 0 time 0"},
    {"BlockClearsBomb", "map\n######\n#@O*E#\n######\nend\n", "0:E 4:E 8:E",
     "level 1 completed tick 8 time 8"},
    {"MonsterDiesOnBomb", "time 1\nlegend t Tank_West\nmap\n######\n#@ *t#\n######\nend\n", "",
     "level 1 lost tick 20 time 20"},
    {"WaterDrownsHero", "map\n####\n#@~#\n####\nend\n", "0:E", "level 1 lost tick 0 time 0"},
    {"WaterBootsSwim", "map\n######\n#@w~E#\n######\nend\n", "0:E 4:E 8:E",
     "level 1 completed tick 8 time 8"},
    {"FireBurnsHero", "map\n####\n#@F#\n####\nend\n", "0:E", "level 1 lost tick 0 time 0"},
    {"FireBootsWalkThrough", "map\n######\n#@fFE#\n######\nend\n", "0:E 4:E 8:E",
     "level 1 completed tick 8 time 8"},
    {"BlockFillsWater", "map\n######\n#@O~E#\n######\nend\n", "0:E 4:E 8:E",
     "level 1 completed tick 8 time 8"},
    // A block pushed onto fire stays there; pushed on, it uncovers the fire.
    {"BlockLeavesFireBehind", "map\n#######\n#@OF E#\n#######\nend\n", "0:E 4:E",
     "level 1 lost tick 4 time 4"},
    {"GliderCrossesWater", "legend g Glider_West\nmap\n######\n#@ ~g#\n######\nend\n", "",
     "level 1 lost tick 12 time 11"},
    {"TankDrowns", "time 1\nlegend t Tank_West\nmap\n######\n#@ ~t#\n######\nend\n", "",
     "level 1 lost tick 20 time 20"},
    {"FireballCrossesFire", "legend f Fireball_West\nmap\n######\n#@ Ff#\n######\nend\n", "",
     "level 1 lost tick 12 time 11"},
    {"GliderBurns", "time 1\nlegend g Glider_West\nmap\n######\n#@ Fg#\n######\nend\n", "",
     "level 1 lost tick 20 time 20"},
    // A bug will not enter fire: it stops there facing it.
    {"BugRefusesFire", "time 1\nlegend u Bug_West\nmap\n######\n#@ Fu#\n######\nend\n", "",
     "level 1 lost tick 20 time 20"},
    {"KeyOpensDoor", "map\n######\n#@rRE#\n######\nend\n", "0:E 4:E 8:E",
     "level 1 completed tick 8 time 8"},
    {"DoorNeedsKey", "time 1\nmap\n#####\n#@RE#\n#####\nend\n", "0:E 4:E",
     "level 1 lost tick 20 time 20"},
    {"SocketOpensWithChips", "map\n######\n#@cHE#\n######\nend\n", "0:E 4:E 8:E",
     "level 1 completed tick 8 time 8"},
    // A key lying over a creature is collected, and the hero dies there.
    {"KeyOverCreatureKills", "legend t Tank_North\nmap\n####\n#@r#\n####\nend\nlower\n\n  t\nend\n",
     "0:E", "level 1 lost tick 0 time 0"},
    // A popup wall stays behind him as a wall: the way back is closed.
    {"PopupWallClosesBehind",
     "time 1\nlegend P PopupWall\nmap\n######\n#E@P #\n######\nend\n", "0:E 4:E 8:W 12:W 16:W",
     "level 1 lost tick 20 time 20"},
    {"FakeBlueWallVanishes", "legend f BlueWall_Fake\nmap\n#####\n#@fE#\n#####\nend\n", "0:E 4:E",
     "level 1 completed tick 4 time 4"},
    {"RealBlueWallStops", "time 1\nlegend f BlueWall_Real\nmap\n#####\n#@fE#\n#####\nend\n",
     "0:E 4:E", "level 1 lost tick 20 time 20"},

    // --- odd levels play on ---
    // A creature list naming the hero's own cell makes no monster of him.
    {"ListedHeroIsStillTheHero", "map\n####\n#@E#\n####\nend\ncreatures 1,1\n", "0:E",
     "level 1 completed tick 0 time 0"},
    // An entry off the map is skipped with a warning.
    {"OffMapCreatureEntrySkipped",
     "legend t Tank_West\nmap\n#####\n#@ t#\n#####\nend\ncreatures 40,1 3,1\n", "",
     "level 1 lost tick 8 time 7"},
    // A chip count of 32768 or more never reaches zero: the socket stays shut.
    {"SocketWithHugeChipCountStaysShut", "time 1\nchips 40000\nmap\n#####\n#@HE#\n#####\nend\n",
     "0:E 4:E", "level 1 lost tick 20 time 20"},
    // A block under a key cannot be reached: it stands like a wall.
    {"BlockUnderKeyStandsFirm", "time 1\nmap\n#####\n#@rE#\n#####\nend\nlower\n\n  O\nend\n",
     "0:E 4:E", "level 1 lost tick 20 time 20"},

    // --- what each class may enter ---
    // Nine lanes, each refusing the hero's step east: a pushed block is kept
    // out of a red door, a socket, dirt, a fake blue wall, a closed toggle
    // wall and an ice corner walled on the east; the hero himself out of an
    // invisible wall, a clone machine and an ice corner walled on the east.
    // A lane that let him in would leave him off the column that leads down
    // to the exit.
    {"BlocksAndHeroRefusedByTheirTiles",
     "legend H Socket\nlegend F BlueWall_Fake\nlegend t ToggleWall_Closed\n"
     "legend 9 IceCorner_NorthWest\nlegend 1 IceCorner_SouthWest\nmap\n#######\n"
     "#@OR###\n# #####\n# OH###\n# #####\n# Od###\n# #####\n# OF###\n# #####\n"
     "# Ot###\n# #####\n# O9###\n# #####\n# i####\n# #####\n# &####\n# #####\n"
     "# 1####\n# #####\n#E#####\n#######\nend\n",
     "0:E 4:S 8:S 12:E 16:S 20:S 24:E 28:S 32:S 36:E 40:S 44:S 48:"
     "E 52:S 56:S 60:E 64:S 68:S 72:E 76:S 80:S 84:E 88:S 92:S 96:E 100:S 104:S",
     "level 1 completed tick 104 time 104"},
    // Tanks facing the hero's column behind tiles no monster may enter: a
    // blue door, a ziza, a thief, a random force floor, fire boots, a popup
    // wall, a wall on the cell's east side, dirt, a red, a yellow and a
    // green door. The hero sets off at 40; a tank let through would be
    // standing in his column by then.
    {"MonstersRefusedByTheirTiles",
     "legend t Tank_West\nlegend p PopupWall\nlegend w Wall_SouthEast\nmap\n#####\n"
     "#@Bt#\n# ###\n# ct#\n# ###\n# $t#\n# ###\n# %t#\n# ###\n# ft#\n# ###\n# pt#\n"
     "# ###\n# wt#\n# ###\n# dt#\n# ###\n# Rt#\n# ###\n# Yt#\n# ###\n# Gt#\n# ###\n"
     "#E###\n#####\nend\n",
     "40:S 44:S 48:S 52:S 56:S 60:S 64:S 68:S 72:S 76:S 80:S 84:S 88:S 92:S 96"
     ":S 100:S 104:S 108:S 112:S 116:S 120:S 124:S",
     "level 1 completed tick 124 time 124"},

    // --- ice corners, every corner both ways ---
    // A clockwise spiral: the north-east corner turns him from east to
    // south, the south-east from south to west, the south-west from west to
    // north, the north-west from north to east; 19 cells, one slide every
    // other tick after the first step, the last in the monster phase. Open
    // floor beyond each corner's walls: a wrong turn would not bounce back.
    {"IceSpiralClockwise",
     "legend 1 IceCorner_SouthWest\nlegend 2 IceCorner_SouthEast\n"
     "legend 3 IceCorner_NorthEast\nlegend 9 IceCorner_NorthWest\nmap\n##########\n"
     "#        #\n# @====3 #\n#  9==E= #\n#  =   = #\n#  =   = #\n#  1===2 #\n"
     "#        #\n##########\nend\n",
     "0:E", "level 1 completed tick 36 time 35"},
    // The mirror image: west to south, south to east, east to north, north
    // to west.
    {"IceSpiralAnticlockwise",
     "legend 1 IceCorner_SouthWest\nlegend 2 IceCorner_SouthEast\n"
     "legend 3 IceCorner_NorthEast\nlegend 9 IceCorner_NorthWest\nmap\n##########\n"
     "#        #\n# 9====@ #\n# =E==3  #\n# =   =  #\n# =   =  #\n# 1===2  #\n"
     "#        #\n##########\nend\n",
     "0:W", "level 1 completed tick 36 time 35"},

    // --- what arrivals leave behind ---
    // The first block fills the water with dirt, which keeps the second
    // block out when it is pushed north: the hero stays below it and walks
    // on to the exit.
    {"FilledWaterKeepsABlockOut",
     "map\n######\n#@O~ #\n#  O #\n#    #\n#   E#\n######\nend\n",
     "0:E 4:S 8:S 12:E 16:N 20:E 24:S", "level 1 completed tick 24 time 24"},
    // The tank dies on the bomb and takes it with it: the hero walks over
    // the cell.
    {"MonsterUsesUpTheBomb",
     "legend t Tank_West\nmap\n#######\n#@ *tE#\n#######\nend\n",
     "12:E 16:E 20:E 24:E", "level 1 completed tick 24 time 24"},
    {"WestForceFloorCarriesWest", "map\n######\n#E<<@#\n######\nend\n", "0:W",
     "level 1 completed tick 4 time 3"},
};

MS_REPLAY_SUITE(Rules, MsReplay, cases);

// The teleport search wraps from the first cell to the last.
TEST(MsReplayTeleport, SearchWrapsToTheLastCell)
{
    std::string source = "ruleset ms\nlevel 1\nmap\n@T~\n";
    for (int row = 1; row < 31; ++row)
        source += "\n";
    source += std::string(30, ' ') + "TE\nend\n";
    EXPECT_EQ(replaylevel(source, 1, "0:E"), "level 1 completed tick 2 time 1");
}

} // namespace

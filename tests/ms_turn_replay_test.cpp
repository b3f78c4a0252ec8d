// The MS turn rules: small levels in the text form, a move script each,
// and the runner line worked out by hand from the rules (the comments give
// the tick-by-tick reasoning).
#include "replay_support.h"

#include <gtest/gtest.h>

namespace {

const msreplaycase cases[] = {
    // --- the slip list ---
    // Tick 0 the hero's red button launches a block south onto ice (it
    // joins the slip list first); tick 4 the hero steps onto a force floor
    // and goes to the front of the list. Tick 6 he slides into the open cell
    // first, and the block sliding in after him kills him. (Block first, he
    // would be stopped by it and live.)
    {"HeroSlidesBeforeAnEarlierBlock",
     "legend k Block_South\nmap\n#####\n###k#\n###=#\n###=#\n#@#=#\n#+> #\n#####\nend\n"
     "lower\n\n   &\nend\nclones 1,5->3,1\n",
     "0:S 4:E", "level 1 lost tick 6 time 5"},
    // The pushed block slides onto a red button at tick 4 and stops; the
    // clone it launches north onto ice joins the list right behind it, so
    // that entry is skipped this tick. The clone reaches the hero at tick 6,
    // not tick 4.
    {"StoppedSliderSkipsTheEntryItAdded",
     "legend k Block_North\nmap\n#######\n#@O==+#\n##=####\n##k####\n#######\nend\n"
     "lower\n\n\n\n  &\nend\nclones 5,1->2,3\n",
     "0:E", "level 1 lost tick 6 time 5"},
    // A block held against a wall by a force floor fails every slide and
    // goes to the end of the list each time, where it is tried again; the
    // tank that joined behind it at tick 4 thus first slides at tick 6, and
    // reaches the hero at 8 (not 6).
    {"FailedSliderMovesToTheBack",
     "legend t Tank_North\nmap\n##########\n#@O^######\n##^#######\n##^#######\n##t#######\n##########\nend\n",
     "0:E", "level 1 lost tick 8 time 7"},
    // The block bounces off the wall at tick 4 and slides back west; the
    // hero's push east against that slide is refused, so it reaches him at 6.
    {"PushAgainstTheSlideIsRefused", "map\n######\n#@O==#\n######\nend\n", "0:E 4:E",
     "level 1 lost tick 6 time 5"},
    // A launched block slides into the trap at tick 2 and keeps trying to
    // slide on; the hero's brown button frees it at tick 4, and it slides
    // on into him, standing on that button, at tick 10.
    {"BlockSlidesThroughTrapOnceReleased",
     "legend k Block_East\nmap\n########\n#k=x==-#\n######+#\n######@#\n########\nend\n"
     "lower\n\n &\nend\ntraps 6,1->3,1\nclones 6,2->1,1\n",
     "0:N 4:N", "level 1 lost tick 10 time 9"},

    // The hero pushes the top one of two stacked blocks: the one below
    // is cleared away, so he steps in behind the pushed one.
    {"PushClearsTheBlockBeneath", "time 1\nmap\n####\n##E#\n#@O #\n####\nend\nlower\n\n\n  O\nend\n",
     "0:E 4:N", "level 1 completed tick 4 time 4"},
    // Blocks may be pushed onto the exit (and off it again).
    {"BlockCrossesTheExit", "time 1\nmap\n######\n#@OE #\n######\nend\n", "0:E 4:E",
     "level 1 completed tick 4 time 4"},
    // A block may be pushed onto a hint button; he follows and goes south.
    {"BlockOntoAHintButton", "time 1\nmap\n#####\n#@O?#\n##E##\n#####\nend\n", "0:E 4:S",
     "level 1 completed tick 4 time 4"},

    // --- floors ---
    // Seed 0: the random force floor first draws north (a wall); the failed
    // slide at tick 2 draws again, south, onto the exit at tick 4.
    {"RandomForceFloorDrawsAgainWhenBlocked", "map\n####\n####\n#@%#\n##E#\n####\nend\n", "0:E",
     "level 1 completed tick 4 time 3"},
    // Slid into a wall, the hero may steer off the force floor at once:
    // the failed slide at tick 2 frees him from his tick-0 move.
    {"BlockedForceFloorLetsHeroSteer", "time 1\nmap\n####\n##E#\n#@>#\n####\nend\n", "0:E 2:N",
     "level 1 completed tick 2 time 2"},
    // On ice the hero's command is ignored: he slides on to the exit.
    {"IceIgnoresTheCommand", "time 1\nmap\n#######\n### ###\n#@===E#\n#######\nend\n", "0:E 2:N",
     "level 1 completed tick 6 time 5"},

    // --- teleports ---
    // The exit teleport pushes the block in front of it at once, uncovering
    // the exit under it; the hero slides onto the exit at tick 2.
    {"TeleportPushesTheBlockAhead",
     "time 1\nmap\n#####\n#TO #\n#####\n#@T #\n#####\nend\nlower\n\n  E\nend\n", "0:E",
     "level 1 completed tick 2 time 1"},

    // A tank entering a teleport leaves by the one before it in the map
    // (not by the later one, with water beyond) and slides on at once.
    {"MonsterTeleportsBackwards",
     "time 1\nlegend t Tank_West\nmap\n######\n#@  T#\n####Tt\n##~T##\n######\nend\n", "",
     "level 1 lost tick 12 time 11"},

    // --- the hero's pace ---
    // A refused move still uses up the period; the input waits (kept) until
    // tick 4.
    {"RefusedMoveUsesThePeriod", "map\n####\n#@E#\n####\nend\n", "1:N 2:E 3:K 4:K",
     "level 1 completed tick 4 time 4"},
    // A command while the hero is still in his period cancels his mouse
    // target: after his first step (tick 2) he stands still.
    {"CommandCancelsTheMouseTarget", "time 1\nmap\n######\n#@  E#\n######\nend\n", "0:199 3:N",
     "level 1 lost tick 20 time 20"},
    {"MouseTargetWithoutCancel", "time 1\nmap\n######\n#@  E#\n######\nend\n", "0:199",
     "level 1 completed tick 8 time 8"},

    // --- the clock ---
    // The clock is read after the monsters and the sliding objects: at the
    // limit tick a monster still gets the hero first (one tick less counted),
    // and a slide still reaches the exit; the hero's own step comes too late.
    {"MonsterBeatsTheClock", "time 1\nlegend t Tank_West\nmap\n########\n#@    t#\n########\nend\n",
     "", "level 1 lost tick 20 time 19"},
    {"SlideBeatsTheClock", "time 1\nmap\n###\n#@#\n#v#\n#v#\n#v#\n#v#\n#E#\n###\nend\n", "12:S",
     "level 1 completed tick 20 time 19"},
    {"StepAtTheLimitIsTooLate", "time 1\nmap\n####\n#@E#\n####\nend\n", "20:E",
     "level 1 lost tick 20 time 20"},

    // --- monsters ---
    // Teeth three west and one north of the hero go west first; at equal
    // distances north. The water north of them is never entered.
    {"TeethGoAlongTheLongerAxis", "legend t Teeth_North\nmap\n######\n#@  ~#\n#   t#\n######\nend\n",
     "", "level 1 lost tick 32 time 31"},
    // Teeth as far east as south of the hero (two each) go north first, not
    // west onto the bomb: they reach him at tick 32. (West first they would
    // die there, and the level would end by the clock at tick 60.)
    {"TeethOnATieGoVerticalFirst",
     "time 3\nlegend t Teeth_North\nmap\n#####\n#@  #\n#   #\n# *t#\n#####\nend\n", "",
     "level 1 lost tick 32 time 31"},
    // A tank turned south by an ice corner: the released bug in the trap,
    // after it in the list, follows that slide (into water), not the
    // tank's westward try (towards the hero).
    {"TrappedBugFollowsASlideStart",
     "time 1\nlegend t Tank_West\nlegend u Bug_North\nlegend k IceCorner_NorthWest\n"
     "map\n##########\n#@  u#####\n####~#kt##\n####O#####\n##########\nend\n"
     "lower\n\n    x\n\n    -\nend\ncreatures 7,2 4,1\ntraps 4,3->4,1\n",
     "", "level 1 lost tick 20 time 20"},
    // A walker held in a trap draws nothing: the free walker after it gets
    // the first draw of seed 0 (east, west, south), finds east walled and
    // goes west to the hero. (With the second draw it would go south into
    // the water.)
    {"TrappedWalkerDrawsNothing",
     "time 1\nlegend w Walker_North\nmap\n#######\n#######\n#@ w###\n###~###\n#w#####\n#######\nend\n"
     "lower\n\n\n\n\n x\nend\ncreatures 1,4 3,2\n",
     "", "level 1 lost tick 8 time 7"},
    // A blob held in a trap still draws its shuffle (stepping 4 lets it act
    // at tick 4): the walker after it gets the second draw of seed 0 (east,
    // south, west) and, walled east, goes south onto the hero.
    {"TrappedBlobStillDraws",
     "time 1\nlegend w Walker_North\nlegend o Blob_North\nmap\n#######\n#######\n##~w###\n###@###\n#o#####\n#######\nend\n"
     "lower\n\n\n\n\n x\nend\ncreatures 1,4 3,2\n",
     "", "level 1 lost tick 4 time 3", 0, 4},
    // One step presses two blue buttons: the hero's own (under the block
    // he pushes) at once, the block's after his step. The tank is turned
    // twice, so it still faces the wall and never comes north to him.
    {"TwoBluePressesInOneStepCancel",
     "time 1\nlegend t Tank_South\nlegend b BlueButton\nmap\n########\n#@Ob####\n## #####\n## #####\n## #####\n##t#####\n########\nend\n"
     "lower\n\n  b\nend\n",
     "0:E", "level 1 lost tick 20 time 20"},
    {"OneBluePressTurnsTheTank",
     "legend t Tank_South\nlegend b BlueButton\nmap\n########\n#@Ob####\n## #####\n## #####\n## #####\n##t#####\n########\nend\n",
     "0:E", "level 1 lost tick 16 time 15"},
    // A monster walking into the swimming hero arrives on the water under
    // him and drowns there; he lives and steps onto the exit.
    {"TankDrownsUnderTheSwimmingHero",
     "legend t Tank_West\nmap\n#######\n#@w~ t#\n###E###\n#######\nend\n", "0:E 4:E 8:S",
     "level 1 completed tick 8 time 8"},
    // A bear trap whose button is held down (a block on it) releases a tank
    // the moment it enters; it goes on at the next monster tick.
    {"TrapWithButtonHeldReleasesAtOnce",
     "legend t Tank_West\nmap\n#######\n#@  xt#\n#####O#\n#######\nend\nlower\n\n\n     -\nend\n"
     "traps 5,2->4,1\n",
     "", "level 1 lost tick 16 time 15"},
    // Monsters walk over keys but not onto boots.
    {"MonsterCrossesAKey", "legend t Tank_West\nmap\n######\n#@ rt#\n######\nend\n", "",
     "level 1 lost tick 12 time 11"},
    {"MonsterCrossesABlueKey", "legend t Tank_West\nmap\n######\n#@ bt#\n######\nend\n", "",
     "level 1 lost tick 12 time 11"},
    {"MonsterStopsAtBoots", "time 1\nlegend t Tank_West\nmap\n######\n#@ st#\n######\nend\n", "",
     "level 1 lost tick 20 time 20"},
    {"MonsterStopsAtGravel", "time 1\nlegend t Tank_West\nmap\n######\n#@ :t#\n######\nend\n", "",
     "level 1 lost tick 20 time 20"},
    {"MonsterStopsAtTheExit", "time 1\nlegend t Tank_West\nmap\n######\n#@ Et#\n######\nend\n", "",
     "level 1 lost tick 20 time 20"},
    // A fireball walks through fire, over a key and off again.
    {"FireballCrossesFireAndKey", "legend f Fireball_West\nmap\n#######\n#@ rFf#\n#######\nend\n", "",
     "level 1 lost tick 16 time 15"},
};

MS_REPLAY_SUITE(Cases, MsTurnRules, cases);

} // namespace

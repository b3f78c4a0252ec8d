// Polls of the input layer as sequences: SDL events pushed before a poll are
// delivered by that poll's event pump, and each poll's command is checked.
#include "inputfixture.h"
#include "state.h"

#include <functional>
#include <map>
#include <string>

namespace {

using namespace mv;

// One poll: the events pushed before it and the command it must return.
struct poll {
    std::function<void()> events;
    int expect;
};

// Stands for a poll with no new events, so its command comes only from the state that earlier
// polls left behind.
void none() {}

// Runs the polls in order on one shared input state, so each expected command depends on the polls
// before it. A key still down at the end of the list stays down for whatever the test does next. A
// mismatch does not stop the sequence, and the message counts polls from 1.
void expectpolls(const std::vector<poll>& polls, const std::string& what)
{
    for (size_t i = 0; i < polls.size(); ++i) {
        polls[i].events();
        EXPECT_EQ(input(0), polls[i].expect) << what << ", poll " << i + 1;
    }
}

TEST_F(InputTest, HeldDirectionByStyle)
{
    auto press = [] { pushkey(SDLK_UP, 1); };
    auto release = [] { pushkey(SDLK_UP, 0); };
    // In keyboard style the press acts at once, the next two polls give CMD_KEEP, and from the
    // fourth poll on the direction repeats while it is held. The closing release leaves no key
    // down for the next sequence.
    style(0);
    expectpolls({{press, NORTH}, {none, CMD_KEEP}, {none, CMD_KEEP}, {none, NORTH},
                 {none, NORTH}, {release, CMD_NONE}},
                "keyboard style");
    // Joystick style has no keep phase: the second poll already repeats the direction.
    style(1);
    expectpolls({{press, NORTH}, {none, NORTH}, {none, NORTH}, {release, CMD_NONE}},
                "joystick style");
    // A key repeat while held acts like a new press.
    style(0);
    // The second press comes without a release before it. Poll 3 then gives NORTH, where the plain
    // hold above gives its second CMD_KEEP, and poll 4 gives NORTH again, so the repeat does not
    // start another pair of keeps.
    expectpolls({{press, NORTH}, {none, CMD_KEEP}, {press, NORTH}, {none, NORTH},
                 {release, CMD_NONE}},
                "keyboard style with a repeat");
}

TEST_F(InputTest, HeldButtonByStyle)
{
    fakedevices::kind = JOYSTICK_HANDHELD;
    auto press = [] { pushbutton(4, 1); };
    style(0);
    // A held button keeps the same timing as a held key: the command, two keeps, the command
    // again, and CMD_NONE on the poll that sees the release.
    expectpolls({{press, SOUTH}, {none, CMD_KEEP}, {none, CMD_KEEP}, {none, SOUTH},
                 {[] { pushbutton(4, 0); }, CMD_NONE}},
                "keyboard style");
    style(1);
    expectpolls({{press, SOUTH}, {none, SOUTH}, {[] { pushbutton(4, 0); }, CMD_NONE}},
                "joystick style");
}

TEST_F(InputTest, PerpendicularDirectionsMergeInJoystickStyle)
{
    fakedevices::kind = JOYSTICK_HANDHELD;
    // Both presses are queued before the same poll, so neither button has a head start over the
    // other.
    auto northeast = [] {
        pushbutton(0, 1);
        pushbutton(6, 1);
    };
    style(1);
    expectpolls({{northeast, NORTH | EAST}, {none, NORTH | EAST}}, "joystick style");
    // The sequence above ends with both buttons down. They are let go before the style changes,
    // because whatever is down at a style change counts as newly pressed and would spoil the next
    // first poll.
    releaseall();
    style(0);
    // Keyboard style lets only one of the two directions through, so the expected command is plain
    // NORTH and not NORTH | EAST.
    expectpolls({{northeast, NORTH}}, "keyboard style");
    releaseall();
    // Opposite directions never merge: the first in the table wins.
    style(1);
    expectpolls({{[] {
                      pushbutton(0, 1);
                      pushbutton(4, 1);
                  },
                  NORTH}},
                "north and south");
    releaseall();
    // The same merge with arrow keys shows that it follows from the input style and not from the
    // kind of device.
    fakedevices::kind = JOYSTICK_NONE;
    style(1);
    expectpolls({{[] {
                      pushkey(SDLK_LEFT, 1);
                      pushkey(SDLK_DOWN, 1);
                  },
                  WEST | SOUTH}},
                "keys in joystick style");
}

TEST_F(InputTest, PressedAndReleasedBetweenPollsFallsBack)
{
    fakedevices::kind = JOYSTICK_HANDHELD;
    // By the time of the poll the button is up again, yet its command must not be lost. In the
    // play table button 8 has no hold and button 2 has one. A tap gives one command for either,
    // and the next poll gives CMD_NONE even in keyboard style, where a button still down would
    // give CMD_KEEP.
    for (int joystick : {0, 1}) {
        style(joystick);
        expectpolls({{[] {
                          pushbutton(8, 1);
                          pushbutton(8, 0);
                      },
                      CMD_PROCEED},
                     {none, CMD_NONE},
                     {[] {
                          pushbutton(2, 1);
                          pushbutton(2, 0);
                      },
                      WEST},
                     {none, CMD_NONE}},
                    "buttons, style " + std::to_string(joystick));
    }
    fakedevices::kind = JOYSTICK_NONE;
    style(0);
    expectpolls({{[] {
                      pushkey(SDLK_RIGHT, 1);
                      pushkey(SDLK_RIGHT, 0);
                  },
                  EAST},
                 {none, CMD_NONE}},
                "keys");
}

TEST_F(InputTest, HeldVolumeButtonChangesVolumeOnEveryPoll)
{
    fakedevices::kind = JOYSTICK_HANDHELD;
    style(0);
    expectpolls({{[] { pushbutton(16, 1); }, CMD_VOLUME_UP},
                 {none, CMD_KEEP},
                 {none, CMD_KEEP},
                 {none, CMD_NONE},
                 {none, CMD_NONE}},
                "volume up held");
    // The command came only once, but the five polls recorded five steps of {1, 1}: the step
    // depends on the button being down, not on the command returned.
    EXPECT_EQ(volume, (std::vector<std::pair<int, int>>(5, {1, 1})));
    // The record grows over the whole test, so it is emptied to let the next check see only the
    // steps of the release poll.
    volume.clear();
    expectpolls({{[] { pushbutton(16, 0); }, CMD_NONE}}, "released");
    EXPECT_TRUE(volume.empty());
    // Pressed and released between two polls: the command, no volume step.
    expectpolls({{[] {
                      pushbutton(17, 1);
                      pushbutton(17, 0);
                  },
                  CMD_VOLUME_DOWN}},
                "volume down tapped");
    EXPECT_TRUE(volume.empty());
    // Joystick style steps the volume in the same way: two polls give two steps of {-1, 1},
    // although the second one returns CMD_NONE.
    style(1);
    expectpolls({{[] { pushbutton(17, 1); }, CMD_VOLUME_DOWN}, {none, CMD_NONE}},
                "volume down held, joystick style");
    EXPECT_EQ(volume, (std::vector<std::pair<int, int>>(2, {-1, 1})));
}

// Each of the handheld's 19 buttons in the play and the menu tables, in
// both input styles: pressed, held over three polls, released. A button
// whose entry has hold set acts again while held; keyboard style keeps the
// input for the two polls after the press; a button in no entry gives
// nothing. The volume buttons step the volume on every poll while down.
TEST_F(InputTest, EveryHandheldButtonInBothTablesAndStyles)
{
    struct entry {
        int command;
        bool hold;
    };
    // Diagonal buttons carry two directions joined by OR, as button 1 does with NORTH | WEST.
    // Buttons 10, 11 and 18 are left out on purpose, because a missing entry is what makes the
    // loop below expect CMD_NONE.
    const std::map<int, entry> play = {
        {0, {NORTH, true}},         {2, {WEST, true}},           {4, {SOUTH, true}},
        {6, {EAST, true}},          {1, {NORTH | WEST, true}},   {3, {WEST | SOUTH, true}},
        {5, {SOUTH | EAST, true}},  {7, {NORTH | EAST, true}},   {14, {NORTH, true}},
        {12, {WEST, true}},         {15, {SOUTH, true}},         {13, {EAST, true}},
        {8, {CMD_PROCEED, false}},  {9, {CMD_QUIT_LEVEL, false}}, {16, {CMD_VOLUME_UP, false}},
        {17, {CMD_VOLUME_DOWN, false}},
    };
    // The same button can mean something else here: 12 is WEST in play but CMD_PROCEED in the
    // menu, and the diagonals 1, 3, 5 and 7 have no entry.
    const std::map<int, entry> menu = {
        {0, {NORTH, true}},           {2, {WEST, true}},
        {4, {SOUTH, true}},           {6, {EAST, true}},
        {12, {CMD_PROCEED, false}},   {13, {CMD_PROCEED, false}},
        {8, {CMD_PROCEED, false}},    {9, {CMD_QUIT_LEVEL, false}},
        {16, {CMD_VOLUME_UP, false}}, {17, {CMD_VOLUME_DOWN, false}},
        {10, {CMD_NEXT_10, true}},    {11, {CMD_PREV_10, true}},
    };
    fakedevices::kind = JOYSTICK_HANDHELD;
    for (int inmenu = 0; inmenu < 2; ++inmenu) {
        setkeyboardinputmode(inmenu);
        const auto& table = inmenu ? menu : play;
        for (int joystick = 0; joystick < 2; ++joystick) {
            style(joystick);
            for (int button = 0; button < 19; ++button) {
                // Works out the four polls while the button is down. Button 12 in play and
                // keyboard style gives WEST, CMD_KEEP, CMD_KEEP, WEST; in the menu and joystick
                // style it gives CMD_PROCEED and then CMD_NONE three times. Button 18 has no
                // entry, so it expects CMD_NONE throughout, without keeps even in keyboard style.
                auto found = table.find(button);
                int c = found == table.end() ? CMD_NONE : found->second.command;
                bool hold = found != table.end() && found->second.hold;
                int again = hold ? c : CMD_NONE;
                std::vector<int> expect =
                    found == table.end() ? std::vector<int>{CMD_NONE, CMD_NONE, CMD_NONE, CMD_NONE}
                    : joystick           ? std::vector<int>{c, again, again, again}
                                         : std::vector<int>{c, CMD_KEEP, CMD_KEEP, again};
                std::string what = std::string(inmenu ? "menu" : "play") +
                                   (joystick ? ", joystick style" : ", keyboard style") +
                                   ", button " + std::to_string(button);
                volume.clear();
                // The fifth poll releases the button, so the next round of the loop starts with it
                // up.
                std::vector<poll> polls = {{[button] { pushbutton(button, 1); }, expect[0]},
                                           {none, expect[1]},
                                           {none, expect[2]},
                                           {none, expect[3]},
                                           {[button] { pushbutton(button, 0); }, CMD_NONE}};
                expectpolls(polls, what);
                using steps = std::vector<std::pair<int, int>>;
                // Four of the five polls see the button down, so button 17 must leave four steps
                // of {-1, 1} and the release poll none. Other buttons must leave the record empty.
                int step = button == 16 ? 1 : button == 17 ? -1 : 0;
                steps wanted = step ? steps(4, {step, 1}) : steps{};
                EXPECT_EQ(volume, wanted) << what;
            }
        }
    }
    // Puts back the play table and the keyboard, so the loop's last settings do not outlive it.
    setkeyboardinputmode(0);
    fakedevices::kind = JOYSTICK_NONE;
}

TEST_F(InputTest, NothingPressedIsNone)
{
    EXPECT_EQ(input(0), CMD_NONE);
    fakedevices::kind = JOYSTICK_HANDHELD;
    EXPECT_EQ(input(0), CMD_NONE);
    setkeyboardinputmode(1);
    EXPECT_EQ(input(0), CMD_NONE);
}

// A press of `symbol` with the modifiers in `mods` held, all released after
// the poll.
int presswith(std::vector<int> mods, int symbol, int unicode = 0)
{
    // The modifiers go down before the symbol, so they are already held when the symbol's own
    // event arrives. One poll then sees them all.
    for (int m : mods)
        pushkey(m, 1);
    pushkey(symbol, 1, unicode);
    int cmd = input(0);
    pushkey(symbol, 0);
    for (int m : mods)
        pushkey(m, 0);
    // The first of these polls delivers the releases. The commands of all three are dropped, so
    // nothing of this press leaks into the next row of the caller's table.
    input(0);
    input(0);
    input(0);
    return cmd;
}

TEST_F(InputTest, ModifierConditionsOfThePlayKeys)
{
    // The unicode field is the character sent along with the press. With Ctrl it is the control
    // code, so 'p', the 16th letter, comes as 16; it is 0 where the row sends no character.
    struct row {
        std::vector<int> mods;
        int symbol, unicode;
        int expect;
    };
    // Several rows differ only in their modifiers, to show that an entry must not match when an
    // unwanted one is held: q alone quits the level, Shift makes it CMD_QUIT, and Ctrl or Alt
    // leaves nothing.
    const std::vector<row> rows = {
        {{}, 'q', 'q', CMD_QUIT_LEVEL},
        {{SDLK_LSHIFT}, 'q', 'Q', CMD_QUIT},
        {{SDLK_RSHIFT}, 'q', 'Q', CMD_QUIT},
        {{SDLK_LCTRL}, 'p', 16, CMD_PREV_LEVEL},
        {{SDLK_RCTRL}, 'p', 16, CMD_PREV_LEVEL},
        {{}, 'p', 'p', CMD_PREV},
        {{SDLK_LCTRL}, 'q', 17, CMD_NONE},
        {{SDLK_LALT}, 'q', 'q', CMD_NONE},
        {{SDLK_LCTRL}, 'g', 7, CMD_GOTO_LEVEL},
        {{SDLK_LSHIFT}, 'g', 'G', CMD_NONE},
        {{SDLK_LSHIFT}, 'v', 'V', CMD_VOLUME_UP},
        {{}, 'v', 'v', CMD_VOLUME_DOWN},
        {{SDLK_LSHIFT, SDLK_LCTRL}, 'x', 24, CMD_DELETE_SOLUTION},
        {{SDLK_LSHIFT}, SDLK_UP, 0, CMD_CHEAT_NORTH},
        {{}, SDLK_F4, 0, CMD_CHEAT_KEY_BLUE},
        {{SDLK_LALT}, SDLK_F4, 0, CMD_QUIT},
        {{SDLK_RALT}, SDLK_F4, 0, CMD_QUIT},
        {{}, SDLK_F10, 0, CMD_CHEAT_BOOTS_WATER},
        // Typed characters: their codes are pressed and released at once.
        {{SDLK_LSHIFT}, SDLK_SLASH, '?', CMD_HELP},
        {{SDLK_LCTRL}, 'c', 3, CMD_QUIT},
        {{SDLK_LSHIFT}, SDLK_TAB, 0, CMD_VERIFY},
        {{}, SDLK_KP8, 0, NORTH},
    };
    for (const row& r : rows)
        EXPECT_EQ(presswith(r.mods, r.symbol, r.unicode), r.expect)
            << "symbol " << r.symbol << " with " << r.mods.size() << " modifiers";
}

TEST_F(InputTest, MenuKeysAndButtons)
{
    setkeyboardinputmode(1);
    struct row {
        std::vector<int> mods;
        int symbol, unicode;
        int expect;
    };
    // A letter returns its own lower-case code, even when Shift makes the typed character 'M'.
    // Ctrl or Alt suppresses the letter, while Ctrl+C still quits. Backspace and space act as WEST
    // and EAST.
    const std::vector<row> rows = {
        {{}, 'a', 'a', 'a'},
        {{}, 'z', 'z', 'z'},
        {{SDLK_LSHIFT}, 'm', 'M', 'm'},
        {{SDLK_LCTRL}, 'k', 11, CMD_NONE},
        {{SDLK_LCTRL}, 'c', 3, CMD_QUIT},
        {{}, SDLK_ESCAPE, 27, CMD_QUIT_LEVEL},
        {{}, SDLK_RETURN, 13, CMD_PROCEED},
        {{}, SDLK_BACKSPACE, 8, WEST},
        {{}, SDLK_SPACE, ' ', EAST},
        {{SDLK_LALT}, SDLK_F4, 0, CMD_QUIT},
        {{SDLK_LALT}, 'a', 'a', CMD_NONE},
    };
    for (const row& r : rows)
        EXPECT_EQ(presswith(r.mods, r.symbol, r.unicode), r.expect) << "symbol " << r.symbol;
    // A menu direction has no hold: it acts on the press only.
    style(1);
    // Joystick style would repeat a held direction on the very next poll, so the second poll is
    // enough to show that there is no hold. The menu's direction buttons do have one.
    expectpolls({{[] { pushkey(SDLK_DOWN, 1); }, SOUTH}, {none, CMD_NONE}}, "menu arrow");
    releaseall();
    fakedevices::kind = JOYSTICK_HANDHELD;
    // In the fourth poll the release of button 9 and the press of button 10 arrive together, and
    // the new press decides. The last poll repeats CMD_NEXT_10 because that entry has hold set.
    expectpolls({{[] { pushbutton(12, 1); }, CMD_PROCEED},
                 {[] { pushbutton(12, 0); }, CMD_NONE},
                 {[] { pushbutton(9, 1); }, CMD_QUIT_LEVEL},
                 {[] { pushbutton(9, 0); pushbutton(10, 1); }, CMD_NEXT_10},
                 {none, CMD_NEXT_10}},
                "menu buttons");
}

TEST_F(InputTest, HandheldIgnoresTheKeyboard)
{
    fakedevices::kind = JOYSTICK_HANDHELD;
    expectpolls({{[] { pushkey(SDLK_UP, 1); }, CMD_NONE}, {none, CMD_NONE}}, "handheld");
}

TEST_F(InputTest, KeysDownWhenTheStyleChangesCountAsNewlyPressed)
{
    // The keys are put straight into the faked device state, without any event, so only the style
    // change can make the input layer notice them.
    fakedevices::keys = {SDLK_UP, SDLK_LSHIFT};
    style(1);
    EXPECT_EQ(input(0), CMD_CHEAT_NORTH);
    fakedevices::keys = {SDLK_RIGHT};
    style(0);
    // The style change takes the place of the poll that sees the press. The usual four steps
    // therefore shrink to three here: two keeps, then EAST as the repeat.
    EXPECT_EQ(input(0), CMD_KEEP); // seen as pressed at the style change
    EXPECT_EQ(input(0), CMD_KEEP);
    EXPECT_EQ(input(0), EAST);
}

TEST_F(InputTest, OutOfRangeKeysAndButtonsAreIgnored)
{
    fakedevices::kind = JOYSTICK_PAD; // keys and buttons both answer
    style(0);
    expectpolls({{[] {
                      pushkey(323, 1);
                      pushkey(400, 1, 60000);
                      pushkey(511, 1, 511);
                      pushbutton(19, 1);
                      pushbutton(255, 1);
                  },
                  CMD_NONE}},
                "out of range");
    // Direct calls can pass values that no button event could bring, since SDL keeps the button
    // number in a Uint8, which cannot hold -1. Button 19 is the first number past the valid 0 to
    // 18.
    _keyeventcallback(-1, 1);
    _keyeventcallback(100000, 1);
    _joybuttoneventcallback(-1, 1);
    _joybuttoneventcallback(19, 1);
    EXPECT_EQ(input(0), CMD_NONE);
}

TEST_F(InputTest, WaitingPollSleepsUntilACommandArrives)
{
    int sleeps = 0;
    // The hook runs inside the wait, on each faked sleep, so the key arrives while input(1) is
    // already waiting. The test for exactly 3 pushes it only once.
    virtualclock::onsleep = [&sleeps] {
        if (++sleeps == 3)
            pushkey(SDLK_DOWN, 1);
    };
    EXPECT_EQ(input(1), SOUTH);
    EXPECT_EQ(sleeps, 3);
    // There are four sound updates for three sleeps, because the sound is fed once more after the
    // last sleep, before the command is returned.
    EXPECT_EQ(virtualclock::log, "sound sleep10 sound sleep10 sound sleep10 sound ");
}

TEST_F(InputTest, AnykeyAnswers)
{
    struct row {
        int kind;
        std::function<void()> events;
        int expect;
    };
    // On the keyboard Escape and 'q' answer 0 and the other keys here answer 1, while a handheld
    // button answers with its own number, so button 0 gives 0 as well. Of several buttons the
    // lowest wins too: 15 and 8 give 8.
    const std::vector<row> rows = {
        {JOYSTICK_NONE, [] { pushkey(SDLK_ESCAPE, 1, 27); }, 0},
        {JOYSTICK_NONE, [] { pushkey('q', 1, 'q'); }, 0},
        {JOYSTICK_NONE, [] { pushkey('x', 1, 'x'); }, 1},
        {JOYSTICK_NONE, [] { pushkey(SDLK_F1, 1); pushkey(SDLK_F1, 0); }, 1},
        // The lowest symbol decides.
        {JOYSTICK_NONE, [] { pushkey('x', 1, 'x'); pushkey(SDLK_ESCAPE, 1, 27); }, 0},
        {JOYSTICK_HANDHELD, [] { pushbutton(12, 1); }, 12},
        {JOYSTICK_HANDHELD, [] { pushbutton(0, 1); pushbutton(0, 0); }, 0},
        {JOYSTICK_HANDHELD, [] { pushbutton(15, 1); pushbutton(8, 1); }, 8},
        // The handheld's keyboard events still count here.
        {JOYSTICK_HANDHELD, [] { pushkey('x', 1, 'x'); }, 1},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        releaseall();
        fakedevices::kind = rows[i].kind;
        // Events already queued are dropped; the answer is to a new one.
        pushkey('y', 1, 'y');
        // The row's events come only on the second sleep. If the queued 'y' counted as an answer,
        // anykey would return before that, and the check for two sleeps would fail.
        int sleeps = 0;
        virtualclock::onsleep = [&] {
            if (++sleeps == 2)
                rows[i].events();
        };
        EXPECT_EQ(anykey(), rows[i].expect) << "row " << i;
        EXPECT_EQ(sleeps, 2) << "row " << i;
        // The 'y' pushed at the top of the loop is still down, so its release is delivered by a
        // poll before the next row starts.
        pushkey('y', 0);
        input(0);
    }
}

TEST_F(InputTest, AnykeyVolumeButtons)
{
    fakedevices::kind = JOYSTICK_HANDHELD;
    // Set in the device state without an event: anykey must find a volume button that was already
    // down when it was called.
    fakedevices::buttons[17] = 1;
    // Volume down held at the start, then volume up, then a button pressed.
    virtualclock::onsleep = [] {
        // Each branch waits for the volume change made by the button now down and then lifts that
        // button, so it runs only once. The first swaps volume down for volume up; the second ends
        // the wait with a press of button 13.
        if (InputTest::volume.size() == 1 && fakedevices::buttons[17]) {
            fakedevices::buttons[17] = 0;
            fakedevices::buttons[16] = 1;
        } else if (InputTest::volume.size() == 2 && fakedevices::buttons[16]) {
            fakedevices::buttons[16] = 0;
            pushbutton(13, 1);
        }
    };
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(anykey(), 13);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "volumeup in anykey\nvolumeup in anykey\n");
    // The changes made inside anykey are steps of two, unlike the steps of one that input makes on
    // each poll.
    EXPECT_EQ(volume, (std::vector<std::pair<int, int>>{{-2, 1}, {2, 1}}));
}

} // namespace

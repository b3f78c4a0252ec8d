// A desktop gamepad's hat, axes and buttons in the handheld's button
// numbering, and the keyboard answering beside it.
#include "inputfixture.h"
#include "sdlpad.h"
#include "state.h"

#include <set>
#include <string>

namespace {

using namespace mv;

// Turns a pad's hat, stick and buttons into the handheld's button numbers and checks the result at
// three levels: the button callbacks, the commands from input() and the answer of anykey(). Hat
// and axis positions are remembered between events, so SetUp() calls resetpad() and each step in a
// test builds on the one before. The recorder keeps the set of buttons now down, which shows a
// missing release as well as a wrong press.
struct PadTest : InputTest {
    static inline std::set<int> down;
    static void button(int b, int d)
    {
        // The set refuses a number it already holds, so a second press without a release between
        // fails here. An unmatched release fails below in the same way.
        if (d)
            EXPECT_TRUE(down.insert(b).second) << "button " << b << " pressed twice";
        else
            EXPECT_EQ(down.erase(b), 1u) << "button " << b << " released while up";
    }
    void SetUp() override
    {
        InputTest::SetUp();
        resetpad();
        down.clear();
    }
};

TEST_F(PadTest, HatAndAxesPressOneDirectionButton)
{
    sdlg.joybuttoneventcallbackfunc = button;
    struct event {
        char source; // 'h' hat (direction bits), '0'/'1'/'2' an axis
        int value;
        std::set<int> down;
    };
    // The rows form one sequence. With axis 0 at -32768 the button is 2, west; axis 1 at -32768
    // makes it 1, northwest; axis 0 back at 0 leaves 0, north. Later the stick points east, so hat
    // WEST cancels it and NORTH | WEST leaves only north.
    const std::vector<event> events = {
        {'h', NORTH, {0}},
        {'h', NORTH | WEST, {1}},
        {'h', WEST, {2}},
        {'h', SOUTH | WEST, {3}},
        {'h', SOUTH, {4}},
        {'h', SOUTH | EAST, {5}},
        {'h', EAST, {6}},
        {'h', NORTH | EAST, {7}},
        {'h', 0, {}},
        {'0', -32768, {2}},
        {'1', -32768, {1}},
        {'0', 0, {0}},
        {'1', PAD_AXIS_THRESHOLD, {}}, // not past the threshold
        {'1', PAD_AXIS_THRESHOLD + 1, {4}},
        {'0', 32767, {5}},
        {'2', -32768, {5}}, // a third axis is not used
        {'1', 0, {6}},
        // Hat and stick together: opposite directions cancel out.
        {'h', WEST, {}},
        {'h', NORTH | WEST, {0}},
        {'0', 0, {1}},
        {'h', 0, {}},
        {'h', NORTH | SOUTH | WEST | EAST, {}},
    };
    for (size_t i = 0; i < events.size(); ++i) {
        const event& e = events[i];
        if (e.source == 'h')
            _padhateventcallback(e.value);
        else
            _padaxiseventcallback(e.source - '0', e.value);
        EXPECT_EQ(down, e.down) << "event " << i;
        // At most one direction button is down at a time, so the first element is the whole
        // answer, and -1 stands for none.
        EXPECT_EQ(paddirectionbutton(), e.down.empty() ? -1 : *e.down.begin()) << "event " << i;
    }
}

// Numbers 0 to 7 are the directions, so pad button b becomes b + 8: 0, 1 and 10 become 8, 9 and
// 18.
TEST_F(PadTest, PadButtonsFollowTheDirectionButtons)
{
    sdlg.joybuttoneventcallbackfunc = button;
    for (int b : {0, 1, 10})
        _padbuttoneventcallback(b, 1);
    // Button 11 would become 19, past the last number in use, so it is dropped, as is -1.
    _padbuttoneventcallback(11, 1);
    _padbuttoneventcallback(-1, 1);
    EXPECT_EQ(down, (std::set<int>{8, 9, 18}));
}

TEST_F(PadTest, PadAndKeyboardBothAnswer)
{
    fakedevices::kind = JOYSTICK_PAD;
    // Joystick style is needed for the merged directions below, and it gives no CMD_KEEP between
    // polls.
    style(1);
    auto polls = [](std::function<void()> events) {
        events();
        return input(0);
    };
    EXPECT_EQ(polls([] { pushhat(SDL_HAT_UP); }), NORTH);
    // The hat moves from up to up-right with no centre between, so one button must be released and
    // another pressed within this poll.
    EXPECT_EQ(polls([] { pushhat(SDL_HAT_UP | SDL_HAT_RIGHT); }), NORTH | EAST);
    EXPECT_EQ(polls([] { pushhat(SDL_HAT_CENTERED); }), CMD_NONE);
    EXPECT_EQ(polls([] { pushaxis(0, -30000); }), WEST);
    EXPECT_EQ(polls([] { pushaxis(0, 0); }), CMD_NONE);
    EXPECT_EQ(polls([] { pushkey(SDLK_DOWN, 1); }), SOUTH);
    EXPECT_EQ(polls([] { pushkey(SDLK_DOWN, 0); }), CMD_NONE);
    // A direction from the pad and one from the keys merge.
    EXPECT_EQ(polls([] {
                  pushhat(SDL_HAT_UP);
                  pushkey(SDLK_LEFT, 1);
              }),
              NORTH | WEST);
    EXPECT_EQ(polls([] {
                  pushhat(SDL_HAT_CENTERED);
                  pushkey(SDLK_LEFT, 0);
              }),
              CMD_NONE);
    // The pad's first button confirms, its second leaves.
    EXPECT_EQ(polls([] { pushbutton(0, 1); }), CMD_PROCEED);
    // The release and the next press share one poll, and the new press decides the command.
    EXPECT_EQ(polls([] { pushbutton(0, 0); pushbutton(1, 1); }), CMD_QUIT_LEVEL);
    // On the handheld the same hat event is dropped.
    releaseall();
    resetpad();
    fakedevices::kind = JOYSTICK_HANDHELD;
    EXPECT_EQ(polls([] { pushhat(SDL_HAT_UP); }), CMD_NONE);
}

TEST_F(PadTest, AnykeyReadsThePadThroughTheMapping)
{
    fakedevices::kind = JOYSTICK_PAD;
    int sleeps = 0;
    virtualclock::onsleep = [&sleeps] {
        if (++sleeps == 1)
            pushhat(SDL_HAT_DOWN);
    };
    // The answer is the mapped button, 4 for south, not the command SOUTH.
    EXPECT_EQ(anykey(), 4);
}

} // namespace

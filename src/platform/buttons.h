// The handheld's buttons by role, in the numbers SDL gives them (joystick
// 0, buttons 0-18). A desktop gamepad is mapped onto the same numbers.
// SDL-free.
#pragma once

namespace mv {

enum handheldbutton {
    // The direction pad: up, then counter-clockwise in eighths.
    BUTTON_UP = 0,
    BUTTON_UPLEFT = 1,
    BUTTON_LEFT = 2,
    BUTTON_DOWNLEFT = 3,
    BUTTON_DOWN = 4,
    BUTTON_DOWNRIGHT = 5,
    BUTTON_RIGHT = 6,
    BUTTON_UPRIGHT = 7,
    // The pad's positions come first, the other buttons after them.
    BUTTON_DIRECTIONS = 8,
    BUTTON_CONFIRM = 8,
    // Cancels in the menus; in play it opens the in-game menu.
    BUTTON_SELECT = 9,
    // The ten-level jumps.
    BUTTON_NEXT10 = 10,
    BUTTON_PREV10 = 11,
    // The four face buttons, named for the way each moves the hero in play.
    BUTTON_FACE_LEFT = 12,
    BUTTON_FACE_RIGHT = 13,
    BUTTON_FACE_UP = 14,
    BUTTON_FACE_DOWN = 15,
    BUTTON_VOLUME_UP = 16,
    BUTTON_VOLUME_DOWN = 17,
    // No table gives the last button a command; a wait for any button
    // still ends on it.
    BUTTON_SPARE = 18,
    BUTTON_COUNT = 19
};

} // namespace mv

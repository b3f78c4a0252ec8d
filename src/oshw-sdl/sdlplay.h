// The platform side of level play.
#pragma once

namespace mv {

// Fills in the platform's part of selecting a ruleset in the platform
// record (input style, tick length times the speed factor, the ruleset's
// resources, the game display). Call after the timer, input, display and
// sound start-ups. Returns 1.
int _sdlplayinitialize();

// Waits for any key or button, as the handheld's button number. With the
// handheld's own buttons this is anykey() itself. From the keyboard it maps
// the keys that stand in for the handheld's buttons (Left 2, Right 6,
// Page Up 11, Page Down 10, Escape 9, Return and Space 8, Tab 4: the pad's
// down, which watches the best run); any other key gives -1. A desktop
// pad's buttons keep their numbers.
int anykeybutton();

} // namespace mv

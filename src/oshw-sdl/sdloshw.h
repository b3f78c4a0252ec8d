// The platform layer's entry points. SDL-free.
#pragma once

namespace mv {

// The event pump: with wait set, sleeps in 10 ms steps (feeding the sound)
// until an event is pending; then hands every pending key and joystick
// button event to the input callbacks. A quit event ends the process with
// status 0.
void _eventupdate(int wait);

} // namespace mv

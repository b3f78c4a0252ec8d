// The platform layer's start and end.
#pragma once

namespace mv {

// The event pump: with wait set, sleeps in 10 ms steps (feeding the sound)
// until an event is pending; then hands every pending key and joystick
// button event to the input callbacks. A quit event ends the process with
// status 0.
void _eventupdate(int wait);

// Starts the platform layer: the event pump, SDL's video, then the timer,
// text, tiles, input, display and sound in that order, stopping at the first
// that fails. 1 when all of them started.
int oshwinitialize(int silence, int soundbufsize, int showhistogram, int fullscreen);

// The platform's steps of the shutdown, each harmless for parts that never
// started: closing the first joystick; shutting SDL down.
void oshwclosejoystick();
void oshwquit();

} // namespace mv

// The tick timer: the game's clock, paced to the wall clock, and the delay
// that keeps the music fed while the program waits.
#pragma once

namespace mv {

// Stores the histogram flag, has the report printed at exit, resets the timer.
int _sdltimerinitialize(int showhistogram);
// The length of a game second in ms; a tick is a twentieth of it (0: 50 ms).
void settimersecond(int ms);
// action < 0: reset; 0: stop; > 0: start or resume, keeping the part of a
// tick already waited.
void settimer(int action);
int gettickcount();
// Waits for the next tick: 1 if it had to wait, 0 if the tick was already due.
int waitfortick();
// Waits about ms milliseconds in 10 ms sleeps, feeding the sound before each.
void controlleddelay(int ms);
// What runs at exit: resets the timer and prints the idle-time histogram
// when it was asked for.
void _sdltimershutdown();

// The clock's reading and sleep (SDL's, or the seam's clock when one is
// set), for every wait of the layer.
unsigned timernow();
void timersleep(unsigned ms);

} // namespace mv

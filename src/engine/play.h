// The game state driver: owns the one game state and the active ruleset.
#pragma once

namespace mv {

// Lynx pedantic mode (off until asked for) and the speed factor.
extern int pedanticmode;
extern int mudsucking;

void setpedanticmode();
int setmudsuckingfactor(int n);

} // namespace mv

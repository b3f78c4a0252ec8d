// What the engine needs from the platform layer, in engine types only.
// The platform installs its hooks at start-up; headless programs (tools,
// tests, benchmarks, fuzzers) install none, and every call is then a no-op.
#pragma once

namespace mv {

// Music is mixed only when this hook runs, so slow file work calls it.
using soundupdatefn = void (*)();
void setsoundupdatehook(soundupdatefn hook);
void callsoundupdatehook();

} // namespace mv

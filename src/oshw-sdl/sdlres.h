// The platform side of the resource layer. SDL-free.
#pragma once

namespace mv {

// Points the resource hooks at the tile module (loadtileset, freetileset)
// and the text module (the four fonts). Call after the tile and text
// start-ups; the sound start-up installs its own members. Returns 1.
int _sdlresinitialize();

} // namespace mv

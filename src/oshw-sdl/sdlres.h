// The platform side of the resource layer.
#pragma once

namespace mv {

// Points the platform record's resource operations at the tile module
// (loadtileset, freetileset) and the text module (the four fonts). Call
// after the tile and text start-ups; the sound start-up fills in its own
// members. Returns 1.
int _sdlresinitialize();

} // namespace mv

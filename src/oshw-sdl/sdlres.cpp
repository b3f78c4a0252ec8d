// The platform side of the resource layer: the engine's resource table
// names the files, and these modules read them.
#include "sdlres.h"

#include "oshw.h"
#include "sdltext.h"
#include "sdltile.h"

namespace mv {

int _sdlresinitialize()
{
    reshooks.loadtileset = loadtileset;
    reshooks.freetileset = freetileset;
    reshooks.freefonts = freefont;
    return 1;
}

} // namespace mv

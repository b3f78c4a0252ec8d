// The platform side of the resource layer: the engine's resource table
// names the files, and these modules read them.
#include "sdlres.h"

#include "platform.h"
#include "sdltext.h"
#include "sdltile.h"

namespace mv {

int _sdlresinitialize()
{
    plat().resources.loadtileset = loadtileset;
    plat().resources.freetileset = freetileset;
    plat().resources.freefonts = freefont;
    return 1;
}

} // namespace mv

#include "sdlgen.h"

namespace mv {

sdlgstate sdlg;

} // namespace mv

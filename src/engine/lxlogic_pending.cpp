// Stand-in until the Lynx ruleset lands; the integrator deletes this file.
#include "state.h"

namespace mv {

logicinterface* lynxlogicstartup() { return nullptr; }

} // namespace mv

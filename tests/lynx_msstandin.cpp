// Until the MS ruleset lands, the driver still needs its start-up to link.
// Weak, so the real one replaces it without a clash.
#include "state.h"

namespace mv {

__attribute__((weak)) logicinterface* mslogicstartup() { return nullptr; }

} // namespace mv

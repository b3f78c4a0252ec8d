#include "platform.h"

namespace mv {

namespace {
platform installed;
}

platform& plat() { return installed; }

void installplatform(const platform& record) { installed = record; }

} // namespace mv

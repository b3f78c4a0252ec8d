/*
 * Holds the single platform and seams records, handed out by reference.
 */
#include "platform.h"
#include "seams.h"

namespace mv {

namespace {
platform installed;
platformseams installedseams;
} // namespace

platform& plat() { return installed; }

// Overwrites every member in place; references from plat() stay valid.
void installplatform(const platform& record) { installed = record; }

platformseams& seams() { return installedseams; }

} // namespace mv

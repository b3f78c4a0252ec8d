/*
 * Installs the platform first, since the main flow calls through plat().
 */
#include "platform.h"
#include "startup.h"

int main(int argc, char** argv)
{
    mv::installplatform(mv::gameplatform());
    return mv::morvane(argc, argv);
}

/*
 * Passes the command line to morvane and returns its result.
 */
#include "startup.h"

int main(int argc, char** argv) { return mv::morvane(argc, argv); }

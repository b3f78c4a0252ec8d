// Runs levels written in the level-set text form through the headless
// driver path, and turns the outcome into the runner's line.
#pragma once

#include "run.h"

#include <cstdint>
#include <string>
#include <vector>

// Compiles source (a whole level set in text form) and plays its level
// with the given number under ruleset with script. Test failures (bad
// source, bad script, no such level) are reported through GoogleTest.
std::string replaylevel(const std::string& source, int number, const std::string& script,
                        int ruleset = mv::Ruleset_MS, const mv::runsettings& settings = {});

// The raw level records of a compiled data file, in file order.
std::vector<std::vector<uint8_t>> levelrecords(const std::vector<uint8_t>& datafile);

/*
 * Compiles level-set text, plays one level of it without a display from a parsed move script and
 * formats the outcome as a runner line, so a replay test comes down to comparing two strings.
 */
#include "replay_support.h"

#include "movescript.h"
#include "testlevels.h"

#include <gtest/gtest.h>

std::string replaylevel(const std::string& source, int number, const std::string& script,
                        int ruleset, const mv::runsettings& settings)
{
    testlevels::textlevel level(source, number);
    if (!level)
        return {};
    std::vector<mv::scriptmove> moves;
    std::string error;
    if (!mv::parsemovescript(script, moves, error)) {
        // ADD_FAILURE records the failure but does not leave the function, so an empty line has to
        // be returned.
        ADD_FAILURE() << error;
        return {};
    }
    mv::runoutcome out = mv::runlevel(level.setup, ruleset, settings, moves);
    return mv::formatrunline(number, out);
}

void checkmsreplay(const msreplaycase& c)
{
    mv::runsettings settings;
    settings.seed = c.seed;
    settings.stepping = c.stepping;
    std::string source = std::string("ruleset ms\nlevel 1\n") + c.level;
    EXPECT_EQ(replaylevel(source, 1, c.script, mv::Ruleset_MS, settings), c.expected);
}

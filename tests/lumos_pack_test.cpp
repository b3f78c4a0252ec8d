// The Lumos pack as shipped: its source compiles, the level checker finds
// nothing, every level has a title and a password of its own, and under
// each ruleset every level the pack supports is completed by its move
// script, recorded as a solution and replayed from the solution file to the
// same end.
#include "levelcheck.h"
#include "levelset_text.h"
#include "runprogram.h"
#include "testdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string sourcedir = MORVANE_SOURCE_DIR;

struct packlevel {
    int number = 0;
    std::string title, password;
    std::set<std::string> without; // rulesets the level's source says it cannot be played under
};

// The levels of the source text in order. A level that cannot work under a
// ruleset says so in a comment line "# not under RULESET: why".
std::vector<packlevel> readlevels(const std::string& text)
{
    std::vector<packlevel> levels;
    std::istringstream in(text);
    std::string line;
    bool inmap = false;
    const std::regex notunder(R"(^# not under (ms|lynx):)");
    std::smatch m;
    while (std::getline(in, line)) {
        if (inmap) {
            inmap = line != "end";
            continue;
        }
        if (line == "map" || line == "lower") {
            inmap = true;
        } else if (line.rfind("level ", 0) == 0) {
            levels.push_back({});
            levels.back().number = std::stoi(line.substr(6));
        } else if (levels.empty()) {
            continue;
        } else if (line.rfind("title ", 0) == 0) {
            levels.back().title = line.substr(6);
        } else if (line.rfind("password ", 0) == 0) {
            levels.back().password = line.substr(9);
        } else if (std::regex_search(line, m, notunder)) {
            levels.back().without.insert(m[1]);
        }
    }
    return levels;
}

// Runs the runner inside dir, with the ruleset and seed all runs share.
programresult replay(const testdir& dir, const std::string& ruleset, std::vector<std::string> args)
{
    args.insert(args.begin(), {"--ruleset", ruleset, "--seed", "0"});
    return runprogram(toolpath("morvane-replay"), args, {}, dir.path.string());
}

std::string scriptpath(const std::string& ruleset, int number)
{
    char name[16];
    std::snprintf(name, sizeof name, "%02d.moves", number);
    return sourcedir + "/levels/solutions/" + ruleset + "/" + name;
}

class LumosPack : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = slurp(sourcedir + "/levels/lumos.txt");
        ASSERT_FALSE(source.empty()) << "levels/lumos.txt is missing";
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(mv::compilelevelset(source, "lumos.txt", bytes, error)) << error;
        dir.write("lumos.dat", bytes);
        levels = readlevels(source);
    }

    testdir dir;
    std::string source;
    std::vector<packlevel> levels;
};

TEST_F(LumosPack, TheLevelCheckerFindsNothing)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(mv::compilelevelset(source, "lumos.txt", bytes, error)) << error;
    std::vector<mv::levelfinding> findings;
    ASSERT_TRUE(mv::checklevelset(bytes, findings, error)) << error;
    for (const mv::levelfinding& f : findings)
        ADD_FAILURE() << mv::formatfinding(f);
}

TEST_F(LumosPack, EveryLevelHasATitleAndAPasswordOfItsOwn)
{
    ASSERT_FALSE(levels.empty());
    std::map<std::string, int> owners;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const packlevel& level = levels[i];
        EXPECT_EQ(level.number, int(i) + 1) << "levels are numbered from 1 without gaps";
        EXPECT_FALSE(level.title.empty()) << "level " << level.number;
        EXPECT_TRUE(std::regex_match(level.password, std::regex("[A-Z]{4}")))
            << "level " << level.number << ": \"" << level.password << "\"";
        auto [at, fresh] = owners.emplace(level.password, level.number);
        EXPECT_TRUE(fresh) << "level " << level.number << " shares its password with level "
                           << at->second;
        EXPECT_LT(level.without.size(), 2u) << "level " << level.number << " plays under no ruleset";
    }
}

class LumosPackRuleset : public LumosPack, public ::testing::WithParamInterface<const char*> {};

TEST_P(LumosPackRuleset, EveryScriptCompletesItsLevelAndReplaysFromItsSolution)
{
    const std::string ruleset = GetParam();
    std::string expected;
    for (const packlevel& level : levels) {
        std::string script = scriptpath(ruleset, level.number);
        if (level.without.count(ruleset)) {
            EXPECT_FALSE(std::filesystem::exists(script))
                << script << " is kept for a level marked as not playable under " << ruleset;
            expected += "level " + std::to_string(level.number) + " nosolution\n";
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(script)) << "no move script " << script;
        programresult r = replay(dir, ruleset, {"--level", std::to_string(level.number), "--moves",
                                                script, "--record", ruleset + ".sol", "lumos.dat"});
        std::string prefix = "level " + std::to_string(level.number) + " completed ";
        EXPECT_EQ(r.out.rfind(prefix, 0), 0u) << script << ": " << r.out << r.err;
        EXPECT_EQ(r.status, 0) << script << ": " << r.err;
        std::string line = r.out.substr(0, r.out.find('\n'));
        // The replay line adds the stored time, which is the run's own.
        expected += line + " stored " + line.substr(line.rfind(' ') + 1) + " ok\n";
    }
    programresult r = replay(dir, ruleset, {"--solutions", ruleset + ".sol", "lumos.dat"});
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Rulesets, LumosPackRuleset, ::testing::Values("ms", "lynx"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace

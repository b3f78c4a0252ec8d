/*
 * Takes a level from its text form to the runner's result line without starting a process. The
 * text is compiled to a data file in memory, the wanted record is cut out and wrapped in a
 * levelsetup, and the parsed script is played on it. Whatever fails on the way is recorded as a
 * test failure, and an empty line or false goes back to the caller.
 */
#include "replay_support.h"

#include "levelset_text.h"
#include "movescript.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

std::vector<std::vector<uint8_t>> levelrecords(const std::vector<uint8_t>& data)
{
    std::vector<std::vector<uint8_t>> out;
    // Records start after a 6-byte header, each led by its length in two bytes, low byte first. In
    // 12 bytes of data with length 4 at offset 6, the record is bytes 8 to 11. A record that runs
    // past the end is dropped.
    std::size_t at = 6;
    while (at + 2 <= data.size()) {
        std::size_t n = data[at] | (data[at + 1] << 8);
        at += 2;
        if (at + n > data.size())
            break;
        out.emplace_back(data.begin() + long(at), data.begin() + long(at + n));
        at += n;
    }
    return out;
}

bool loadlevel(const std::string& source, int number, std::vector<uint8_t>& record,
               mv::levelsetup& level)
{
    std::vector<uint8_t> data;
    std::string error;
    if (!mv::compilelevelset(source, "level", data, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    for (std::vector<uint8_t>& rec : levelrecords(data)) {
        // The size test comes first because the number and the time limit are read from the first
        // four bytes.
        if (rec.size() < 4 || (rec[0] | (rec[1] << 8)) != number)
            continue;
        record = std::move(rec);
        level = mv::levelsetup{};
        level.number = number;
        level.timelimit = record[2] | (record[3] << 8);
        level.besttime = INT_MAX;
        level.levelsize = int(record.size());
        // Points into record, so the caller must neither resize nor destroy it while level is in
        // use.
        level.leveldata = record.data();
        return true;
    }
    ADD_FAILURE() << "no level " << number;
    return false;
}

std::string replaylevel(const std::string& source, int number, const std::string& script,
                        int ruleset, const mv::runsettings& settings)
{
    std::vector<uint8_t> record;
    mv::levelsetup level;
    if (!loadlevel(source, number, record, level))
        return {};
    std::vector<mv::scriptmove> moves;
    std::string error;
    if (!mv::parsemovescript(script, moves, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    mv::runoutcome out = mv::runlevel(&level, ruleset, settings, moves);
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

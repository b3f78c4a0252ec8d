/*
 * Plays one replay case and compares the outcome with what its row expects. The level text and the
 * script are parsed first, and a failure in either ends the case before the runner starts. During
 * the run an observer turns the live state into short strings at the probed ticks. These are
 * matched with the expected strings only after the run, beside the runner's result line.
 */
#include "lynx_replay.h"

#include "movescript.h"
#include "play.h"
#include "testlevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace lynxreplay {

namespace {

// Position is row * 32 + column, so 34 prints as (2 1), giving for example "40>6 (2 1)". The
// direction check keeps the index into dirchars at 8 or below.
std::string entry(const mv::creature& cr)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02X%c%d (%d %d)%s", cr.id,
                  cr.dir <= 8 ? mv::dirchars[cr.dir] : '?', cr.moving, cr.pos % 32, cr.pos / 32,
                  cr.hidden ? " dead" : "");
    return buf;
}

// The first word of what picks the format, and an unrecognised one yields an empty string.
std::string describe(const mv::gamestate& s, const std::string& what)
{
    std::ostringstream out;
    std::istringstream in(what);
    std::string kind;
    in >> kind;
    if (kind == "list" || kind == "at" || kind == "count") {
        int x = -1, y = -1;
        in >> x >> y;
        int n = 0;
        // The list ends at an entry with id 0; hidden entries before it are listed and counted
        // too.
        for (const mv::creature* cr = s.creatures; cr->id; ++cr, ++n) {
            if (kind == "count" || (kind == "at" && cr->pos != y * 32 + x)) continue;
            if (out.tellp() > 0) out << ", ";
            out << entry(*cr);
        }
        if (kind == "count") out << n;
    } else if (kind == "floor") {
        int x, y;
        in >> x >> y;
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02X", s.map[y * 32 + x].top.id);
        out << buf;
    } else if (kind == "sounds") {
        out << std::hex << std::uppercase << s.soundeffects;
    } else if (kind == "runflags") {
        out << std::hex << std::uppercase << s.runflags;
    } else if (kind == "chips") {
        out << s.chipsneeded;
    } else if (kind == "boots") {
        out << s.boots[0] << ' ' << s.boots[1] << ' ' << s.boots[2] << ' ' << s.boots[3];
    } else if (kind == "keys") {
        out << s.keys[0] << ' ' << s.keys[1] << ' ' << s.keys[2] << ' ' << s.keys[3];
    } else if (kind == "moves") {
        for (int i = 0; i < s.moves.count; ++i)
            out << (i ? " " : "") << mv::movetick(s.moves.list[i]) << ':'
                << mv::movedir(s.moves.list[i]);
    }
    return out.str();
}

} // namespace

void playreplay(const replaycase& c)
{
    testlevels::textlevel level("ruleset lynx\nlevel 1\n" + c.level);
    ASSERT_TRUE(level);
    std::vector<mv::scriptmove> moves;
    std::string error;
    ASSERT_TRUE(mv::parsemovescript(c.script, moves, error)) << error;

    // Set after the ASSERTs, whose early return would otherwise leave this global changed for
    // later tests.
    mv::pedanticmode = c.pedantic ? 1 : 0;
    std::map<int, std::vector<std::string>> seen;
    auto observer = [&](const mv::gamestate& s) {
        for (const probe& p : c.probes)
            if (p.tick == s.currenttime)
                seen[s.currenttime].push_back(p.what + " = " + describe(s, p.what));
    };
    testing::internal::CaptureStderr();
    mv::runoutcome out = mv::runlevel(level.setup, mv::Ruleset_Lynx, c.settings, moves, observer);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mv::formatrunline(1, out), c.line);
    for (const probe& p : c.probes) {
        std::string want = p.what + " = " + p.expected;
        auto& got = seen[p.tick];
        std::string all;
        for (auto& g : got)
            all += "[" + g + "] ";
        // Several probes may share a tick, hence the search. A tick the run did not reach has no
        // strings, so even a probe expecting empty text fails there.
        EXPECT_NE(std::find(got.begin(), got.end(), want), got.end())
            << "after tick " << p.tick << ": expected " << want << ", saw "
            << (got.empty() ? "nothing" : all);
    }
    if (out.result != mv::RUN_UNPLAYABLE) {
        EXPECT_EQ(errors, "") << "a playable level reports nothing";
    }
    mv::pedanticmode = 0;
}

void PrintTo(const replaycase& c, std::ostream* os) { *os << c.name; }

} // namespace lynxreplay

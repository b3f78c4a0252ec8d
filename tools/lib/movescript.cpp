/*
 * Turns the text of a move script into a list of moves sorted by tick, and words the line that
 * reports a run. parsemovescript cuts the text into tokens and splits each at its first colon;
 * parsedecimal reads the tick and parsemoveword the move. Sorting comes last, so a script may list
 * its ticks in any order.
 */
#include "movescript.h"

#include <algorithm>
#include <cctype>

namespace mv {

// Nine digits at most keep the value below 1000000000, which fits even a 32-bit long. Signs and
// empty strings are refused; after a failure value may hold a partial number.
static bool parsedecimal(const std::string& s, long& value)
{
    if (s.empty() || s.size() > 9)
        return false;
    value = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

int parsemoveword(const std::string& word)
{
    static const struct {
        const char* name;
        int move;
    } names[] = {
        {"N", NORTH},
        {"W", WEST},
        {"S", SOUTH},
        {"E", EAST},
        {"NW", NORTH | WEST},
        {"NE", NORTH | EAST},
        {"SW", SOUTH | WEST},
        {"SE", SOUTH | EAST},
        {"K", CMD_KEEP},
    };
    for (const auto& n : names)
        if (word == n.name)
            return n.move;
    long v;
    if (!parsedecimal(word, v))
        return -1;
    // Numbers between the ranges, such as 400, name no move and are refused.
    if ((v >= 1 && v <= 15) || (v >= RELATIVEMOVEBASE && v <= relativemove(MOUSERANGEMAX, MOUSERANGEMAX)) ||
        (v >= ABSOLUTEMOVEBASE && v < ABSOLUTEMOVEBASE + MAPSIZE) ||
        (v >= CMD_PREV_LEVEL && v < CMD_COUNT))
        return int(v);
    return -1;
}

std::string formatrunline(int levelnumber, const runoutcome& outcome)
{
    return "level " + std::to_string(levelnumber) + " " + runresultname(outcome.result) +
           " tick " + std::to_string(outcome.finaltick) + " time " + std::to_string(outcome.elapsed);
}

int parsemovescript(const std::string& text, std::vector<scriptmove>& moves, std::string& error)
{
    moves.clear();
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
               text[i] != '#')
            ++i;
        std::string token = text.substr(start, i - start);
        std::size_t colon = token.find(':');
        long tick;
        int move = -1;
        // move stays -1 unless the tick is valid, so one test below catches a missing colon, a bad
        // tick and a bad word. "5:N:3" fails too, as its word is "N:3".
        if (colon != std::string::npos && parsedecimal(token.substr(0, colon), tick) &&
            tick <= static_cast<long>(MOVE_TICKMASK))
            move = parsemoveword(token.substr(colon + 1));
        if (move < 0) {
            error = "line " + std::to_string(line) + ": bad move \"" + token + "\"";
            return 0;
        }
        moves.push_back({int(tick), move});
    }
    std::stable_sort(moves.begin(), moves.end(),
                     [](const scriptmove& a, const scriptmove& b) { return a.tick < b.tick; });
    // After the sort equal ticks are neighbours, so comparing adjacent pairs finds every
    // duplicate. Line numbers are gone by then, so the message names the tick.
    for (std::size_t k = 1; k < moves.size(); ++k) {
        if (moves[k].tick == moves[k - 1].tick) {
            error = "tick " + std::to_string(moves[k].tick) + " has more than one move";
            return 0;
        }
    }
    return 1;
}

} // namespace mv

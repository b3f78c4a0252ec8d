#include "cmdline.h"

#include <cstring>

namespace mv {

void initoptions(optionstate* state, int argcount, const char* const* args,
                 const char* optletters)
{
    state->optletters = optletters;
    state->argcount = argcount;
    state->args = args;
    state->next = 0;
    state->cursor = nullptr;
    state->allpositional = 0;
}

// Finds an option letter in the accepted list. The ':' markers are not
// letters: without this check a stray "-:" would be taken for an option
// whose result could not be told apart from a missing argument.
static const char* findletter(const char* optletters, char letter)
{
    if (letter == ':')
        return nullptr;
    return std::strchr(optletters, letter);
}

int readoption(optionstate* state)
{
    if (!state->optletters || state->argcount == 0 || !state->args)
        return -1;

    while (!state->cursor || !*state->cursor) {
        if (state->next >= state->argcount) {
            state->kind = OPT_END;
            return -1;
        }
        const char* arg = state->args[state->next++];
        if (state->allpositional || arg[0] != '-') {
            state->value = arg;
            state->kind = OPT_POSITIONAL;
            state->letter = 0;
            state->cursor = nullptr;
            return 0;
        }
        if (arg[1] == '-' && arg[2] == '\0') {
            // "--" itself is never reported.
            state->allpositional = 1;
            state->cursor = nullptr;
            continue;
        }
        if (arg[1] == '\0') {
            state->kind = OPT_DASH;
            state->value = arg;
            state->letter = 0;
            return 0;
        }
        if (arg[1] == '-') {
            state->kind = OPT_LONG;
            state->value = arg;
            state->letter = 0;
            state->cursor = nullptr;
            return '-';
        }
        state->cursor = arg + 1;
    }

    const char* at = state->cursor++;
    state->kind = OPT_LETTER;
    state->letter = static_cast<unsigned char>(*at);
    const char* found = findletter(state->optletters, *at);
    if (!found) {
        state->kind = OPT_UNKNOWN;
        state->value = at;
        return '?';
    }
    if (found[1] != ':') {
        state->value = nullptr;
        return state->letter;
    }
    if (*state->cursor) {
        // -Dpath: the rest of the string is the argument.
        state->value = state->cursor;
        state->cursor = nullptr;
    } else if (state->next >= state->argcount) {
        state->kind = OPT_NOARGUMENT;
        state->value = nullptr;
        return ':';
    } else {
        // -D path: the next string, taken unchanged even if it begins with '-'.
        state->value = state->args[state->next++];
    }
    return state->letter;
}

} // namespace mv

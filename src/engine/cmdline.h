// A small reader of single-letter command-line options. It never reorders
// the arguments, hands back positional arguments where they stand among the
// options, and reports every problem through its result and `kind` instead
// of printing anything.
#pragma once

namespace mv {

struct optionstate {
    const char* optletters;   // accepted letters; a letter followed by ':' takes an argument
    int argcount;             // number of strings in args
    const char* const* args;  // the strings to read (the program name left out)
    int letter;               // option letter last read, or 0
    int kind;                 // what the last call read (OPT_* below)
    const char* value;        // the option's argument, the positional string, or null
    int next;                 // index in args of the next string to read
    const char* cursor;       // position inside a bundle such as -abc, or null
    int allpositional;        // set after "--": every later string is positional
};

// Values of optionstate::kind.
enum {
    OPT_LETTER = 0,     // an option letter; readoption() returns it
    OPT_POSITIONAL = 1, // a positional argument in value; returns 0
    OPT_UNKNOWN = 2,    // letter not accepted (value points at it); returns '?'
    OPT_NOARGUMENT = 3, // letter wanting an argument stood last; returns ':'
    OPT_LONG = 4,       // "--" followed by more text (value is the string); returns '-'
    OPT_DASH = 5,       // a lone "-" (value is the string); returns 0
    OPT_END = 6,        // nothing left; returns -1
};

void initoptions(optionstate* state, int argcount, const char* const* args,
                 const char* optletters);
int readoption(optionstate* state);

} // namespace mv

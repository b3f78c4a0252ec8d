/*
 * Drives the option reader through whole argument lists and checks its state after every call. A
 * state is prepared once by initoptions, and then readoption is called until it returns -1, each
 * call moving on by one option or one plain argument. The results of a call are its return value
 * and the fields kind, letter and value, which the next call may overwrite, so they are compared
 * straight away. The last two tests pin what happens with nothing to read and which fields the
 * preparation leaves as they were.
 */
#include "cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A colon after a letter means that the option takes a value: here D, L, m, n, R and S. The others
// are plain switches and can be joined, as in "-ab".
constexpr const char* LETTERS = "abD:dFfHhL:lm:n:PpqR:rS:stVv";

struct Step {
    // The option's letter on success, 0 for a plain argument or a lone dash, ':' for a missing
    // value, '?' for an unknown letter, '-' for a word such as "--foo", and -1 at the end.
    int result;
    // In the table below, 0 is an option, 1 a plain argument, 2 an unknown letter, 3 a missing
    // value, 4 a double-dash word, 5 a lone dash and 6 the end.
    int kind;
    int letter;
    const char* value; // null when the value must be null
};

// Makes a null pointer and an empty string look different, "null" against two quotes. It also
// keeps a null away from the std::string constructor, which must not be given one.
std::string show(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }

struct Case {
    std::vector<const char*> args;
    std::vector<Step> steps; // every call up to and including the first -1
};

// The final step repeats the letter and value of the step before it, because reaching the end
// changes just the kind. In "-aZb" the unknown Z reports the rest of the word, "Zb", and reading
// goes on with b. The first "--" gives no step of its own; after it a second "--" or "-a" is a
// plain argument.
const Case cases[] = {
    {{"-ab", "x"}, {{'a', 0, 'a', nullptr}, {'b', 0, 'b', nullptr}, {0, 1, 0, "x"}, {-1, 6, 0, "x"}}},
    {{"-Sdir"}, {{'S', 0, 'S', "dir"}, {-1, 6, 'S', "dir"}}},
    {{"-S", "dir"}, {{'S', 0, 'S', "dir"}, {-1, 6, 'S', "dir"}}},
    {{"-S"}, {{':', 3, 'S', nullptr}, {-1, 6, 'S', nullptr}}},
    {{"-aS"}, {{'a', 0, 'a', nullptr}, {':', 3, 'S', nullptr}, {-1, 6, 'S', nullptr}}},
    {{"-aDpath", "-b"}, {{'a', 0, 'a', nullptr}, {'D', 0, 'D', "path"}, {'b', 0, 'b', nullptr}, {-1, 6, 'b', nullptr}}},
    {{"-D", "-x"}, {{'D', 0, 'D', "-x"}, {-1, 6, 'D', "-x"}}},
    {{"-D", "--"}, {{'D', 0, 'D', "--"}, {-1, 6, 'D', "--"}}},
    {{"x", "--", "-a"}, {{0, 1, 0, "x"}, {0, 1, 0, "-a"}, {-1, 6, 0, "-a"}}},
    {{"--", "--", "-"}, {{0, 1, 0, "--"}, {0, 1, 0, "-"}, {-1, 6, 0, "-"}}},
    {{"-"}, {{0, 5, 0, "-"}, {-1, 6, 0, "-"}}},
    {{"--foo", "-a"}, {{'-', 4, 0, "--foo"}, {'a', 0, 'a', nullptr}, {-1, 6, 'a', nullptr}}},
    {{"-aZb"}, {{'a', 0, 'a', nullptr}, {'?', 2, 'Z', "Zb"}, {'b', 0, 'b', nullptr}, {-1, 6, 'b', nullptr}}},
    // The ':' markers of the letter list are not letters.
    {{"-:"}, {{'?', 2, ':', ":"}, {-1, 6, ':', ":"}}},
    {{"-d", "0", "-v"}, {{'d', 0, 'd', nullptr}, {0, 1, 0, "0"}, {'v', 0, 'v', nullptr}, {-1, 6, 'v', nullptr}}},
    {{""}, {{0, 1, 0, ""}, {-1, 6, 0, ""}}},
};

TEST(OptionReader, Sequences)
{
    for (const Case& c : cases) {
        std::string where;
        for (const char* a : c.args)
            where += std::string(" [") + a + "]";
        mv::optionstate st{};
        // The list has no program name in front: index 0 is already the first argument.
        mv::initoptions(&st, static_cast<int>(c.args.size()), c.args.data(), LETTERS);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(where + " call " + std::to_string(i));
            EXPECT_EQ(mv::readoption(&st), s.result);
            EXPECT_EQ(st.kind, s.kind);
            EXPECT_EQ(st.letter, s.letter);
            EXPECT_EQ(show(st.value), show(s.value));
        }
        // Once the strings are used up, the reader stays at the end.
        EXPECT_EQ(mv::readoption(&st), -1) << where;
        EXPECT_EQ(st.kind, 6) << where;
    }
}

TEST(OptionReader, NothingToReadLeavesTheStateAlone)
{
    const char* args[] = {"-a"};
    struct {
        int argcount;
        const char* const* args;
        const char* letters;
    } empty[] = {{0, args, LETTERS}, {1, nullptr, LETTERS}, {1, args, nullptr}};
    for (const auto& e : empty) {
        mv::optionstate st{};
        // 42 and 'q' are values the reader does not set by itself here, so finding them unchanged
        // proves that the early return wrote nothing.
        st.kind = 42;
        st.letter = 'q';
        mv::initoptions(&st, e.argcount, e.args, e.letters);
        EXPECT_EQ(mv::readoption(&st), -1);
        EXPECT_EQ(st.kind, 42);
        EXPECT_EQ(st.letter, 'q');
        EXPECT_EQ(st.next, 0);
    }
}

TEST(OptionReader, InitTouchesOnlyItsFields)
{
    const char* args[] = {"x"};
    mv::optionstate st{};
    // Fills the fields with marks first. Afterwards the reading position, the cursor and the
    // all-positional flag must be back at their start, while the result fields keep their marks
    // until the first readoption.
    st.letter = 'z';
    st.kind = 3;
    st.value = "keep";
    st.next = 7;
    st.cursor = "c";
    st.allpositional = 1;
    mv::initoptions(&st, 1, args, LETTERS);
    EXPECT_EQ(st.letter, 'z');
    EXPECT_EQ(st.kind, 3);
    EXPECT_STREQ(st.value, "keep");
    EXPECT_EQ(st.next, 0);
    EXPECT_EQ(st.cursor, nullptr);
    EXPECT_EQ(st.allpositional, 0);
}

} // namespace

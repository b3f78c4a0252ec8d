/*
 * Checks the exact text that the error front writes to stderr and how its fatal paths end the
 * process. Reports that return run through capture, which hands back what they printed. Fatal ones
 * run under EXPECT_EXIT, in a child process, so the test runner survives them.
 */
#include "err.h"

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr const char* errmodule = "errtest";

std::string capture(void (*report)())
{
    testing::internal::CaptureStderr();
    report();
    return testing::internal::GetCapturedStderr();
}
} // namespace

TEST(ErrorFront, ReportLines)
{
    // The WARN and ERRMSG rows must each stay on one source line: the macro and the expected text
    // both use __LINE__, and a wrapped row could give them different numbers.
    struct Case {
        const char* name;
        void (*report)();
        std::string expected;
    } cases[] = {
        {"no origin", [] { mv::_errmsg(nullptr, "plain %d", 7); }, "error: plain 7\n"},
        // clang-format off
        {"warning with origin", [] { (void)WARN("level %d: odd", 3); }, "warning: [errtest:" + std::to_string(__LINE__) + "] level 3: odd\n"},
        {"error with prefix", [] { (void)ERRMSG("lumos.dat", "not a valid data file"); }, "error: [errtest:" + std::to_string(__LINE__) + "] lumos.dat: not a valid data file\n"},
        // clang-format on
        {"message with own newline", [] { mv::_warn("read error\n"); }, "warning: read error\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capture(c.report), c.expected) << c.name;
}

TEST(ErrorFront, OriginIsClearedAfterReport)
{
    capture([] { (void)WARN("first"); });
    EXPECT_EQ(mv::_err_cfile, nullptr);
    EXPECT_EQ(mv::_err_lineno, 0u);
    // Without a fresh origin, the second report must not show the place of the first.
    EXPECT_EQ(capture([] { mv::_warn("second"); }), "warning: second\n");
}

TEST(ErrorFront, DieExitsWithStatusOne)
{
    EXPECT_EXIT((void)DIE("out of memory"), testing::ExitedWithCode(1),
                "FATAL: \\[errtest:[0-9]+\\] out of memory");
}

TEST(ErrorFront, SanityCheckNamesExpression)
{
    EXPECT_EXIT(SANITYCHECK(1 + 1 == 3), testing::ExitedWithCode(1),
                "internal error: failed sanity check \\(1 \\+ 1 == 3\\)");
}

TEST(ErrorFront, DingWritesBell)
{
    EXPECT_EQ(capture([] { mv::ding(); }), "\a");
}

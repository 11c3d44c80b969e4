/*
 * Checks how a fatal error is reported and how the program ends after it. Calls that really end
 * the program run in death tests, so the exit and the handlers set there stay in the child
 * process. The one test that swaps the hook in the test process itself collects the calls in
 * received and puts reportFatalError back afterwards.
 */
#include "foundation/error_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, int>> received;

void recordingHook(const char *location, int code)
{
    received.emplace_back(location, code);
    throw 0; // unwind instead of ending the test process
}

} // namespace

TEST(ErrorHook, DefaultReporterWritesTheLineAndEndsTheProgram)
{
    EXPECT_EXIT(fatalError("C_slist (append)", 39), testing::ExitedWithCode(1),
                "^C_slist \\(append\\): try to insert or append nil pointer\n$");
    // Code 33 has an empty text, so after the location's own colon come only the reporter's colon
    // and space.
    EXPECT_EXIT(fatalError("spline:interpolation:", 33), testing::ExitedWithCode(1),
                "^spline:interpolation:: \n$");
}

TEST(ErrorHook, InstalledHookReceivesEveryCall)
{
    // setErrorHook returns the hook it replaces, so this also shows that reportFatalError is the
    // default.
    EXPECT_EQ(setErrorHook(recordingHook), &reportFatalError);
    for (const auto &[location, code] : {std::pair{"C_mglist[]", 37}, std::pair{"~C_slist", 14}}) {
        try {
            fatalError(location, code);
        } catch (int) {
        }
    }
    EXPECT_EQ(setErrorHook(reportFatalError), &recordingHook);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::make_pair(std::string("C_mglist[]"), 37));
    EXPECT_EQ(received[1], std::make_pair(std::string("~C_slist"), 14));
}

// The handlers are installed in the dying child only, so the tests after these keep the defaults.
TEST(ErrorHook, RescueRunsBeforeTheProgramEnds)
{
    const auto rescue = [](int signal) {
        fprintf(stderr, "rescue %d\n", signal);
        std::exit(3);
    };
    // The comma puts both calls into the statement the child runs; exit code 3 instead of 1 shows
    // that the handler's exit ended it.
    EXPECT_EXIT((setRescueHandler(rescue), fatalError("C_action", 38)), testing::ExitedWithCode(3),
                "C_action: no elements in data\nrescue 0\n");
}

TEST(ErrorHook, ReturningHookStillEndsTheProgram)
{
    EXPECT_EXIT((setErrorHook([](const char *, int) {}), fatalError("C_action", 38)),
                testing::ExitedWithCode(1), "");
}

TEST(ErrorHook, TextsKeepTheirSpelling)
{
    EXPECT_STREQ(errorText(3), "element alreday removed from database");
    EXPECT_STREQ(errorText(29), "can't retrive data associated with the event-sending X window");
    EXPECT_STREQ(errorText(36), "Something strange happend");
    EXPECT_STREQ(errorText(41), "Don't like linked geometrics");
    EXPECT_STREQ(errorText(42), "");
}

#include "modules/strands/profile.h"
#include "support/command_run.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The strand commands over a fresh profile object: nothing loaded yet.
class StrandCommandsTest : public ExactClickRunTest
{
protected:
    StrandCommandsTest() : ExactClickRunTest({419, 923, 1532}) {}

    void SetUp() override
    {
        ExactClickRunTest::SetUp();
        profile().reset();
    }
    void TearDown() override
    {
        profile().reset();
        ExactClickRunTest::TearDown();
    }
};

// Before a profile is loaded, or after its name was not found, the bends say that none is
// loaded, not that a file cannot be read (the preview of 175 says it too), and build nothing.
TEST_F(StrandCommandsTest, WithoutALoadedProfileTheBendsSaySoAndBuildNothing)
{
    for (const char *loaded : {"", "fehlt"}) {
        if (*loaded)
            controller->call(95, 200, loaded);
        for (int command : {175, 232, 233}) {
            shell.messages.clear();
            start(command);
            for (C_point p : {C_point(0, 0), C_point(100, 0), C_point(100, 100)})
                click(p.x, p.y);
            const std::set<std::string> said(shell.messages.begin(), shell.messages.end());
            EXPECT_EQ(said, std::set<std::string>{"m1532"}) << command << " " << loaded;
            EXPECT_TRUE(topLevelElements().empty()) << command << " " << loaded;
        }
    }
}

} // namespace

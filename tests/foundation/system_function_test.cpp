#include "foundation/system_function.h"

#include "foundation/geometry.h"

#include <gtest/gtest.h>

namespace {

// A function that overrides nothing reports message 34, whatever it is called with, and a
// function made without a controller has no context to call back.
TEST(SystemFunctionTest, BaseAnswersMessage34AndHasNoContext)
{
    C_system_function function;
    EXPECT_EQ(function.execute(0, nullptr), 34);
    EXPECT_EQ(function.execute(-7, "text"), 34);
    EXPECT_EQ(function.executeWithBox(3, C_box()), 34);
    EXPECT_EQ(function.getContext(), nullptr);
}

} // namespace

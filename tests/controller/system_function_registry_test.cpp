/*
 * Checks which numbers the registry accepts and who owns the objects in the tables it builds.
 * Makers are registered first, and build then calls them to fill a table indexed by function
 * number. A noting function writes its making and its end to one shared log, from which the tests
 * read order and ownership. The last test does the same kind of check on the program's own
 * registry, filled by the controller.
 */
#include "controller/controller_functions.h"
#include "controller/system_function_registry.h"
#include "foundation/system_function.h"
#include "settings/settings.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The log is a local static because sharedSettings below writes to it while globals are still
// being initialised. Being complete before that object is, it is also destroyed after it, so the
// last "gone 10" still finds a log.
std::vector<std::string> &events()
{
    static std::vector<std::string> log;
    return log;
}

// Notes its number when it is made and when it goes.
class C_lifetime_noting_function : public C_system_function
{
public:
    C_lifetime_noting_function(C_function_table *context, int number)
        : C_system_function(context), number(number)
    {
        events().push_back("made " + std::to_string(number));
    }
    ~C_lifetime_noting_function() override { events().push_back("gone " + std::to_string(number)); }
    int execute(int, const char *) override { return number; }

    int number;
};

// The number is a template argument so that each maker is a plain function with no state to carry.
template <int N> C_system_function *makeNoting(C_function_table *controller)
{
    return new C_lifetime_noting_function(controller, N);
}

C_lifetime_noting_function sharedSettings(nullptr, 10);

C_system_function *shareSettings()
{
    return &sharedSettings;
}

TEST(SystemFunctionRegistry, RefusesNumbersWithoutAFunctionSharedNumbersAndTakenOnes)
{
    C_system_function_registry registry;
    EXPECT_TRUE(registry.registerFunction(1, makeNoting<1>));
    EXPECT_FALSE(registry.registerFunction(1, makeNoting<1>)) << "taken";
    EXPECT_TRUE(registry.registerFunction(137, makeNoting<137>));
    for (int number : {-1, 0, 24, 29, 42, 66, 112, 131, 139, 140})
        EXPECT_FALSE(registry.registerFunction(number, makeNoting<1>)) << number;
    // Number 10 is still free here, so the refusal comes from its kind and not from being taken;
    // registerShared accepts it just below.
    EXPECT_FALSE(registry.registerFunction(10, makeNoting<10>)) << "shared";
    EXPECT_FALSE(registry.registerFunction(2, nullptr));

    EXPECT_TRUE(registry.registerShared(10, shareSettings));
    EXPECT_FALSE(registry.registerShared(10, shareSettings)) << "taken";
    EXPECT_FALSE(registry.registerShared(11, shareSettings)) << "not a shared number";
    for (int number : {95, 110, 111})
        EXPECT_TRUE(registry.registerShared(number, shareSettings)) << number;
}

TEST(SystemFunctionRegistry, ATableIsMadeByIncreasingNumberAndOwnsAllButTheSharedObjects)
{
    C_system_function_registry registry;
    registry.registerFunction(30, makeNoting<30>);
    registry.registerShared(10, shareSettings);
    registry.registerFunction(2, makeNoting<2>);
    // The test only compares this address, to see that build hands its controller on to the
    // makers.
    auto *controller = reinterpret_cast<C_function_table *>(&registry);
    // Drops the "made 10" that sharedSettings logged at program start.
    events().clear();
    {
        // Registered as 30, 10, 2 but made as 2, 30: build goes by number. The shared 10 is
        // fetched, not made, and leaves no entry.
        auto table = registry.build(controller);
        EXPECT_EQ(events(), (std::vector<std::string>{"made 2", "made 30"}));
        EXPECT_EQ(table[2].function->getContext(), controller);
        EXPECT_EQ(table[10].function, &sharedSettings);
        EXPECT_EQ(table[3].function, nullptr);
    }
    // The order in which a table destroys its objects is left open, so only the entries after the
    // two "made" ones are sorted.
    std::sort(events().begin() + 2, events().end());
    EXPECT_EQ(events(), (std::vector<std::string>{"made 2", "made 30", "gone 2", "gone 30"}))
        << "the shared object stays";
}

class ProgramFunctionsTest : public TempInstallation
{
};

TEST_F(ProgramFunctionsTest, TheProgramsTableHoldsTheControllersOwnEntries)
{
    registerControllerSystemFunctions();
    const auto table = systemFunctionRegistry().build(nullptr);
    EXPECT_EQ(table[10].function, &settings());
    EXPECT_EQ(table[10].owned, nullptr);
    EXPECT_EQ(table[68].function->execute(0, ""), 34) << "a function no longer available";
    for (int number : {70, 107, 114, 115, 119})
        for (int code : {0, 7, -1}) {
            EXPECT_EQ(table[number].function->execute(code, "2"), 0) << number;
            EXPECT_EQ(table[number].function->execute(code, nullptr), 0) << number;
        }
    EXPECT_NE(table[70].function, table[107].function) << "each number has an entry of its own";
    for (int number = 0; number < systemFunctionCount; ++number) {
        // Only one direction is checked: an empty number has no function. A number that should
        // have one but lacks it passes here.
        if (isEmptySystemFunctionNumber(number)) {
            EXPECT_EQ(table[number].function, nullptr) << number;
        }
    }
}

} // namespace

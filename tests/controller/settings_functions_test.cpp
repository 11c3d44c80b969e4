#include "controller/settings_functions.h"

#include "controller/system_function_registry.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SettingsFunctionsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "258\tSpeichern?\n603\tScale\n822\tnicht gespeichert\n");
        registerControllerSystemFunctions();
    }

    fs::path defaultsFile() const { return root / "user" / "defaults" / "Pdefaults"; }
};

TEST_F(SettingsFunctionsTest, DefaultsAreSavedWhenTheUserAgrees)
{
    const auto table = systemFunctionRegistry().build(nullptr);
    C_system_function &save = *table[8].function;
    C_scripted_shell shell;
    shell.no();
    EXPECT_EQ(save.execute(0, ""), 0);
    EXPECT_FALSE(fs::exists(defaultsFile()));
    shell.yes();
    EXPECT_EQ(save.execute(0, ""), 0);
    EXPECT_TRUE(fs::exists(defaultsFile()));
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"Speichern?", "Speichern?"}));
}

TEST_F(SettingsFunctionsTest, DefaultsThatCannotBeSavedAreReported)
{
    settings();
    fs::remove_all(root / "user" / "defaults");
    C_scripted_shell shell;
    shell.yes();
    EXPECT_EQ(D_save_defaults().execute(0, ""), 822);
}

} // namespace

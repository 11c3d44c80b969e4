/*
 * Checks system function 8, which saves the defaults, and the fill colour function against a
 * temporary installation. A scripted shell stands in for the user: answers are queued on it before
 * execute runs, and it records questions, offered defaults and messages for comparison afterwards.
 * The base SetUp has to come before the message texts are written.
 */
#include "controller/settings_functions.h"

#include "controller/controller_functions.h"
#include "controller/system_function_registry.h"
#include "devices/plot_colours.h"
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
        writeLib("messages_qt", "258\tSpeichern?\n603\tScale\n721\tFuellfarbe\n722\tkeine Fuellfarbe\n"
                                "822\tnicht gespeichert\n");
        registerControllerSystemFunctions();
    }

    fs::path defaultsFile() const { return root / "user" / "defaults" / "Pdefaults"; }
};

TEST_F(SettingsFunctionsTest, DefaultsAreSavedWhenTheUserAgrees)
{
    const auto table = systemFunctionRegistry().build(nullptr);
    // The table owns the function object, so it has to outlive this reference.
    C_system_function &save = *table[8].function;
    C_scripted_shell shell;
    shell.no();
    // Declining is not an error: the result is 0 for both answers, and only the file tells them
    // apart.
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
    // The result is the number of the message for the failure, 822 among the texts written in
    // SetUp.
    EXPECT_EQ(D_save_defaults().execute(0, ""), 822);
}

// With three fill colours 0 to 2 are taken; 3 and -1 are refused and change nothing.
TEST_F(SettingsFunctionsTest, FillColourMustBeOneOfTheWindowsFillColours)
{
    C_plot_colours colours = defaultPlotColours();
    colours.fillColours.assign(3, C_rgb{});
    setPlotColours(colours);
    settings().setFillColor(1);
    D_fill_color fill(nullptr);
    C_scripted_shell shell;
    shell.answer("2");
    shell.answer("3");
    shell.answer("-1");
    EXPECT_EQ(fill.execute(0, ""), 0);
    EXPECT_EQ(settings().getFillColor(), 2);
    EXPECT_EQ(fill.execute(0, ""), 0);
    EXPECT_EQ(fill.execute(0, ""), 0);
    EXPECT_EQ(settings().getFillColor(), 2);
    // The offered default is the current colour: 1 at first, then 2 twice, because the refused 3
    // left the 2 in place.
    EXPECT_EQ(shell.defaults, (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"keine Fuellfarbe", "keine Fuellfarbe"}));
    EXPECT_EQ(fill.execute(1, ""), 49);
    resetPlotColours();
}

} // namespace

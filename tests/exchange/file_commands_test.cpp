/*
 * Checks the numbered commands of C_filecommands and its extension rule in a temporary
 * installation. The fixture writes the message texts before a test runs, then a test passes a
 * number and a text to execute() or calls a setter or applyExtension() directly. Results are read
 * back from the scripted shell, the settings or fileFolders(). The folder names and export writers
 * lie outside the fixture, so TearDown resets them before the base class takes the installation
 * down.
 */
#include "exchange/file_commands.h"

#include "controller/system_function_registry.h"
#include "exchange/saving.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FileCommandsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The texts differ so that a shown message proves which number was looked up; number and
        // text are separated by a tab.
        writeLib("messages_qt", "49\tnicht vorhanden\n494\tnicht in dieser Version\n638\tnur mit PDM\n");
    }

    void TearDown() override
    {
        resetFileFolders();
        clearExportWriters();
        TempInstallation::TearDown();
    }

    C_filecommands commands{nullptr};
    C_scripted_shell shell;
};

TEST_F(FileCommandsTest, TheControllerHoldsTheOneInstanceAsFunctionThirteen)
{
    EXPECT_EQ(fileCommands(), &commands);
    C_system_function_registry registry;
    registerFileCommands(registry);
    {
        // The table has to live in this inner block: its end destroys function 13, which the check
        // after the brace relies on.
        const auto table = registry.build(nullptr);
        EXPECT_NE(dynamic_cast<C_filecommands *>(table[13].function), nullptr);
        EXPECT_EQ(fileCommands(), table[13].function);
    }
    // The pointer becomes null; it does not fall back to the fixture's own instance, which is
    // still alive here.
    EXPECT_EQ(fileCommands(), nullptr) << "the instance goes with the controller's table";
}

TEST_F(FileCommandsTest, NumbersWithoutACommandShowMessage49)
{
    for (int command : {0, 8, 116, -1}) {
        shell.messages.clear();
        // The result is 0 although no command ran, so only the message tells the caller.
        EXPECT_EQ(commands.execute(command, ""), 0) << command;
        EXPECT_EQ(shell.messages, std::vector<std::string>{"nicht vorhanden"}) << command;
    }
    shell.messages.clear();
    EXPECT_EQ(commands.execute(24, ""), 0);
    EXPECT_EQ(commands.execute(27, ""), 0);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"nicht in dieser Version", "nur mit PDM"}));
}

TEST_F(FileCommandsTest, OnlyTheFirstCharacterSwitchesTheSelector)
{
    struct Case
    {
        const char *text;
        int selector;
    };
    // The order matters for the empty text: it follows "0815", which left 0, so the expected 1
    // shows that an empty text switches the selector on again.
    for (const Case &c : {Case{"0", 0}, Case{"1", 1}, Case{"0815", 0}, Case{"", 1}, Case{"10", 1}}) {
        commands.execute(49, c.text);
        EXPECT_EQ(commands.getUseFileSelector(), c.selector) << c.text;
    }
}

TEST_F(FileCommandsTest, TheSharedNamesLiveInTheFileFolders)
{
    commands.setQuickSaveName("a.kvd");
    commands.setBaseFolder("/drawings");
    EXPECT_EQ(fileFolders().quickSaveName, "a.kvd");
    EXPECT_EQ(commands.getBaseFolder(), "/drawings");
}

TEST_F(FileCommandsTest, NamesGetTheExtensionOfTheOutputModeOrKind)
{
    struct Case
    {
        T_output_mode outputMode;
        int kind;
        const char *name;
        const char *expected;
    };
    // In drawing mode the known endings are matched by case, so "plan.KVD" gains ".kvd", while the
    // TIFF output replaces the same ending. For DWG the output mode outranks kind 2, which gives
    // ".txt" only in drawing mode. A dot in a folder name does not count as an extension.
    const Case cases[] = {
        {T_output_mode::drawing, 0, "plan", "plan.kvd"},
        {T_output_mode::drawing, 0, "plan.kvd", "plan.kvd"},
        {T_output_mode::drawing, 0, "plan.sym", "plan.sym"},
        {T_output_mode::drawing, 0, "plan.KVD", "plan.KVD.kvd"},
        {T_output_mode::drawing, 0, "plan.old", "plan.old.kvd"},
        {T_output_mode::drawing, 1, "teil", "teil.sym"},
        {T_output_mode::drawing, 1, "teil.kvd", "teil.kvd"},
        // An output is named as the folder conversions name it: the drawing's ending gives way.
        {T_output_mode::dwgTranslator, 0, "plan.kvd", "plan.dwg"},
        {T_output_mode::dwgTranslator, 2, "plan", "plan.dwg"},
        {T_output_mode::pdf, 0, "plan", "plan.pdf"},
        {T_output_mode::pdf, 0, "plan.kvd", "plan.pdf"},
        {T_output_mode::tiff, 0, "plan.KVD", "plan.tif"},
        {T_output_mode::drawing, 2, "layers", "layers.txt"},
        {T_output_mode::drawing, 0, "/work/old.drawings/plan", "/work/old.drawings/plan.kvd"},
    };
    settings().setAutoExtension(1);
    for (const Case &c : cases) {
        settings().setOutputMode(c.outputMode);
        // applyExtension() changes its argument in place, so a case needs its own copy.
        C_string name = c.name;
        C_filecommands::applyExtension(name, c.kind);
        EXPECT_EQ(name, c.expected) << c.name << " mode " << c.outputMode << " kind " << c.kind;
    }
    settings().setAutoExtension(0);
    C_string name = "plan";
    C_filecommands::applyExtension(name, 0);
    EXPECT_EQ(name, "plan") << "without the automatic extension names stay as typed";
}

TEST_F(FileCommandsTest, TheInsertLayerModeAndTheDragPreviewFollowZeroOneAndTwo)
{
    struct Step
    {
        const char *text;
        int16_t insertLayerMode;
        int16_t dragPreview;
    };
    // The steps build on each other: "1" sets a known state, the first "2" turns 208 into 207 and
    // the second turns it back. Other texts, the empty one included, change nothing.
    const Step steps[] = {
        {"1", 208, 1}, {"2", 207, 0}, {"2", 208, 1}, {"x", 208, 1}, {"", 208, 1}, {"0", 207, 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.text);
        EXPECT_EQ(commands.execute(25, step.text), 0);
        EXPECT_EQ(commands.execute(78, step.text), 0);
        EXPECT_EQ(settings().getInsertLayerMode(), step.insertLayerMode);
        EXPECT_EQ(settings().getDragPreview(), step.dragPreview);
    }
}

} // namespace

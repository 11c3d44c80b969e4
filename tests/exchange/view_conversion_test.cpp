#include "exchange/view_conversion.h"

#include "controller/drawing_functions.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "exchange/saving.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/recording_window.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file commands with a controller that ends the program as function 1 does, and a fake
// converter "morvalin" first on PATH: it notes its arguments, copies the prepared drawing
// "view.kvd" to its second argument and exits with the code of the file "code". The test gives
// back what it leaves in "/tmp".
class ViewConversionTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "93\tnicht umgewandelt\n94\tnicht gespeichert\n"
                                "220\tDateiname\n243\tals Gruppe?\n244\tueberschreiben?\n"
                                "822\tSchreibfehler\n");
        fs::create_directories(root / "bin");
        setenv("PATH", ((root / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
        const fs::path script = root / "bin" / "morvalin";
        std::ofstream(script) << "#!/bin/sh\nfor a; do echo \"$a\" >> " << file("arguments")
                              << "; done\ncp " << file("view.kvd") << " \"$2\"\nexit $(cat "
                              << file("code") << ")\n";
        fs::permissions(script, fs::perms::owner_all);
        exitWith(0);
        writeView("11.12.26 10:00");
        setMainWindowLink(&window);
        registry.registerFunction(1, makeSystemFunction<D_quit>);
        registerFileCommands(registry);
        controller = std::make_unique<C_function_table>(registry);
        commands = fileCommands();
    }
    void TearDown() override
    {
        for (const std::string &left : converterOutputs())
            fs::remove(left);
        fs::remove("/tmp/TmpView2_3");
        controller.reset();
        setMainWindowLink(nullptr);
        settings().setOutputMode(T_output_mode::drawing);
        closeDrawing();
        clearExportWriters();
        TempInstallation::TearDown();
    }

    std::string file(const char *name) const { return (root / name).string(); }
    void exitWith(int code) const { std::ofstream(file("code")) << code << "\n"; }

    // The view the converter makes: two lines at scale 1:2, origin (5, 5), on an A3 sheet, with
    // the creation date given.
    void writeView(const std::string &created)
    {
        newDrawing();
        database->add(new CLINE(C_point(0, 0), C_point(10, 0)));
        database->add(new CLINE(C_point(0, 0), C_point(0, 10)));
        settings().setScale(2.0);
        settings().setOriginPoint(C_point(5, 5));
        settings().setSheetFormat(3);
        ASSERT_EQ(saveDrawing(file("view.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
        settings().setScale(1.0);
        settings().setOriginPoint(C_point(0, 0));
        settings().setSheetFormat(4);
        std::string text = fileText(file("view.kvd"));
        size_t at = 0;
        for (int line = 0; line < 6; ++line)
            at = text.find('\n', at) + 1;
        text.replace(at, text.find('\n', at) - at, created);
        std::ofstream(file("view.kvd"), std::ios::binary) << text;
        newDrawing();
    }

    std::vector<std::string> arguments() const
    {
        std::ifstream in(file("arguments"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The converter outputs named in the arguments that are still there.
    std::vector<std::string> converterOutputs() const
    {
        std::vector<std::string> left;
        const std::vector<std::string> given = arguments();
        for (size_t i = 1; i < given.size(); i += 4)
            if (fs::exists(given[i]))
                left.push_back(given[i]);
        return left;
    }
    int members() { return database->getRootGroup()->countElements() - 1; }
    void addLines(int count)
    {
        for (int i = 0; i < count; ++i)
            database->add(new CLINE(C_point(i, 20), C_point(i, 30)));
    }

    EnvironmentGuard path{"PATH"};
    C_scripted_shell shell;
    C_recording_window window;
    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    C_filecommands *commands = nullptr;
};

TEST_F(ViewConversionTest, AnEmptyDrawingBecomesTheConvertedViewWithItsScaleOriginAndSheet)
{
    settings().setSheetFormat(2);
    EXPECT_EQ(commands->execute(32, ""), 0);

    const std::vector<std::string> given = arguments();
    ASSERT_EQ(given.size(), 4u);
    EXPECT_EQ(given[0], "/tmp/TmpView3_2");
    EXPECT_TRUE(given[1].starts_with("/tmp/morv-")) << given[1];
    EXPECT_EQ(given[2], "2");
    EXPECT_EQ(given[3], std::to_string(settings().get3dConverterFlag()));
    EXPECT_FALSE(fs::exists(given[1]));
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(settings().getScale(), 2.0);
    EXPECT_EQ(settings().getOrigin(), C_point(5, 5));
    EXPECT_EQ(settings().getSheetFormat(), 3);
    EXPECT_TRUE(shell.questions.empty());
}

TEST_F(ViewConversionTest, AFilledDrawingIsAskedFirstThenTakesTheElementsAndKeepsItsSettings)
{
    addLines(2);
    shell.no();
    EXPECT_EQ(commands->convert3dTo2d(), 0);
    EXPECT_TRUE(arguments().empty()) << "a no runs nothing";
    EXPECT_EQ(members(), 2);

    shell.yes();
    EXPECT_EQ(commands->convert3dTo2d(), 0);
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"als Gruppe?", "als Gruppe?"}));
    EXPECT_EQ(members(), 4);
    EXPECT_EQ(settings().getScale(), 1.0);
    EXPECT_EQ(settings().getOrigin(), C_point(0, 0));
    EXPECT_EQ(settings().getSheetFormat(), 4);
}

TEST_F(ViewConversionTest, OnlyAViewMarkedByTheConverterSwitchesScaleOnStoreOn)
{
    for (const auto &[created, switched] :
         {std::pair{"TMP_3D_2D", 1}, std::pair{"11.12.26", 0}}) {
        writeView(created);
        settings().setScaleOnStore(0);
        EXPECT_EQ(commands->convert3dTo2d(), 0) << created;
        EXPECT_EQ(settings().getScaleOnStore(), switched) << created;
    }
}

// A failed conversion leaves the drawing as it was and the converter's output in "/tmp".
TEST_F(ViewConversionTest, AFailedConversionAnswers93AndLeavesTheOutput)
{
    addLines(1);
    shell.yes();
    shell.yes();
    exitWith(1);
    EXPECT_EQ(commands->convert3dTo2d(), 93);
    ASSERT_EQ(converterOutputs().size(), 1u);

    exitWith(0);
    std::ofstream(file("view.kvd")) << "kein Zeichnungskopf\n";
    EXPECT_EQ(commands->convert3dTo2d(), 93);
    EXPECT_EQ(converterOutputs().size(), 2u);
    EXPECT_EQ(members(), 1);
}

// Command 35 opens a file through the same converter, in output mode 5 for the time of the
// command.
TEST_F(ViewConversionTest, OpeningA3dFileRunsTheConverterOnIt)
{
    commands->execute(49, "0");
    std::ofstream(file("teil.3d")) << "3D\n";
    shell.answer(file("teil.3d"));
    EXPECT_EQ(commands->execute(35, ""), 0);
    const std::vector<std::string> given = arguments();
    ASSERT_EQ(given.size(), 4u);
    EXPECT_EQ(given[0], file("teil.3d"));
    EXPECT_TRUE(given[1].starts_with("/tmp/morv-")) << given[1];
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::drawing);
}

// Handing the drawing over writes the 3D curve file and ends the program; the hand-over is no
// save, so a changed drawing is still asked for, and staying leaves the output mode at 5.
TEST_F(ViewConversionTest, HandingTheDrawingOverWritesTheCurveFileAndEndsTheProgram)
{
    addLines(1);
    shell.cancel();
    EXPECT_EQ(commands->execute(31, ""), 0);
    EXPECT_TRUE(fileText("/tmp/TmpView2_3").find("Tolvix 3D CURVE") != std::string::npos);
    EXPECT_TRUE(database->isModified());
    EXPECT_EQ(shell.questions.size(), 1u);
    EXPECT_EQ(window.ends, 0);
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::curves);

    database->setModified(0);
    EXPECT_EQ(commands->execute(31, ""), 0);
    EXPECT_EQ(window.ends, 1);
}

class SmFileTest : public ViewConversionTest
{
protected:
    void SetUp() override
    {
        ViewConversionTest::SetUp();
        fileFolders().startFolder = root.c_str();
        addLines(1);
        for (const char *name : {"3D_GROUP", "3D_GROUP", "andere"}) {
            auto *group = new C_group;
            group->setName(name);
            (new CLINE(C_point(0, 0), C_point(1, 1)))->link(group);
            database->add(group);
        }
    }
};

// The name gets ".sm" unless it ends so (in lower case); a name without a folder goes to the
// start folder. The 3D groups leave the drawing, which stays as changed as it was.
TEST_F(SmFileTest, TheGroupsAreSavedAsAnSmFileAndLeaveTheDrawing)
{
    for (const auto &[typed, written] :
         {std::pair{"teil", "teil.sm"}, std::pair{"teil.SM", "teil.SM.sm"},
          std::pair{"/unter/teil.sm", "unter/teil.sm"}}) {
        fs::create_directories(root / "unter");
        const std::string name = typed[0] == '/' ? root.string() + typed : typed;
        shell.answer(name);
        EXPECT_EQ(commands->execute(29, ""), 0) << typed;
        EXPECT_TRUE(fs::exists(root / written)) << typed;
    }
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::drawing);
    EXPECT_EQ(members(), 1 + 2);
    EXPECT_TRUE(database->isModified());
    C_group_iterator left(database->getRootGroup());
    left.next();
    EXPECT_EQ(left.next()->getName(), "andere");

    // The padded layout writes each 3D group as a curve record: 24, then 0.
    const auto curves = [](const std::string &bytes) {
        const std::string record("\0\0\0\x18\0\0\0\0", 8);
        int count = 0;
        for (size_t at = bytes.find(record); at != std::string::npos;
             at = bytes.find(record, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(curves(fileText(root / "teil.sm")), 2);
    EXPECT_EQ(curves(fileText(root / "teil.SM.sm")), 0);
}

TEST_F(SmFileTest, ADeclinedOverwriteOrAFileThatCannotBeMadeKeepsEverything)
{
    std::ofstream(root / "teil.sm") << "alt";
    shell.answer("teil");
    shell.no();
    EXPECT_EQ(commands->execute(29, ""), 0);
    EXPECT_EQ(shell.questions.back(), (root / "teil.sm").string() + ":\nueberschreiben?");
    EXPECT_EQ(fileText(root / "teil.sm"), "alt");

    shell.answer("fehlt/teil");
    EXPECT_EQ(commands->execute(29, ""), 94);
    EXPECT_EQ(members(), 1 + 3 * 2);
}

} // namespace

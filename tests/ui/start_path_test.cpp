#include "database/database.h"
#include "database/drawing_file.h"
#include "elements/line.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/modal_dialogs.h"
#include "support/program_tables.h"
#include "support/started_program.h"
#include "support/temp_installation.h"
#include "ui/startup.h"

#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A drawing of count lines saved as the file.
void saveLines(const fs::path &file, int count)
{
    fs::create_directories(file.parent_path());
    C_database drawing;
    C_database *before = currentDatabase();
    setCurrentDatabase(&drawing);
    for (int i = 0; i < count; ++i)
        drawing.add(new CLINE(C_point(0, i), C_point(10, i)));
    const int saved = saveDrawing(file.c_str(), T_output_mode::drawing, 0, 0);
    setCurrentDatabase(before);
    ASSERT_EQ(saved, 0);
}

// The user's settings keep the folder as the working folder of an earlier run.
void keepWorkingFolder(const fs::path &folder)
{
    initUserFolder();
    fileFolders().baseFolder = folder.c_str();
    ASSERT_TRUE(settings().writeFile());
    fileFolders() = C_file_folders();
}

// Two folders with a drawing "sub/a.kvd" each: "here", where the user starts the program, holds
// one of one line; "stored", the working folder the user's settings keep, one of two lines.
class StartPathTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        registerProgramTables();
        here = root / "here";
        stored = root / "stored";
        saveLines(here / "sub" / "a.kvd", 1);
        saveLines(stored / "sub" / "a.kvd", 2);
        keepWorkingFolder(stored);
        // A drawing that cannot be read says so in the log, not in a box nobody closes.
        C_message::showDialogs = 0;
    }

    fs::path here;
    fs::path stored;
};

// "tolvix sub/a.kvd" opens the drawing below the folder the user stands in, not the one of the
// same name below the stored working folder.
TEST_F(StartPathTest, ARelativeDrawingPathIsTakenFromTheFolderTheProgramStartsIn)
{
    fs::current_path(here);
    C_program program(parseStartMode({"tolvix", "sub/a.kvd"}, isFolder));
    ASSERT_EQ(program.start(), -1);
    EXPECT_STREQ(fileFolders().quickSaveName.c_str(), (here / "sub" / "a.kvd").c_str());
    EXPECT_EQ(currentDatabase()->getRootGroup()->countElements() - 1, 1);
}

// The program started in "here" while the settings keep "stored" as the working folder of an
// earlier run; both folders hold an "a.kvd" and a "sub/a.kvd", each of its own number of lines.
// The file dialogs are the program's own.
class StartedDialogsTest : public StartedProgramTest
{
protected:
    C_start_request startRequest() override
    {
        here = root / "here";
        stored = root / "stored";
        saveLines(here / "sub" / "a.kvd", 1);
        saveLines(here / "a.kvd", 2);
        saveLines(stored / "sub" / "a.kvd", 3);
        saveLines(stored / "a.kvd", 4);
        keepWorkingFolder(stored);
        fs::current_path(here);
        return parseStartMode(startWords(), isFolder);
    }
    // The command line: "tolvix", with a drawing in StartedWithDrawingTest.
    virtual std::vector<std::string> startWords() const { return {"tolvix"}; }

    void click(int module, int command)
    {
        C_picture *entry = mainEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << " " << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
    // Types the name into the file dialog that shows next, as a user does, and presses Return;
    // shown gets the folder the dialog showed.
    void typeIntoTheNextDialog(const QString &name, std::string &shown)
    {
        whenDialogShows(&program->getWindow(), [name, &shown](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            ASSERT_NE(files, nullptr);
            shown = files->directory().absolutePath().toStdString();
            QLineEdit *field = files->findChild<QLineEdit *>();
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, name);
            QTest::keyClick(field, Qt::Key_Return);
        });
    }
    // Opens the drawing of the name typed into the open dialog; shown gets its folder.
    void openTyped(const QString &name, std::string &shown)
    {
        typeIntoTheNextDialog(name, shown);
        click(13, 2);
    }

    fs::path here;
    fs::path stored;
};

class StartedWithDrawingTest : public StartedDialogsTest
{
protected:
    std::vector<std::string> startWords() const override { return {"tolvix", "sub/a.kvd"}; }
};

// Without a drawing the dialogs start in the folder the program was started in, not in the
// stored one, and a bare name typed there is that folder's file.
TEST_F(StartedDialogsTest, TheOpenDialogStartsInTheFolderTheProgramWasStartedIn)
{
    std::string shown;
    openTyped("a.kvd", shown);
    EXPECT_EQ(shown, here.string());
    EXPECT_EQ(fileFolders().quickSaveName, (here / "a.kvd").c_str());
    EXPECT_EQ(drawingMembers().size(), 2u);
}

// A drawing named on the command line makes its folder the one the dialogs start in: "Speichern
// unter" writes a typed name beside it, and after "Neue Zeichnung" a typed name is read there.
TEST_F(StartedWithDrawingTest, TheDialogsStartInTheFolderOfTheDrawing)
{
    ASSERT_EQ(fileFolders().quickSaveName, (here / "sub" / "a.kvd").c_str());
    std::string shown;
    typeIntoTheNextDialog("b.kvd", shown);
    shell->answer("B");
    click(13, 3);
    EXPECT_EQ(shown, (here / "sub").string());
    EXPECT_TRUE(fs::exists(here / "sub" / "b.kvd"));

    click(43, 0);
    openTyped("a.kvd", shown);
    EXPECT_EQ(shown, (here / "sub").string());
    EXPECT_EQ(fileFolders().quickSaveName, (here / "sub" / "a.kvd").c_str());
    EXPECT_EQ(drawingMembers().size(), 1u);
    EXPECT_EQ(shell->unanswered(), 0u);
}

} // namespace

#include "database/database.h"
#include "database/drawing_file.h"
#include "elements/line.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/program_tables.h"
#include "support/temp_installation.h"
#include "ui/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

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
        initUserFolder();
        fileFolders().baseFolder = stored.c_str();
        ASSERT_TRUE(settings().writeFile());
        fileFolders() = C_file_folders();
        // A drawing that cannot be read says so in the log, not in a box nobody closes.
        C_message::showDialogs = 0;
    }

    static void saveLines(const fs::path &file, int count)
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

} // namespace

/*
 * Saves a drawing with one fitted dimension, opens it again and checks that the fit table is
 * rebuilt with its row, graphic and origin. The table is reached through the global fitTable(), so
 * the test resets it by hand between saving and opening.
 */
#include "annotation/annotation_classes.h"
#include "database/drawing_file.h"
#include "database/fit_table_origin.h"
#include "database/group.h"
#include "dimension/dimension.h"
#include "dimension/dimension_classes.h"
#include "dimension/fit_table.h"
#include "exchange/file_commands.h"
#include "settings/file_folders.h"
#include "support/fit_table_files.h"
#include "support/recording_window.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class OpenFitTableTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "93\tnicht lesbar\n");
        installFitTableFiles(root);
        // Registered before the load, which has to rebuild a dimension and the table's graphic.
        registerAnnotationElements();
        registerDimensionElements();
        newDrawing();
        setMainWindowLink(&window);
    }
    void TearDown() override
    {
        setMainWindowLink(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    C_scripted_shell shell;
    C_filecommands commands{nullptr};
    C_recording_window window;
};

// An opened drawing brings its fit table back: the rows of its fitted dimensions, drawn where
// the table stood.
TEST_F(OpenFitTableTest, AnOpenedDrawingListsItsFittedDimensions)
{
    C_dim_record r;
    r.text = "2";
    auto *d = new CDIMENSION(r);
    database->add(d);
    ASSERT_TRUE(applyFit(*d, "H7"));
    const std::string path = (root / "passung.kvd").string();
    ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    // With rows and origin reset, whatever the table shows after the load comes from opening the
    // file, not from applyFit above.
    fitTable().clearRows();
    fitTable().origin() = fitTableStart;

    fileFolders().drawingPath = path.c_str();
    EXPECT_EQ(commands.readDrawing(0), 0);
    ASSERT_EQ(fitTable().getRowCount(), 1);
    CDIMENSION *opened = fitTable().rowEntry(0, 0);
    ASSERT_NE(opened, nullptr);
    // The row must refer to the dimension now in the root group, not to the one from the drawing
    // before.
    EXPECT_EQ(opened->getGroup(), database->getRootGroup());
    ASSERT_TRUE(fitTable().hasGraphic());
    EXPECT_EQ(fitTable().getGraphic()->getGroup(), database->getRootGroup());
    EXPECT_EQ(fitTable().origin().y, fitTableStart.y + 10);
}

} // namespace

/*
 * Puts one fitted dimension into a drawing, starts a new drawing through function 43 of the
 * controller and checks that the fit table has gone back to its empty state. The fixture links the
 * recording display and window into the program's global state, and takes them out again before
 * the drawing is dropped.
 */
#include "controller/drawing_functions.h"
#include "controller/function_table.h"
#include "controller/neighbour_links.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/fit_table_origin.h"
#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "elements/element_classes.h"
#include "support/fit_table_files.h"
#include "support/recording_display.h"
#include "support/recording_window.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The drawing functions of a controller over the program's drawing, a recording canvas and
// window.
class NewDrawingFitTableTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        installFitTableFiles(root);
        registerGeometricElements();
        registerDrawingFunctions(registry);
        controller = std::make_unique<C_function_table>(registry);
        replaceCurrentDatabase();
        setMainDisplay(&canvas);
        setMainWindowLink(&window);
    }
    void TearDown() override
    {
        // The links point at members of the fixture, so they are cleared while those members still
        // exist.
        setMainWindowLink(nullptr);
        setMainDisplay(nullptr);
        controller.reset();
        dropCurrentDatabase();
        TempInstallation::TearDown();
    }

    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    C_recording_display canvas;
    C_recording_window window;
};

// A new drawing starts without the rows of the old one, its table at the start.
TEST_F(NewDrawingFitTableTest, ANewDrawingStartsWithAnEmptyFitTable)
{
    C_dim_record r;
    r.text = "2";
    auto *d = new CDIMENSION(r);
    currentDatabase()->add(d);
    // Without a row in the table beforehand, the checks for emptiness would prove nothing.
    ASSERT_TRUE(applyFit(*d, "H7"));
    // The call should meet a drawing that counts as unmodified.
    currentDatabase()->setModified(0);

    EXPECT_EQ(controller->call(43, 0, ""), 0);
    EXPECT_EQ(fitTable().getRowCount(), 0);
    EXPECT_EQ(fitTable().rowEntry(0, 0), nullptr);
    EXPECT_FALSE(fitTable().hasGraphic());
    EXPECT_EQ(fitTable().origin().y, fitTableStart.y);
}

} // namespace

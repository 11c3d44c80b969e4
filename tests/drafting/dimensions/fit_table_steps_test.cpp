/*
 * Checks that fit table contents follow the dimensions in a drawing, and that menu functions reach
 * the shared fit settings. The fixture builds a drawing on temporary fit table files; its helpers
 * add fitted dimensions and run a delete step directly on one element. Both tests then read the
 * results back through the global fitTable() and toleranceTable().
 */
#include "inputs/element_deletion.h"
#include "drafting/dimensions/dimension_edit_steps.h"
#include "drafting/dimensions/dimension_functions.h"

#include "controller/asm_data.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/fit_table_origin.h"
#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "support/fit_table_files.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FitTableStepsTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // Needs the base SetUp first, since the files go under its root.
        installFitTableFiles(root);
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    // Adds a dimension from the default first point to (40, 0) and gives it the fit H7. A failed
    // fit is only recorded, so the pointer comes back regardless.
    CDIMENSION *fitted(const char *text)
    {
        C_dim_record r;
        r.p2 = {40, 0};
        r.text = text;
        auto *d = new CDIMENSION(r);
        database->add(d);
        EXPECT_TRUE(applyFit(*d, "H7"));
        return d;
    }
    // The rvalue reference lets a test pass a temporary step, which sees exactly one picked
    // element.
    static short picked(A_handler &&step, C_geometric *element)
    {
        C_asm_data data;
        data.appendElement(element);
        return step.DoIt(&data, C_point(), 0);
    }
};

// The delete steps take an erased dimension out of the fit table, and leave the drawn table
// itself alone.
TEST_F(FitTableStepsTest, DeletingTakesDimensionsOutOfTheTableButNotTheTable)
{
    CDIMENSION *small = fitted("2");
    CDIMENSION *large = fitted("8");
    C_group *table = fitTable().getGraphic();

    // Result 1 marks the refused pick; the erasures below return 0.
    EXPECT_EQ(picked(A_delete_element(), table), 1);
    EXPECT_EQ(fitTable().getGraphic(), table);
    EXPECT_EQ(table->getGroup(), database->getRootGroup());

    EXPECT_EQ(picked(A_delete_dimension(), large), 0);
    EXPECT_EQ(fitTable().getRowCount(), 1);
    EXPECT_EQ(fitTable().rowEntry(0, 0), small);
    // One remaining row keeps the origin 10 above fitTableStart; with none it returns to the
    // start.
    EXPECT_EQ(fitTable().origin().y, fitTableStart.y + 10);

    EXPECT_EQ(picked(A_delete_element(), small), 0);
    EXPECT_EQ(fitTable().getRowCount(), 0);
    EXPECT_FALSE(fitTable().hasGraphic());
    EXPECT_EQ(fitTable().origin().y, fitTableStart.y);
}

// Menu entries reach the one tolerance lookup as 110 (the text is the fit) and the one fit table
// as 111 (code 0 the table switch, 1 the deviation switch).
TEST_F(FitTableStepsTest, MenuEntriesSetTheFitAndTheSwitches)
{
    C_system_function_registry registry;
    registerDimensionFunctions(registry);
    const auto table = registry.build(nullptr);
    EXPECT_EQ(table[110].function->execute(0, "g6"), 0);
    EXPECT_EQ(table[111].function->execute(0, "1"), 0);
    EXPECT_EQ(table[111].function->execute(1, "1"), 0);
    // Switching on first makes the final 0 prove a change rather than an untouched default.
    EXPECT_EQ(table[111].function->execute(1, "0"), 0);
    EXPECT_EQ(toleranceTable().getFitName(), "g6");
    EXPECT_EQ(fitTable().getTableSwitch(), 1);
    EXPECT_EQ(fitTable().getDeviationSwitch(), 0);
}

} // namespace

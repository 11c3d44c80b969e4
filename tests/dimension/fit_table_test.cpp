#include "dimension/fit_table.h"

#include "annotation/annotation_classes.h"
#include "annotation/text.h"
#include "database/drawing_file.h"
#include "database/fit_table_origin.h"
#include "database/group.h"
#include "dimension/dimension.h"
#include "dimension/dimension_classes.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/fit_table_files.h"
#include "support/point_checks.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FitTableTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "851\tAUSSERHALB\n852\tTABELLE VOLL\n");
        installFitTableFiles(root);
        registerAnnotationElements();
        registerDimensionElements();
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    // A dimension of the drawing showing the text.
    CDIMENSION *dimension(const char *text, uint8_t toleranced = 0)
    {
        C_dim_record r;
        r.p2 = {40, 0};
        r.text = text;
        r.toleranced = toleranced;
        auto *d = new CDIMENSION(r);
        database->add(d);
        return d;
    }
    CDIMENSION *fitted(const char *text, const char *fit)
    {
        CDIMENSION *d = dimension(text);
        EXPECT_TRUE(applyFit(*d, fit)) << text << " " << fit;
        return d;
    }

    // Each row as "measure fit maximum minimum (entries)", from the data.
    static std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        C_fit_table &table = fitTable();
        for (int i = 0; i < table.getRowCount(); ++i)
            out.push_back(std::string(table.rowMeasure(i).c_str()) + " " +
                          table.rowFitName(i).c_str() + " (" +
                          std::to_string(table.rowEntryCount(i)) + ")");
        return out;
    }
    // Each drawn row as its four texts, in the order of the group.
    static std::vector<std::string> drawnRows()
    {
        std::vector<std::string> out;
        C_group_iterator members(fitTable().getGraphic());
        while (C_geometric *member = members.next()) {
            if (member->getName() != "rows")
                continue;
            std::string row;
            C_group_iterator texts(member->asGroup());
            while (C_geometric *text = texts.next())
                if (auto *t = dynamic_cast<C_text *>(text))
                    row += std::string(t->getText().c_str(), t->getText().length() - 1) + "|";
            out.push_back(row);
        }
        return out;
    }
    static int drawnTables()
    {
        int count = 0;
        C_group_iterator members(currentDatabase()->getRootGroup());
        while (C_geometric *member = members.next())
            count += member->getName() == fitTableGroupName ? 1 : 0;
        return count;
    }
    static C_box tableBox()
    {
        C_box box;
        fitTable().getGraphic()->getBox(box);
        return box;
    }
    // The lines of the header, first to second point.
    static std::vector<C_line_geometry> headerLines()
    {
        std::vector<C_line_geometry> out;
        C_group_iterator members(fitTable().getGraphic());
        C_group *header = members.next()->asGroup();
        C_group_iterator lines(header);
        while (C_geometric *member = lines.next())
            if (auto *line = dynamic_cast<CLINE *>(member))
                out.push_back(line->getGeometry());
        return out;
    }
};

// The first row draws the table with its header at (25, 25) and moves it up by a row, so that
// the table's bottom edge stays at y 15 while rows are added.
TEST_F(FitTableTest, TheFirstRowDrawsTheTableAboveItsBottomEdge)
{
    fitted("2", "H7");
    ASSERT_EQ(drawnTables(), 1);
    expectNear(fitTable().origin(), C_point(25, 35), "origin");
    EXPECT_EQ(drawnRows(), std::vector<std::string>{"2|H7|2,010|2,000|"});
    const std::vector<C_line_geometry> header = headerLines();
    ASSERT_EQ(header.size(), 6u);
    expectNear(header[0].p1, C_point(25, 35), "header corner");
    expectNear(header[0].p2, C_point(106, 35), "header width");
    expectNear(tableBox().min, C_point(25, 15), "bottom edge");

    fitted("8", "H7");
    expectNear(fitTable().origin(), C_point(25, 45), "origin after two rows");
    expectNear(tableBox().min, C_point(25, 15), "bottom edge after two rows");
}

// Rows are keyed by the measure and fit and ordered by the size as a number, equal sizes in the
// order they came.
TEST_F(FitTableTest, DimensionsShareRowsThatAreSortedBySize)
{
    fitted("12", "H7");
    fitted("2", "H7");
    fitted("2", "H7");
    fitted("2", "h6");
    fitted("8", "H7");
    EXPECT_EQ(rows(), (std::vector<std::string>{"2 H7 (2)", "2 h6 (1)", "8 H7 (1)", "12 H7 (1)"}));
    EXPECT_EQ(drawnRows(), (std::vector<std::string>{"2|H7|2,010|2,000|", "2|h6|2,000|1,994|",
                                                     "8|H7|8,015|8,000|", "12|H7|12,018|12,000|"}));
    expectNear(fitTable().origin(), C_point(25, 65), "origin");
}

// The limits keep every digit of their deviations (three decimals for whole micrometres, up to
// five for the finest grades), also for a deviation that is not exact in binary. They are written
// in the decimal sign of the dimensions, and their size is the value's, with a comma or a
// diameter sign in its text.
TEST_F(FitTableTest, LimitsKeepTheDigitsOfTheirDeviationsInTheDimensionsDecimalSign)
{
    struct Case
    {
        const char *text, *fit;
        int decimalComma;
        std::string row;
    };
    const Case cases[] = {
        {"2", "k5", 1, "2|k5|2,0125|2,000|"},
        {"5", "k5", 1, "5|k5|7,047|7,000|"},
        {"90", "JS1", 1, "90|JS1|90,00125|89,99875|"},
        {"2,5", "H7", 1, "2,5|H7|2,510|2,500|"},
        {"}2", "H7", 1, "}2|H7|2,010|2,000|"},
        {"2", "k5", 0, "2|k5|2.0125|2.000|"},
    };
    const int decimalComma = settings().getDecimalComma();
    for (const Case &c : cases) {
        newDrawing();
        fitTable().clearRows();
        settings().setDecimalComma(c.decimalComma);
        fitted(c.text, c.fit);
        EXPECT_EQ(drawnRows(), std::vector<std::string>{c.row});
    }
    settings().setDecimalComma(decimalComma);
}

// An erased dimension leaves its row; the last one of the table takes the table along.
TEST_F(FitTableTest, ErasedDimensionsLeaveTheTable)
{
    CDIMENSION *first = fitted("2", "H7");
    CDIMENSION *second = fitted("2", "H7");
    CDIMENSION *other = fitted("8", "H7");
    CDIMENSION *plain = dimension("8");

    fitTable().removeDimension(plain);
    fitTable().removeDimension(first);
    EXPECT_EQ(rows(), (std::vector<std::string>{"2 H7 (1)", "8 H7 (1)"}));
    fitTable().removeDimension(other);
    EXPECT_EQ(rows(), std::vector<std::string>{"2 H7 (1)"});
    expectNear(fitTable().origin(), C_point(25, 35), "origin, one row left");
    expectNear(tableBox().min, C_point(25, 15), "bottom edge");

    fitTable().removeDimension(second);
    EXPECT_EQ(fitTable().getRowCount(), 0);
    EXPECT_FALSE(fitTable().hasGraphic());
    EXPECT_EQ(drawnTables(), 0);
    expectNear(fitTable().origin(), C_point(25, 25), "origin, no table");
}

// 150 rows of 100 dimensions at most: a dimension beyond is refused with message 852.
TEST_F(FitTableTest, FullRowsAndTablesRefuseMoreDimensions)
{
    C_scripted_shell shell;
    for (int i = 0; i < 100; ++i)
        fitted("2", "H7");
    fitted("2", "H7");
    EXPECT_EQ(rows(), std::vector<std::string>{"2 H7 (100)"});
    EXPECT_EQ(shell.messages, std::vector<std::string>{"TABELLE VOLL"});

    for (int i = 1; i < C_fit_table::maxRows; ++i)
        fitted(std::to_string(10 + i).c_str(), "z9");
    EXPECT_EQ(fitTable().getRowCount(), C_fit_table::maxRows);
    shell.messages.clear();
    fitted("11", "z9");
    fitted("5", "z9");
    EXPECT_EQ(fitTable().getRowCount(), C_fit_table::maxRows);
    EXPECT_EQ(fitTable().rowEntryCount(1), 1);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"TABELLE VOLL", "TABELLE VOLL"}));
}

// The first column widens by the widest decimals among the drawing's dimensions.
TEST_F(FitTableTest, DecimalsOfTheDimensionsWidenTheFirstColumn)
{
    dimension("20.000");
    fitted("2", "H7");
    const std::vector<C_line_geometry> header = headerLines();
    ASSERT_EQ(header.size(), 6u);
    expectNear(header[0].p2, C_point(25 + 86.4, 35), "table width");
    expectNear(header[4].p1, C_point(25 + 31.4, 35), "first column line");
    expectNear(header[5].p1, C_point(25 + 58.9, 35), "second column line");
}

// After a drawing was read the rows come from its fitted dimensions, a chamfer's suffix being no
// fit; a drawing without a table leaves none.
TEST_F(FitTableTest, ReadingADrawingRebuildsTheRowsFromItsDimensions)
{
    fitted("2", "H7");
    CDIMENSION *chamfer = dimension("3");
    chamfer->setUpper("0.1");
    chamfer->setLower("-0.1");
    chamfer->setSuffix("x45|");
    CDIMENSION *untoleranced = dimension("2");
    untoleranced->setSuffix(" H7");
    fitTable().rescanDrawing();
    EXPECT_EQ(rows(), std::vector<std::string>{"2 H7 (1)"});
    EXPECT_EQ(drawnRows(), std::vector<std::string>{"2|H7|2,010|2,000|"});
    EXPECT_EQ(drawnTables(), 1);

    newDrawing();
    fitTable().rescanDrawing();
    EXPECT_EQ(fitTable().getRowCount(), 0);
    EXPECT_FALSE(fitTable().hasGraphic());
    expectNear(fitTable().origin(), C_point(25, 25), "origin");
}

// A drawing with the table saved and read again shows the same table where it was.
TEST_F(FitTableTest, ASavedTableComesBackWithItsDrawing)
{
    fitted("12", "H7");
    fitted("2", "H7");
    fitted("2", "h6");
    fitTable().getGraphic()->transformBy(C_matrix().setTranslation(C_point(100, 50)));
    expectNear(fitTable().origin(), C_point(125, 105), "moved origin");
    const std::vector<std::string> saved = drawnRows();
    const std::string path = (root / "tabelle.kvd").string();
    ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);

    newDrawing();
    fitTable().clearRows();
    fitTable().origin() = fitTableStart;
    ASSERT_EQ(loadDrawing(path.c_str(), nullptr), 0);
    fitTable().rescanDrawing();
    EXPECT_EQ(drawnTables(), 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"2 H7 (1)", "2 h6 (1)", "12 H7 (1)"}));
    EXPECT_EQ(drawnRows(), saved);
    expectNear(fitTable().origin(), C_point(125, 105), "origin");
    expectNear(tableBox().min, C_point(125, 65), "bottom edge");
}

} // namespace

#include "support/command_run.h"
#include "database/mark_numbers.h"
#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "exchange/file_commands.h"
#include "settings/file_folders.h"
#include "settings/paths.h"
#include "database/fit_table_origin.h"
#include "support/recording_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A drawing made the way a user makes a manufacturing drawing: a part, a dimension given the fit
// H7 and entered into the fit table, coordinate-table points measured from a zero point, the
// coordinate table placed into the drawing, and a position number on the part, from which the
// parts list is written. Each piece is made by its command or function.
class ManufacturingDrawingTest : public ExactClickRunTest
{
protected:
    ManufacturingDrawingTest()
        : ExactClickRunTest({74, 850, 851, 852, 853, 878, 879, 526, 528, 515, 1153, 1485})
    {
    }

    void SetUp() override
    {
        ExactClickRunTest::SetUp();
        std::filesystem::copy(TOLVIX_TEST_LIB "/pmt", root / "lib" / "pmt");
        // The fonts, so that the plot holds the texts too.
        std::filesystem::copy(TOLVIX_TEST_LIB "/font", root / "lib" / "font");
        writeLib("config", "Pplotter1 H2\n");
        setMainWindowLink(&window);
    }
    void TearDown() override
    {
        setMainWindowLink(nullptr);
        ExactClickRunTest::TearDown();
    }

    void call(int function, int code, const char *text = "")
    {
        ASSERT_EQ(controller->call(function, code, text), 0) << function << " " << code;
    }
    void drawTheDrawing()
    {
        // Closed groups: a click on the part picks the part, not its line.
        database->setGroupsClosed();
        auto *part = new C_group;
        part->setName("Welle");
        (new CLINE(C_point(300, 100), C_point(400, 100)))->link(part);
        database->add(part);
        C_geometric *none = nullptr;
        database->add(new CDIMENSION(none, none, C_point(100, 200), C_point(150, 200),
                                     C_point(100, 220)));

        call(110, 0, "H7");
        call(111, 0, "1");
        start(211);
        click(100, 200);

        start(277);
        click(10, 10);
        start(114);
        click(300, 100);
        click(320, 120);
        click(400, 100);
        click(420, 120);

        start(289);
        click(350, 100);
        click(350, 150);

        call(69, 0);
        ASSERT_EQ(fileCommands()->execute(21, ""), 0);
        click(500, 300);
        click(600, 300);
        call(124, 0);
    }
    // The plot of the drawing area, the coordinate table and the parts list written from the
    // drawing as it stands.
    std::string outputs()
    {
        shell.answer("");
        call(7, 1);
        call(69, 0);
        call(124, 0);
        return fileText(root / "user" / "plot" / "plot.H2") + "\n--\n" +
               fileText(expandPath("~koortab").c_str()) + "\n--\n" +
               fileText(expandPath("~stueckliste").c_str());
    }
    // The drawing replaced by the file, as the user opens it after a new drawing.
    void open(const std::string &path)
    {
        newDrawing();
        fitTable().clearRows();
        fitTable().origin() = fitTableStart;
        resetMarkNumbersForNewDrawing();
        fileFolders().drawingPath = path.c_str();
        ASSERT_EQ(fileCommands()->readDrawing(0), 0);
    }
    std::string fitRow()
    {
        if (fitTable().getRowCount() != 1 || !fitTable().hasGraphic())
            return "no single row";
        CDIMENSION *d = fitTable().rowEntry(0, 0);
        return std::string(fitTable().rowMeasure(0).c_str()) + " " +
               fitTable().rowFitName(0).c_str() + " " + d->getRecord().upper.c_str() + " " +
               d->getRecord().lower.c_str();
    }

    C_recording_window window;
};

TEST_F(ManufacturingDrawingTest, SavesReopensAndPlotsTheSame)
{
    drawTheDrawing();
    ASSERT_EQ(fitRow(), "50 H7 0.0250 0.0000");
    EXPECT_EQ(countOfType(typeCoordPoint), 1);
    EXPECT_EQ(countOfType(typeCoordTablePoint), 2);
    EXPECT_EQ(countOfType(typePosnum), 1);
    EXPECT_EQ(shell.messages,
              Texts{std::string("m1485 ") + expandPath("~stueckliste").c_str()});
    const std::string before = outputs();
    EXPECT_NE(before.find(" 1 |     1 | Welle"), std::string::npos) << before;
    EXPECT_NE(before.find("    1_1         290.00          90.00"), std::string::npos) << "table rows measured from (10, 10)";

    const std::string first = (root / "teil.kvd").string();
    const std::string second = (root / "wieder.kvd").string();
    ASSERT_EQ(saveDrawing(first.c_str(), T_output_mode::drawing, 0, 0), 0);
    open(first);
    EXPECT_EQ(fitRow(), "50 H7 0.0250 0.0000");
    ASSERT_EQ(saveDrawing(second.c_str(), T_output_mode::drawing, 0, 0), 0);
    EXPECT_EQ(withoutDates(fileText(second)), withoutDates(fileText(first)));
    EXPECT_EQ(outputs(), before);
}

// The parts list follows the balloons: they count on from the number and by the step the user
// gives, a deleted balloon leaves the list, and the list goes by number.
TEST_F(ManufacturingDrawingTest, ThePartsListFollowsTheBalloons)
{
    database->setGroupsClosed();
    for (const char *name : {"Welle", "Lager"}) {
        auto *part = new C_group;
        part->setName(name);
        const double y = name[0] == 'W' ? 100 : 300;
        (new CLINE(C_point(300, y), C_point(400, y)))->link(part);
        database->add(part);
    }
    shell.answer("20");
    call(124, 1);
    shell.answer("5");
    call(124, 2);
    for (double y : {300.0, 100.0, 100.0}) {
        start(289);
        click(350, y);
        click(350, y + 50);
    }
    start(45);
    click(350, 350 + 10);
    call(124, 0);
    const std::string list = fileText(expandPath("~stueckliste").c_str());
    EXPECT_EQ(list.find(" 20 |"), std::string::npos) << "the deleted balloon 20 is not listed";
    const size_t first = list.find(" 25 |     1 | Welle");
    const size_t second = list.find(" 30 |     1 | Welle");
    EXPECT_NE(first, std::string::npos) << list;
    EXPECT_NE(second, std::string::npos) << list;
    EXPECT_LT(first, second);
}

} // namespace

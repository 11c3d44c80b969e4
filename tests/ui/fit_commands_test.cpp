#include "annotation/text.h"
#include "database/database.h"
#include "database/group.h"
#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "dimension/iso_fits.h"
#include "dimension/tolerance_table.h"
#include "foundation/numeric.h"
#include "support/recording_display.h"
#include "support/started_program.h"
#include "ui/menu_entry.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A linear dimension of 50 from (100, 80) in a view of 200 x 120 units, the fit table in its
// corner at (25, 25).
class FitCommandsWidgetTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        canvas()->setWindow(C_box(0, 0, 200, 120), 1);
        C_geometric *none = nullptr;
        dimension = new CDIMENSION(none, none, C_point(100, 80), C_point(150, 80), C_point(100, 95));
        currentDatabase()->add(dimension);
        currentDatabase()->redrawAll(canvas());
        setHighlightPauses(false);
    }
    void TearDown() override
    {
        setHighlightPauses(true);
        StartedProgramTest::TearDown();
    }

    void clickEntry(C_picture *entry)
    {
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
    // The entry of the further menu that calls (A, B) with the text.
    C_picture *entryWithText(int module, int command, const char *text)
    {
        for (const auto &entry : frame().getMenu()->getEntries(frame().getSecondPanelId()))
            if (entry->getModule() == module && entry->getCommand() == command &&
                entry->getText() == text)
                return entry.get();
        return nullptr;
    }
    C_picture *fitEntry(const char *name)
    {
        for (const auto &entry : frame().getMenu()->getEntries(frame().getSecondPanelId()))
            if (entry->getModule() == 110 && entry->getText() == name)
                return entry.get();
        return nullptr;
    }
    void clickWorld(const C_point &p)
    {
        const QPoint pixel = canvas()->worldToPixel(p);
        clickCanvas(pixel.x(), pixel.y());
    }
    void command(int number) { clickEntry(furtherEntry(20, number)); }
    void pickDimension() { clickWorld(C_point(100, 80)); }

    C_group *tableGroup()
    {
        C_group_iterator members(currentDatabase()->getRootGroup());
        while (C_geometric *element = members.next())
            if (element->getName() == "pmt")
                return element->asGroup();
        return nullptr;
    }
    // The texts of the table's rows, each as the row's texts joined by blanks.
    std::vector<std::string> tableRows()
    {
        std::vector<std::string> rows;
        C_group *table = tableGroup();
        if (!table)
            return rows;
        C_group_iterator members(table);
        while (C_geometric *member = members.next()) {
            if (!(member->getName() == "rows"))
                continue;
            std::string row;
            C_group_iterator texts(member->asGroup());
            while (C_geometric *text = texts.next())
                if (auto *t = dynamic_cast<C_text *>(text))
                    row += (row.empty() ? "" : " ") + std::string(t->getText().c_str());
            rows.push_back(row);
        }
        return rows;
    }
    // Runs the clicks with a recording display of the canvas's window in its place (picks reach
    // as far): what they flash.
    template <class Clicks> std::vector<std::string> flashedBy(Clicks clicks)
    {
        C_recording_display recording;
        recording.window = C_box(0, 0, 200, 120);
        recording.height = canvas()->windowHeight();
        C_display *shown = mainDisplay();
        setMainDisplay(&recording);
        clicks();
        setMainDisplay(shown);
        return recording.lines;
    }
    static bool holdsText(const std::vector<std::string> &lines, const std::string &text)
    {
        for (const std::string &line : lines)
            if (line.rfind("text ", 0) == 0 && line.find(" " + text + " mode 1") != std::string::npos)
                return true;
        return false;
    }

    CDIMENSION *dimension = nullptr;
};

// The user chooses H7 in the menu of the fit classes, switches the table on and gives the
// dimension its fit, which shows its deviations at once (the deviation switch starts on, and its
// entry shows it pressed); the table shows its row, the row and the dimension show each other,
// the tolerance display switches and taking the fit away takes the table with it.
TEST_F(FitCommandsWidgetTest, AFitChosenInTheMenuGoesOntoTheDimensionAndIntoTheTable)
{
    openFurtherMenu("bemass");
    EXPECT_EQ(furtherEntry(111, 1)->getState(), 1);
    clickEntry(entryWithText(3, 1, "passung"));
    clickEntry(fitEntry("h6"));
    EXPECT_STREQ(toleranceTable().getFitName().c_str(), "h6");
    clickEntry(fitEntry("H7"));
    EXPECT_STREQ(toleranceTable().getFitName().c_str(), "H7");
    clickEntry(entryWithText(3, 1, "bemass"));
    clickEntry(furtherEntry(111, 0));
    ASSERT_EQ(fitTable().getTableSwitch(), 1);

    command(211);
    pickDimension();
    const C_dim_record &record = dimension->getRecord();
    EXPECT_STREQ(record.upper.c_str(), "0.0250");
    EXPECT_STREQ(record.lower.c_str(), "0.0000");
    EXPECT_STREQ(record.suffix.c_str(), " H7");
    EXPECT_EQ(record.toleranced, 14);
    const std::vector<std::string> drawn =
        flashedBy([&] { currentDatabase()->redrawAll(mainDisplay()); });
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const std::string &line) {
        return line.find(" +0,025\\n mode 0") != std::string::npos;
    }));
    EXPECT_EQ(tableRows(), std::vector<std::string>{"50\n H7\n 50,025\n 50,000\n"});

    // The row lies below the header, from y 25 down to 15.
    command(213);
    std::vector<std::string> flashed = flashedBy([&] { pickDimension(); });
    EXPECT_TRUE(holdsText(flashed, "H7\\n"));
    command(212);
    flashed = flashedBy([&] { clickWorld(C_point(27.5, 16.5)); });
    EXPECT_TRUE(holdsText(flashed, "50,025\\n"));
    EXPECT_GT(std::count(flashed.begin(), flashed.end(), "repaint"), 2);

    command(228);
    pickDimension();
    EXPECT_EQ(record.toleranced, 0);
    pickDimension();
    EXPECT_EQ(record.toleranced, 14);

    command(215);
    pickDimension();
    EXPECT_STREQ(record.suffix.c_str(), "");
    EXPECT_STREQ(record.upper.c_str(), "");
    EXPECT_EQ(tableGroup(), nullptr);
    EXPECT_FALSE(fitTable().hasGraphic());
    EXPECT_TRUE(shell->messages.empty());
}

// The user switches the table on and the deviations off and chooses h6. Going back from the fit
// classes to the dimensions, and opening both menus again from the main menu, keeps the switches
// and the fit, and their entries show them.
TEST_F(FitCommandsWidgetTest, MenusOpenedAgainKeepTheTableSwitchesAndTheChosenFit)
{
    openFurtherMenu("bemass");
    clickEntry(furtherEntry(111, 0));
    clickEntry(furtherEntry(111, 1));
    clickEntry(entryWithText(3, 1, "passung"));
    clickEntry(fitEntry("h6"));
    for (const bool fromMainMenu : {false, true}) {
        if (fromMainMenu)
            openFurtherMenu("bemass");
        else
            clickEntry(entryWithText(3, 1, "bemass"));
        closeRetiredPanels();
        EXPECT_EQ(fitTable().getTableSwitch(), 1) << fromMainMenu;
        EXPECT_EQ(fitTable().getDeviationSwitch(), 0) << fromMainMenu;
        EXPECT_EQ(furtherEntry(111, 0)->getState(), 1) << fromMainMenu;
        EXPECT_EQ(furtherEntry(111, 1)->getState(), 0) << fromMainMenu;

        clickEntry(entryWithText(3, 1, "passung"));
        closeRetiredPanels();
        EXPECT_STREQ(toleranceTable().getFitName().c_str(), "h6") << fromMainMenu;
        EXPECT_EQ(fitEntry("h6")->getState(), 1) << fromMainMenu;
        EXPECT_EQ(fitEntry("H7")->getState(), 0) << fromMainMenu;
    }
    EXPECT_TRUE(shell->messages.empty());
}

// A class the menu does not list is typed: "Passung eingeben" asks for it, refuses a name that
// is no ISO class and asks again, and the class typed then goes onto the dimension with the
// deviations of its size (c11 at 50: -130/-290 um). A cancelled question keeps the class chosen
// before and its entry pressed.
TEST_F(FitCommandsWidgetTest, AClassTypedInTheMenuGoesOntoTheDimension)
{
    openFurtherMenu("bemass");
    clickEntry(entryWithText(3, 1, "passung"));
    clickEntry(fitEntry("H7"));
    C_picture *typed = furtherEntry(110, C_tolerance_table::askCode);
    shell->cancel();
    clickEntry(typed);
    EXPECT_STREQ(toleranceTable().getFitName().c_str(), "H7");
    EXPECT_EQ(fitEntry("H7")->getState(), 1);
    EXPECT_EQ(typed->getState(), 0);

    shell->answer("zz7");
    shell->answer("c11");
    clickEntry(typed);
    EXPECT_STREQ(toleranceTable().getFitName().c_str(), "c11");
    EXPECT_EQ(fitEntry("H7")->getState(), 0);
    EXPECT_EQ(typed->getState(), 1);
    EXPECT_EQ(shell->questions.size(), 3u);
    EXPECT_EQ(shell->messages.size(), 1u);
    EXPECT_EQ(shell->unanswered(), 0u);

    clickEntry(entryWithText(3, 1, "bemass"));
    command(211);
    pickDimension();
    const C_dim_record &record = dimension->getRecord();
    EXPECT_STREQ(record.suffix.c_str(), " c11");
    EXPECT_STREQ(record.upper.c_str(), "-0.1300");
    EXPECT_STREQ(record.lower.c_str(), "-0.2900");
    EXPECT_EQ(shell->messages.size(), 1u);
}

// The user gives the keyway depth 21 its own tolerance 0/-0,2 from the entry "Toleranz
// eingeben": no symmetric tolerance, then the upper and the lower deviation. They stand after
// the value like the deviations of a fit, in the drawing's decimal sign. A dimension with a fit
// keeps the fit's deviations and says why.
TEST_F(FitCommandsWidgetTest, AToleranceTypedForAPickedDimensionStandsAfterItsValue)
{
    openFurtherMenu("bemass");
    shell->answer("");
    shell->answer("0");
    shell->answer("-0.2");
    clickEntry(furtherEntry(106, 0));
    pickDimension();
    const C_dim_record &record = dimension->getRecord();
    EXPECT_STREQ(record.upper.c_str(), "0");
    EXPECT_STREQ(record.lower.c_str(), "-0.2");
    EXPECT_EQ(record.toleranced, 6);
    EXPECT_EQ(shell->unanswered(), 0u);
    const std::vector<std::string> drawn =
        flashedBy([&] { currentDatabase()->redrawAll(mainDisplay()); });
    for (const char *deviation : {" 0\\n mode 0", " -0,2\\n mode 0"})
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const std::string &line) {
            return line.find(deviation) != std::string::npos;
        })) << deviation;

    dimension->setSuffix(" H7");
    pickDimension();
    EXPECT_EQ(shell->messages.size(), 1u);
    EXPECT_STREQ(record.lower.c_str(), "-0.2");
}

// Two vertical Ø dimensions on neighbouring shoulders, as on a shaft: a click on the line of the
// larger one, far from its text and its measured points but beside a measured point of the
// smaller one, gives the fit to the larger one, whose line it is.
TEST_F(FitCommandsWidgetTest, AClickOnADimensionLineTakesThatDimensionAndNotItsNeighbour)
{
    C_geometric *none = nullptr;
    auto *larger =
        new CDIMENSION(none, none, C_point(100, 20), C_point(100, 60), C_point(96, 40));
    auto *smaller =
        new CDIMENSION(none, none, C_point(98, 25), C_point(98, 55), C_point(110, 40));
    currentDatabase()->add(larger);
    currentDatabase()->add(smaller);
    currentDatabase()->redrawAll(canvas());
    openFurtherMenu("bemass");
    clickEntry(entryWithText(3, 1, "passung"));
    clickEntry(fitEntry("H7"));
    clickEntry(entryWithText(3, 1, "bemass"));
    command(211);
    clickWorld(C_point(96, 55));
    EXPECT_STREQ(larger->getRecord().suffix.c_str(), " H7");
    EXPECT_STREQ(smaller->getRecord().suffix.c_str(), "");
}

// Every fit class the menu offers is one the lookup computes (or a general class, which reads
// the general tables of the installation).
TEST(FitClassesMenu, EveryClassIsAnIsoClassOrAGeneralOne)
{
    const std::filesystem::path source = TOLVIX_TEST_SOURCE_DIR;
    std::ifstream menu(source / "tools" / "shell_data" / "passung.menu");
    ASSERT_TRUE(menu.is_open());
    std::string line, call;
    int classes = 0;
    while (std::getline(menu, line)) {
        if (line.rfind("entry ", 0) == 0)
            call = line.substr(line.find(' ', 6) + 1);
        if (line.rfind("text ", 0) != 0 || call.rfind("110 ", 0) != 0)
            continue;
        const std::string name = line.substr(5);
        ++classes;
        if (name == "f" || name == "m" || name == "g" || name == "sg")
            continue;
        EXPECT_TRUE(isIsoToleranceClass(name)) << name;
    }
    EXPECT_EQ(classes, 42);
    for (const char *general : {"l.tol", "r.tol", "w.tol"})
        EXPECT_TRUE(std::filesystem::exists(source / "lib" / "pmt" / general)) << general;
}

} // namespace

#include "actions/group_functions.h"

#include "annotation/annotation_classes.h"
#include "annotation/coord_table_point.h"
#include "annotation/posnum.h"
#include "annotation/text.h"
#include "controller/system_function_registry.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "database/mark_numbers.h"
#include "elements/arc.h"
#include "elements/coord_point.h"
#include "elements/line.h"
#include "foundation/system_function.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/environment_guard.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string golden(const char *name)
{
    return readFile(std::string(TOLVIX_TEST_DATA) + "/reports/" + name);
}

// The report functions over a drawing of the test's own, with column titles and messages of a
// small catalogue.
class ReportsTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "251\tnot written\n515\tno balloons\n526\tno points\n"
                                "528\tnot opened\n529\tCoordinates\n530\tfrom the zero point\n"
                                "531\t----------\n532\t  Nr.  X  Y  Diameter\n"
                                "793\tCount\n794\tName\n795\tDescription\n883\tLength\n"
                                "1097\tspreadsheet failed\n1124\tTable\n1125\tReplace?\n"
                                "1149\tNext position\n1153\tlist not opened\n1154\tPos\n"
                                "1177\tStep\n1182\t  Nr.  X  Y  Radius\n1309\tNumber circles?\n"
                                "1465\teditor not started: \n1469\tspreadsheet not started: \n");
        registerAnnotationElements();
        newDrawing();
        registerGroupFunctions(registry);
        functions = registry.build(nullptr);
    }
    void TearDown() override
    {
        markNumbers() = savedNumbers;
        setReportPrograms("xdg-open", "xdg-open");
        closeDrawing();
        TempInstallation::TearDown();
    }

    int run(int function, int code) { return functions[function].function->execute(code, ""); }
    std::string userFile(const char *name) const { return readFile(expandPath(name).c_str()); }

    C_group *addGroup(const char *name, C_group *parent = nullptr)
    {
        auto *group = new C_group();
        group->setName(name);
        (new CLINE(C_point(0, 0), C_point(10, 5)))->link(group);
        if (parent)
            group->link(parent);
        else
            database->add(group);
        return group;
    }
    void addBalloon(int number, C_geometric *part)
    {
        database->add(new C_posnum(C_point(1, 1), C_point(20, 20), part, number, 1));
    }
    void addPoint(double x, double y, int number, int table = 1)
    {
        database->add(new C_coord_table_point(C_point(x, y), C_point(x + 5, y + 5), number, table));
    }
    void selectCircle(double x, double y, double radius)
    {
        auto *circle = new CARC(C_point(x, y), radius);
        database->add(circle);
        database->addToTmpList(circle);
    }
    // The coordinate-table points of the drawing: (number, label point x).
    std::vector<std::pair<int, double>> tablePoints()
    {
        std::vector<std::pair<int, double>> points;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *member = members.next())
            if (member->type() == C_coord_table_point::typeCode) {
                auto *point = static_cast<C_coord_table_point *>(member);
                points.emplace_back(point->getNumber(), point->getLabelPoint().x);
            }
        std::sort(points.begin(), points.end());
        return points;
    }
    int rowsOf(const std::string &table) { return static_cast<int>(std::count(table.begin(), table.end(), '\r')) - 7; }

    C_scripted_shell shell;
    C_system_function_registry registry;
    std::array<C_system_function_entry, systemFunctionCount> functions;
    C_mark_numbers savedNumbers = markNumbers();
};

// A drawing of three parts named alike (one inside an assembly), a part whose length tag is no
// number, and balloons on them, on a plain line and a second balloon of one number: a row per
// balloon number, by number, each part counted over the whole drawing.
TEST_F(ReportsTest, ThePartsListCountsEveryGroupOfAPartsNameAndSumsTheirLengths)
{
    C_group *shaft = addGroup("Welle");
    shaft->setTag("ST", "1 1 Rundstahl 40");
    shaft->setTag("ST.LAENGE", "120.5");
    C_group *assembly = addGroup("Baugruppe");
    C_group *inner = addGroup("Welle", assembly);
    inner->setTag("ST.LAENGE", "80.25");
    addGroup("Welle", assembly);
    C_group *plate = addGroup("Platte");
    plate->setTag("ST", "1 1 Blech 5");
    plate->setTag("ST.LAENGE", "nach Zeichnung");
    auto *loose = new CLINE(C_point(30, 0), C_point(40, 0));
    database->add(loose);
    addBalloon(3, shaft);
    addBalloon(1, plate);
    addBalloon(2, loose);
    addBalloon(4, inner);
    addBalloon(-1, shaft);

    EXPECT_EQ(run(124, 0), 0);
    EXPECT_EQ(userFile("~stueckliste"), golden("stueckliste"));
    EXPECT_EQ(userFile("~stueckliste.xls"), golden("stueckliste.xls"));
    EXPECT_TRUE(shell.messages.empty());
}

// Nothing to list leaves an empty list; a list that cannot be made is said.
TEST_F(ReportsTest, ThePartsListAnswersWhyItWroteNothing)
{
    EXPECT_EQ(run(124, 0), 515);
    EXPECT_EQ(userFile("~stueckliste"), "");
    addBalloon(1, addGroup("Welle"));
    std::filesystem::remove(expandPath("~stueckliste").c_str());
    std::filesystem::create_directory(expandPath("~stueckliste").c_str());
    EXPECT_EQ(run(124, 0), 1153);
}

// The spreadsheet copy follows the office extension setting; one that cannot be made is said.
TEST_F(ReportsTest, ThePartsListSpreadsheetCopyTakesTheOfficeExtension)
{
    addBalloon(1, addGroup("Welle"));
    settings().setOfficeExtensionMode(1);
    EXPECT_EQ(run(124, 0), 0);
    EXPECT_NE(userFile("~stueckliste.xlsx"), "");
    std::filesystem::remove(expandPath("~stueckliste.xlsx").c_str());
    std::filesystem::create_directory(expandPath("~stueckliste.xlsx").c_str());
    EXPECT_EQ(run(124, 0), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"spreadsheet failed"});
}

// The next position number and the step are asked with their values as defaults.
TEST_F(ReportsTest, ThePositionNumbersAreAskedForWithTheirValues)
{
    markNumbers().nextPosnumNumber = 7;
    shell.answer("12");
    shell.answer("5");
    EXPECT_EQ(run(124, 1), 0);
    EXPECT_EQ(run(124, 2), 0);
    EXPECT_EQ(shell.defaults, (std::vector<std::string>{"7", "1"}));
    EXPECT_EQ(markNumbers().nextPosnumNumber, 12);
    EXPECT_EQ(markNumbers().posnumStep, 5);
}

// A report opens in the editor, or its spreadsheet copy in the spreadsheet program, by name
// along PATH; a program that does not start is named.
TEST_F(ReportsTest, AReportOpensInTheEditorOrItsCopyInTheSpreadsheetProgram)
{
    const EnvironmentGuard path({"PATH"});
    const std::filesystem::path bin = root / "bin";
    std::filesystem::create_directories(bin);
    for (const char *program : {"fake-editor", "fake-sheet"}) {
        std::ofstream(bin / program) << "#!/bin/sh\necho \"$0 $*\" > \"$0.args\"\n";
        std::filesystem::permissions(bin / program, std::filesystem::perms::owner_all);
    }
    setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);
    setReportPrograms("fake-editor", "fake-sheet");
    const std::string user = expandPath("~").c_str();
    const struct
    {
        int inSpreadsheet;
        int extension;
        const char *program;
        std::string argument;
    } cases[] = {{0, 1, "fake-editor", user + "/koortab"},
                 {1, 1, "fake-sheet", user + "/koortab.xlsx"},
                 {1, 0, "fake-sheet", user + "/koortab.xls"},
                 {0x10000, 2, "fake-editor", user + "/koortab"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        settings().setCoordTableInSpreadsheet(c.inSpreadsheet);
        settings().setOfficeExtensionMode(c.extension);
        const std::filesystem::path args = bin / (std::string(c.program) + ".args");
        std::filesystem::remove(args);
        EXPECT_EQ(run(69, 6), 0);
        for (int wait = 0; wait < 500 && readFile(args.string()).empty(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(readFile(args.string()), (bin / c.program).string() + " " + c.argument + "\n");
    }
    EXPECT_TRUE(shell.messages.empty());

    setReportPrograms("no-such-editor", "no-such-sheet");
    settings().setCoordTableInSpreadsheet(0);
    EXPECT_EQ(run(69, 7), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"editor not started: no-such-editor"});
}

// Points given out of order, one number twice and a point of another table: the current
// table's points by absolute number, the circle point with its diameter; the spreadsheet copy
// with tab-separated fields, decimal commas in the numbers alone.
TEST_F(ReportsTest, TheCoordinateTableListsTheCurrentTablesPointsByNumber)
{
    database->add(new CARC(C_point(100, 50), 5));
    addPoint(10, 20, 3);
    addPoint(30, 40, 1);
    addPoint(50, 60, 2);
    addPoint(70, 80, 2);
    addPoint(100, 50, -4);
    addPoint(90, 90, 5, 2);

    EXPECT_EQ(run(69, 0), 0);
    EXPECT_EQ(userFile("~koortab"), golden("koortab"));
    EXPECT_EQ(userFile("~koortab.xls"), golden("koortab.xls"));
    EXPECT_TRUE(shell.messages.empty());
}

// With radii in the settings the column header and a circle point's row say the radius.
TEST_F(ReportsTest, TheCoordinateTableListsRadiiWhenTheSettingsSaySo)
{
    settings().setCoordTableCircleValue(1);
    database->add(new CARC(C_point(100, 50), 5));
    addPoint(100, 50, -1);
    EXPECT_EQ(run(69, 0), 0);
    const std::string table = userFile("~koortab");
    EXPECT_NE(table.find("\r\n#  Nr.  X  Y  Radius\r\n"), std::string::npos) << table;
    EXPECT_NE(table.find(" 5.00\r\n"), std::string::npos) << table;
}

// The drawn table comes back from the symbol file: with two rows a column block, five points
// fill three blocks side by side, each under a header cell. The drawing's own header stays.
TEST_F(ReportsTest, TheSymbolFileHoldsTheTableInColumnBlocks)
{
    settings().setCoordTableMaxRows(2);
    for (int number = 1; number <= 5; ++number)
        addPoint(10.0 * number, 0, number);
    database->getHeader().setName("Welle");
    database->getHeader().setOrigin(C_point(3, 4));
    EXPECT_EQ(run(69, 0), 0);
    EXPECT_EQ(database->getHeader().getName(), "Welle");
    EXPECT_EQ(database->getHeader().getOrigin(), C_point(3, 4));

    newDrawing();
    ASSERT_EQ(loadDrawing(expandPath("~koortab.sym").c_str(), nullptr), 0);
    EXPECT_EQ(database->getHeader().getName(), "KOORTAB");
    EXPECT_EQ(database->getHeader().getPartNumber(), "NONE_NR");
    EXPECT_EQ(database->getHeader().getOrigin(), C_point(0, 6));
    C_geometric *table = database->getRootGroup()->getFirst();
    ASSERT_EQ(table->type(), C_group::typeCode);
    std::vector<C_point> texts;
    int lines = 0;
    C_group_iterator members(table->asGroup());
    while (C_geometric *member = members.next()) {
        if (member->type() == C_text::typeCode)
            texts.push_back(static_cast<C_text *>(member)->getParams().position);
        else
            lines += member->type() == CLINE::typeCode;
    }
    std::sort(texts.begin(), texts.end(),
              [](const C_point &a, const C_point &b) { return a.x < b.x || (a.x == b.x && a.y > b.y); });
    const double height = 5.0;   // two lines of the default text height
    ASSERT_EQ(texts.size(), 8u);
    const double width = texts[3].x;
    EXPECT_GT(width, 10.0);
    const C_point expected[] = {{0, 0},         {0, -height},         {0, -2 * height},
                                {width, 0},     {width, -height},     {width, -2 * height},
                                {2 * width, 0}, {2 * width, -height}};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_NEAR(texts[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(texts[i].y, expected[i].y, 1e-9) << i;
    }
    EXPECT_EQ(lines, 3 * 4 + 5 * 3);
}

// Numbering the selected full circles: by radius from the smallest, each point labelled beside
// its circle, when the user agrees.
TEST_F(ReportsTest, NumberingFullCirclesGoesByRadius)
{
    selectCircle(0, 0, 5);
    selectCircle(50, 0, 2);
    selectCircle(100, 0, 3);
    markNumbers().nextCoordTableNumber = 10;
    shell.no();
    EXPECT_EQ(run(69, 8), 0);
    EXPECT_TRUE(tablePoints().empty());

    shell.yes();
    EXPECT_EQ(run(69, 8), 0);
    EXPECT_EQ(tablePoints(), (std::vector<std::pair<int, double>>{{-12, 10}, {-11, 108}, {-10, 57}}));
    EXPECT_EQ(markNumbers().nextCoordTableNumber, 13);
    EXPECT_EQ(rowsOf(userFile("~koortab")), 3);
}

// Listing the selected full circles uses up point numbers; only code 3 keeps the points.
TEST_F(ReportsTest, ListingCirclesAddsPointsOnlyWhenAsked)
{
    selectCircle(0, 0, 5);
    selectCircle(50, 0, 2);
    auto *arc = new CARC(C_point(9, 9), C_point(19, 9), C_point(9, 19));
    database->add(arc);
    database->addToTmpList(arc);
    EXPECT_EQ(run(69, 2), 0);
    EXPECT_TRUE(tablePoints().empty());
    EXPECT_EQ(markNumbers().nextCoordTableNumber, 3);
    const std::string table = userFile("~koortab");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 9);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\r'), 2);

    EXPECT_EQ(run(69, 3), 0);
    EXPECT_EQ(tablePoints(), (std::vector<std::pair<int, double>>{{-4, 50}, {-3, 0}}));
}

// The ten tables keep their own next numbers; a number outside them is asked again. With one
// table in the settings nothing is asked.
TEST_F(ReportsTest, ChoosingATableKeepsEachTablesNextNumber)
{
    settings().setSeveralCoordTables(0);
    EXPECT_EQ(run(69, 4), 0);
    EXPECT_TRUE(shell.questions.empty());

    settings().setSeveralCoordTables(1);
    markNumbers().nextCoordTableNumber = 8;
    shell.answer("11");
    shell.answer("3");
    EXPECT_EQ(run(69, 4), 0);
    EXPECT_EQ(markNumbers().currentCoordTableNumber, 3);
    EXPECT_EQ(markNumbers().nextCoordTableNumber, 1);
    markNumbers().nextCoordTableNumber = 4;
    shell.answer("1");
    EXPECT_EQ(run(69, 4), 0);
    EXPECT_EQ(markNumbers().nextCoordTableNumber, 8);
    shell.cancel();
    EXPECT_EQ(run(69, 4), 0);
    EXPECT_EQ(markNumbers().currentCoordTableNumber, 1);
    EXPECT_EQ(shell.questions.size(), 4u);
}

// The current table's origin marker goes only when the user agrees; another table's stays.
TEST_F(ReportsTest, ReplacingTheTableMarkerErasesTheCurrentTablesOneWhenAgreed)
{
    database->add(new C_coord_point(C_point(10, 10), 2));
    database->add(new C_coord_point(C_point(20, 20), 1));
    const auto markers = [this] {
        std::vector<int> numbers;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *member = members.next())
            if (member->type() == C_coord_point::typeCode)
                numbers.push_back(static_cast<C_coord_point *>(member)->getNumber());
        return numbers;
    };
    shell.no();
    EXPECT_EQ(run(69, 5), 0);
    EXPECT_EQ(markers().size(), 2u);
    shell.yes();
    EXPECT_EQ(run(69, 5), 0);
    EXPECT_EQ(markers(), std::vector<int>{2});
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"Replace?", "Replace?"}));
}

// Nothing to list and a table that cannot be made answer their messages.
TEST_F(ReportsTest, TheCoordinateTableAnswersWhyItWroteNothing)
{
    addPoint(0, 0, 1, 2);
    EXPECT_EQ(run(69, 0), 526);
    EXPECT_EQ(userFile("~koortab"), "");
    addPoint(0, 0, 1);
    std::filesystem::remove(expandPath("~koortab").c_str());
    std::filesystem::create_directory(expandPath("~koortab").c_str());
    EXPECT_EQ(run(69, 0), 528);
    std::filesystem::remove(expandPath("~koortab").c_str());
    std::filesystem::create_directory(expandPath("~koortab.sym").c_str());
    EXPECT_EQ(run(69, 0), 1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"not written"});
}

} // namespace

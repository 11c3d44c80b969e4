#include "drafting/groups_clipboard/group_functions.h"
#include "modules/reports/coordinate_table.h"
#include "modules/reports/parts_list.h"

#include "annotation/annotation_classes.h"
#include "annotation/coord_table_point.h"
#include "annotation/posnum.h"
#include "annotation/text.h"
#include "controller/system_function_registry.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "database/mark_numbers.h"
#include "exchange/outside_programs.h"
#include "exchange/table_import.h"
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
                                "793\tCount\n794\tName\n795\tDescription\n796\tno group\n"
                                "798\tHot group\n883\tLength\n885\tCopy to\n"
                                "1097\tspreadsheet failed\n1124\tTable\n1125\tReplace?\n"
                                "1149\tNext position\n1153\tlist not opened\n1154\tPos\n"
                                "1177\tStep\n1182\t  Nr.  X  Y  Radius\n1309\tNumber circles?\n"
                                "1465\teditor not started: \n1469\tspreadsheet not started: \n"
                                "1485\tWritten:\n1651\tNo part at\n1652\tName a group.\n");
        registerAnnotationElements();
        newDrawing();
        registerGroupFunctions(registry);
        registerCoordinateTable(registry);
        registerPartsList(registry);
        functions = registry.build(nullptr);
    }
    void TearDown() override
    {
        markNumbers() = savedNumbers;
        settings().setSortMode(0);
        setExternalPrograms({});
        closeDrawing();
        TempInstallation::TearDown();
    }

    int run(int function, int code) { return functions[function].function->execute(code, ""); }
    std::string userFile(const char *name) const { return readFile(expandPath(name).c_str()); }
    std::string listPath() const { return expandPath("~stueckliste").c_str(); }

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
    C_group *addPart(const char *name, C_group *parent, const char *st, const char *length)
    {
        C_group *part = addGroup(name, parent);
        if (*st)
            part->setTag("ST", st);
        if (*length)
            part->setTag("ST.LAENGE", length);
        return part;
    }
    // The rows of the quantity list below its header and separator, each field without its
    // padding, the fields joined by '|'.
    std::vector<std::string> quantityRows()
    {
        std::istringstream list(userFile("~mengenstueckliste"));
        std::vector<std::string> rows;
        std::string line;
        for (int skip = 0; skip < 2;)
            skip += std::getline(list, line) ? 1 : 2;
        while (std::getline(list, line)) {
            std::istringstream fields(line.substr(0, line.size() - 1));
            std::string row;
            for (std::string field; std::getline(fields, field, '|');) {
                field.erase(0, field.find_first_not_of(' '));
                field.erase(field.find_last_not_of(' ') + 1);
                row += field + "|";
            }
            row.pop_back();
            rows.push_back(row);
        }
        return rows;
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
    EXPECT_EQ(shell.messages, std::vector<std::string>{"No part at 2\nName a group.\nWritten: " +
                                                       listPath()});
}

// A balloon set on the edge of a part names the group around the edge and counts its kind; with
// every row complete the list only says where it went.
TEST_F(ReportsTest, ThePartsListTakesThePartAroundTheEdgeABalloonIsSetOn)
{
    C_group *flange = addPart("Flansch", nullptr, "1 1 S235JR", "");
    auto *edge = new CLINE(C_point(0, 0), C_point(0, 40));
    edge->link(flange);
    addPart("Flansch", addGroup("Baugruppe"), "", "");
    addBalloon(1, edge);

    EXPECT_EQ(run(124, 0), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"Written: " + listPath()});
    const std::string list = userFile("~stueckliste");
    EXPECT_NE(list.find("\r\n  1 |     2 | Flansch              | S235JR    "), std::string::npos)
        << list;
}

// A list drawn again takes the place of the one before, its upper left corner where that one's
// was: a ruled table of the column titles and a row per position, each field a text of its own;
// a position without a named part has its number alone and is told.
TEST_F(ReportsTest, TheDrawnPartsListDrawnAgainRenewsTheOneBeforeWhereItStands)
{
    C_group *earlier = addGroup("XX_PROFILE_STL");
    (new CLINE(C_point(100, 20), C_point(180, 60)))->link(earlier);
    C_group *shaft = addPart("Welle", nullptr, "1 1 Rundstahl 40", "120");
    addBalloon(2, shaft);
    addBalloon(1, addPart("Platte", nullptr, "", ""));
    auto *loose = new CLINE(C_point(30, 0), C_point(40, 0));
    database->add(loose);
    addBalloon(3, loose);

    EXPECT_EQ(run(124, 3), 0);
    EXPECT_EQ(run(124, 3), 0) << "and again";
    EXPECT_EQ(shell.messages, std::vector<std::string>(2, "No part at 3\nName a group."));
    C_element_list found;
    database->getRootGroup()->findNamedGroups("XX_PROFILE_STL", false, found);
    ASSERT_EQ(found.count(), 1);
    C_group *table = found.get()->asGroup();
    std::vector<std::string> texts;
    int lines = 0;
    C_group_iterator members(table);
    while (C_geometric *member = members.next()) {
        if (member->type() == C_text::typeCode)
            texts.push_back(static_cast<C_text *>(member)->getParams().text.c_str());
        lines += member->type() == CLINE::typeCode;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Pos", "Count", "Name", "Description", "Length",
                                               "1", "1", "Platte", "2", "1", "Welle",
                                               "Rundstahl 40", "120.00", "3"}));
    EXPECT_EQ(lines, 4 * (5 + 2) + 1);
    C_box box;
    table->recomputeBox();
    table->getBox(box);
    EXPECT_NEAR(box.min.x, 0, 1e-9);
    EXPECT_NEAR(box.max.y, 60, 1e-9);
}

// A list typed by hand and placed as a table, one text per row: a position whose balloon names
// no part takes quantity and name from the row of its number, at the columns its header gives;
// a named part goes before its typed row, and a position without either is still told.
TEST_F(ReportsTest, APositionWithoutANamedPartTakesItsRowOfAListTypedByHand)
{
    C_table_cells typed;
    typed.rows = {{"Pos.", "Count", "Name", "Material"},
                  {"1", "9", "Typed plate", "S235JR"},
                  {"2", "4", "Washer 8", "St"},
                  {"2x", "7", "Not a position", ""}};
    evenRows(typed);
    database->add(buildTableGroup(typed, *settings().getTextParams()).release());
    addBalloon(1, addPart("Platte", nullptr, "", ""));
    auto *loose = new CLINE(C_point(30, 0), C_point(40, 0));
    database->add(loose);
    addBalloon(2, loose);
    addBalloon(3, loose);

    EXPECT_EQ(run(124, 0), 0);
    const std::string list = userFile("~stueckliste");
    EXPECT_NE(list.find("\r\n  1 |     1 | Platte               |"), std::string::npos) << list;
    EXPECT_NE(list.find("\r\n  2 |     4 | Washer 8             |"), std::string::npos) << list;
    EXPECT_NE(list.find("\r\n  3 |       |                      |"), std::string::npos) << list;
    EXPECT_EQ(shell.messages, std::vector<std::string>{"No part at 3\nName a group.\nWritten: " +
                                                       listPath()});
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
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"Written: " + listPath(),
                                                        "spreadsheet failed",
                                                        "Written: " + listPath()}));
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
    setExternalPrograms({"fake-editor", "fake-sheet"});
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

    setExternalPrograms({"no-such-editor", "no-such-sheet"});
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

// A frame of two struts of one profile, a plate and a nameless angle, and a foot beside it; the
// frame and the foot are selected. Each report lists them depth first; the quantity list counts
// the struts in one row and leaves the frame out, since it has parts of its own.
TEST_F(ReportsTest, TheGroupReportsListTheSelectedGroupsAndTheirParts)
{
    C_group *frame = addGroup("Rahmen");
    frame->setTag("DB", "4711");
    addPart("Strebe", frame, "1 1 Rohr 40x2", "    120.25")->setTag("DB", "4712");
    addPart("Strebe", frame, "1 1 Rohr 40x2", "     80.50");
    addPart("Platte", frame, "P5", "");
    addPart("", frame, "1 1 Winkel 30x3", "");
    C_group *foot = addGroup("Fuss");
    database->addToTmpList(frame);
    database->addToTmpList(foot);
    const std::string copy = (root / "mengen.txt").string();
    shell.answer(copy);

    for (int code : {8, 11, 9, 14})
        EXPECT_EQ(run(4, code), 0) << code;
    EXPECT_EQ(userFile("~gruppen_hierarchie"), golden("gruppen_hierarchie"));
    EXPECT_EQ(userFile("~oracle_hierarchie"), golden("oracle_hierarchie"));
    EXPECT_EQ(userFile("~mengenstueckliste"), golden("mengenstueckliste"));
    EXPECT_EQ(readFile(copy), golden("mengenstueckliste.txt"));
    EXPECT_EQ(shell.questions, std::vector<std::string>{"Copy to: "});
    EXPECT_TRUE(shell.messages.empty());
}

// The parts of one selected assembly, and the rows the quantity list makes of them.
TEST_F(ReportsTest, TheQuantityListCountsEqualPartsInTheRowOfTheFirst)
{
    struct Part
    {
        const char *name;
        const char *st;
        const char *length;
    };
    const struct
    {
        const char *what;
        int sortMode;
        std::vector<Part> parts;
        std::vector<std::string> rows;
    } cases[] = {
        {"lengths summed", 0,
         {{"Welle", "1 1 Rund 40", "    120.25"}, {"Platte", "", ""},
          {"Welle", "1 1 Rund 40", "     80.50"}},
         {"2|Welle|Rund 40|200.75", "1|Platte||"}},
        {"no length on the first", 0, {{"Welle", "", ""}, {"Welle", "", "80"}}, {"2|Welle||"}},
        {"names alone", 0, {{"Welle", "1 1 Rund 40", ""}, {"Welle", "1 1 Rund 50", ""}},
         {"2|Welle|Rund 40|"}},
        {"only the low bits of the sort setting", 0x10000, {{"Welle", "1 1 Rund 40", ""}, {"Welle", "1 1 Rund 50", ""}},
         {"2|Welle|Rund 40|"}},
        {"names and profiles", 1, {{"Welle", "1 1 Rund 40", ""}, {"Welle", "1 1 Rund 50", ""}},
         {"1|Welle|Rund 40|", "1|Welle|Rund 50|"}},
        {"nameless by profile", 0, {{"", "1 1 Flach 20", ""}, {"", "1 1 Flach 20", ""}},
         {"2||Flach 20|"}},
        {"nameless without profile", 0, {{"", "", ""}, {"", "", ""}}, {"1|||", "1|||"}},
        {"descriptions", 0, {{"A", "ST12", ""}, {"B", "1 1 Flach 20x5", ""}, {"C", "Rundstahl", ""}},
         {"1|A|ST12|", "1|B|Flach 20x5|", "1|C||"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        newDrawing();
        settings().setSortMode(c.sortMode);
        C_group *assembly = addGroup("Baugruppe");
        for (const Part &part : c.parts)
            addPart(part.name, assembly, part.st, part.length);
        database->addToTmpList(assembly);
        EXPECT_EQ(run(4, 9), 0);
        EXPECT_EQ(quantityRows(), c.rows);
    }
}

// A group deeper than a hundred levels is indented as the hundredth; a group selected with a
// group around it is listed twice; a part selected alone is one row.
TEST_F(ReportsTest, TheHierarchyIndentsByLevelAndListsAGroupOncePerSelection)
{
    C_group *outer = addGroup("aussen");
    C_group *inner = addGroup("innen", outer);
    C_group *deepest = inner;
    for (int level = 3; level <= 102; ++level)
        deepest = addGroup("tief", deepest);
    database->addToTmpList(outer);
    database->addToTmpList(inner);
    EXPECT_EQ(run(4, 8), 0);
    std::istringstream lines(userFile("~gruppen_hierarchie"));
    std::vector<std::string> hierarchy;
    for (std::string line; std::getline(lines, line);)
        hierarchy.push_back(line);
    ASSERT_EQ(hierarchy.size(), 102u + 101u);
    EXPECT_EQ(hierarchy[0], "|--> aussen");
    EXPECT_EQ(hierarchy[1], "\t|--> innen");
    EXPECT_EQ(hierarchy[101], std::string(99, '\t') + "|--> tief");
    EXPECT_EQ(hierarchy[102], "\t|--> innen");

    database->clearTmpList();
    database->addToTmpList(deepest);
    EXPECT_EQ(run(4, 9), 0);
    EXPECT_EQ(quantityRows(), std::vector<std::string>{"1|tief||"});
}

// Without a group in the selection no report is touched; a report that cannot be made is
// left without a word; a cancelled copy writes nothing, a copy that cannot be written is said.
TEST_F(ReportsTest, TheGroupReportsSayWhyTheyWroteNothing)
{
    auto *line = new CLINE(C_point(0, 0), C_point(1, 1));
    database->add(line);
    database->addToTmpList(line);
    for (const char *name : {"~gruppen_hierarchie", "~oracle_hierarchie", "~mengenstueckliste"})
        std::ofstream(expandPath(name).c_str()) << "earlier";
    for (int code : {8, 11, 9})
        EXPECT_EQ(run(4, code), 0);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"no group", "no group", "no group"}));
    EXPECT_EQ(userFile("~mengenstueckliste"), "earlier");
    EXPECT_EQ(userFile("~gruppen_hierarchie"), "earlier");

    shell.messages.clear();
    database->addToTmpList(addGroup("Welle"));
    std::filesystem::remove(expandPath("~gruppen_hierarchie").c_str());
    std::filesystem::create_directory(expandPath("~gruppen_hierarchie").c_str());
    EXPECT_EQ(run(4, 8), 0);
    shell.cancel();
    EXPECT_EQ(run(4, 14), 0);
    shell.answer((root / "no-such-folder" / "copy").string());
    EXPECT_EQ(run(4, 14), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"spreadsheet failed"});
}

// The hot group moves up to its parent and back to the drawing's own group; code 10 names it.
// Codes 12 and 13 do nothing; codes the function does not know answer 49.
TEST_F(ReportsTest, TheGroupFunctionMovesTheHotGroupAndAnswersUnknownCodes)
{
    C_group *outer = addGroup("aussen");
    C_group *inner = addGroup("innen", outer);
    database->group_hot(inner);
    EXPECT_EQ(run(4, 3), 0);
    EXPECT_EQ(database->getHotGroup(), outer);
    EXPECT_EQ(run(4, 10), 0);
    EXPECT_EQ(run(4, 0), 0);
    EXPECT_EQ(database->getHotGroup(), database->getRootGroup());
    EXPECT_EQ(run(4, 3), 0);
    EXPECT_EQ(database->getHotGroup(), database->getRootGroup());
    EXPECT_EQ(shell.messages, std::vector<std::string>{"Hot group \"aussen\""});
    for (int code : {12, 13})
        EXPECT_EQ(run(4, code), 0) << code;
    for (int code : {15, 16, 17, 19, -1})
        EXPECT_EQ(run(4, code), 49) << code;
}

} // namespace

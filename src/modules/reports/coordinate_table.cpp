#include "modules/reports/coordinate_table.h"

#include "annotation/coord_table_point.h"
#include "annotation/text.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "controller/window_functions.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/mark_numbers.h"
#include "elements/arc.h"
#include "elements/coord_point.h"
#include "elements/line.h"
#include "exchange/report_copies.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "foundation/system_function.h"
#include "foundation/type_set.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "modules/reports/parts_list.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int messageSymbolNotWritten = 251;
constexpr int messageNoPoints = 526;
constexpr int messageNotOpened = 528;
constexpr int messageTableTitle = 529;
constexpr int messageTableNote = 530;
constexpr int messageTableRule = 531;
constexpr int messageDiameterColumns = 532;
constexpr int messageLineFailed = 533;
constexpr int messageNextNumber = 534;
constexpr int messageSpreadsheetFailed = 1097;
constexpr int messageTableNumber = 1124;
constexpr int messageReplaceMarker = 1125;
constexpr int messageRadiusColumns = 1182;
constexpr int messageNumberCircles = 1309;

constexpr char tableName[] = "~koortab";
constexpr char symbolName[] = "~koortab.sym";
constexpr int markerCommand = 277;
constexpr int defaultRowsPerBlock = 12;
// The label of a circle's point stands this far right of the circle.
constexpr double labelGap = 5.0;

int lowBits(int setting)
{
    return static_cast<int16_t>(setting & 0xFFFF);
}

const char *columnsText()
{
    const bool radius = settings().getCoordTableCircleValue() == 1;
    return C_message(radius ? messageRadiusColumns : messageDiameterColumns).getText();
}

// The seven comment lines that open "~koortab".
bool writeTableHeader(C_outstream &out, int crFlag)
{
    const char *rule = C_message(messageTableRule).getText();
    const char *lines[] = {C_message(messageTableTitle).getText(),
                           C_message(messageTableNote).getText(),
                           "",
                           "",
                           rule,
                           columnsText(),
                           rule};
    for (const char *text : lines)
        if (!out.writeLine(ringSprintf("#%s\n", text), crFlag))
            return false;
    return true;
}

// The drawn table: column blocks side by side, each a header cell over its rows. A cell is as
// high as two text lines and as wide as the column header with a margin.
class C_table_drawing
{
public:
    C_table_drawing()
    {
        header = *settings().getTextParams();
        header.text = ringSprintf(" %s\n", columnsText());
        header.lineAdvance = 1.0f;
        header.countLines();
        cellHeight = 2.0 * header.height;
        cellWidth = static_cast<double>(header.blockWidth()) + 10.0;
        position = C_point(-cellWidth, 0.0);
        rowsPerBlock = lowBits(settings().getCoordTableMaxRows());
        if (rowsPerBlock <= 0)
            rowsPerBlock = defaultRowsPerBlock;
    }

    // The point's row written to the report and drawn below the previous one, in a new column
    // block after every rowsPerBlock rows. False when the row could not be written.
    bool addRow(C_outstream &out, C_coord_table_point &point)
    {
        if (rows % rowsPerBlock == 0)
            startBlock();
        const bool written = point.writeTableRow(out, *table, position) != 0;
        addFrame(false);
        position.y -= cellHeight;
        ++rows;
        return written;
    }

    // Stores the table as the symbol file: 0, 528 when the file cannot be made, or 1 after
    // message 251 when it cannot be written.
    int storeSymbol()
    {
        table->recomputeBox();
        const T_save_result result = writeGroupDrawing(expandPath(symbolName).c_str(), *table,
                                                       "KOORTAB", C_point(0.0, 6.0));
        if (result == T_save_result::saved)
            return 0;
        if (result == T_save_result::notCreated)
            return messageNotOpened;
        C_message(messageSymbolNotWritten).show();
        return 1;
    }

private:
    void startBlock()
    {
        position = C_point(position.x + cellWidth, 0.0);
        C_text_params params = header;
        params.position = position;
        (new C_text(params))->link(table.get());
        addFrame(true);
        position.y -= cellHeight;
    }

    // The frame of the cell at the current position: left side, bottom and right side, and the
    // top edge for a closed frame.
    void addFrame(bool closed)
    {
        const C_point bottomLeft = position + C_point(0.0, cellHeight / 4);
        const C_point bottomRight = bottomLeft + C_point(cellWidth, 0.0);
        const C_point topRight = bottomRight + C_point(0.0, cellHeight);
        const C_point topLeft = bottomLeft + C_point(0.0, cellHeight);
        addLine(topLeft, bottomLeft);
        addLine(bottomLeft, bottomRight);
        addLine(bottomRight, topRight);
        if (closed)
            addLine(topRight, topLeft);
    }

    void addLine(const C_point &from, const C_point &to)
    {
        auto *line = new CLINE(from, to);
        line->setLineType(0);
        line->setPen(1);
        line->link(table.get());
    }

    std::unique_ptr<C_group> table = std::make_unique<C_group>();
    C_text_params header;
    C_point position;
    double cellWidth = 0.0;
    double cellHeight = 0.0;
    int rowsPerBlock = defaultRowsPerBlock;
    int rows = 0;
};

// Writes "~koortab" with the header and the rows that writeRows adds, and stores the drawn table
// as the symbol file. A non-zero answer of writeRows ends the run with that answer.
int writeTable(const std::function<int(C_outstream &, C_table_drawing &)> &writeRows)
{
    clearStreamWriteError();
    C_table_drawing table;
    {
        int status = 0;
        C_outstream out(expandPath(tableName).c_str(), status);
        if (status != 0)
            return messageNotOpened;
        if (const int answer = writeRows(out, table))
            return answer;
    }
    return table.storeSymbol();
}

int writeCoordinateTable(C_database &database)
{
    return writeTable([&database](C_outstream &out, C_table_drawing &table) {
        const auto points = sortedByNumber<C_coord_table_point>(
            marksOfDrawing(database, C_coord_table_point::typeCode));
        if (points.empty())
            return messageNoPoints;
        if (!writeTableHeader(out, 1))
            return messageLineFailed;
        for (C_coord_table_point *point : points)
            if (!table.addRow(out, *point))
                return messageLineFailed;
        return 0;
    });
}

// Whether the text is a number with a decimal point: an optional sign, digits, one point.
bool isDecimalNumber(const std::string &field)
{
    const size_t digits = field.find_first_not_of("+-") == 1 ? 1 : 0;
    if (field.size() <= digits || std::count(field.begin(), field.end(), '.') != 1)
        return false;
    return std::all_of(field.begin() + static_cast<long>(digits), field.end(), [](char c) {
        return c == '.' || std::isdigit(static_cast<unsigned char>(c));
    });
}

// The fields of a table line: each run of text after two or more blanks, up to the next two
// blanks, each followed by a tab; numbers take a decimal comma.
std::string spreadsheetFields(const std::string &line)
{
    std::string joined;
    size_t gap = line.find("  ");
    while (gap != std::string::npos) {
        const size_t start = line.find_first_not_of(' ', gap);
        if (start == std::string::npos)
            break;
        gap = line.find("  ", start);
        std::string field = line.substr(start, gap - start);
        field.erase(field.find_last_not_of(' ') + 1);
        if (isDecimalNumber(field))
            std::replace(field.begin(), field.end(), '.', ',');
        joined += field + '\t';
    }
    return joined;
}

int writeTableAndSpreadsheet(C_database &database)
{
    const int answer = writeCoordinateTable(database);
    if (answer == 0)
        writeCoordinateSpreadsheet();
    return answer;
}

CARC *fullCircle(C_geometric *element)
{
    const int type = element->type();
    if (type != typeArc && type != typeAxisCircle)
        return nullptr;
    auto *arc = static_cast<CARC *>(element);
    return arc->isFullCircle() ? arc : nullptr;
}

// A new point of the current table at the circle's centre, taking the next point number.
std::unique_ptr<C_coord_table_point> circlePoint(const C_arc_geometry &circle,
                                                 const C_point &label)
{
    C_mark_numbers &numbers = markNumbers();
    return std::make_unique<C_coord_table_point>(circle.cp, label,
                                                 -numbers.nextCoordTableNumber++,
                                                 numbers.currentCoordTableNumber);
}

// Codes 2 and 3: the table of the selected full circles' new points, in selection order.
int writeTableOfSelectedCircles(C_database &database, bool addToDrawing)
{
    return writeTable([&database, addToDrawing](C_outstream &out, C_table_drawing &table) {
        if (!writeTableHeader(out, 0))
            return messageLineFailed;
        for (C_geometric *element : elementsOf(database.getTmpList())) {
            const CARC *circle = fullCircle(element);
            if (!circle)
                continue;
            auto point = circlePoint(circle->getGeometry(), circle->getGeometry().cp);
            const bool written = table.addRow(out, *point);
            if (addToDrawing)
                insertAndDraw(point.release());
            if (!written)
                return messageLineFailed;
        }
        return 0;
    });
}

// Code 8: the selected full circles become points of the current table, numbered from the
// smallest radius on, and the table is written.
int numberFullCircles(C_database &database)
{
    if (!C_message(messageNumberCircles).askYesNo())
        return 0;
    std::vector<CARC *> circles;
    for (C_geometric *element : elementsOf(database.getTmpList()))
        if (CARC *circle = fullCircle(element))
            circles.push_back(circle);
    if (circles.empty())
        return 0;
    // Circles of equal radius are numbered from the last selected on.
    std::reverse(circles.begin(), circles.end());
    std::stable_sort(circles.begin(), circles.end(), [](const CARC *a, const CARC *b) {
        return a->getGeometry().rad < b->getGeometry().rad;
    });
    for (const CARC *circle : circles) {
        const C_arc_geometry &geometry = circle->getGeometry();
        insertAndDraw(circlePoint(geometry, geometry.cp + C_point(geometry.rad + labelGap, 0.0))
                          .release());
    }
    const int answer = writeTableAndSpreadsheet(database);
    D_redraw::redrawAllViews();
    return answer;
}

// Code 4: while the settings keep several tables, another table becomes current; the table left
// keeps its next point number for when it is chosen again.
void chooseTable()
{
    if (lowBits(settings().getSeveralCoordTables()) == 0)
        return;
    C_mark_numbers &numbers = markNumbers();
    int table = numbers.currentCoordTableNumber;
    do {
        if (C_message(messageTableNumber).askInt(table) == C_message::answerCancelled)
            return;
    } while (table < 1 || table > C_mark_numbers::tableCount);
    numbers.savedNextNumbers[numbers.currentCoordTableNumber] = numbers.nextCoordTableNumber;
    numbers.currentCoordTableNumber = table;
    const int saved = numbers.savedNextNumbers[table];
    numbers.nextCoordTableNumber = saved != 0 ? saved : 1;
}

C_coord_point *currentTableMarker(C_database &database)
{
    C_element_list found;
    database.selectByWindow(*settings().getDrawingArea(), found, allDepths,
                            database.getRootGroup(), C_type_set(C_coord_point::typeCode, 0));
    C_coord_point *marker = nullptr;
    for (C_geometric *element : elementsOf(found)) {
        auto *candidate = static_cast<C_coord_point *>(element);
        if (!marker && candidate->getNumber() == markNumbers().currentCoordTableNumber)
            marker = candidate;
    }
    found.clear();
    return marker;
}

// Code 5: the current table's origin marker goes, when the user agrees, and the marker command
// places a new one.
int replaceTableMarker(C_database &database, C_function_table *controller)
{
    if (C_coord_point *marker = currentTableMarker(database)) {
        if (!C_message(messageReplaceMarker).askYesNo())
            return 0;
        eraseFromCanvas(marker);
        database.erase(marker);
    }
    return controller ? controller->call(20, markerCommand, "arg") : 0;
}

class D_coordinate_table : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *) override
    {
        C_database *database = currentDatabase();
        if (!database)
            return 0;
        switch (code) {
        case 0:
            return writeTableAndSpreadsheet(*database);
        case 1:
            C_message(messageNextNumber).askInt(markNumbers().nextCoordTableNumber);
            return 0;
        case 2:
            return writeTableOfSelectedCircles(*database, false);
        case 3:
            return writeTableOfSelectedCircles(*database, true);
        case 4:
            chooseTable();
            return 0;
        case 5:
            return replaceTableMarker(*database, getContext());
        case 6:
            openReport(tableName);
            return 0;
        case 7:
            openReport("~stueckliste");
            return 0;
        case 8:
            return numberFullCircles(*database);
        default:
            return 0;
        }
    }
};

} // namespace

void writeCoordinateSpreadsheet()
{
    int readStatus = 0;
    C_instream in(expandPath(tableName).c_str(), readStatus);
    if (readStatus != 0)
        return;
    int writeStatus = 0;
    C_outstream out(reportSpreadsheetPath(tableName).c_str(), writeStatus);
    if (writeStatus != 0)
        return;
    bool written = true;
    C_string line;
    while (written && in.readLine(line, 0)) {
        const char *text = line.c_str();
        if (std::strstr(text, "---"))
            continue;
        if (*text == '#')
            ++text;
        written = out.writeLine(spreadsheetFields(text).c_str(), 0) != 0;
    }
    if (!written || !out.flush())
        C_message(messageSpreadsheetFailed).show();
}

void registerCoordinateTable(C_system_function_registry &registry)
{
    registry.registerFunction(69, makeSystemFunction<D_coordinate_table>);
}

#include "modules/reports/parts_list.h"

#include "actions/group_reports.h"
#include "annotation/posnum.h"
#include "controller/sheet_frame.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/mark_numbers.h"
#include "exchange/file_commands.h"
#include "exchange/table_import.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "foundation/system_function.h"
#include "foundation/type_set.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int messageNoBalloons = 515;
constexpr int messageCount = 793;
constexpr int messageName = 794;
constexpr int messageDescription = 795;
constexpr int messageLength = 883;
constexpr int messageNextNumber = 1149;
constexpr int messageNotOpened = 1153;
constexpr int messageNumber = 1154;
constexpr int messageLineFailed = 1155;
constexpr int messageStep = 1177;
constexpr int messageFileWritten = 1485;
constexpr int messageMissingParts = 1651;
constexpr int messageMissingHelp = 1652;

constexpr char partsListName[] = "~stueckliste";
// The title block a product-data system or a translator put into the drawing.
constexpr char importedTitleBlockName[] = "XX_HEAD";
// The drawn list is a parts-list group: the exports that leave the parts list to the
// product-data system take it out with the others.
constexpr char partsListGroupName[] = "XX_PROFILE_STL";
constexpr char separatorLine[] = "----+-------+----------------------+-----------------------------"
                                 "--------------------+---------";
// The strand commands tag a part "1 1 <profile>": the description follows those four characters.
constexpr int designationStart = 4;

const char *textOf(int message)
{
    return C_message(message).getText();
}

// One row of the list: a position and the part its balloon names, counted over the drawing.
struct C_part_row
{
    int number = 0;
    bool hasPart = false;
    C_string name;
    C_string description;
    C_string lengthText;
    int count = 1;
    double length = 0.0;

    // A row names its part when the part has a name; without one the list cannot say what the
    // position is.
    bool isComplete() const { return hasPart && name.length() > 0; }
    // The summed length with two decimals, else the part's own length text.
    const char *lengthColumn() const
    {
        return length != 0.0 ? ringSprintf("%.2f", length) : lengthText.c_str();
    }
};

double lengthOf(const C_geometric &group)
{
    return std::atof(group.getTag(C_string("ST.LAENGE")).c_str());
}

// Every other group below `parent` named like the part counts and adds its length; a group of
// another name is searched in turn, one of the same name is not.
void countNamedGroups(const C_group &parent, const C_geometric &part, C_part_row &row)
{
    C_group_iterator members(&parent);
    while (C_geometric *member = members.next()) {
        if (member->type() != C_group::typeCode)
            continue;
        if (member->getName() != row.name) {
            countNamedGroups(*member->asGroup(), part, row);
        } else if (member != &part) {
            ++row.count;
            row.length += lengthOf(*member);
        }
    }
}

// The group that stands for the balloon's part: the group it points at, or, for a balloon set on
// an edge or a hatch of a part, the nearest named group around it. An element outside every
// named group names no part.
C_geometric *partOf(C_database &database, const C_posnum &balloon)
{
    C_geometric *element = balloon.getReference();
    if (!element || element->type() == C_group::typeCode)
        return element;
    const C_group *root = database.getRootGroup();
    for (C_group *around = element->getGroup(); around && around != root;
         around = around->getGroup())
        if (around->getName().length() > 0)
            return around;
    return nullptr;
}

C_part_row partRow(C_database &database, const C_posnum &balloon)
{
    C_part_row row;
    row.number = balloon.getNumber();
    C_geometric *part = partOf(database, balloon);
    if (!part)
        return row;
    row.hasPart = true;
    row.name = part->getName();
    const C_string st = part->getTag(C_string("ST"));
    if (st.length() > designationStart)
        row.description = C_string(st.c_str() + designationStart);
    row.lengthText = part->getTag(C_string("ST.LAENGE"));
    row.length = lengthOf(*part);
    countNamedGroups(*database.getRootGroup(), *part, row);
    return row;
}

// The rows of the drawing's balloons, by number; none when it has no balloon.
std::vector<C_part_row> partRows(C_database &database)
{
    std::vector<C_part_row> rows;
    for (C_posnum *balloon : sortedByNumber<C_posnum>(marksOfDrawing(database, C_posnum::typeCode)))
        rows.push_back(partRow(database, *balloon));
    return rows;
}

const char *rowLine(const C_part_row &row)
{
    if (!row.hasPart)
        return ringSprintf("%3d |       |                      |                           "
                           "                      | \n",
                           row.number);
    return ringSprintf("%3d | %5d | %-20s | %-47s | %s\n", row.number, row.count,
                       row.name.c_str(), row.description.c_str(), row.lengthColumn());
}

bool writeRows(C_outstream &out, const std::vector<C_part_row> &rows)
{
    bool written = out.writeLine(ringSprintf("%3s | %5s | %-20s | %-47s | %s\n",
                                             textOf(messageNumber), textOf(messageCount),
                                             textOf(messageName), textOf(messageDescription),
                                             textOf(messageLength)),
                                 1) &&
                   out.writeLine(separatorLine, 1);
    for (const C_part_row &row : rows) {
        if (!written)
            break;
        written = out.writeLine(rowLine(row), 1);
    }
    return written;
}

// The positions whose part has no name, " 2, 5", so that the user learns which balloons to put
// on a named group; empty when every row is complete.
std::string missingNumbers(const std::vector<C_part_row> &rows)
{
    std::string numbers;
    for (const C_part_row &row : rows)
        if (!row.isComplete())
            numbers += (numbers.empty() ? " " : ", ") + std::to_string(row.number);
    return numbers;
}

void tellMissingParts(const std::vector<C_part_row> &rows)
{
    const std::string missing = missingNumbers(rows);
    if (!missing.empty())
        C_message(1, messageMissingParts, 2, missing.c_str(), 2, "\n", 1, messageMissingHelp, 0)
            .showLong();
}

// Where the list went, after the positions it could not fill when there are such.
void tellWritten(const C_string &path, const std::vector<C_part_row> &rows)
{
    const std::string missing = missingNumbers(rows);
    if (missing.empty()) {
        C_message(1, messageFileWritten, 2, " ", 2, path.c_str(), 0).show();
        return;
    }
    C_message(1, messageMissingParts, 2, missing.c_str(), 2, "\n", 1, messageMissingHelp, 2, "\n",
              1, messageFileWritten, 2, " ", 2, path.c_str(), 0)
        .showLong();
}

int writePartsList()
{
    C_database *database = currentDatabase();
    if (!database)
        return messageNoBalloons;
    clearStreamWriteError();
    const std::vector<C_part_row> rows = partRows(*database);
    const C_string path = expandPath(partsListName);
    {
        int status = 0;
        C_outstream out(path.c_str(), status);
        if (status != 0)
            return messageNotOpened;
        if (rows.empty())
            return messageNoBalloons;
        if (!writeRows(out, rows))
            return messageLineFailed;
    }
    writeSpreadsheetCopy(partsListName);
    tellWritten(path, rows);
    return 0;
}

// The table's cells: the column titles, then per position its number, quantity, name,
// description and length; a position without a named part has its number alone.
C_table_cells tableCells(const std::vector<C_part_row> &rows)
{
    C_table_cells table;
    table.rows.push_back({textOf(messageNumber), textOf(messageCount), textOf(messageName),
                          textOf(messageDescription), textOf(messageLength)});
    for (const C_part_row &row : rows) {
        if (row.hasPart)
            table.rows.push_back({std::to_string(row.number), std::to_string(row.count),
                                  row.name.c_str(), row.description.c_str(),
                                  row.lengthColumn()});
        else
            table.rows.push_back({std::to_string(row.number), "", "", "", ""});
    }
    evenRows(table);
    return table;
}

// The lists drawn before go, so that the one drawn again stands alone on the title block.
void eraseDrawnLists(C_database &database)
{
    C_element_list found;
    database.getRootGroup()->findNamedGroups(partsListGroupName, false, found);
    while (C_geometric *list = found.get()) {
        eraseFromCanvas(list);
        database.erase(list);
    }
}

// The box of the drawing's title block: the one of the sheet frame, else one a product-data
// system or a translator put in; false when the drawing has neither.
bool titleBlockOfDrawing(C_database &database, C_box &block)
{
    if (titleBlockBox(database, block))
        return true;
    C_group *titleBlock = database.getRootGroup()->firstNamedGroup(importedTitleBlockName);
    if (!titleBlock)
        return false;
    titleBlock->getBox(block);
    return true;
}

// The drawn list stands on the title block, right edges flush, when the drawing has one; it
// replaces the lists drawn before.
bool placeOnTitleBlock(C_database &database, C_group &table)
{
    C_box block, drawn;
    if (!titleBlockOfDrawing(database, block))
        return false;
    table.recomputeBox();
    table.getBox(drawn);
    C_matrix shift;
    shift.setTranslation(C_point(block.max.x - drawn.max.x, block.max.y - drawn.min.y));
    table.transform(shift);
    eraseDrawnLists(database);
    return true;
}

// The parts list as a ruled table in the drawing: above the title block when there is one,
// else placed by the user as a table is.
int placePartsListTable()
{
    C_database *database = currentDatabase();
    if (!database)
        return messageNoBalloons;
    const std::vector<C_part_row> rows = partRows(*database);
    if (rows.empty())
        return messageNoBalloons;
    std::unique_ptr<C_group> table =
        buildTableGroup(tableCells(rows), *settings().getTextParams(), T_table_texts::perCell);
    table->setName(C_string(partsListGroupName));
    tellMissingParts(rows);
    if (placeOnTitleBlock(*database, *table)) {
        table->setLayerToWriteLayer();
        insertAndDraw(table.release());
        return 0;
    }
    C_filecommands *files = fileCommands();
    return files ? files->placeTable(std::move(table)) : 0;
}

class D_parts_list : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *) override
    {
        switch (code) {
        case 0:
            return writePartsList();
        case 1:
            C_message(messageNextNumber).askInt(markNumbers().nextPosnumNumber);
            return 0;
        case 2:
            C_message(messageStep).askInt(markNumbers().posnumStep);
            return 0;
        case 3:
            return placePartsListTable();
        default:
            return 0;
        }
    }
};

} // namespace

std::vector<C_geometric *> marksOfDrawing(C_database &database, int type)
{
    C_group *root = database.getRootGroup();
    root->recomputeBox();
    C_box window;
    root->getBox(window);
    C_element_list found;
    database.selectForCoordinateTable(window, found, allDepths, root, C_type_set(type, 0));
    std::vector<C_geometric *> marks = elementsOf(found);
    found.clear();
    return marks;
}

void writeSpreadsheetCopy(const char *reportName)
{
    writeTabSeparatedCopy(expandPath(reportName).c_str(), reportSpreadsheetPath(reportName).c_str(),
                          T_blank_fields::emptied);
}

void registerPartsList(C_system_function_registry &registry)
{
    registry.registerFunction(124, makeSystemFunction<D_parts_list>);
}

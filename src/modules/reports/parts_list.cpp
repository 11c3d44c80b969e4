#include "modules/reports/parts_list.h"

#include "annotation/posnum.h"
#include "annotation/text.h"
#include "controller/system_function_registry.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/mark_numbers.h"
#include "exchange/file_commands.h"
#include "exchange/report_copies.h"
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

#include <charconv>
#include <cstdlib>
#include <map>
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

// The quantity and name a row of a hand-typed list gives its position.
struct C_typed_row
{
    std::string quantity;
    std::string name;
};

// One row of the list: a position and the part its balloon names, counted over the drawing, or
// the quantity and name a hand-typed list gives the position.
struct C_part_row
{
    int number = 0;
    std::string quantity;
    C_string name;
    C_string description;
    C_string lengthText;
    int count = 1;
    double length = 0.0;

    // A row names its part when the part has a name; without one the list cannot say what the
    // position is.
    bool isComplete() const { return name.length() > 0; }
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

// The name "Kontur als Gruppe" gives the group it makes: a group so named is no named part yet.
constexpr char contourGroupName[] = "3D_GROUP";

bool isPartName(const C_string &name)
{
    return name.length() > 0 && name != contourGroupName;
}

// The nearest group from the element up that has a part's name, the element itself included;
// null when there is none below the drawing's root.
C_geometric *namedPartAround(C_geometric *element, const C_group *root)
{
    for (; element && element != root; element = element->getGroup())
        if (element->type() == C_group::typeCode && isPartName(element->getName()))
            return element;
    return nullptr;
}

// A leader's start lies on an outline within this distance: the outline a contour group copies
// lies exactly on the one it was made from.
constexpr double onOutline = 1e-6;

// The group that stands for the balloon's part: the named part the element it points at is or
// lies in; else the named part of an outline through the leader's start, so that a balloon set
// on an outline before the part was grouped from it ("Kontur als Gruppe" copies the outline)
// names that part. Null when there is none.
C_geometric *partOf(C_database &database, const C_posnum &balloon)
{
    C_group *root = database.getRootGroup();
    if (C_geometric *part = namedPartAround(balloon.getReference(), root))
        return part;
    const C_point start = balloon.getLeader().p1;
    const C_point reach(onOutline, onOutline);
    C_element_list found;
    database.selectMeetingWindow(C_box(start - reach, start + reach), found, allDepths, root,
                                 typeSetCurves);
    const std::vector<C_geometric *> outlines = elementsOf(found);
    found.clear();
    for (C_geometric *outline : outlines)
        if (outline->distanceSquared(start) <= onOutline * onOutline)
            if (C_geometric *part = namedPartAround(outline, root))
                return part;
    return nullptr;
}

// The position a text of a hand-typed list stands for: its header, when its fields begin with
// the titles of the position, quantity and name columns, gives where their fields begin in each
// row. A table file comes in with one text per row, each field filled with blanks to its
// column's width, so a column begins at the same character in every row of the table.
class C_typed_columns
{
public:
    // False when the text is no such header.
    bool readHeader(const std::string &header)
    {
        starts.clear();
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] != ' ' && (i == 0 || header[i - 1] == ' '))
                starts.push_back(i);
        return find(header, messageNumber, position) && find(header, messageCount, quantity) &&
               find(header, messageName, name);
    }
    // The row's position, quantity and name; false when its position field holds no number.
    bool readRow(const std::string &row, int &number, C_typed_row &typed) const
    {
        const std::string numberField = field(row, position);
        const char *end = numberField.data() + numberField.size();
        const auto [stop, error] = std::from_chars(numberField.data(), end, number);
        if (numberField.empty() || error != std::errc() || stop != end)
            return false;
        typed = {field(row, quantity), field(row, name)};
        return true;
    }

private:
    // The column whose header field begins with the title of the message.
    bool find(const std::string &header, int message, size_t &column) const
    {
        const std::string title = textOf(message);
        for (column = 0; column < starts.size(); ++column)
            if (header.compare(starts[column], title.size(), title) == 0)
                return true;
        return false;
    }
    // The row's text from the column's start to the next column's, without its blanks.
    std::string field(const std::string &row, size_t column) const
    {
        const size_t start = starts[column];
        if (start >= row.size())
            return {};
        const size_t end = column + 1 < starts.size() ? starts[column + 1] : row.size();
        std::string text = row.substr(start, end - start);
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    std::vector<size_t> starts;
    size_t position = 0, quantity = 0, name = 0;
};

// The rows of the hand-typed lists of the drawing by position; of rows of one position the
// first in drawing order counts.
std::map<int, C_typed_row> typedRows(C_database &database)
{
    // The one-line texts of each group, the groups and their texts in drawing order.
    std::map<const C_group *, size_t> tableOf;
    std::vector<std::vector<std::string>> tables;
    for (C_geometric *element : marksOfDrawing(database, C_text::typeCode)) {
        const std::string text = static_cast<C_text *>(element)->getText().c_str();
        if (text.find('\n') != std::string::npos)
            continue;
        const auto [entry, added] = tableOf.try_emplace(element->getGroup(), tables.size());
        if (added)
            tables.emplace_back();
        tables[entry->second].push_back(text);
    }
    std::map<int, C_typed_row> rows;
    C_typed_columns columns;
    for (const std::vector<std::string> &lines : tables)
        for (const std::string &header : lines) {
            if (!columns.readHeader(header))
                continue;
            int number = 0;
            C_typed_row typed;
            for (const std::string &row : lines)
                if (columns.readRow(row, number, typed))
                    rows.emplace(number, typed);
        }
    return rows;
}

C_part_row partRow(C_database &database, const C_posnum &balloon,
                   const std::map<int, C_typed_row> &typed)
{
    C_part_row row;
    row.number = balloon.getNumber();
    C_geometric *part = partOf(database, balloon);
    if (!part) {
        if (const auto found = typed.find(row.number); found != typed.end()) {
            row.quantity = found->second.quantity;
            row.name = C_string(found->second.name.c_str());
        }
        return row;
    }
    row.name = part->getName();
    const C_string st = part->getTag(C_string("ST"));
    if (st.length() > designationStart)
        row.description = C_string(st.c_str() + designationStart);
    row.lengthText = part->getTag(C_string("ST.LAENGE"));
    row.length = lengthOf(*part);
    countNamedGroups(*database.getRootGroup(), *part, row);
    row.quantity = std::to_string(row.count);
    return row;
}

// The rows of the drawing's balloons, by number; none when it has no balloon.
std::vector<C_part_row> partRows(C_database &database)
{
    const std::map<int, C_typed_row> typed = typedRows(database);
    std::vector<C_part_row> rows;
    for (C_posnum *balloon : sortedByNumber<C_posnum>(marksOfDrawing(database, C_posnum::typeCode)))
        rows.push_back(partRow(database, *balloon, typed));
    return rows;
}

const char *rowLine(const C_part_row &row)
{
    return ringSprintf("%3d | %5s | %-20s | %-47s | %s\n", row.number, row.quantity.c_str(),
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
// description and length; a position without a named part and no typed row has its number alone.
C_table_cells tableCells(const std::vector<C_part_row> &rows)
{
    C_table_cells table;
    table.rows.push_back({textOf(messageNumber), textOf(messageCount), textOf(messageName),
                          textOf(messageDescription), textOf(messageLength)});
    for (const C_part_row &row : rows)
        table.rows.push_back({std::to_string(row.number), row.quantity, row.name.c_str(),
                              row.description.c_str(), row.lengthColumn()});
    evenRows(table);
    return table;
}

// The list drawn before, null when there is none; the first when there are several.
C_group *drawnList(C_database &database)
{
    return database.getRootGroup()->firstNamedGroup(partsListGroupName);
}

// The list drawn again takes the place of the one before: the same upper left corner, the one
// before erased.
void replaceDrawnList(C_database &database, C_group &earlier, C_group &table)
{
    C_box before, drawn;
    earlier.recomputeBox();
    earlier.getBox(before);
    table.recomputeBox();
    table.getBox(drawn);
    C_matrix shift;
    shift.setTranslation(C_point(before.min.x - drawn.min.x, before.max.y - drawn.max.y));
    table.transform(shift);
    table.setLayer(earlier.getLayer());
    eraseFromCanvas(&earlier);
    database.erase(&earlier);
}

// The parts list as a ruled table in the drawing: the user places it as a table is, by its upper
// left corner; a list drawn again renews the one before where it stands.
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
    if (C_group *earlier = drawnList(*database)) {
        replaceDrawnList(*database, *earlier, *table);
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

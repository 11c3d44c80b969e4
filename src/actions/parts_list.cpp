/*
 * Serves system function 124: it writes the parts list of the drawing or asks for the next
 * position number or the step. For the list, the balloons are taken in number order, each is
 * followed to the group it refers to, and the group tree is searched for groups of the same name,
 * which gives the count and length of the row. A failure is answered with a message number,
 * success with 0. The spreadsheet copy is made from the finished report, so it comes last.
 */
#include "actions/parts_list.h"

#include "actions/group_functions.h"
#include "actions/group_reports.h"
#include "annotation/posnum.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/mark_numbers.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "foundation/system_function.h"
#include "foundation/type_set.h"
#include "inputs/input_checks.h"
#include "settings/messages.h"
#include "settings/paths.h"

#include <cstdlib>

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

constexpr char partsListName[] = "~stueckliste";
// The dashes follow the column widths of the row formats: 4 for "%3d" and a blank, 7 for "%5d"
// between two blanks. A width changed in balloonLine or writeRows has to change here too.
constexpr char separatorLine[] = "----+-------+----------------------+-----------------------------"
                                 "--------------------+---------";
// The strand commands tag a part "1 1 <profile>": the description follows those four characters.
constexpr int designationStart = 4;

const char *textOf(int message)
{
    return C_message(message).getText();
}

// The part a balloon names: the count and summed length of every group of the drawing with its
// name.
struct C_part_row
{
    C_string name;
    C_string description;
    // The part's own tag text, shown as it stands when the summed length is 0.
    C_string lengthText;
    // Starts at 1 for the balloon's own group, which countNamedGroups passes over.
    int count = 1;
    double length = 0.0;
};

double lengthOf(const C_geometric &group)
{
    // atof reads the leading number and gives 0.0 where there is none, so "250 mm" adds 250 and an
    // empty text adds nothing.
    return std::atof(group.getTag(C_string("ST.LAENGE")).c_str());
}

// Every other group below `parent` named like the part counts and adds its length; a group of
// another name is searched in turn, one of the same name is not.
void countNamedGroups(const C_group &parent, const C_geometric &part, C_part_row &row)
{
    C_group_iterator members(&parent);
    while (C_geometric *member = members.next()) {
        // Only groups have names to compare here, and the check is what makes asGroup valid below.
        if (member->type() != C_group::typeCode)
            continue;
        // The part itself has the right name but fails the second test, since partRow has already
        // counted it. With two other groups of its name the count goes from 1 to 3.
        if (member->getName() != row.name) {
            countNamedGroups(*member->asGroup(), part, row);
        } else if (member != &part) {
            ++row.count;
            row.length += lengthOf(*member);
        }
    }
}

C_part_row partRow(C_database &database, C_geometric &part)
{
    C_part_row row;
    row.name = part.getName();
    const C_string st = part.getTag(C_string("ST"));
    // A tag of four characters or fewer leaves the description empty; "1 1 L50" gives "L50".
    if (st.length() > designationStart)
        row.description = C_string(st.c_str() + designationStart);
    row.lengthText = part.getTag(C_string("ST.LAENGE"));
    row.length = lengthOf(part);
    // The name must be in the row before this call, because the search compares against it.
    countNamedGroups(*database.getRootGroup(), part, row);
    return row;
}

const char *balloonLine(C_database &database, C_posnum &balloon)
{
    C_geometric *part = balloon.getReference();
    // A balloon that refers to nothing, or to something other than a group, keeps its line with
    // only the number filled in.
    if (!part || part->type() != C_group::typeCode)
        return ringSprintf("%3d |       |                      |                           "
                           "                      | \n",
                           balloon.getNumber());
    const C_part_row row = partRow(database, *part);
    // The pointer may lead into row.lengthText, so row has to live until the line is formatted.
    const char *length =
        row.length != 0.0 ? ringSprintf("%.2f", row.length) : row.lengthText.c_str();
    return ringSprintf("%3d | %5d | %-20s | %-47s | %s\n", balloon.getNumber(), row.count,
                       row.name.c_str(), row.description.c_str(), length);
}

bool writeRows(C_outstream &out, C_database &database, const std::vector<C_posnum *> &balloons)
{
    bool written = out.writeLine(ringSprintf("%3s | %5s | %-20s | %-47s | %s\n",
                                             textOf(messageNumber), textOf(messageCount),
                                             textOf(messageName), textOf(messageDescription),
                                             textOf(messageLength)),
                                 1) &&
                   out.writeLine(separatorLine, 1);
    for (C_posnum *balloon : balloons) {
        // The first line that fails ends the list, and its failure is the result.
        if (!written)
            break;
        written = out.writeLine(balloonLine(database, *balloon), 1);
    }
    return written;
}

int writePartsList()
{
    C_database *database = currentDatabase();
    if (!database)
        return messageNoBalloons;
    clearStreamWriteError();
    {
        // This block ends the life of the output stream before the spreadsheet copy is made from
        // the same report. Each early return inside it skips the copy.
        int status = 0;
        C_outstream out(expandPath(partsListName).c_str(), status);
        if (status != 0)
            return messageNotOpened;
        const auto balloons =
            sortedByNumber<C_posnum>(marksOfDrawing(*database, C_posnum::typeCode));
        if (balloons.empty())
            return messageNoBalloons;
        if (!writeRows(out, *database, balloons))
            return messageLineFailed;
    }
    writeSpreadsheetCopy(partsListName);
    return 0;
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
        // An unknown code answers 0, just as a success does.
        default:
            return 0;
        }
    }
};

} // namespace

std::vector<C_geometric *> marksOfDrawing(C_database &database, int type)
{
    C_group *root = database.getRootGroup();
    // The box is brought up to date first because it becomes the search window; marks outside an
    // outdated box would be missed.
    root->recomputeBox();
    C_box window;
    root->getBox(window);
    C_element_list found;
    database.selectForCoordinateTable(window, found, allDepths, root, C_type_set(type, 0));
    // The pointers are taken out before the list is cleared; the marks themselves stay in the
    // drawing.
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

/*
 * Reports on the current drawing's selection in the way a code chooses: text on standard output,
 * box outlines on the main display, a tag written to groups, or area moments in a text box.
 * Execute fetches the current database and its temporary list, and each helper walks that list
 * with an iterator of its own. The moment report makes several passes over the vertical lines,
 * because the centroid needs the total area and the moments need the centroid.
 */
#include "controller/info_function.h"

#include "controller/system_function_registry.h"
#include "database/assoc_list.h"
#include "database/database.h"
#include "database/group.h"
#include "devices/display.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/shell.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

constexpr const char *lengthTag = "ST.LAENGE";
constexpr int messageCentroid = 599;
constexpr int messageArea = 600;
constexpr int messageMoments = 602;
constexpr int messageStripWidth = 1520;
constexpr int messageNoStrips = 1521;
constexpr int messageOwnMoments = 1522;
constexpr int messageNoArea = 1523;
// The text box of the report: its place and width, and its height per line.
constexpr int reportX = 105;
constexpr int reportY = 170;
constexpr int reportWidth = 800;
constexpr int reportLineHeight = 40;
// A line counts as vertical when its ends differ in x by less than this.
constexpr double verticalTolerance = 0.00001;

// The relations of an element: code, partner address and data block address per entry, each
// entry after the lead.
void printRelations(C_geometric *element, const char *lead)
{
    C_assoc_iterator relations(element->getRelations());
    int16_t code = 0;
    C_geometric *partner = nullptr;
    C_relation_data *data = nullptr;
    // next fills all three variables for each entry. The addresses are padded to eight hexadecimal
    // digits and run wider when they need more.
    while (relations.next(code, partner, data))
        std::printf("%sid = %4d, geom = %8" PRIXPTR ", attr %8" PRIXPTR "\n", lead, code,
                    reinterpret_cast<uintptr_t>(partner), reinterpret_cast<uintptr_t>(data));
}

void dumpWithRelations(C_database &database)
{
    const C_element_list &selection = database.getTmpList();
    if (!selection.isEmpty()) {
        std::printf("--------- print TmpList ---------\n");
        C_tlist_iterator<C_geometric> selected(selection);
        while (C_geometric *element = selected.next()) {
            element->print();
            std::printf("associations:\n");
            printRelations(element, "");
        }
    } else {
        std::printf("--------- print database ---------\n");
        C_group_iterator members(database.getRootGroup());
        while (C_geometric *member = members.next()) {
            member->print();
            std::printf("associations: \r");
            printRelations(member, "                ");
            std::printf("\n");
        }
    }
    std::printf("------------------------------------------\n");
    // Empties the stdio buffer so that the dump is complete when the command returns.
    std::fflush(stdout);
}

// The box through its four corners, in the current colour; the next redraw takes it away.
void outlineBoxes(const C_element_list &selection, void (C_geometric::*boxOf)(C_box &))
{
    C_display *display = mainDisplay();
    C_tlist_iterator<C_geometric> selected(selection);
    while (C_geometric *element = selected.next()) {
        // The two outline commands differ only in the member function passed as boxOf. The flush
        // at the end of each round brings out the outlines one element at a time.
        C_box box;
        (element->*boxOf)(box);
        display->setColor(penRecordOf(*settings().getCurrentAttributes()), 0);
        display->moveTo(box.min);
        display->lineTo(C_point(box.max.x, box.min.y));
        display->lineTo(box.max);
        display->lineTo(C_point(box.min.x, box.max.y));
        display->lineTo(box.min);
        display->flush();
    }
}

void listGroups(const C_element_list &selection)
{
    C_tlist_iterator<C_geometric> selected(selection);
    while (C_geometric *element = selected.next()) {
        if (element->type() != C_group::typeCode)
            continue;
        C_box box;
        element->getBox(box);
        std::cout << "Name:  " << static_cast<C_group *>(element)->getName().c_str()
                  << "  box : " << box << "\n";
    }
    std::cout.flush();
}

void printSelected(const C_element_list &selection)
{
    C_tlist_iterator<C_geometric> selected(selection);
    while (C_geometric *element = selected.next())
        element->print();
}

// The groups at the head of the selection take the tag; the first other element ends the walk.
void tagLeadingGroups(const C_element_list &selection)
{
    C_string value;
    // The same string names the question and the tag. It is asked once, before the walk, so
    // cancelling leaves every group untouched.
    if (C_text_message(lengthTag).askText(value) == C_message::answerCancelled)
        return;
    C_tlist_iterator<C_geometric> selected(selection);
    C_geometric *element = nullptr;
    // With group, group, line, group selected, the first two take the value and the last does not.
    while ((element = selected.next()) && element->type() == C_group::typeCode)
        element->setTag(lengthTag, value);
}

// The selected vertical lines, each with its callback.
template <class Visit> void forEachStrip(const C_element_list &selection, Visit visit)
{
    C_tlist_iterator<C_geometric> selected(selection);
    while (C_geometric *element = selected.next()) {
        if (element->type() != CLINE::typeCode)
            continue;
        const C_line_geometry &line = static_cast<CLINE *>(element)->getGeometry();
        // Only x is compared, so a line whose two ends coincide passes as well. It adds no area,
        // which is why holdsStrips can be true for a selection that still ends in the no-area
        // report.
        if (std::fabs(line.p2.x - line.p1.x) < verticalTolerance)
            visit(line);
    }
}

bool holdsStrips(const C_element_list &selection)
{
    bool found = false;
    forEachStrip(selection, [&found](const C_line_geometry &) { found = true; });
    return found;
}

C_string number(double value)
{
    return ringSprintf("%g", value);
}

C_string valuePair(const char *first, double a, const char *second, double b)
{
    return ringSprintf("%s %g  %s %g", first, a, second, b);
}

// The report's line of the message and the value.
C_string reportLine(int message, const C_string &value)
{
    return labelled(message, value) + "\n";
}

// Asks the strip width, the hatch spacing first, and shows the report; a selection without a
// vertical line is refused before anything is asked.
void showStripArea(const C_element_list &selection)
{
    if (!holdsStrips(selection)) {
        C_message(messageNoStrips).show();
        return;
    }
    double width = settings().getHatchParams().distance;
    if (C_message(messageStripWidth).askDoubleConfirmed(width) != 1)
        return;
    // The sign of the answer is dropped: -3 gives the same strips as 3, still to the right of
    // their lines.
    const C_string report = stripAreaReport(selection, std::fabs(width));
    const char *text = report.c_str();
    // Each report line ends in a newline, so the count sets the box height for either form of the
    // report: five lines give 200, the three of a report without area give 120.
    const int lines = static_cast<int>(std::count(text, text + report.length(), '\n'));
    shell().showTextBox(report.c_str(), reportX, reportY, reportWidth, reportLineHeight * lines);
}

} // namespace

C_string stripAreaReport(const C_element_list &selection, double width)
{
    double area = 0.0;
    // Strips are summed one by one, so where two overlap, the shared part counts twice. The
    // direction of a line does not matter here because the height is taken as an absolute value.
    forEachStrip(selection, [&](const C_line_geometry &line) {
        area += std::fabs(line.p2.y - line.p1.y) * width;
    });
    C_string report = reportLine(messageStripWidth, number(width));
    report += reportLine(messageArea, number(area));
    // Stops before the division by the area. Written as a negation, the test also catches NaN,
    // while isfinite catches an overflow to infinity.
    if (!(area > 0.0) || !std::isfinite(area)) {
        report += C_message(messageNoArea).getText();
        report += "\n";
        return report;
    }

    C_point moment;
    forEachStrip(selection, [&](const C_line_geometry &line) {
        const double a = std::fabs(line.p2.y - line.p1.y) * width;
        // Each strip adds its centre times its area. For width 3 and two lines from y 0 up to 4,
        // at x 0 and x 3, the centres are (1.5, 2) and (4.5, 2) and each area is 12. The sum (72,
        // 48) over 24 puts the centroid at (3, 2).
        moment += C_point(line.p1.x + width / 2, line.p1.y + (line.p2.y - line.p1.y) / 2) * a;
    });
    const C_point centroid = moment * (1.0 / area);
    report += reportLine(messageCentroid, valuePair("Sx", centroid.x, "Sy", centroid.y));

    double ix = 0.0, iy = 0.0, ownX = 0.0, ownY = 0.0;
    forEachStrip(selection, [&](const C_line_geometry &line) {
        const double h = std::fabs(line.p2.y - line.p1.y);
        const double a = h * width;
        // ownX and ownY are assigned, not added up, so after the loop they hold the values of the
        // last strip, which the report prints.
        ownX = width * h * h * h / 12;
        ownY = h * width * width * width / 12;
        const double dx = centroid.x - (line.p1.x + width / 2);
        const double dy = centroid.y - (line.p1.y + h / 2);
        // The parallel axis theorem moves each strip's own moment to the common centroid. In the
        // example above each strip has own moments 16 and 9, with dy 0 and dx 1.5 either way. That
        // gives Ix = 32 and Iy = 2 * (27 + 9) = 72, the same as one rectangle of 6 by 4.
        ix += dy * dy * a + ownX;
        iy += dx * dx * a + ownY;
    });
    report += reportLine(messageOwnMoments, valuePair("Ix", ownX, "Iy", ownY));
    report += reportLine(messageMoments, valuePair("Ix", ix, "Iy", iy));
    return report;
}

int D_info::execute(int code, const char *)
{
    C_database *database = currentDatabase();
    if (!database)
        return 0;
    // Taken by reference, so the helpers work on the database's own list. Only the dump gets the
    // database itself, since it falls back to the root group when nothing is selected.
    const C_element_list &selection = database->getTmpList();
    switch (code) {
    case 0:
        dumpWithRelations(*database);
        break;
    case 1:
        outlineBoxes(selection, &C_geometric::getBox);
        break;
    case 2:
        listGroups(selection);
        break;
    case 3:
        showStripArea(selection);
        break;
    case 4:
        printSelected(selection);
        break;
    case 5:
        tagLeadingGroups(selection);
        break;
    case 6:
        outlineBoxes(selection, &C_geometric::getBoxForDisplay);
        break;
    default:
        break;
    }
    return 0;
}

void registerInfoFunction(C_system_function_registry &registry)
{
    registry.registerFunction(49, makeSystemFunction<D_info>);
}

/*
 * Keeps a table of the drawing's fitted dimensions and draws it as a group under the root group.
 * Dimensions with the same size text and fit name share a row, which shows the largest and
 * smallest limit of size. When a row comes or goes, the row data and the origin change first, then
 * rebuild empties the group and draws header and sorted rows anew. rescanDrawing recovers the rows
 * from the dimensions themselves. Two callbacks registered by the constructor drop the group
 * pointer once the group is destroyed and rewrite the row texts after an actualize.
 */
#include "dimension/fit_table.h"

#include "annotation/text.h"
#include "database/database.h"
#include "database/fit_table_origin.h"
#include "database/group.h"
#include "database/update_list.h"
#include "devices/display.h"
#include "dimension/dimension.h"
#include "dimension/tolerance_table.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int messageTableFull = 852;
// Row and header height, the column widths without the first column's offset.
constexpr double rowHeight = 10;
// Both are distances of a dividing line from the table's left edge, not widths of single columns.
// With a column offset of 5.4 the dividers stand at 31.4 and 58.9 and the right edge at 86.4.
constexpr double firstColumn = 26;
constexpr double secondColumn = 53.5;
constexpr double tableWidth = 81;
// A dimension's suffix after a chamfer, which is no fit.
constexpr const char *chamferSuffix = "x45|";

// The row getters return references, so the empty answer needs an object that outlives the call.
const C_string noText{""};

// A limit of size with the decimals its deviation needs, in the decimal sign of the dimensions.
C_string limitText(double value, double deviation)
{
    return CDIMENSION::withDecimalSign(
        ringSprintf("%.*f", deviationDecimals(deviation), value));
}

// The number a deviation text of a fitted dimension begins with, written with a point or a
// comma.
double leadingNumber(const C_string &text)
{
    std::string number = text.c_str();
    // strtod is given a point whichever sign the text uses: "+0,021" becomes 0.021. A text that
    // begins with no number gives 0.
    std::replace(number.begin(), number.end(), ',', '.');
    return std::strtod(number.c_str(), nullptr);
}

// The nominal size of a row: that of its first dimension, whose text may carry a comma or a sign
// before the number.
double rowSize(const std::vector<CDIMENSION *> &entries)
{
    double size = 0;
    // A text such as "4x }9,5" counts as 9.5, since nominalSize skips the count. Without a number,
    // or with one that is not finite, the size is 0, so sortRows never compares a NaN.
    return !entries.empty() && entries.front()->nominalSize(size) ? size : 0.0;
}

CDIMENSION *asDimension(C_geometric *element)
{
    return element->type() == typeDimension ? static_cast<CDIMENSION *>(element) : nullptr;
}

// The direct members of the drawing's root group; none without a drawing.
template <class F> void forEachRootMember(F visit)
{
    C_database *database = currentDatabase();
    if (!database || !database->getRootGroup())
        return;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next())
        visit(member);
}

void addLine(C_group &group, const C_point &from, const C_point &to)
{
    auto *line = new CLINE(from, to);
    line->setLineType(0);
    line->setPen(1);
    line->link(&group);
}

// A text of the table: one line at the position, height 3, in the dimension style's font.
C_text *addText(C_group &group, const C_point &at, const C_string &text)
{
    C_text_params params;
    params.position = at;
    params.height = 3.0f;
    params.widthFactor = 0.7f;
    params.lineCount = 1;
    // The length is capped at 0x7FFF because the field holds 16 bits. It leaves out the newline
    // that is appended to the text below.
    params.longestLine = static_cast<int16_t>(std::min(text.length(), 0x7FFF));
    params.font = settings().getDimStyle()->font;
    params.text = text + "\n";
    auto *element = new C_text(params);
    element->setPen(2);
    element->link(&group);
    return element;
}

// A group is linked once it is filled: an empty group's box would widen its parent's to the
// origin.
C_group *newGroup(const char *name)
{
    auto *group = new C_group;
    group->setName(name);
    return group;
}

// Only the address is compared, so the element's contents are not needed while it is being
// destroyed. Other kinds of loss leave the pointer in place.
void forgetDestroyedGraphic(C_geometric *element, T_element_loss loss)
{
    if (loss == T_element_loss::destroyed && element == fitTable().getGraphic())
        fitTable().forgetGraphic();
}

void refreshAfterActualize()
{
    fitTable().refreshTexts();
}

} // namespace

C_fit_table::C_fit_table()
{
    // Both callbacks reach the table through fitTable(), whose static is still being initialised
    // here. They must therefore not be called before this constructor has returned.
    addLossObserver(forgetDestroyedGraphic);
    registerAfterActualize(refreshAfterActualize);
}

int C_fit_table::execute(int code, const char *text)
{
    // A null or non-numeric text sets the switch to 0. Codes other than 0 and 1 change nothing,
    // and the result is 0 in each case.
    const short value = static_cast<short>(std::atoi(text ? text : ""));
    if (code == 0)
        tableSwitch = value;
    else if (code == 1)
        deviationSwitch = value;
    return 0;
}

short C_fit_table::getTableSwitch() const
{
    return tableSwitch;
}

short C_fit_table::getDeviationSwitch() const
{
    return deviationSwitch;
}

short C_fit_table::getRowCount() const
{
    return rowCount;
}

void C_fit_table::setRowCount(short n)
{
    rowCount = static_cast<short>(std::clamp<int>(n, 0, maxRows));
}

int C_fit_table::hasGraphic() const
{
    return graphic ? 1 : 0;
}

C_group *C_fit_table::getGraphic() const
{
    return graphic;
}

void C_fit_table::setGraphic(C_group *g)
{
    graphic = g;
}

void C_fit_table::deleteGraphic()
{
    // The loss observer may already have called forgetGraphic during the delete. The second call
    // does no harm, as it only sets the same values again.
    delete graphic;
    forgetGraphic();
}

void C_fit_table::forgetGraphic()
{
    // Only the pointers into the drawing and the origin are reset; the rows and their count stay.
    graphic = nullptr;
    rowGroups.fill(nullptr);
    origin() = fitTableStart;
}

bool C_fit_table::isUsedRow(int row) const
{
    return row >= 0 && row < rowCount;
}

void C_fit_table::findDimension(CDIMENSION *d, int &row, int &index)
{
    // The search covers all maxRows rows, which works because rows from rowCount on are kept
    // empty. When nothing is found, row becomes noRow and index keeps the caller's value.
    for (int i = 0; i < maxRows; ++i) {
        const auto &entries = rows[i].entries;
        const auto found = std::find(entries.begin(), entries.end(), d);
        if (found != entries.end()) {
            row = i;
            index = static_cast<int>(found - entries.begin());
            return;
        }
    }
    row = noRow;
}

void C_fit_table::removeEntry(int row, int index)
{
    if (!isUsedRow(row))
        return;
    auto &entries = rows[row].entries;
    // The last dimension of a row takes the row with it, whatever the index says. The rows below
    // move up one place, and the freed last one is overwritten with an empty row so that no old
    // dimension pointer stays behind rowCount.
    if (entries.size() < 2) {
        std::move(rows.begin() + row + 1, rows.begin() + rowCount, rows.begin() + row);
        rows[rowCount - 1] = C_fit_row();
        --rowCount;
        // The origin is the top left corner and rows hang below it, so lowering it by one row
        // height keeps the bottom edge in place. With two rows and the origin at y 110 the bottom
        // is at 80; with one row and the origin at 100 it is still 80.
        origin().y -= rowHeight;
    } else if (index >= 0 && index < static_cast<int>(entries.size())) {
        entries.erase(entries.begin() + index);
    }
}

int C_fit_table::findRow(const C_string &measure, const C_string &fitName) const
{
    // Sizes are compared as text, so "10" and "10.0" get separate rows.
    for (int i = 0; i < rowCount; ++i)
        if (rows[i].measure == measure && rows[i].fitName == fitName)
            return i;
    return noRow;
}

void C_fit_table::addCurrentDimension()
{
    C_tolerance_table &tolerances = toleranceTable();
    CDIMENSION *d = tolerances.getDimension();
    if (!d)
        return;
    const C_string &measure = d->getRecord().text;
    const int row = findRow(measure, tolerances.getFitName());
    const bool rowFull = row != noRow && rows[row].entries.size() >= maxEntries;
    // Both limits are checked before anything is drawn or changed, so a refused dimension leaves
    // the table as it was.
    if (rowCount >= maxRows || rowFull) {
        C_message(messageTableFull).show();
        return;
    }
    if (row != noRow) {
        // The row already shows this size and fit, so only its list of dimensions grows and
        // nothing is redrawn.
        rows[row].entries.push_back(d);
        return;
    }
    drawGraphic(1);
    enterDimension(d, tolerances.getFitName(), tolerances.getUpperDeviation(),
                   tolerances.getLowerDeviation());
    origin().y += rowHeight;
    rebuild();
    drawGraphic(0);
}

// A new row for the dimension with its limits of size from its deviations in millimetres.
void C_fit_table::enterDimension(CDIMENSION *d, const C_string &fitName, double upper,
                                 double lower)
{
    // There is no bounds check here: callers make sure that rowCount is below maxRows. The entry
    // must be stored before rowSize is called, because the nominal size is read from the row's
    // first dimension.
    C_fit_row &row = rows[rowCount];
    row.measure = d->getRecord().text;
    row.fitName = fitName;
    row.entries.assign(1, d);
    const double size = rowSize(row.entries);
    row.maximum = limitText(size + upper, upper);
    row.minimum = limitText(size + lower, lower);
    ++rowCount;
}

void C_fit_table::removeDimension(CDIMENSION *d)
{
    // The dimension must still carry its suffix when this is called; one without a suffix is taken
    // as not being in the table.
    if (!graphic || d->getRecord().suffix.length() == 0)
        return;
    drawGraphic(1);
    int row = 0, index = 0;
    findDimension(d, row, index);
    removeEntry(row, index);
    if (rowCount > 0) {
        rebuild();
        drawGraphic(0);
        return;
    }
    graphic->unlink();
    deleteGraphic();
}

void C_fit_table::rebuild()
{
    resetGraphic(origin());
    if (!graphic)
        return;
    // Sorting comes before drawing so that rowGroups[i] shows rows[i]. It reads the size from each
    // row's first dimension, so the stored pointers must still be valid here.
    sortRows();
    buildRows();
}

void C_fit_table::resetGraphic(const C_point &at)
{
    if (graphic) {
        // The group itself is kept and only its members are deleted, so the pointer to it stays
        // valid. The entries of rowGroups point to deleted groups until buildRows clears them.
        while (C_geometric *member = graphic->takeFirst())
            delete member;
    } else {
        C_database *database = currentDatabase();
        if (!database)
            return;
        graphic = new C_group;
        graphic->link(database->getRootGroup());
    }
    graphic->setName(fitTableGroupName);
    buildHeader(at);
}

void C_fit_table::buildHeader(const C_point &o)
{
    computeColumnOffset();
    const double d = columnOffset.x;
    C_group &header = *newGroup("table_header");
    addLine(header, o, o + C_point(tableWidth + d, 0));
    addLine(header, o + C_point(tableWidth + d, 0), o + C_point(tableWidth + d, -rowHeight));
    addLine(header, o + C_point(tableWidth + d, -rowHeight), o + C_point(0, -rowHeight));
    addLine(header, o + C_point(0, -rowHeight), o);
    addLine(header, o + C_point(firstColumn + d, 0), o + C_point(firstColumn + d, -rowHeight));
    addLine(header, o + C_point(secondColumn + d, 0), o + C_point(secondColumn + d, -rowHeight));
    addText(header, o + C_point(2, -9.5), "Passmass");
    addText(header, o + C_point(firstColumn + 2 + d, -9.5), "Groesstmass");
    addText(header, o + C_point(secondColumn + 2 + d, -9.5), "Kleinstmass");
    header.link(graphic);
}

// Each row hangs below the table as built so far.
void C_fit_table::buildRows()
{
    rowGroups.fill(nullptr);
    for (int i = 0; i < rowCount; ++i) {
        computeColumnOffset();
        const double d = columnOffset.x;
        C_box box;
        // The lower left corner of everything drawn so far is where the next row starts. With the
        // origin at y 100 the header ends at 90, the first row at 80 and the second at 70. Each
        // row must be linked before the next turn, and content reaching below or left of the lines
        // would shift the rows after it.
        graphic->getBox(box);
        const C_point b(box.min.x, box.min.y);
        C_group &group = *newGroup("rows");
        // The four texts go in before the line group, because refreshTexts looks only at the first
        // four members and finds each text by the name given here.
        addText(group, b + C_point(2, -9), rows[i].measure)->setName("measure");
        addText(group, b + C_point(15 + d, -9), rows[i].fitName)->setName("fit_measure");
        addText(group, b + C_point(firstColumn + 2 + d, -9), rows[i].maximum)->setName("maximum");
        addText(group, b + C_point(secondColumn + 2 + d, -9), rows[i].minimum)
            ->setName("minimum");
        C_group &lines = *newGroup("row_lines");
        addLine(lines, b, b + C_point(0, -rowHeight));
        addLine(lines, b + C_point(0, -rowHeight), b + C_point(tableWidth + d, -rowHeight));
        addLine(lines, b + C_point(tableWidth + d, -rowHeight), b + C_point(tableWidth + d, 0));
        addLine(lines, b + C_point(firstColumn + d, 0), b + C_point(firstColumn + d, -rowHeight));
        addLine(lines, b + C_point(secondColumn + d, 0),
                b + C_point(secondColumn + d, -rowHeight));
        lines.link(&group);
        group.link(graphic);
        rowGroups[i] = &group;
    }
}

// The widest decimals among the dimensions of the root group widen the first column.
void C_fit_table::computeColumnOffset()
{
    // Dimensions outside the table count too. If the longest decimals are those of "12.345", the
    // offset is 3 * 1.8 = 5.4.
    int decimals = 0;
    forEachRootMember([&decimals](C_geometric *member) {
        if (CDIMENSION *d = asDimension(member))
            decimals = std::max(decimals, d->countTextDecimals());
    });
    columnOffset = C_point(decimals * 1.8, 0);
}

// By the numeric size; equal sizes keep their order.
void C_fit_table::sortRows()
{
    std::stable_sort(rows.begin(), rows.begin() + rowCount,
                     [](const C_fit_row &a, const C_fit_row &b) {
                         // Comparing numbers puts 25 before 100, which comparing the texts would
                         // not.
                         return rowSize(a.entries) < rowSize(b.entries);
                     });
}

void C_fit_table::refreshTexts()
{
    if (!graphic)
        return;
    sortRows();
    // The row groups stay where they are and receive the texts of whichever row now sorts to their
    // position. The loop ends at the first position without a group.
    for (int i = 0; i < rowCount && rowGroups[i]; ++i) {
        drawGraphic(1);
        computeColumnOffset();
        const std::pair<const char *, const C_string *> texts[] = {
            {"measure", &rows[i].measure},
            {"fit_measure", &rows[i].fitName},
            {"maximum", &rows[i].maximum},
            {"minimum", &rows[i].minimum}};
        C_group_iterator members(rowGroups[i]);
        C_geometric *member = nullptr;
        for (int m = 0; m < 4 && (member = members.next()); ++m) {
            C_text *text = dynamic_cast<C_text *>(member);
            for (const auto &[name, value] : texts)
                if (text && text->getName() == name)
                    text->setText(*value + "\n");
        }
    }
    drawGraphic(0);
}

void C_fit_table::rescanDrawing()
{
    // This drops the group pointer without deleting the group, which is then looked up by name in
    // the current drawing; the first match wins.
    clearRows();
    forEachRootMember([this](C_geometric *member) {
        if (!graphic && member->type() == C_group::typeCode &&
            member->getName() == fitTableGroupName)
            graphic = static_cast<C_group *>(member);
    });
    if (!graphic) {
        origin() = fitTableStart;
        return;
    }
    drawGraphic(1);
    forEachRootMember([this](C_geometric *member) {
        CDIMENSION *d = asDimension(member);
        if (!d)
            return;
        const C_dim_record &r = d->getRecord();
        // Both deviations are required, so a symmetric tolerance, which askToleranceTexts stores
        // with an empty lower text, gets no row.
        if (r.upper.length() == 0 || r.lower.length() == 0 || r.suffix.length() == 0 ||
            r.suffix == chamferSuffix)
            return;
        // The fit name starts after the suffix's first character. The check above rules out an
        // empty suffix, so the pointer stays within the string.
        const C_string fitName(r.suffix.c_str() + 1);
        const int row = findRow(r.text, fitName);
        // A dimension that finds its row or the table full is left out without a message.
        if (row != noRow && rows[row].entries.size() < maxEntries)
            rows[row].entries.push_back(d);
        else if (row == noRow && rowCount < maxRows)
            enterDimension(d, fitName, leadingNumber(r.upper), leadingNumber(r.lower));
    });
    // The origin is used as it stands, unlike in addCurrentDimension, where a new row raises it.
    rebuild();
    drawGraphic(0);
}

void C_fit_table::clearRows()
{
    graphic = nullptr;
    rowGroups.fill(nullptr);
    rows.fill(C_fit_row());
    rowCount = 0;
}

const C_string &C_fit_table::rowMeasure(int row) const
{
    return isUsedRow(row) ? rows[row].measure : noText;
}

const C_string &C_fit_table::rowFitName(int row) const
{
    return isUsedRow(row) ? rows[row].fitName : noText;
}

int C_fit_table::rowEntryCount(int row) const
{
    return isUsedRow(row) ? static_cast<int>(rows[row].entries.size()) : 0;
}

CDIMENSION *C_fit_table::rowEntry(int row, int index) const
{
    // An unused row has an entry count of 0, so this test covers a bad row as well as a bad index.
    if (index < 0 || index >= rowEntryCount(row))
        return nullptr;
    return rows[row].entries[index];
}

C_group *C_fit_table::rowGraphic(int row) const
{
    return isUsedRow(row) ? rowGroups[row] : nullptr;
}

C_point &C_fit_table::origin()
{
    return fitTableOrigin();
}

void C_fit_table::drawGraphic(int mode) const
{
    C_display *display = mainDisplay();
    // Without a group or a display this does nothing, so callers may call it before the first
    // table exists.
    if (graphic && display)
        graphic->draw(display, mode);
}

// Never destroyed: its loss observer may hear of elements that go at exit.
C_fit_table &fitTable()
{
    static C_fit_table &table = *new C_fit_table;
    return table;
}

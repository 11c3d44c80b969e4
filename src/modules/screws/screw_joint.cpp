// The joint of the screw library: its configuration, and how the parts of one joint are chosen,
// drawn, stacked, trimmed for the view and put into the drawing.

#include "modules/screws/screw_joint.h"
#include "modules/screws/screw_part.h"

#include "database/database.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/chunked_lists.h"
#include "foundation/format_ring.h"
#include "foundation/shell.h"
#include "inputs/new_elements.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int messageJointSize = 442;
constexpr int messageThreadDepth = 444;
constexpr int messageHoleDepth = 445;
constexpr int messageThreadTooDeep = 446;
constexpr int messageThreadTooShort = 447;
constexpr int messageSizeListHead = 448;
constexpr int messageLengthListHead = 449;
constexpr int messageRequested = 450;
constexpr int messageChosen = 451;
constexpr int messageSizeListSizes = 465;
constexpr int messageLengthListLengths = 466;
constexpr int messageLengthListValue = 467;
constexpr int messageAcceptDifferent = 468;
constexpr int messageAcceptQuestion = 469;
constexpr int messageShankTooLong = 473;
constexpr int messageNoSizeFile = 1533;

// Catalogue sizes, lengths and the pitch are floating-point values, so they count as equal, or as
// zero, within this absolute tolerance.
constexpr double tolerance = 0.00001;
constexpr double lengthMargin = 1000.0;
constexpr double blindHoleMaximum = 100000.0;
constexpr int listItemsPerLine = 25;
// The stack boxes shrink by this at top and bottom, so that lines on their edges stay.
constexpr double edgeClearance = 0.00001;
constexpr double shortestPiece = 0.009;
// The files of the tapped hole a bolt of a blind-hole joint sits in.
constexpr const char *blindHoleSymbol = "schraubeSackloch";

// A box with all four coordinates exactly 0 stands for an empty stack. The comparison can be exact
// because such a box is set, never calculated.
bool isZeroBox(const C_box &box)
{
    return box.min.x == 0.0 && box.min.y == 0.0 && box.max.x == 0.0 && box.max.y == 0.0;
}

// The height is in drawing units. Callers multiply it by screwDrawingScale() before adding it to
// real lengths such as the clamp length.
double heightOf(const C_box &box)
{
    return isZeroBox(box) ? 0.0 : box.max.y - box.min.y;
}

C_box extentOf(C_geometric *element)
{
    C_box box;
    element->getBox(box);
    return box;
}

void moveBy(C_geometric *element, const C_point &offset)
{
    C_matrix m;
    m.setTranslation(offset);
    element->transform(m);
}

// A full list answers -1 and stays unchanged; otherwise the name goes into the next slot and the
// answer is 0.
void addName(std::array<C_string, screwNameSlots> &names, short &count, const C_string &name,
             int &answer)
{
    if (count >= screwNamesUsed) {
        answer = -1;
        return;
    }
    names[count++] = name;
    answer = 0;
}

// Drops the names that begin with the text and closes the gaps in place, keeping the order of the
// rest. A null or empty text is the beginning of every name and so empties the list.
void removeNames(std::array<C_string, screwNameSlots> &names, short &count, const char *text)
{
    const std::string_view start = text ? text : "";
    short kept = 0;
    for (short i = 0; i < count; ++i) {
        const std::string_view name = names[i].c_str() ? names[i].c_str() : "";
        if (name.substr(0, start.size()) != start)
            names[kept++] = names[i];
    }
    count = kept;
}

// The index is checked against the number of slots, not the number of names held; getCounts tells
// how many are current. An index out of range gives 1 and leaves out untouched.
int nameAt(const std::array<C_string, screwNameSlots> &names, int index, C_string &out)
{
    if (index < 0 || index >= screwNameSlots)
        return 1;
    out = names[index];
    return 0;
}

void uniteBox(C_box &stack, const C_box &box)
{
    // The first box replaces the empty one. Uniting with the zero box instead would stretch the
    // stack to the origin of the drawing.
    stack = isZeroBox(stack) ? box : stack.unite(box);
}

// The numbers of a list, " %5.1f" each, a line break after every 25th.
std::string listOf(const double *values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += ringSprintf(" %5.1f", values[i]);
        if ((i + 1) % listItemsPerLine == 0)
            text += "\n";
    }
    return text;
}

std::string catalogueText(int number)
{
    return catalogueEntryText(number);
}

// A line or arc long enough to keep after a cut; every other piece goes.
bool isWorthKeeping(C_geometric *piece)
{
    if (piece->type() == CLINE::typeCode) {
        const C_line_geometry &g = static_cast<CLINE *>(piece)->getGeometry();
        return g.p1.distance(g.p2) > shortestPiece;
    }
    // An arc is judged by its radius, not by the length of the piece, so even a short piece of a
    // large arc is kept.
    if (piece->type() == CARC::typeCode || piece->type() == 26)
        return static_cast<CARC *>(piece)->getGeometry().rad > shortestPiece;
    return false;
}

} // namespace

// The joint's configuration.

C_screw_joint::C_screw_joint() : boltName(""), view("AUFRISS")
{
    for (C_string &name : upperNames)
        name = "";
    for (C_string &name : lowerNames)
        name = "";
}

int C_screw_joint::addUpper(const C_string &name)
{
    int answer = 0;
    addName(upperNames, upperCount, name, answer);
    return answer;
}

int C_screw_joint::addLower(const C_string &name)
{
    int answer = 0;
    addName(lowerNames, lowerCount, name, answer);
    return answer;
}

void C_screw_joint::removeUpper(const char *text)
{
    removeNames(upperNames, upperCount, text);
}

void C_screw_joint::removeLower(const char *text)
{
    removeNames(lowerNames, lowerCount, text);
}

// Only an exact keyword is stored. Any other text, null included, selects "AUFRISS", so the view
// always holds one of five known words.
void C_screw_joint::setView(const char *text)
{
    const std::string_view asked = text ? text : "";
    for (const char *keyword : {"GRUNDRISS", "SEITENRISS", "MUTTERRISS", "SACKLOCH"})
        if (asked == keyword) {
            view = keyword;
            return;
        }
    view = "AUFRISS";
}

bool C_screw_joint::isView(const char *keyword) const
{
    // Only as many characters as the keyword has are compared, so a beginning of the stored view
    // matches too.
    return std::strncmp(view.c_str(), keyword, std::strlen(keyword)) == 0;
}

// Empties both stacks and name lists for the next choice of parts, but keeps the view, the bolt
// name and the parameters.
void C_screw_joint::reset()
{
    clearBoxes();
    upperCount = 0;
    lowerCount = 0;
}

void C_screw_joint::clearBoxes()
{
    upperBox = C_box('0');
    lowerBox = C_box('0');
}

void C_screw_joint::uniteUpperBox(const C_box &box)
{
    uniteBox(upperBox, box);
}

void C_screw_joint::uniteLowerBox(const C_box &box)
{
    uniteBox(lowerBox, box);
}

void C_screw_joint::getBoxes(C_box &upper, C_box &lower) const
{
    upper = upperBox;
    lower = lowerBox;
}

void C_screw_joint::getCounts(short &upper, short &lower) const
{
    upper = upperCount;
    lower = lowerCount;
}

int C_screw_joint::getUpperName(int index, C_string &out) const
{
    return nameAt(upperNames, index, out);
}

int C_screw_joint::getLowerName(int index, C_string &out) const
{
    return nameAt(lowerNames, index, out);
}

int C_screw_joint::getBoltName(C_string &out) const
{
    out = boltName;
    return boltName.length() == 0 ? 1 : 0;
}

void C_screw_joint::setBlindHoleDepths(double hole, double thread, double threadDiameter)
{
    // The parameters are used by position: 0 is the diameter of the hole to fill, 3 the clamp
    // length, 1, 2 and 4 the blind hole's depth, thread depth and thread diameter, 5 and 6 the
    // margins for the bolt length.
    parameters[1] = hole;
    parameters[2] = thread;
    parameters[4] = threadDiameter;
}

void C_screw_joint::setLengthMargins(double overhang, double margin)
{
    parameters[5] = overhang;
    parameters[6] = margin;
}

double screwDrawingScale()
{
    // Lengths are divided by this scale, so zero, negative, infinite and NaN settings all fall
    // back to 1.
    const double n = settings().getScale();
    return n > 0.0 && std::isfinite(n) ? n : 1.0;
}

// The one joint that all parts share: each placed part grows its boxes, and the bolt length is
// chosen from them.
C_screw_joint &screwJoint()
{
    static C_screw_joint joint;
    return joint;
}

C_screw_answers &screwAnswers()
{
    static C_screw_answers answers;
    return answers;
}

void resetScrewLibrary()
{
    // The shared objects are overwritten, not replaced, so references obtained earlier stay valid
    // and see the fresh state.
    screwJoint() = C_screw_joint();
    screwAnswers() = C_screw_answers();
}

// The parts of one joint.

void C_screw_part::setInsertion(const C_point &point, double angle)
{
    insertion = point;
    // The angle is only stored here. Parts are stacked and trimmed upright, and insertJoint turns
    // the finished joint about the insertion point.
    rotation = angle;
}

// Deletes what this object still owns: loose elements not yet grouped, and groups not yet handed
// to a joint.
void C_screw_part::discardAll()
{
    for (C_geometric *element : drawn)
        delete element;
    drawn.clear();
    for (C_group *group : placed)
        delete group;
    placed.clear();
}

// Forgets the groups without deleting them, so they must already have another owner.
void C_screw_part::releasePlaced()
{
    placed.clear();
}

bool C_screw_part::listsSize(double size) const
{
    for (int i = sizeCount - 1; i >= 0; --i)
        if (std::fabs(sizes[i] - size) < tolerance)
            return true;
    return false;
}

// A bolt leaves a little play in its hole: its size is at most 0.975 times the hole's.
int C_screw_part::sizeForHole(double holeDiameter) const
{
    // The largest size the hole clears; a hole wider than the coarse clearance hole of that size
    // (ISO 273: at most a quarter more than the size) is not one of its holes.
    constexpr double widestClearance = 1.25;
    const double fits = 0.975 * holeDiameter;
    // The search runs from the end and so relies on ascending sizes. With 10, 12 and 16, a hole of
    // 13 gives a limit of 12.675 and picks 12, as 13 is not above 1.25 * 12 = 15. If 12 were the
    // largest size, a hole of 16 would be refused. Smaller sizes need no try, since they would be
    // looser still.
    for (int i = sizeCount - 1; i >= 0; --i)
        if (sizes[i] <= fits)
            return holeDiameter <= widestClearance * sizes[i] ? i : -1;
    return -1;
}

bool C_screw_part::readSizes()
{
    // Only the answer 1 counts as a list read; any other shows the message with the name of the
    // missing ".var" file.
    if (readSizeList(0) == 1)
        return true;
    const C_string file = name + ".var";
    C_message(1, messageNoSizeFile, 2, file.c_str(), 0).show();
    return false;
}

// Reads the size list anew and wants the size itself in it, whereas fitsHole accepts a hole that
// some listed size suits. Both show the list when they refuse.
bool C_screw_part::offersSize(double size)
{
    if (!readSizes())
        return false;
    if (listsSize(size))
        return true;
    showSizeList();
    return false;
}

bool C_screw_part::fitsHole(double holeDiameter)
{
    if (!readSizes())
        return false;
    if (sizeForHole(holeDiameter) >= 0)
        return true;
    showSizeList();
    return false;
}

bool C_screw_part::offersLength(double boltLength)
{
    // This call picks the size from the hole diameter and fills savedLengths, which the loop below
    // searches. Without it the lengths of an earlier bolt would be compared.
    if (drawBolt(boltRecord) != 0)
        return false;
    for (int i = 0; i < savedLengthCount; ++i)
        if (std::fabs(savedLengths[i] - boltLength) < tolerance)
            return true;
    showLengthList(boltLength);
    return false;
}

short C_screw_part::drawSimplePart(short kind)
{
    if (!offersSize(nominalSize))
        return -1;
    readVar();
    if (readDoit() != 0)
        return -1;
    return makePartGroup(kind, false);
}

// Works in two passes. With boltRecord it picks the size for the hole and saves the bolt's data;
// with another kind it chooses the length and draws. The other parts must be placed between the
// passes, because the length depends on the heights of both stacks.
short C_screw_part::drawBolt(short kind)
{
    if (kind == boltRecord) {
        readSizeList(boltRecord);
        const int chosen = sizeForHole(screwJoint().getParameters()[0]);
        if (chosen < 0) {
            showSizeList();
            return -1;
        }
        nominalSize = sizes[chosen];
        readVar();
        saveBoltRecord();
        return 0;
    }
    // No admissible length answers -2, apart from the -1 of the other failures.
    if (chooseLength() != 0)
        return -2;
    if (askBlindHoleDepths(nominalSize, length, pitch) != 0) {
        showLengthList(length);
        return -1;
    }
    // Parts read since the first pass use the same variables and record values, so the bolt's own
    // must be put back before readDoit draws with them.
    restoreBoltRecord();
    if (readDoit() != 0) {
        showLengthList(length);
        return -1;
    }
    // The part of the bolt without thread may not be longer than the clamp length, or the nut
    // could not be tightened. Length 60 with 26 of thread leaves 34, which is refused for a clamp
    // length of 30.
    if (length - threadLength > screwJoint().getParameters()[3]) {
        C_message(messageShankTooLong).show();
        showLengthList(length);
        return -1;
    }
    return makePartGroup(boltDrawing, true);
}

void C_screw_part::saveBoltRecord()
{
    // A record too large for the saved arrays is not saved at all, so the previous one stays
    // complete.
    if (variableCount > screwListCapacity || recordValueCount > screwListCapacity)
        return;
    // The variables are numbered from 1 and the saved copy from 0. restoreBoltRecord must shift by
    // the same one place.
    std::copy_n(variables.begin() + 1, variableCount, savedVariables.begin());
    std::copy_n(recordValues.begin(), recordValueCount, savedLengths.begin());
    savedVariableCount = variableCount;
    savedLengthCount = recordValueCount;
    nominalSize = recordKey;
}

void C_screw_part::restoreBoltRecord()
{
    std::copy_n(savedVariables.begin(), savedVariableCount, variables.begin() + 1);
    std::copy_n(savedLengths.begin(), savedLengthCount, recordValues.begin());
    variableCount = savedVariableCount;
    recordValueCount = savedLengthCount;
    recordKey = nominalSize;
}

// Chooses among the saved lengths one that spans the head-side stack, the clamped parts, the
// nut-side stack and the overhang. With pitch 1.75, stacks of 15 and 12 and a clamp length of 30,
// the minimum is 15 + 30 + 12 + 5.25 = 62.25, so 60, 65, 70 gives 65.
short C_screw_part::chooseLength()
{
    C_screw_joint &joint = screwJoint();
    const double overhang = std::fabs(pitch) < tolerance ? 5.0 : 3.0 * pitch;
    joint.setLengthMargins(overhang, lengthMargin);
    C_box upper, lower;
    joint.getBoxes(upper, lower);
    // The boxes are measured in the scaled drawing, while the clamp length and the catalogue
    // lengths are real sizes.
    const double h1 = heightOf(upper) * screwDrawingScale();
    const double h2 = heightOf(lower) * screwDrawingScale();
    const double clamp = joint.getParameters()[3];
    double minimum = h1 + clamp + h2 + overhang;
    double maximum = h1 + clamp + h2 + lengthMargin;
    // In a blind hole no nut side counts; the bolt must instead reach 1.2 times its size below the
    // clamped parts.
    if (joint.getViewVariant() == 1) {
        minimum = h1 + clamp + 1.2 * nominalSize;
        maximum = blindHoleMaximum;
    }
    int admissible = 0;
    // Swaps the admissible lengths to the front of savedLengths, which changes the order of the
    // array itself. In an ascending list the first of them is the shortest, and it becomes the
    // default.
    for (int i = 0; i < savedLengthCount; ++i)
        if (savedLengths[i] >= minimum && savedLengths[i] <= maximum)
            std::swap(savedLengths[i], savedLengths[admissible++]);
    length = admissible > 0 ? savedLengths[0] : 0.0;
    // The length asked for takes precedence over the default, but only if it is among the
    // admissible ones.
    for (int i = 0; i < admissible; ++i)
        if (std::fabs(savedLengths[i] - screwAnswers().requestedLength) < tolerance)
            length = screwAnswers().requestedLength;
    if (admissible == 0) {
        showLengthList(minimum);
        return -1;
    }
    return 0;
}

short C_screw_part::askBlindHoleDepths(double size, double boltLength, double threadPitch)
{
    C_screw_joint &joint = screwJoint();
    if (joint.getViewVariant() != 1)
        return 0;
    C_box upper, lower;
    joint.getBoxes(upper, lower);
    const double h1 = heightOf(upper) * screwDrawingScale();
    // The thread reaches 1.05 times the size beyond the bolt's end, and the hole two pitches
    // further. For size 12, length 60, clamp length 30, a head-side stack of 15 and pitch 1.75,
    // this proposes 27.6 and 31.1.
    const double proposedThread = boltLength - joint.getParameters()[3] - h1 + 1.05 * size;
    const double proposedHole = proposedThread + 2.0 * threadPitch;
    double thread = proposedThread;
    double hole = proposedHole;
    if (C_message(messageThreadDepth).askDouble(thread) == C_message::answerCancelled ||
        C_message(messageHoleDepth).askDouble(hole) == C_message::answerCancelled)
        return -1;
    // The user may deepen the proposals but not reduce them, and the thread may not go deeper than
    // the hole.
    if (thread > hole || hole < proposedHole) {
        C_message(messageThreadTooDeep).show();
        return -1;
    }
    if (thread < 1.02 * size || thread < proposedThread) {
        C_message(messageThreadTooShort).show();
        return -1;
    }
    joint.setBlindHoleDepths(std::fabs(hole), std::fabs(thread), 1.02 * size);
    return 0;
}

// Puts "1 1 " before the rest of the label from its first blank on, that blank included: "Part 7 -
// M12" gives "1 1  7 - M12". A label without a blank gives an empty text.
C_string C_screw_part::partsListText(const C_string &label)
{
    const std::string_view text = label.c_str() ? label.c_str() : "";
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return C_string("");
    return C_string(("1 1 " + std::string(text.substr(blank))).c_str());
}

C_group *C_screw_part::groupOf(std::vector<C_geometric *> &elements, const C_string &label)
{
    auto *group = new C_group();
    for (C_geometric *element : elements)
        element->link(group);
    // The group holds the elements from here on. Emptying the list keeps discardAll from deleting
    // them a second time.
    elements.clear();
    group->setName(label);
    return group;
}

// Adds the "ST" tag with the parts-list text, which sets a part to order apart from a group made
// by groupOf alone.
C_group *C_screw_part::makeGroupOf(std::vector<C_geometric *> &elements, const C_string &label)
{
    C_group *group = groupOf(elements, label);
    group->setTag("ST", partsListText(label));
    return group;
}

C_string C_screw_part::partLabel(bool withLength) const
{
    return withLength ? C_string(ringSprintf("%s - M%.0f x %.0f", catalogueName().c_str(),
                                             nominalSize, length))
                      : C_string(ringSprintf("%s - M%.0f", catalogueName().c_str(), nominalSize));
}

short C_screw_part::makePartGroup(short kind, bool longLabel)
{
    // Nothing drawn is no failure: the answer is 0 and no group is placed.
    if (drawn.empty())
        return 0;
    const C_string label = partLabel(longLabel);
    if (kind == boltDrawing)
        boltLabel = label;
    C_group *group = makeGroupOf(drawn, label);
    const C_screw_joint &joint = screwJoint();
    // A top view shows one side only, so parts of the opposite side are dropped as soon as they
    // are drawn.
    if ((joint.isView("GRUNDRISS") && kind == nutSide) ||
        (joint.isView("MUTTERRISS") && kind == headSide)) {
        delete group;
        return 0;
    }
    // Seen from above, all parts share the insertion point. They are not stacked, and the boxes
    // stay as they were.
    if (joint.isTopView()) {
        moveBy(group, insertion);
        placed.push_back(group);
        return 0;
    }
    placeGroup(group, kind);
    return 0;
}

// Head-side parts and the bolt sit on the head-side stack; nut-side parts hang below the clamped
// parts, each under the one placed before it.
void C_screw_part::placeGroup(C_group *group, short kind)
{
    C_screw_joint &joint = screwJoint();
    C_box upper, lower;
    joint.getBoxes(upper, lower);
    if (kind == nutSide) {
        const double clamp = joint.getParameters()[3] / screwDrawingScale();
        // The first move brings the part's origin to the underside of the stack, the second lowers
        // it by its own height. With the insertion at y 0, clamp length 30 and scale 1, a nut
        // drawn from 0 to 10 comes to lie from -40 to -30, and the next part starts below -40.
        moveBy(group, insertion - C_point(0.0, heightOf(lower) + clamp));
        moveBy(group, C_point(0.0, -heightOf(extentOf(group))));
        joint.uniteLowerBox(extentOf(group));
    } else {
        moveBy(group, insertion + C_point(0.0, heightOf(upper)));
        // The bolt rests on the stack without adding to it, so the height of the upper box remains
        // that of the parts under the head. drawBlindHole and the length choice count on this.
        if (kind == headSide)
            joint.uniteUpperBox(extentOf(group));
    }
    placed.push_back(group);
}

// Takes the last placed group as the bolt, so it must run right after the bolt is drawn and before
// drawBlindHole adds its group.
short C_screw_part::finishBolt()
{
    if (placed.empty())
        return -1;
    C_group *bolt = placed.back();
    placed.pop_back();
    C_screw_joint &joint = screwJoint();
    // A bolt without other parts has nothing to hide it and stays whole, except in the
    // "SEITENRISS" view, where the clamped parts cover its shank.
    if (placed.empty() && !joint.isView("SEITENRISS")) {
        placed.push_back(bolt);
        return 0;
    }
    if (joint.isTopView())
        return selectTopViewParts(bolt);
    std::vector<C_geometric *> lines;
    // The members are taken out first, so that deleting the group leaves them alive for trimming.
    while (C_geometric *member = bolt->takeFirst())
        lines.push_back(member);
    delete bolt;
    const double s = screwDrawingScale();
    if (joint.isView("SEITENRISS")) {
        // The cut is a little wider than the bolt: for size 12 it reaches 6.72 to each side of the
        // axis, so the shank's outlines fall inside.
        const double half = 0.56 * nominalSize / s;
        const double clamp = joint.getParameters()[3] / s;
        removeWithin(lines, C_box(insertion.x - half, insertion.y - clamp - edgeClearance,
                                  insertion.x + half, insertion.y - edgeClearance));
    }
    short upperCount = 0, lowerCount = 0;
    joint.getCounts(upperCount, lowerCount);
    C_box upper, lower;
    joint.getBoxes(upper, lower);
    // The lines of the bolt that lie within either stack are hidden by its parts. A side without
    // parts has no box to cut with.
    for (auto [count, box] : {std::pair{upperCount, upper}, std::pair{lowerCount, lower}})
        if (count > 0 && !isZeroBox(box))
            removeWithin(lines, C_box(box.min.x, box.min.y + edgeClearance, box.max.x,
                                      box.max.y - edgeClearance));
    placed.push_back(makeGroupOf(lines, boltLabel));
    return 0;
}

// The hole is drawn with its mouth at the origin and placed where the bolt leaves the clamped
// parts. The bolt's thread covers the hole's where they meet, so only the nominal-diameter lines
// stay there and the hole shows below the bolt's end. It is no part to order: its group has no
// parts-list text.
short C_screw_part::drawBlindHole()
{
    const C_screw_joint &joint = screwJoint();
    if (joint.getViewVariant() != 1)
        return 0;
    const double s = screwDrawingScale();
    C_box upper, lower;
    joint.getBoxes(upper, lower);
    const C_point mouth = insertion - C_point(0.0, joint.getParameters()[3] / s);
    // The underside of the head rests on the upper stack, so the bolt ends its full length below
    // that height.
    const double boltEnd = insertion.y + heightOf(upper) - length / s;
    // From here on this object stands for the hole symbol, and partLabel names the hole. The size
    // and length are still the bolt's.
    setCatalogueName(blindHoleSymbol);
    if (!offersSize(nominalSize))
        return -1;
    readVar();
    if (readDoit() != 0)
        return -1;
    // Half the nominal width less the clearance, so lines exactly at the nominal diameter lie just
    // outside the cut and stay.
    const double covered = nominalSize / 2.0 / s - edgeClearance;
    // The hole is still at the origin, so the bolt's end is taken relative to the mouth. With a
    // stack of 15, clamp length 30, length 60 and the insertion at y 0, the bolt ends at -45 and
    // the mouth is at -30, so the cut reaches down to -15.
    removeWithin(drawn, C_box(-covered, boltEnd - mouth.y, covered, edgeClearance));
    if (drawn.empty())
        return 0;
    C_group *hole = groupOf(drawn, partLabel(false));
    moveBy(hole, mouth);
    placed.push_back(hole);
    return 0;
}

// The parts a top view shows: from the bolt's outline outward, each part that is larger than
// the last one shown; the others are hidden by it.
short C_screw_part::selectTopViewParts(C_group *bolt)
{
    short upperCount = 0, lowerCount = 0;
    screwJoint().getCounts(upperCount, lowerCount);
    std::vector<int> order;
    C_box reference('0');
    if (screwJoint().isView("GRUNDRISS")) {
        reference = extentOf(bolt);
        for (int i = 0; i < upperCount; ++i)
            order.push_back(i);
    } else {
        // From the nut side the part placed last comes last: three parts are compared in the order
        // 1, 0, 2.
        for (int i = lowerCount - 2; i >= 0; --i)
            order.push_back(i);
        if (lowerCount > 0)
            order.push_back(lowerCount - 1);
    }
    const int needed = screwJoint().isView("GRUNDRISS") ? upperCount : lowerCount;
    // The order indexes the placed groups directly, so each counted name needs its group. On
    // failure the bolt is put back, so that discardAll can still delete it.
    if (static_cast<int>(placed.size()) < needed) {
        placed.push_back(bolt);
        return -1;
    }
    std::vector<C_group *> shown;
    for (int i : order) {
        C_group *part = placed[i];
        const C_box box = extentOf(part);
        // A single nut-side part is shown without comparing areas.
        const bool onlyNut = !screwJoint().isView("GRUNDRISS") && lowerCount == 1;
        if (onlyNut || box.compareArea(reference) > 0) {
            shown.push_back(part);
            reference = box;
        }
    }
    // Hidden parts are deleted here, because replacing the list below drops the last pointer to
    // them.
    for (C_group *part : placed)
        if (std::find(shown.begin(), shown.end(), part) == shown.end())
            delete part;
    shown.push_back(bolt);
    placed = shown;
    return 0;
}

// Cuts the elements at the area's outline and drops the pieces inside it and the pieces too
// short to see.
void C_screw_part::removeWithin(std::vector<C_geometric *> &elements, const C_box &area)
{
    C_group outline;
    const C_point corners[4] = {area.min, C_point(area.max.x, area.min.y), area.max,
                                C_point(area.min.x, area.max.y)};
    // The modulo joins the fourth corner to the first, since the contour must be closed to have an
    // inside.
    for (int i = 0; i < 4; ++i)
        (new CLINE(corners[i], corners[(i + 1) % 4]))->link(&outline);
    std::vector<C_geometric *> kept;
    for (C_geometric *element : elements) {
        C_mglist inside, outside;
        element->splitByContour(&outline, inside, outside);
        for (int i = 0; i < inside.count(); ++i)
            delete inside[i];
        for (int i = 0; i < outside.count(); ++i) {
            if (isWorthKeeping(outside[i]))
                kept.push_back(outside[i]);
            else
                delete outside[i];
        }
        // The pieces replace the element, so it goes even if none of them was kept.
        delete element;
    }
    elements = kept;
}

// The joint as drawn against the joint asked for: the same size and length are only shown, a
// different one must be accepted.
bool C_screw_part::confirmSize() const
{
    const C_screw_answers &asked = screwAnswers();
    const bool same = std::fabs(nominalSize - asked.nominalSize) < tolerance &&
                      std::fabs(length - asked.requestedLength) < tolerance;
    if (same) {
        // A top view with matching sizes asks and shows nothing.
        if (!screwJoint().isTopView()) {
            C_string shown(ringSprintf("%5.1f x %5.1f", nominalSize, length));
            C_message(messageJointSize).askText(shown);
        }
        return true;
    }
    // Each formatted piece is copied before the next is formatted: they share the ring.
    std::string text = catalogueText(messageRequested);
    text += ringSprintf("%5.1f x %5.1f", asked.nominalSize, asked.requestedLength);
    text += catalogueText(messageChosen);
    text += ringSprintf("%5.1f x %5.1f", nominalSize, length);
    text += catalogueText(messageAcceptQuestion);
    C_string answer(text.c_str());
    C_message(messageAcceptDifferent).askText(answer);
    // Only a first letter n or N refuses; an empty answer accepts the joint.
    const char first = answer.c_str() ? answer.c_str()[0] : '\0';
    return first != 'n' && first != 'N';
}

// The lines stand out by 15 percent of the extent at each end: a joint 80 high gets 12 above and
// below. The crossing line is added in top views only. The box is parallel to the axes, so this
// must happen before the joint is turned.
void C_screw_part::addCentreLines(C_group *joint) const
{
    const C_box box = extentOf(joint);
    const double w = box.max.x - box.min.x;
    const double h = box.max.y - box.min.y;
    std::vector<CLINE *> lines{new CLINE(C_point(box.min.x + w / 2, box.min.y - 0.15 * h),
                                         C_point(box.min.x + w / 2, box.max.y + 0.15 * h))};
    if (screwJoint().isTopView())
        lines.push_back(new CLINE(C_point(box.min.x - 0.15 * w, box.min.y + h / 2),
                                  C_point(box.max.x + 0.15 * w, box.min.y + h / 2)));
    for (CLINE *line : lines) {
        line->assignLineType(2);
        line->link(joint);
    }
}

// Joins the placed parts into one element and adds it to the drawing. The answer is 0 even when
// nothing was placed or the user refused.
short C_screw_part::insertJoint()
{
    if (placed.empty())
        return 0;
    C_group *joint = placed.front();
    // A single part goes into the drawing as it is; several are linked into a common group.
    if (placed.size() > 1) {
        joint = new C_group();
        for (C_group *part : placed)
            part->link(joint);
    }
    // The joint now holds the parts, so the list must forget them before the joint can be deleted
    // on a refusal.
    placed.clear();
    if (!confirmSize()) {
        delete joint;
        // The boxes are cleared on refusal as well, or the next joint would be stacked on the
        // heights of this one.
        screwJoint().clearBoxes();
        return 0;
    }
    if (screwJoint().getCentreLineFlag())
        addCentreLines(joint);
    C_matrix turn;
    turn.setRotationAbout(insertion, rotation);
    joint->transform(turn);
    // The database takes over the joint; without a current one it is deleted here.
    if (C_database *database = currentDatabase()) {
        database->add(joint);
        drawOnCanvas(joint);
    } else {
        delete joint;
    }
    screwJoint().clearBoxes();
    return 0;
}

void C_screw_part::showSizeList() const
{
    // The list is shown only for names beginning with the eight letters "schraube", which are left
    // out of the heading. For other parts the refusal shows no list.
    if (std::strncmp(name.c_str(), "schraube", 8) != 0)
        return;
    const std::string text = catalogueText(messageSizeListHead) + "\n" + (name.c_str() + 8) +
                             "\n" + catalogueText(messageSizeListSizes) + "\n" +
                             listOf(sizes.data(), sizeCount);
    shell().showTextBox(text.c_str(), 105, 170, 800, 150);
}

// The value is the one that found no match: the smallest length needed when chooseLength calls,
// otherwise the length that was asked for or chosen.
void C_screw_part::showLengthList(double value) const
{
    if (std::strncmp(name.c_str(), "schraube", 8) != 0)
        return;
    std::string text = std::string(name.c_str() + 8) + "\n" + catalogueText(messageLengthListHead) +
                       "\n" + catalogueText(messageLengthListLengths) + "\n";
    text += listOf(savedLengths.data(), savedLengthCount);
    text += "\n" + catalogueText(messageLengthListValue);
    text += ringSprintf(": %6.2f\n", value);
    shell().showTextBox(text.c_str(), 105, 170, 800, 150);
}

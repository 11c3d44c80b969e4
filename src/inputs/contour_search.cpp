/*
 * Traces a closed outline by alternating two steps at each node: cutting the waiting elements that
 * come near it, then choosing the fragment to leave by. Cutting an element also gathers its
 * neighbours, which wait in partnerList until the walk comes near them, while fragmentedList
 * records what has been cut. The walk itself is partList, in order and with repeats, and the
 * result is read from those repeats. The constructor runs everything, and findContour wraps it for
 * callers that want a message and a yes or no.
 */
#include "inputs/contour_search.h"

#include "annotation/text.h"
#include "database/element_lists.h"
#include "database/type_codes.h"
#include "elements/debug_dumps.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/numeric.h"
#include "settings/messages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

// Half the size of the box around a node; also the shortest fragment that can be chosen.
constexpr double nodeSize = 0.001;
// Points closer than this squared distance are one point; the smallest turn that counts.
constexpr double samePoint = 1e-6;
// A turn this close to a full one is the way back along the arriving fragment, the same as a turn
// near zero.
constexpr double largestTurn = fullTurn - 1e-6;
// The walk asks whether to go on each time this many more fragments were walked.
constexpr int progressStep = 100;
constexpr int allLevels = 0x8000;

void nodeBox(C_box &box)
{
    box.min -= C_point(nodeSize, nodeSize);
    box.max += C_point(nodeSize, nodeSize);
}

// The limit is on the squared distance: 1e-6 means points less than 0.001 apart, the same reach as
// nodeSize.
bool isSamePoint(const C_point &a, const C_point &b)
{
    return a.squaredDistance(b) < samePoint;
}

// Tangent lines are missing here although contourTypes() has them: they can bound a contour but
// not start a search.
bool startsSearch(int type)
{
    return type == typeLine || type == typeArc || type == typeEllipse || type == typeAxisCircle ||
           type == typeAxisEllipse || type == typeFillet;
}

bool isText(int type)
{
    return type == typeText || type == typeFieldText;
}

void drawMarked(C_geometric *fragment)
{
    fragment->putInList();
    if (C_display *canvas = mainDisplay())
        fragment->draw(canvas, 0);
}

C_point otherEnd(C_geometric *fragment, const C_point &end)
{
    C_point other;
    fragment->getOppositePoint(other, end);
    return other;
}

// std::unique drops neighbouring repeats only, so the sort has to come first. std::less gives
// pointers a total order, which a plain < does not promise.
std::vector<C_geometric *> sortedOnce(std::vector<C_geometric *> list)
{
    std::sort(list.begin(), list.end(), std::less<C_geometric *>());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

} // namespace

const C_type_set &contourTypes()
{
    static const C_type_set types(typeLine, typeTangentLine, typeArc, typeAxisCircle, typeFillet,
                                  typeEllipse, typeAxisEllipse, 0);
    return types;
}

C_contour_search::C_contour_search(C_database *source, C_geometric *startGeo, C_point pick,
                                   int mode, C_element_list *areaList, int *errorCode,
                                   C_string *errorText, C_type_set types)
    : source(source), base(source->getHotGroup()), db_frags(std::make_unique<C_database>()),
      types(types), dumping(debugDumpsWanted())
{
    // The box lines are removed here, after the search, because search() has several exits and the
    // lines must leave the drawing's group on each of them.
    search(startGeo, pick, mode, areaList, errorCode, errorText);
    removeTextLines();
}

C_contour_search::~C_contour_search() = default;

bool C_contour_search::search(C_geometric *startGeo, C_point pick, int mode,
                              C_element_list *areaList, int *errorCode, C_string *errorText)
{
    if (!startGeo) {
        *errorCode = 21;
        *errorText = ":kein Startelement";
        return false;
    }
    const int type = startGeo->type();
    // The sides are linked into the searched group so that cutting one side finds the others, and
    // whatever crosses them, through the same window query.
    if (isText(type)) {
        // The sides of its box start the search; a text without extent (no characters) has none.
        textLines = textBoxSides(static_cast<C_text *>(startGeo));
        for (C_geometric *line : textLines)
            line->link(base);
    }
    if (isText(type) ? textLines.empty() : !startsSearch(type)) {
        *errorCode = 161;
        *errorText = ringSprintf(":  Code:%d", type);
        return false;
    }
    if (!textLines.empty())
        startGeo = textLines.front();
    fragmentation(startGeo);

    // The pick chooses among the fragments, not the elements: a line crossed twice gives three
    // pieces, and the walk starts on the one picked at the point.
    C_geometric *current = db_frags->pick(pick, allLevels, db_frags->getHotGroup(), types);
    if (!current) {
        *errorCode = 162;
        *errorText = ": nach fragmentation(startGeo)";
        return false;
    }
    // The walk runs from startPoint across the first fragment to nodePoint. If the two coincide,
    // the fragment is closed in itself and is already the whole contour.
    C_point startPoint;
    current->getLeftPoint(startPoint, pick);
    C_point nodePoint = otherEnd(current, startPoint);
    walkOnto(current);
    bool done = isSamePoint(nodePoint, startPoint);
    bool firstLap = true;
    while (!done) {
        collectElemList(nodePoint);
        C_geometric *chosen = next_angle_frag(current, nodePoint);
        if (!chosen) {
            *errorCode = 162;
            *errorText = ": nach next_angle_frag()";
            return false;
        }
        // After the first return to startPoint, choosing the first fragment again proves the lap
        // repeats. It is still walked once more, which takeResult must allow for.
        if (!firstLap && chosen == partList.front())
            done = true;
        current = chosen;
        walkOnto(current);
        if (partList.size() % progressStep == 0) {
            C_element_list walked;
            for (C_geometric *fragment : partList)
                walked.append(fragment);
            flashElements(walked);
            walked.clear();
            const C_string question(ringSprintf("%d %s", static_cast<int>(partList.size()),
                                                C_message(510).getText()));
            if (!C_message(question).askYesNo())
                return false;
        }
        // After a dead end current is unchanged, so this gives the end the walk came from and the
        // fragment is walked back.
        nodePoint = otherEnd(current, nodePoint);
        if (isSamePoint(nodePoint, startPoint)) {
            if (mode == 1 || !firstLap)
                done = true;
            else
                firstLap = false;
        }
    }
    takeResult(mode, areaList);
    return true;
}

void C_contour_search::walkOnto(C_geometric *fragment)
{
    partList.push_back(fragment);
    drawMarked(fragment);
    if (dumping)
        dumpNamedGeometry(fragment, "partList");
}

// The box is widened so that elements merely touching an end of this one count as partners.
// Entering elem in fragmentedList keeps it from being cut again, which would store its fragments
// twice.
void C_contour_search::fragmentation(C_geometric *elem)
{
    C_box window;
    elem->getBox(window);
    nodeBox(window);
    C_element_list partners;
    source->selectMeetingWindow(window, partners, allLevels, base, types);
    C_element_list parts;
    elem->appendPieces(partners, parts);
    if (dumping) {
        dumpNamedGeometry(elem, "fragmentation");
        dumpElementList(parts, "Fragmente");
    }
    while (C_geometric *piece = parts.get())
        db_frags->add(piece);
    while (C_geometric *partner = partners.get())
        partnerList.push_back(partner);
    fragmentedList.push_back(elem);
}

// partnerList can hold an element several times, once for each neighbour that met it, so it is
// reduced first. The elements to cut are gathered in a list of their own because fragmentation()
// appends to partnerList, which would invalidate a loop over it.
void C_contour_search::collectElemList(const C_point &nodePoint)
{
    partnerList = sortedOnce(std::move(partnerList));
    std::erase_if(partnerList, [this](C_geometric *e) {
        return std::find(fragmentedList.begin(), fragmentedList.end(), e) !=
               fragmentedList.end();
    });
    C_box node(nodePoint, nodePoint);
    nodeBox(node);
    std::vector<C_geometric *> elemList;
    for (C_geometric *element : partnerList) {
        C_box box;
        element->getBox(box);
        if (box.overlaps(node))
            elemList.push_back(element);
    }
    for (C_geometric *element : elemList)
        if (std::find(fragmentedList.begin(), fragmentedList.end(), element) ==
            fragmentedList.end())
            fragmentation(element);
}

C_geometric *C_contour_search::next_angle_frag(C_geometric *current, const C_point &nodePoint)
{
    C_box node(nodePoint, nodePoint);
    nodeBox(node);
    C_element_list candidates;
    db_frags->selectMeetingWindow(node, candidates, allLevels, db_frags->getHotGroup(), types);
    if (candidates.isEmpty())
        return nullptr;
    // Turns are measured from the direction back along the arriving fragment. Arriving eastwards,
    // back is west: a branch south is a quarter turn away, straight on a half and north three
    // quarters, so the smallest turn is the sharpest right.
    C_point back;
    current->getDirPoint(back, nodePoint);
    const double reference = lineAngle(nodePoint, back);
    double bestTurn = std::numeric_limits<double>::infinity();
    C_geometric *best = nullptr;
    while (C_geometric *candidate = candidates.get()) {
        if (!candidate->getOppositePoint(nodePoint) || candidate->getLength() < nodeSize)
            continue;
        C_point leaving;
        candidate->getDirPoint(leaving, nodePoint);
        double turn = lineAngle(nodePoint, leaving) - reference;
        while (turn < 0)
            turn += fullTurn;
        while (turn > fullTurn)
            turn -= fullTurn;
        // This also rules out the arriving fragment itself, so at a dead end best stays null and
        // current is returned.
        if (turn < samePoint || turn > largestTurn)
            continue;
        // On an exact tie a fragment already walked wins, so that where fragments coincide a later
        // lap keeps to the same one and can meet the first again.
        if (turn < bestTurn || (turn == bestTurn && isPart(candidate))) {
            bestTurn = turn;
            best = candidate;
        }
    }
    return best ? best : current;
}

bool C_contour_search::isPart(C_geometric *element) const
{
    return std::find(partList.begin(), partList.end(), element) != partList.end();
}

// Mode 1 drops the fragments walked more than once (out and back at dead ends). The copies come
// in the order of the walk, each once, so that each follows the one before round the contour
// whatever the fragments' places in memory.
void C_contour_search::takeResult(int mode, C_element_list *areaList)
{
    // The sorted copy serves for counting, while partList keeps the order. A walk A, B, B, C gives
    // A, C in mode 1 and A, B, C otherwise; a second lap ending A, B, C, A gives A, B, C.
    std::vector<C_geometric *> sorted = partList;
    std::sort(sorted.begin(), sorted.end(), std::less<C_geometric *>());
    std::unordered_set<C_geometric *> taken;
    for (C_geometric *fragment : partList) {
        if (!taken.insert(fragment).second)
            continue;
        // The mark is taken off before the mode test, so that dropped fragments lose it too.
        fragment->putOutList();
        const auto walks = std::equal_range(sorted.begin(), sorted.end(), fragment);
        if (mode == 1 && walks.second - walks.first > 1)
            continue;
        if (C_geometric *copied = fragment->copy()) {
            // The fragment's group goes with the search; the copy names none.
            copied->forgetGroup();
            areaList->append(copied);
        }
    }
}

void C_contour_search::removeTextLines()
{
    // Each line leaves the group before it is deleted; otherwise the group would keep a pointer to
    // freed memory.
    for (C_geometric *line : textLines) {
        line->unlink();
        delete line;
    }
    textLines.clear();
}

std::vector<C_geometric *> textBoxSides(C_text *text)
{
    const std::array<C_point, 4> c = text->getBoxCorners();
    std::vector<C_geometric *> sides;
    // The modulo closes the ring: side 3 runs from corner 3 back to corner 0. The lines belong to
    // the caller.
    for (int i = 0; i < 4; ++i)
        if (!(c[i] == c[(i + 1) % 4]))
            sides.push_back(new CLINE(c[i], c[(i + 1) % 4]));
    return sides;
}

// A "no" to the progress question sets no error code, so the answer is then true with nothing
// added; callers have to check the list as well. On an error deleteAll() also takes entries that
// were in the list before the call.
bool findContour(C_database *source, C_geometric *start, const C_point &pick, int mode,
                 C_element_list &found, const C_type_set &types)
{
    int error = 0;
    C_string text;
    {
        C_contour_search search(source, start, pick, mode, &found, &error, &text, types);
    }
    if (error != 0) {
        C_message(1, error, 2, text.c_str(), 0).show();
        found.deleteAll();
        return false;
    }
    return true;
}

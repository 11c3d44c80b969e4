#include "drafting/contours_hatches/contour_steps.h"

#include "inputs/contour_search.h"
#include "inputs/step_points.h"
#include "annotation/text.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/type_codes.h"
#include "elements/offset_chain.h"
#include "inputs/input_checks.h"
#include "inputs/kept_element.h"
#include "inputs/new_elements.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int allLevels = 0x8000;
constexpr int messageNoContourKind = 161;
constexpr int messageNoOffset = 1496;
constexpr int messageNoGroup = 1497;
// The search starts this close to the contour, so that its pick finds the start element.
constexpr double searchReach = 5.0;

// Never destroyed: the kept elements must not outlive the list of kept elements at the exit.
std::vector<std::unique_ptr<C_kept_element>> &contourCopies()
{
    static auto *copies = new std::vector<std::unique_ptr<C_kept_element>>;
    return *copies;
}

void holdContourCopy(C_geometric *copy)
{
    contourCopies().push_back(std::make_unique<C_kept_element>());
    contourCopies().back()->set(copy);
}

// The copies flash and become the selection's, outside the drawing.
void selectContourCopies(C_element_list &copies)
{
    flashElements(copies);
    C_database *database = currentDatabase();
    while (C_geometric *copy = copies.get()) {
        copy->setDisplayFlag(false);
        holdContourCopy(copy);
        database->addToTmpList(copy);
    }
}

// A working copy in the store; it carries the display flag, so that the search sees it.
C_geometric *copyInto(C_database &store, C_geometric *element)
{
    C_geometric *copy = element->copy();
    copy->setDisplayFlag(true);
    store.add(copy);
    return copy;
}

// Builds the offset of the contour on the side of the point; the contour copies are deleted. An
// offset that does not exist at the distance (deeper inside than the contour allows) is said
// and leaves the list empty.
void offsetContour(C_element_list &contour, const C_point &side, C_element_list &offsets)
{
    bool collapsed = false;
    {
        C_offset_chain chain(contour, side, offsets);
        collapsed = chain.collapsed();
    }
    contour.deleteAll();
    if (collapsed)
        C_message(messageNoOffset).show();
}

// The settings' offset distance for the length of a step.
class C_offset_distance_scope
{
public:
    explicit C_offset_distance_scope(double distance) : saved(settings().getOffsetDistanceValue())
    {
        C_defaults &s = settings();
        s.setOffsetDistance(distance * s.getUnitFactor() * s.getScale());
    }
    ~C_offset_distance_scope() { settings().setOffsetDistance(saved); }
    C_offset_distance_scope(const C_offset_distance_scope &) = delete;
    C_offset_distance_scope &operator=(const C_offset_distance_scope &) = delete;

private:
    double saved;
};

bool hasContourKind(int type)
{
    return type == typeLine || type == typeArc || type == typeEllipse || type == typeText ||
           type == typeAxisCircle || type == typeAxisEllipse || type == typeFillet ||
           type == typeFieldText;
}

// Moves the search point halfway to the foot until it lies within reach of the contour.
C_point withinReach(C_point point, const C_point &foot)
{
    for (double d = point.distance(foot); std::isfinite(d) && d > searchReach;
         d = point.distance(foot))
        point = (point + foot) * 0.5;
    return point;
}

} // namespace

void dropContourCopies()
{
    C_database *database = currentDatabase();
    for (const auto &kept : contourCopies()) {
        C_geometric *copy = kept->get();
        // A copy that joined the drawing carries the display flag or lies in a group (a hatch's
        // boundary, a group of the drawing) even after it left the drawing again.
        if (!copy || copy->isLinked() || copy->hasDisplayFlag())
            continue;
        if (database)
            database->removeOneFromTmpList(copy);
        delete copy;
    }
    contourCopies().clear();
}

short A_contour_to_selection::DoIt(C_asm_data *data, C_point, int)
{
    if (data->getPointCount() < 3)
        return 0;
    const C_point pick = *data->getPoint(0);
    const C_point corner2 = *data->getPoint(1);
    const C_point corner1 = *data->getPoint(2);
    C_database *database = currentDatabase();
    C_element_list inside;
    if (database->selectInsideWindow(C_box(corner1, corner2), inside, allLevels,
                                     database->getHotGroup(), typeSetCurvesSplinesTexts) == 0)
        return 0;
    {
        C_database store;
        while (C_geometric *element = inside.get())
            store.add(element->copy());
        C_geometric *start =
            store.pick(pick, allLevels, store.getHotGroup(), typeSetCurvesTexts);
        C_element_list found;
        findContour(&store, start, pick, 1, found);
        selectContourCopies(found);
    }
    data->clear();
    data->pushPoint(corner1);
    data->pushPoint(corner2);
    return 0;
}

short A_element_contour::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_geometric *picked = data->takeElement();
    if (!isElement(picked))
        return 0;
    C_element_list found;
    const int type = picked->type();
    if (type == typeText || type == typeFieldText) {
        for (C_geometric *side : textBoxSides(static_cast<C_text *>(picked)))
            found.append(side);
        if (found.isEmpty())
            C_message(messageNoContourKind).show();
    } else
        findContour(currentDatabase(), picked, latestPoint(data, cursor), 1, found);
    selectContourCopies(found);
    return 0;
}

short A_contour_to_group::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_geometric *picked = data->takeElement();
    if (!isElement(picked))
        return 0;
    C_database *database = currentDatabase();
    C_element_list found;
    findContour(database, picked, latestPoint(data, cursor), 1, found);
    if (found.isEmpty())
        return 0;
    flashElements(found);
    std::vector<C_geometric *> copies;
    while (C_geometric *copy = found.get()) {
        database->addToTmpList(copy);
        copies.push_back(copy);
    }
    database->makeGroupFromTmpList();
    // The new group takes the copies into the drawing. A selection that makes no chain with them
    // (the group of an earlier pick is still selected) makes no group: the copies go again.
    if (copies.front()->isLinked())
        return 0;
    for (C_geometric *copy : copies) {
        copy->putOutList();
        drawOnCanvas(copy);
        database->removeOneFromTmpList(copy);
        delete copy;
    }
    C_message(messageNoGroup).show();
    return 0;
}

short A_offset_selection::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_database *database = currentDatabase();
    if (database->getTmpList().isEmpty())
        return 1;
    const C_point side = latestPoint(data, cursor);
    C_element_list contour, offsets;
    std::vector<C_geometric *> released;
    {
        C_database store;
        C_geometric *start = nullptr;
        double nearest = std::numeric_limits<double>::infinity();
        while (C_geometric *element = database->getTmpList().get()) {
            element->putOutList();
            // A contour copy outside the drawing is not shown as one of its elements.
            if (element->isLinked()) {
                element->setDisplayFlag(true);
                released.push_back(element);
            }
            C_geometric *copy = copyInto(store, element);
            if (const double d = copy->distance(side); d < nearest) {
                nearest = d;
                start = copy;
            }
        }
        // The point only says the side; the search starts from a point near the contour.
        C_point foot;
        start->nearestPoint(foot, side);
        findContour(&store, start, withinReach(side, foot), 0, contour);
    }
    // Drawn after the search, whose walk marked their copies on the screen: they are no longer
    // selected.
    for (C_geometric *element : released)
        drawOnCanvas(element);
    if (contour.isEmpty())
        return 1;
    offsetContour(contour, side, offsets);
    database->clearTmpList();
    while (C_geometric *offset = offsets.get()) {
        database->add(offset);
        database->addToTmpList(offset);
    }
    return 0;
}

short A_offset_through_point::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_database *database = currentDatabase();
    if (database->getTmpList().isEmpty())
        return 1;
    const C_point pick = latestPoint(data, cursor);
    C_element_list contour, offsets;
    double distance = std::numeric_limits<double>::infinity();
    C_point searchPoint = pick;
    {
        C_database store;
        C_geometric *start = nullptr;
        for (C_geometric *element : elementsOf(database->getTmpList())) {
            if (!hasContourKind(element->type())) {
                C_message(messageNoContourKind).show();
                database->clearTmpList();
                return 1;
            }
            C_geometric *copy = copyInto(store, element);
            if (const double d = copy->distance(pick); d < distance) {
                distance = d;
                start = copy;
            }
        }
        if (!start)
            return 1;
        C_point foot;
        start->nearestPoint(foot, pick);
        searchPoint = withinReach(pick, foot);
        findContour(&store, start, searchPoint, 0, contour);
    }
    if (contour.isEmpty())
        return 1;
    {
        C_offset_distance_scope offsetDistance(distance);
        offsetContour(contour, searchPoint, offsets);
    }
    while (C_geometric *offset = offsets.get()) {
        database->add(offset);
        drawOnCanvas(offset);
    }
    return 0;
}

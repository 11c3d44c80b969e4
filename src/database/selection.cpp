#include "database/database.h"

#include "database/mark_numbers.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "foundation/geometry_records.h"
#include "settings/settings.h"

#include <cmath>
#include <limits>
#include <vector>

// The spatial queries of the element store. There is no spatial index: every query walks the
// group tree in member order and tests element boxes before any exact geometry.

int16_t arcPreference = 0;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

void appendTo(C_element_list &out, C_geometric *element)
{
    out.append(element);
}

void appendTo(C_mglist &out, C_geometric *element)
{
    out.append(element);
}

C_box boxOf(C_geometric *element)
{
    C_box box;
    element->getBox(box);
    return box;
}

C_group *asGroup(C_geometric *member)
{
    return static_cast<C_group *>(member);
}

// Whether a walk goes down into the member instead of treating it as one element: plain groups
// while the groups are open or the depth allows, hatches only when the depth allows.
bool opensInto(C_geometric *member, int depth, bool groupsOpen)
{
    const int type = member->type();
    if (type == C_group::typeCode)
        return groupsOpen || depth > 0;
    return type == typeHatch && depth > 0;
}

// A closed outline of heap points, freed with the object.
class C_outline
{
public:
    explicit C_outline(const C_box &window) { window.appendOutline(points); }
    // A copy of the polygon, closed by repeating its first point when the last does not.
    explicit C_outline(const C_point_list &polygon)
    {
        C_tlist_iterator<C_point> it(polygon);
        const C_point *first = it.next();
        const C_point *last = first;
        for (const C_point *p = first; p; p = it.next()) {
            points.append(new C_point(*p));
            last = p;
        }
        if (first && !(*last == *first))
            points.append(new C_point(*first));
    }
    ~C_outline() { points.deleteAll(); }
    C_outline(const C_outline &) = delete;
    C_outline &operator=(const C_outline &) = delete;

    const C_point_list &get() const { return points; }

private:
    C_point_list points;
};

// The outline test: 1 inside (or crossing with the crossing switch on), -1 crossing, 0 outside.
int outlineTest(C_geometric *element, const C_point_list &outline)
{
    C_point_list hits;
    int count = 0;
    const int answer = element->classifyAgainstPolygon(outline, hits, count);
    hits.deleteAll();
    return answer;
}

// Whether the element cuts the outline.
bool cutsOutline(C_geometric *element, const C_point_list &outline)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    element->intersectPointList(outline, hits, misses, hitCount, missCount);
    hits.deleteAll();
    misses.deleteAll();
    return hitCount > 0;
}

// The members with the display flag whose box meets the window, opening groups as the depth
// and the open groups allow; accept decides on every other member.
template <class Out, class Accept>
int collectMeeting(const C_box &window, Out &out, int depth, C_group *group, bool groupsOpen,
                   const Accept &accept)
{
    int count = 0;
    C_group_iterator it(group);
    while (C_geometric *member = it.next()) {
        if (!member->isVisible() || !member->hasDisplayFlag() || !boxOf(member).overlaps(window))
            continue;
        if (opensInto(member, depth, groupsOpen)) {
            count += collectMeeting(window, out, depth - 1, asGroup(member), groupsOpen, accept);
        } else if (accept(member)) {
            appendTo(out, member);
            ++count;
        }
    }
    return count;
}

// The inside selections of a window or polygon. Members of the set whose box meets the region
// are candidates for the outline test, which takes them when they are inside or crossing; with
// takeInsideBoxes a member whose box lies inside the region is taken at once.
struct C_inside_query
{
    const C_box &region;
    const C_point_list &outline;
    const C_type_set &types;
    bool groupsOpen;
    bool takeInsideBoxes;
};

template <class Out>
int collectInside(const C_inside_query &query, Out &out, int depth, C_group *group)
{
    int count = 0;
    C_element_list candidates;
    C_group_iterator it(group);
    while (C_geometric *member = it.next()) {
        if (!member->isVisible())
            continue;
        const C_box box = boxOf(member);
        if (!box.overlaps(query.region))
            continue;
        if (opensInto(member, depth, query.groupsOpen)) {
            count += collectInside(query, out, depth - 1, asGroup(member));
        } else if (query.types.contains(member->type())) {
            if (query.takeInsideBoxes && box.isInside(query.region)) {
                appendTo(out, member);
                ++count;
            } else {
                candidates.append(member);
            }
        }
    }
    while (C_geometric *candidate = candidates.get()) {
        if (outlineTest(candidate, query.outline) != 0) {
            appendTo(out, candidate);
            ++count;
        }
    }
    return count;
}

// The window selection of the commands. The crossing step runs only when an outline is given;
// an opening because the groups are open is recorded in openedBySelection when that is given.
struct C_window_query
{
    const C_box &window;
    const C_point_list *outline;
    const C_type_set &types;
    bool groupsOpen;
    bool pmtStaysClosed;
    uint8_t *openedBySelection;
    // Coordinate-table points of other tables than the current one stay out.
    bool currentTableOnly = false;
};

bool takenByWindow(C_geometric *member, const C_window_query &query)
{
    C_box shown;
    member->getBoxForDisplay(shown);
    if (shown.isInside(query.window))
        return true;
    return query.outline && settings().getCrossingSelect() && shown.overlaps(query.window) &&
           cutsOutline(member, *query.outline);
}

bool inQueriedTable(C_geometric *member, const C_window_query &query)
{
    return !query.currentTableOnly || member->type() != typeCoordTablePoint ||
           member->getTableNumber() == markNumbers().currentCoordTableNumber;
}

template <class Out>
int collectByWindow(const C_window_query &query, Out &out, int depth, C_group *group)
{
    int count = 0;
    C_group_iterator it(group);
    while (C_geometric *member = it.next()) {
        if (!member->isVisible())
            continue;
        const int type = member->type();
        if (type == C_group::typeCode || type == typeHatch) {
            const bool open =
                query.groupsOpen && !(query.pmtStaysClosed && member->getName() == "pmt");
            const bool meets = boxOf(member).overlaps(query.window);
            if (opensInto(member, depth, open)) {
                if (meets) {
                    if (depth <= 0 && query.openedBySelection)
                        *query.openedBySelection = 1;
                    count += collectByWindow(query, out, depth - 1, asGroup(member));
                }
                continue;
            }
            if (!meets)
                continue;
        }
        if (query.types.contains(type) && inQueriedTable(member, query) &&
            takenByWindow(member, query)) {
            appendTo(out, member);
            ++count;
        }
    }
    return count;
}

// Half the side of the pick box: the height of the main canvas's visible window divided by the
// pick divisor of the settings. Without a main canvas the pick box is the pick point itself.
double pickHalfSize()
{
    C_display *display = mainDisplay();
    return display ? display->windowHeight() / settings().getPickDivisor() : 0.0;
}

C_box squareAround(const C_point &p, double half)
{
    return C_box(p.x - half, p.y - half, p.x + half, p.y + half);
}

double elementDistance(C_geometric *candidate, const C_point &p)
{
    return candidate->distanceSquared(p);
}

// Takes the candidates out of the list and answers the nearest one by the distance, by default
// the element's own. At an equal distance a candidate on an editable layer replaces a best that
// is not.
C_geometric *takeNearest(C_element_list &candidates, const C_point &p,
                         C_database::T_pick_distance distance = elementDistance)
{
    C_geometric *best = nullptr;
    double bestDistance = infinity;
    while (C_geometric *candidate = candidates.get()) {
        const double d = distance(candidate, p);
        const bool preferred = d == bestDistance && best && !best->isOnEditableLayer() &&
                               candidate->isOnEditableLayer();
        if (d < bestDistance || preferred) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

// A found element and its squared distance to the pick point.
struct C_found
{
    C_geometric *element = nullptr;
    double distance = infinity;
};

// The nearest and the second nearest candidate. The point lying on two candidates (their shared
// end point) tells no pair: the second of them does not become the second. Two candidates as
// far from a point beside them are a pair, as on the bisector inside a corner.
void takeNearestTwo(C_element_list &candidates, const C_point &p, C_found &nearest,
                    C_found &second)
{
    while (C_geometric *candidate = candidates.get()) {
        const double d = candidate->distanceSquared(p);
        if (d < nearest.distance) {
            second = nearest;
            nearest = {candidate, d};
        } else if (d < second.distance && d > 0) {
            second = {candidate, d};
        }
    }
}

// The nearest candidate of each set; a candidate that became the nearest of set A does not
// compete in set B.
void takeNearestOfEach(C_element_list &candidates, const C_point &p, const C_type_set &typesA,
                       const C_type_set &typesB, C_found &a, C_found &b)
{
    while (C_geometric *candidate = candidates.get()) {
        const double d = candidate->distanceSquared(p);
        const int type = candidate->type();
        if (typesA.contains(type) && d < a.distance)
            a = {candidate, d};
        else if (typesB.contains(type) && d < b.distance)
            b = {candidate, d};
    }
}

// The best snap so far: a point, the element it belongs to, its value (the squared distance,
// doubled for intersections) and its kind.
struct C_snap
{
    C_point point;
    C_geometric *element = nullptr;
    double value = infinity;
    int kind = 0;
};

bool isArcOrCircle(C_geometric *element)
{
    return element->type() == typeArc || element->type() == typeAxisCircle;
}

// At an equal distance a full circle takes the place of an arc.
bool fullCircleWins(C_geometric *best, C_geometric *candidate)
{
    return arcPreference && best && isArcOrCircle(best) && !best->isFullCircle() &&
           isArcOrCircle(candidate) && candidate->isFullCircle();
}

void snapToElementPoints(const std::vector<C_geometric *> &candidates, const C_point &p,
                         C_snap &best)
{
    for (C_geometric *candidate : candidates) {
        C_point q;
        candidate->nearestPoint2(q, p);
        const double d = p.squaredDistance(q);
        if (d < best.value || (d == best.value && fullCircleWins(best.element, candidate)))
            best = {q, candidate, d, 1};
    }
}

// Drops the candidates whose box does not meet the square around p that holds the best point.
void dropFarCandidates(std::vector<C_geometric *> &candidates, const C_point &p, double bestValue)
{
    const C_box near = squareAround(p, std::sqrt(bestValue));
    std::erase_if(candidates, [&near](C_geometric *c) { return !boxOf(c).overlaps(near); });
}

void snapToIntersections(const std::vector<C_geometric *> &candidates, const C_point &p,
                         C_snap &best)
{
    for (size_t i = 0; i < candidates.size(); ++i) {
        for (size_t j = i + 1; j < candidates.size(); ++j) {
            C_geometric *first = candidates[i];
            C_geometric *second = candidates[j];
            if (!boxOf(first).overlaps(boxOf(second)))
                continue;
            C_point_list hits, misses;
            int hitCount = 0, missCount = 0;
            first->intersections(second, hits, misses, hitCount, missCount);
            C_tlist_iterator<C_point> it(hits);
            while (const C_point *hit = it.next()) {
                const double value = 2.0 * p.squaredDistance(*hit);
                if (value < best.value)
                    best = {*hit, second, value, first->getScale() != second->getScale() ? 2 : 1};
            }
            hits.deleteAll();
            misses.deleteAll();
        }
    }
}

// The inside selection of a polygon, over the polygon's bounding box.
template <class Out>
int collectInsidePolygon(const C_point_list &polygon, Out &out, int depth, C_group *group,
                         const C_type_set &types, bool groupsOpen)
{
    const C_outline outline(polygon);
    C_box bounds;
    bounds.setFromPoints(polygon);
    return collectInside(C_inside_query{bounds, outline.get(), types, groupsOpen, false}, out, depth,
                         group);
}

} // namespace

int C_database::selectInsideWindow(const C_box &window, C_element_list &out, int depth,
                                   C_group *group, const C_type_set &types)
{
    const C_outline outline(window);
    return collectInside(C_inside_query{window, outline.get(), types, groupsOpen != 0, true}, out,
                         depth, group);
}

int C_database::selectInsideWindowArray(const C_box &window, C_mglist &out, int depth,
                                        C_group *group, const C_type_set &types)
{
    const C_outline outline(window);
    return collectInside(C_inside_query{window, outline.get(), types, groupsOpen != 0, true}, out,
                         depth, group);
}

int C_database::selectMeetingWindow(const C_box &window, C_element_list &out, int depth,
                                    C_group *group, const C_type_set &types)
{
    return collectMeeting(window, out, depth, group, groupsOpen != 0,
                          [&types](C_geometric *e) { return types.contains(e->type()); });
}

int C_database::selectMeetingWindowArray(const C_box &window, C_mglist &out, int depth,
                                         C_group *group, const C_type_set &types)
{
    return collectMeeting(window, out, depth, group, groupsOpen != 0,
                          [&types](C_geometric *e) { return types.contains(e->type()); });
}

int C_database::selectDimensionsMeetingWindow(const C_box &window, C_element_list &out, int depth,
                                              C_group *group)
{
    // A later member of a baseline group or chain (nc bit 1) stands for its group's first
    // dimension and is passed over.
    return collectMeeting(window, out, depth, group, groupsOpen != 0, [](C_geometric *e) {
        return e->type() == typeDimension &&
               !(static_cast<const C_dim_record *>(e->getDataPoi())->nc & 1);
    });
}

int C_database::selectByWindow(const C_box &window, C_element_list &out, int depth,
                               C_group *group, const C_type_set &types)
{
    const C_outline outline(window);
    const C_window_query query{window, &outline.get(), types, groupsOpen != 0, true,
                               &groupOpenedBySelection};
    return collectByWindow(query, out, depth, group);
}

int C_database::selectByWindowArray(const C_box &window, C_mglist &out, int depth,
                                    C_group *group, const C_type_set &types)
{
    const C_window_query query{window, nullptr, types, groupsOpen != 0, true, nullptr};
    return collectByWindow(query, out, depth, group);
}

int C_database::selectForCoordinateTable(const C_box &window, C_element_list &out, int depth,
                                         C_group *group, const C_type_set &types)
{
    const C_outline outline(window);
    const C_window_query query{window, &outline.get(), types, groupsOpen != 0, false,
                               &groupOpenedBySelection, true};
    return collectByWindow(query, out, depth, group);
}

int C_database::selectInPolygon(const C_point_list &polygon, C_element_list &out, int depth,
                                C_group *group, const C_type_set &types)
{
    return collectInsidePolygon(polygon, out, depth, group, types, groupsOpen != 0);
}

int C_database::selectInPolygonArray(const C_point_list &polygon, C_mglist &out, int depth,
                                     C_group *group, const C_type_set &types)
{
    return collectInsidePolygon(polygon, out, depth, group, types, groupsOpen != 0);
}

int C_database::selectInsidePolygon(const C_point_list &polygon, C_element_list &out, int depth,
                                    C_group *group, const C_type_set &types)
{
    const C_outline outline(polygon);
    C_box bounds;
    bounds.setFromPoints(polygon);
    C_element_list candidates;
    selectByWindow(bounds, candidates, depth, group, types);
    int count = 0;
    while (C_geometric *candidate = candidates.get()) {
        if (outlineTest(candidate, outline.get()) == 1) {
            out.append(candidate);
            ++count;
        }
    }
    return count;
}

C_geometric *C_database::pick(const C_point &p, int depth, C_group *group,
                              const C_type_set &types)
{
    return pick(p, depth, group, types, elementDistance);
}

C_geometric *C_database::pick(const C_point &p, int depth, C_group *group,
                              const C_type_set &types, T_pick_distance distance)
{
    C_element_list candidates;
    selectMeetingWindow(squareAround(p, pickHalfSize()), candidates, depth, group, types);
    return takeNearest(candidates, p, distance);
}

C_geometric *C_database::pickGroupLike(const C_point &p, C_group *group,
                                       const C_type_set &types)
{
    if (C_geometric *found = pick(p, 0, group, types); found || !groupsOpen)
        return found;
    C_element_list candidates;
    collectMeeting(squareAround(p, pickHalfSize()), candidates, 0, group, false,
                   [&types](C_geometric *e) { return types.contains(e->type()); });
    return takeNearest(candidates, p);
}

C_geometric *C_database::pickDimension(const C_point &p, int depth, C_group *group)
{
    C_element_list candidates;
    selectDimensionsMeetingWindow(squareAround(p, pickHalfSize()), candidates, depth, group);
    return takeNearest(candidates, p);
}

int C_database::pickTwo(const C_point &p, int depth, C_group *group, const C_type_set &typesA,
                        const C_type_set &typesB, C_geometric *&a, C_geometric *&b)
{
    C_element_list candidates;
    selectMeetingWindow(squareAround(p, pickHalfSize()), candidates, depth, group,
                        typesA | typesB);
    C_found foundA, foundB;
    if (typesA == typesB)
        takeNearestTwo(candidates, p, foundA, foundB);
    else
        takeNearestOfEach(candidates, p, typesA, typesB, foundA, foundB);
    a = foundA.element;
    b = foundB.element;
    if (a && a->getScale() != settings().getScale())
        settings().setScale(a->getScale());
    return (a ? 1 : 0) + (b ? 1 : 0);
}

int C_database::pickNearestPoint(C_point &p, C_geometric *&element, int depth, C_group *group,
                                 const C_type_set &types)
{
    const double half = pickHalfSize();
    const C_box box = squareAround(p, half);
    const C_point origin = settings().getOrigin();
    C_mglist collected;
    selectMeetingWindowArray(box, collected, depth, group, types);
    element = nullptr;
    if (collected.count() == 0) {
        if (!box.containsPoint(origin))
            return 0;
        p = origin;
        return 3;
    }
    std::vector<C_geometric *> candidates;
    for (int i = 0; i < collected.count(); ++i)
        candidates.push_back(collected[i]);

    C_snap best;
    snapToElementPoints(candidates, p, best);
    if (candidates.size() > 5 && half * half > best.value)
        dropFarCandidates(candidates, p, best.value);
    snapToIntersections(candidates, p, best);

    if (p.squaredDistance(origin) < best.value) {
        p = origin;
        return 3;
    }
    p = best.point;
    element = best.element;
    return best.kind;
}

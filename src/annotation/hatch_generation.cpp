#include "annotation/hatch.h"

#include "annotation/text.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/plane.h"
#include "elements/line.h"
#include "foundation/type_set.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

// The hatch lines of every hatch lie on one grid anchored at the drawing origin and shifted off
// it a little, so that neighbouring hatches line up and lines rarely run through the corners of
// a boundary drawn on round coordinates.

namespace {

constexpr double lineMargin = 3.9;
constexpr double gridOffset = 0.00537;
constexpr double nearZero = 1e-7;
constexpr double steepSine = 0.707106781;
constexpr double sortTolerance = 5e-10;
constexpr double onLineTolerance = 1e-10;
// Spacings below this lay no lines: no drawing needs them, and they would only cost.
constexpr double leastDistance = 1e-6;
// How far the probe line runs beside a hatch line through a boundary vertex, and how near to the
// vertex its crossings must lie to belong to it.
constexpr double probeShift = 1e-6;
constexpr double probeReach = 1e-3;

const C_type_set obstacleTypes(typeText, typeDimension, typeFieldText, 0);

T_dimension_text_outline dimensionTextOutline = nullptr;

bool sortsByX = true;

// Larger coordinates first; values closer than the tolerance are equal and keep their order.
int compareAlongLine(const void *a, const void *b)
{
    const auto *p = *static_cast<const C_point *const *>(a);
    const auto *q = *static_cast<const C_point *const *>(b);
    const double u = sortsByX ? p->x : p->y;
    const double v = sortsByX ? q->x : q->y;
    if (std::fabs(u - v) < sortTolerance)
        return 0;
    return u < v ? -1 : 1;
}

double keyOf(const C_point &p)
{
    return sortsByX ? p.x : p.y;
}

// The points where the element meets the members of the group, largest key first.
std::vector<C_point> sortedHits(C_group &group, C_geometric &element)
{
    C_point_list hits, misses;
    int hitCount = 0;
    int missCount = 0;
    group.intersectMembers(&element, hits, misses, hitCount, missCount);
    misses.deleteAll();
    hits.sort(compareAlongLine);
    std::vector<C_point> points;
    while (C_point *p = hits.get()) {
        points.push_back(*p);
        delete p;
    }
    return points;
}

std::vector<C_point> sortedHits(C_group &group, const C_line_geometry &segment)
{
    CLINE line(segment);
    return sortedHits(group, line);
}

// An obstacle's outline: its edges in the obstacle group, each with the obstacle's id.
struct C_obstacles
{
    C_group group;
    std::vector<std::pair<C_geometric *, int>> lines;
};

std::array<C_line_geometry, 4> boxEdges(C_text &text)
{
    const std::array<C_point, 4> c = text.getBoxCorners();
    return {C_line_geometry{c[0], c[1]}, C_line_geometry{c[1], c[2]},
            C_line_geometry{c[2], c[3]}, C_line_geometry{c[3], c[0]}};
}

// The texts and dimensions of the drawing whose box meets the hatch's, when the lines are cut at
// texts; dimensions only once the dimension element has registered its text outline.
std::vector<C_geometric *> collectObstacles(C_hatch &hatch)
{
    std::vector<C_geometric *> obstacles;
    C_database *database = currentDatabase();
    if (!settings().getHatchCutAtTexts() || !database)
        return obstacles;
    C_box box;
    hatch.getBox(box);
    C_element_list found;
    database->selectMeetingWindow(box, found, 32768, database->getRootGroup(), obstacleTypes);
    while (C_geometric *element = found.get()) {
        if (element->type() == typeDimension) {
            if (dimensionTextOutline)
                obstacles.push_back(element);
        } else if (dynamic_cast<C_text *>(element) && element->getGroup() != &hatch) {
            obstacles.push_back(element);
        }
    }
    return obstacles;
}

// The outline of the obstacle's text as new elements linked into the group: a dimension's from
// the dimension, a text's box edges.
std::vector<C_geometric *> outlineOf(C_geometric *obstacle, C_group &group, uint8_t id)
{
    C_element_list pieces, scratch;
    if (obstacle->type() == typeDimension) {
        dimensionTextOutline(obstacle, pieces, scratch, group, id);
    } else {
        for (const C_line_geometry &edge : boxEdges(*static_cast<C_text *>(obstacle))) {
            auto *line = new CLINE(edge);
            line->link(&group);
            pieces.append(line);
        }
    }
    scratch.clear();
    std::vector<C_geometric *> outline;
    while (C_geometric *piece = pieces.get())
        outline.push_back(piece);
    return outline;
}

// The outlines of the obstacles; where an outline crosses the boundary exactly twice (a text
// sticking out of the hatch), the two crossings are joined, so that the part inside is closed.
void buildObstacles(C_hatch &hatch, C_obstacles &obstacles)
{
    int id = 1;
    for (C_geometric *obstacle : collectObstacles(hatch)) {
        std::vector<C_point> crossings;
        for (C_geometric *piece : outlineOf(obstacle, obstacles.group, static_cast<uint8_t>(id))) {
            obstacles.lines.emplace_back(piece, id);
            const std::vector<C_point> hits = sortedHits(hatch, *piece);
            if (hits.size() == 1)
                crossings.push_back(hits.front());
        }
        if (crossings.size() == 2) {
            auto *closing = new CLINE(crossings[0], crossings[1]);
            closing->link(&obstacles.group);
            obstacles.lines.emplace_back(closing, id);
        }
        ++id;
    }
}

// Whether both ends of the piece lie on the outline of one obstacle: the piece then runs inside
// it.
bool liesInsideObstacle(const C_obstacles &obstacles, const C_point &r1, const C_point &r2)
{
    int counter = 0;
    int previousId = 0;
    for (const auto &[line, id] : obstacles.lines) {
        if (id != previousId)
            counter = 0;
        previousId = id;
        counter += line->distanceSquared(r1) < onLineTolerance;
        counter += line->distanceSquared(r2) < onLineTolerance;
        if (counter >= 2)
            return true;
    }
    return false;
}

void appendOutsideObstacles(std::vector<C_line_geometry> &out, C_obstacles &obstacles,
                            const C_point &p1, const C_point &p2)
{
    std::vector<C_point> cuts = sortedHits(obstacles.group, C_line_geometry{p1, p2});
    if (cuts.empty()) {
        out.push_back({p1, p2});
        return;
    }
    cuts.push_back(p1);
    cuts.push_back(p2);
    std::stable_sort(cuts.begin(), cuts.end(), [](const C_point &a, const C_point &b) {
        return keyOf(a) - keyOf(b) >= sortTolerance;
    });
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const C_point &r1 = cuts[i];
        const C_point &r2 = cuts[i + 1];
        if (r1 == r2 || liesInsideObstacle(obstacles, r1, r2))
            continue;
        out.push_back({r1, r2});
    }
}

// Whether the boundary crosses the line at the vertex, rather than touching it there: a line
// moved a little aside crosses the members through the vertex an odd number of times near it.
bool crossesAtVertex(C_hatch &hatch, const C_line_geometry &line, const C_point &vertex)
{
    const C_point direction = line.p2 - line.p1;
    const double length = direction.length();
    const C_point aside(-direction.y / length * probeShift, direction.x / length * probeShift);
    const std::vector<C_point> hits = sortedHits(hatch, {line.p1 + aside, line.p2 + aside});
    const long near = std::count_if(hits.begin(), hits.end(), [&](const C_point &p) {
        return p.squaredDistance(vertex) < probeReach * probeReach;
    });
    return near % 2 == 1;
}

// The hits with each vertex counted once where the boundary crosses there and not at all where
// it only touches the line.
std::vector<C_point> crossingsOf(C_hatch &hatch, const C_line_geometry &line)
{
    const std::vector<C_point> hits = sortedHits(hatch, line);
    std::vector<C_point> crossings;
    for (size_t i = 0; i < hits.size();) {
        size_t end = i + 1;
        while (end < hits.size() && std::fabs(keyOf(hits[end]) - keyOf(hits[i])) < sortTolerance)
            ++end;
        if (end - i == 1 || crossesAtVertex(hatch, line, hits[i]))
            crossings.push_back(hits[i]);
        i = end;
    }
    return crossings;
}

// The first line of the family and the step to the next, over the box snapped to the grid.
struct C_line_set
{
    C_line_geometry first;
    C_point step;
    double count = 0.0;
    bool flat = true;
};

C_line_set layOut(C_box box, double d, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double m = d / 2 + lineMargin;
    const double sx = std::fabs(s) > nearZero ? std::fabs(d / s) : d;
    const double sy = std::fabs(c) > nearZero ? std::fabs(d / c) : d;
    const double xmin = std::floor((box.min.x - m) / sx) * sx - gridOffset;
    const double ymin = std::floor((box.min.y - m) / sy) * sy - gridOffset;
    const double xmax = std::ceil((box.max.x + m) / sx) * sx + gridOffset;
    const double ymax = std::ceil((box.max.y + m) / sy) * sy + gridOffset;
    const bool rising = (s >= 0) == (c >= 0);
    const C_point a = rising ? C_point(xmin, ymax) : C_point(xmax, ymax);
    const C_point b = rising ? C_point(xmax, ymin) : C_point(xmin, ymin);
    C_line_set set;
    set.flat = std::fabs(s) < steepSine;
    if (set.flat) {
        const C_point end(b.x, a.y + (b.x - a.x) * s / c);
        set.first = {a, end};
        set.step = C_point(0, -sy);
        set.count = std::trunc((b.y - end.y) / -sy);
    } else {
        const double g = rising ? 1.0 : -1.0;
        const C_point end(a.x + (b.y - a.y) * c / s, b.y);
        set.first = {a, end};
        set.step = C_point(g * std::fabs(d / s), 0);
        set.count = std::trunc((b.x - end.x) / set.step.x);
    }
    return set;
}

// Moves every curve of the copied boundary, plain groups opened, into the list; the copies of
// other members are deleted.
void flattenInto(C_group &group, C_element_list &out)
{
    while (C_geometric *member = group.takeFirst()) {
        if (member->type() == C_group::typeCode) {
            flattenInto(*static_cast<C_group *>(member), out);
            delete member;
        } else if (isCurvePiece(member->type())) {
            out.append(member);
        } else {
            delete member; // texts are obstacles, not boundary; the chaining would drop them
        }
    }
}

// A closed contour found in the boundary, with the box it is nested by.
struct C_contour
{
    C_element_list pieces;
    C_box box;
    int level = 1;
};

// The contours of the pieces; what chains to nothing is deleted.
std::vector<std::unique_ptr<C_contour>> chainContours(C_element_list &pieces)
{
    std::vector<std::unique_ptr<C_contour>> contours;
    for (;;) {
        auto contour = std::make_unique<C_contour>();
        bool error = false;
        chainElements(pieces, contour->pieces, error);
        if (contour->pieces.isEmpty())
            break;
        contour->box = C_box('i');
        C_tlist_iterator<C_geometric> walk(contour->pieces);
        while (C_geometric *piece = walk.next()) {
            C_box pieceBox;
            piece->getBoxForDisplay(pieceBox);
            contour->box.extend(pieceBox);
        }
        contours.push_back(std::move(contour));
    }
    pieces.deleteAll();
    return contours;
}

// The level of a contour is one more than the number of contours around it; the outermost come
// first.
void nestContours(std::vector<std::unique_ptr<C_contour>> &contours)
{
    for (auto &x : contours)
        for (const auto &y : contours)
            if (x != y && !(x->box == y->box) && x->box.isInside(y->box))
                ++x->level;
    std::stable_sort(contours.begin(), contours.end(),
                     [](const auto &a, const auto &b) { return a->level < b->level; });
}

} // namespace

void C_hatch::generateLines()
{
    lines.clear();
    segmentCount = 0;
    if (isEmpty())
        return;
    for (const C_hatch_params &family : families) {
        std::vector<C_line_geometry> segments;
        generateFamily(segments, family);
        segmentCount += static_cast<int>(segments.size());
        lines.push_back(std::move(segments));
    }
}

void C_hatch::generateFamily(std::vector<C_line_geometry> &out, const C_hatch_params &family)
{
    const double d = std::fabs(family.distance);
    if (!(d >= leastDistance) || !std::isfinite(d) || !std::isfinite(family.angle))
        return;
    C_box box;
    getBoxForDisplay(box);
    if (box.isEmpty() || !std::isfinite(box.min.x) || !std::isfinite(box.min.y) ||
        !std::isfinite(box.max.x) || !std::isfinite(box.max.y))
        return;
    C_line_set set = layOut(box, d, std::fmod(family.angle, 2 * std::numbers::pi));
    if (!(set.count >= 1) || set.count > maxHatchLines)
        return;
    sortsByX = set.flat;
    C_obstacles obstacles;
    buildObstacles(*this, obstacles);
    const int n = static_cast<int>(set.count);
    for (int j = 1; j <= n; ++j) {
        set.first.p1 += set.step;
        set.first.p2 += set.step;
        const std::vector<C_point> crossings = crossingsOf(*this, set.first);
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            if (obstacles.lines.empty())
                out.push_back({crossings[i], crossings[i + 1]});
            else
                appendOutsideObstacles(out, obstacles, crossings[i], crossings[i + 1]);
        }
    }
}

void C_hatch::generateFills()
{
    fills.clear();
    if (isEmpty() || families.empty())
        return;
    C_group boundary(static_cast<const C_group &>(*this));
    C_element_list pieces;
    flattenInto(boundary, pieces);
    std::vector<std::unique_ptr<C_contour>> contours = chainContours(pieces);
    nestContours(contours);

    C_defaults &s = settings();
    const int savedFillColour = s.getFillColor();
    for (const auto &contour : contours) {
        s.setFillColor(contour->level % 2 == 1 ? families.front().fillColour : 0);
        fills.push_back(std::make_unique<C_plane>(contour->pieces));
        contour->pieces.deleteAll();
    }
    s.setFillColor(0);
    for (C_geometric *obstacle : collectObstacles(*this)) {
        C_group outline;
        outlineOf(obstacle, outline, 1);
        C_element_list edges;
        while (C_geometric *edge = outline.takeFirst())
            edges.append(edge);
        fills.push_back(std::make_unique<C_plane>(edges));
        edges.deleteAll();
    }
    s.setFillColor(savedFillColour);
}

void registerDimensionTextOutline(T_dimension_text_outline outline)
{
    dimensionTextOutline = outline;
}

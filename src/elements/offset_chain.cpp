#include "elements/offset_chain.h"

#include "database/type_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <algorithm>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr int messageNotInContour = 538;
// Points closer than this squared distance meet.
constexpr double samePoint = 1e-6;
// A parallel shorter than this has no length: its ends meet.
constexpr double shortestParallel = 1e-3;

// The start and end point of a chain element.
void endPointsOf(C_geometric *element, C_point &s, C_point &t)
{
    if (auto *line = dynamic_cast<CLINE *>(element)) {
        s = line->getGeometry().p1;
        t = line->getGeometry().p2;
    } else if (auto *arc = dynamic_cast<CARC *>(element)) {
        s = arc->startPoint();
        t = arc->endPoint();
    }
}

C_point startOf(C_geometric *element)
{
    C_point s, t;
    endPointsOf(element, s, t);
    return s;
}

C_point endOf(C_geometric *element)
{
    C_point s, t;
    endPointsOf(element, s, t);
    return t;
}

C_point scaledTo(const C_point &v, double length)
{
    const double l = v.length();
    return l > 0.0 ? v * (length / l) : v;
}

// The side of an arc the pick lies on: the offset vector points radially from the chord's
// middle to the arc's middle, outward when the pick lies as far from the centre as the arc or
// farther, else inward. The reference point becomes the arc's middle.
void arcSide(CARC *arc, const C_point &pick, C_point &offset, C_point &referencePoint)
{
    const C_arc_geometry &g = arc->getGeometry();
    C_point middle;
    middle.setPolar(g.cp, g.rad, g.start + g.span / 2);
    const C_point outward = middle - g.cp;
    offset = pick.distance(g.cp) >= referencePoint.distance(g.cp) ? outward : -outward;
    referencePoint = middle;
}

C_geometric *nearestTo(const C_element_list &contour, const C_point &pick)
{
    C_geometric *nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    C_tlist_iterator<C_geometric> it(contour);
    while (C_geometric *element = it.next()) {
        const double d = element->distance(pick);
        if (d < best) {
            best = d;
            nearest = element;
        }
    }
    return nearest;
}

// The list without the nearest element, the elements after it first.
std::deque<C_geometric *> restAround(C_element_list &contour, C_geometric *nearest)
{
    std::vector<C_geometric *> before;
    std::deque<C_geometric *> rest;
    bool after = false;
    while (C_geometric *element = contour.get()) {
        if (element == nearest)
            after = true;
        else if (after)
            rest.push_back(element);
        else
            before.push_back(element);
    }
    rest.insert(rest.end(), before.begin(), before.end());
    return rest;
}

// The length of the joined parallel of an arc along its element's sense: each end moved by less
// than half a turn from the element's, so a negative length means the ends passed each other.
double openingAlong(const CARC &arc, const CARC &parallel)
{
    const C_arc_geometry &a = arc.getGeometry();
    const C_arc_geometry &p = parallel.getGeometry();
    const double sense = a.span < 0.0 ? -1.0 : 1.0;
    const double startShift = std::remainder(p.start - a.start, fullTurn);
    const double endShift = std::remainder(p.start + p.span - (a.start + a.span), fullTurn);
    return (std::fabs(a.span) + sense * (endShift - startShift)) * p.rad;
}

using T_parallels = std::vector<std::pair<C_geometric *, C_geometric *>>; // element, parallel

// Whether the joined parallel still runs the way its element runs, with some length left.
bool runsAlong(C_geometric *element, C_geometric *parallel)
{
    const auto *arc = dynamic_cast<const CARC *>(element);
    const auto *arcParallel = dynamic_cast<const CARC *>(parallel);
    if (arc && arcParallel)
        return openingAlong(*arc, *arcParallel) > shortestParallel;
    C_point s, t, ps, pt;
    endPointsOf(element, s, t);
    endPointsOf(parallel, ps, pt);
    const C_point along = t - s, run = pt - ps;
    return along.dot(run) > 0.0 && run.length() > shortestParallel;
}

bool meet(C_geometric *before, C_geometric *after)
{
    return endOf(before).squaredDistance(startOf(after)) <= samePoint;
}

// Whether the joined parallels, listed against the chain's order, make an offset: each runs along
// its element, and each ends where the next one in the chain starts (the last where the first
// starts, when the chain closes). Deeper inside than the contour allows, the ends of a parallel
// pass each other, or neighbouring parallels no longer cross and leave a gap.
bool makeOffset(const T_parallels &backwards, int closed)
{
    if (backwards.empty())
        return false;
    for (const auto &[element, parallel] : backwards)
        if (!runsAlong(element, parallel))
            return false;
    for (size_t i = 1; i < backwards.size(); ++i)
        if (!meet(backwards[i].second, backwards[i - 1].second))
            return false;
    return !closed || meet(backwards.front().second, backwards.back().second);
}

} // namespace

bool isChainElement(int type)
{
    return type == typeLine || type == typeArc || type == typeAxisCircle || type == typeFillet;
}

C_offset_chain::C_offset_chain(const C_element_list &contour, C_point pick,
                               C_element_list &output)
{
    C_element_list working;
    C_tlist_iterator<C_geometric> it(contour);
    while (C_geometric *element = it.next())
        working.append(element);
    C_geometric *nearest = nearestTo(working, pick);
    if (!nearest)
        return;
    C_line_geometry reference;
    C_point offset, referencePoint;
    const int closed = orderChain(working, nearest, pick, reference, offset, referencePoint);

    const bool chained = !ordered.isEmpty();
    T_parallels parallels;
    bool first = true;
    while (C_geometric *element = ordered.get()) {
        C_geometric *parallel = nullptr;
        if (first) {
            // An arc's side point stays close to it, so that it cannot cross the centre.
            const bool straight = element->type() == typeLine;
            parallel = element->compute_parallele(referencePoint +
                                                  (straight ? offset : offset * 0.001));
            first = false;
        } else {
            parallel = element->parallelAlong(reference, offset, referencePoint);
        }
        if (parallel) {
            offsets.append(parallel);
            parallels.emplace_back(element, parallel);
        }
    }
    C_element_list result;
    if (!offsets.isEmpty())
        joinChain(offsets, joined, closed, 2);
    if (!joined.isEmpty())
        joinChain(joined, result, closed, 1);
    collapsedChain = chained && !makeOffset(parallels, closed);
    if (collapsedChain)
        result.deleteAll();
    while (C_geometric *element = result.get())
        output.append(element);
}

C_offset_chain::~C_offset_chain()
{
    ordered.clear();
    offsets.clear();
    joined.clear();
}

int C_offset_chain::orderChain(C_element_list &contour, C_geometric *nearest, C_point pick,
                               C_line_geometry &reference, C_point &offset,
                               C_point &referencePoint)
{
    if (!isChainElement(nearest->type())) {
        C_message(messageNotInContour).show();
        contour.clear();
        return 0;
    }
    nearest->lotPoint(referencePoint, pick);
    offset = pick - referencePoint;
    C_point a, b;
    endPointsOf(nearest, a, b);
    if (auto *arc = dynamic_cast<CARC *>(nearest); arc && a.squaredDistance(b) >= samePoint)
        arcSide(arc, pick, offset, referencePoint);
    reference = C_line_geometry(a, b);
    offset = scaledTo(offset, settings().getOffsetDistance());

    // The chain grows at both ends until a pass attaches nothing more.
    std::deque<C_geometric *> rest = restAround(contour, nearest);
    std::deque<C_geometric *> chain{nearest};
    std::size_t before = 0;
    bool attached = true;
    while (!rest.empty() && attached) {
        attached = false;
        std::deque<C_geometric *> waiting;
        for (C_geometric *element : rest) {
            if (!isChainElement(element->type())) {
                C_message(messageNotInContour).show();
            } else if (element->getOppositePoint(a)) {
                if (startOf(element).squaredDistance(a) > samePoint) {
                    a = startOf(element);
                } else {
                    a = endOf(element);
                    element->reverse();
                }
                chain.push_front(element);
                ++before;
                attached = true;
            } else if (element->getOppositePoint(b)) {
                if (endOf(element).squaredDistance(b) > samePoint) {
                    b = endOf(element);
                } else {
                    b = startOf(element);
                    element->reverse();
                }
                chain.push_back(element);
                attached = true;
            } else {
                waiting.push_back(element);
            }
        }
        rest = std::move(waiting);
    }

    // The reference state follows the chain from the nearest element to its last one.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (i > before)
            delete chain[i]->parallelAlong(reference, offset, referencePoint);
        ordered.insert(chain[i]);
    }
    return a == b ? 1 : 0;
}

void C_offset_chain::joinChain(C_element_list &in, C_element_list &out, int closed, int end)
{
    std::vector<C_geometric *> array;
    while (C_geometric *element = in.get())
        array.push_back(element);
    const std::size_t n = array.size();
    for (std::size_t i = 1; i < n; ++i)
        array[i]->trimEndTo(array[i - 1], end);
    // A single closed element has no corner of its own to trim.
    if (closed && n > 1) {
        array[0]->trimEndTo(array[n - 1], end);
        std::rotate(array.begin(), array.begin() + 1, array.end());
    }
    for (C_geometric *element : array)
        out.insert(element);
}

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
#include <vector>

namespace {

constexpr int messageNotInContour = 538;
// Points closer than this squared distance meet.
constexpr double samePoint = 1e-6;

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
        if (parallel)
            offsets.append(parallel);
    }
    if (!offsets.isEmpty())
        joinChain(offsets, joined, closed, 2);
    if (!joined.isEmpty())
        joinChain(joined, output, closed, 1);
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

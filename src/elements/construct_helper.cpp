/*
 * Builds pipe outlines from straight pieces, bends and corners, with the walls made as parallels
 * of a centre line. compute_parallele takes its distance from the offset distance in the settings
 * and its side from the point passed in, so the routines first put a width or radius there through
 * C_offset_distance_hold. The corner routines find where two pieces meet, append the first piece
 * with its corner and move p2 on to where the next piece starts, so a run can be made corner by
 * corner.
 */
#include "elements/construct_helper.h"

#include "database/type_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <memory>
#include <numbers>

namespace {

using std::numbers::pi;

C_construct_helper helper;

// Holds the offset distance of the settings for a construction and gives the former value back
// when it ends. Lengths are in user units, as the settings keep them.
class C_offset_distance_hold
{
public:
    C_offset_distance_hold() : former(settings().getOffsetDistanceValue()) {}
    ~C_offset_distance_hold() { settings().setOffsetDistance(former); }
    // A copy would put the former distance back a second time, perhaps over a value set in
    // between, so copying is ruled out.
    C_offset_distance_hold(const C_offset_distance_hold &) = delete;
    C_offset_distance_hold &operator=(const C_offset_distance_hold &) = delete;

    void set(double distance) { settings().setOffsetDistance(distance); }

private:
    double former;
};

C_point polar(C_point base, double r, double a)
{
    return C_point().setPolar(base, r, a);
}

// The angle brought into -pi..pi by one turn.
double withinHalfTurn(double a)
{
    if (a > pi)
        return a - 2 * pi;
    if (a < -pi)
        return a + 2 * pi;
    return a;
}

// Not converted to internal lengths, because the offset distance is set in user units.
double halfWidth()
{
    return settings().getPipeNominalWidth() / 2;
}

// The bend radius in user units.
double bendRadius()
{
    return settings().getPipeBendFactor() * settings().getPipeNominalWidth();
}

// The current attributes with the dash-dot line type and the pen of the centre lines.
C_attributes centreLineAttributes(int16_t pen)
{
    // A copy by value, so the changes below leave the current attributes in the settings alone.
    C_attributes attributes = *settings().getCurrentAttributes();
    attributes.lineType = 2;
    attributes.pen = static_cast<uint8_t>(pen);
    return attributes;
}

// The first crossing of the two elements or of their carriers; false for none.
bool crossing(C_geometric &a, C_geometric &b, C_point &out)
{
    C_point_list hitList, missList;
    int hitCount = 0, missCount = 0;
    a.intersections(&b, hitList, missList, hitCount, missCount);
    return firstCrossing(hitList, missList, out);
}

C_point footOn(C_geometric &element, C_point p)
{
    C_point foot;
    element.lotPoint(foot, p);
    return foot;
}

// A null result is skipped, so a wall that could not be made is left out while the rest of the
// pipe still reaches the output.
void appendIfMade(C_geometric *element, C_element_list &output)
{
    if (element)
        output.append(element);
}

} // namespace

// Takes over the pointer in both cases. Callers derive the walls first and must not use the centre
// line afterwards, since it may be deleted here.
void C_construct_helper::appendCentre(C_geometric *centre, C_element_list &output) const
{
    if (centreLine)
        output.append(centre);
    else
        delete centre;
}

void C_construct_helper::makeSideParallels(C_point p1, C_point p2, C_element_list &output)
{
    C_offset_distance_hold offset;
    offset.set(halfWidth());
    auto *centre = new CLINE(centreLineAttributes(pen), p1, p2);
    // Turning d by a quarter turn gives points that only pick the sides. From (0,0) to (10,0) the
    // first wall is asked for toward (0,10), on the left, and the second toward (0,-10).
    const C_point d = p2 - p1;
    appendIfMade(centre->compute_parallele(p1 + C_point(-d.y, d.x)), output);
    appendIfMade(centre->compute_parallele(p1 + C_point(d.y, -d.x)), output);
    appendCentre(centre, output);
}

// The arc is built directly from coordinates, so its radius is converted to internal length,
// unlike the lengths handed to the offset distance.
void C_construct_helper::makeBend(double direction, C_point start, C_point target,
                                  C_element_list &output)
{
    // The centre lies square to the direction on the side of the target; a target on the
    // direction line bends to the left.
    const double r = settings().toInternalLength(bendRadius());
    const C_point ahead = polar(C_point(), 1, direction);
    const bool left = ahead.cross(target - start) >= 0;
    C_arc_geometry bend;
    bend.rad = r;
    // With direction 0, start (0,0), r = 5 and target (5,5) the cross product is 5, so the bend
    // goes left: the centre is (0,5) and the start angle -pi/2.
    bend.cp = polar(start, r, left ? direction + pi / 2 : direction - pi / 2);
    bend.start = left ? direction - pi / 2 : direction + pi / 2;
    if (angle != 0) {
        bend.span = angle;
        angle = 0;
    } else {
        // Only the angle of the target seen from the centre counts, so the bend need not end at
        // the target itself. A raw difference of -3pi/2 becomes pi/2.
        bend.span = withinHalfTurn(bend.cp.angleTo(target) - bend.cp.angleTo(start));
    }
    appendBend(bend, output);
}

void C_construct_helper::makeBendAbout(C_point centre, C_point p, C_point q,
                                       C_element_list &output)
{
    // The radius comes from p alone; q gives only an angle and need not lie on the circle.
    C_arc_geometry bend(centre, centre.distance(p), lineAngle(centre, p), 0);
    bend.span = lineAngle(centre, q) - bend.start;
    if (bend.span < 0)
        bend.span += 2 * pi;
    // The shorter way round may swap the ends: with p at angle 0 and q at 3pi/2 the arc starts at
    // q and spans pi/2.
    if (bend.span > pi) {
        bend.start = lineAngle(centre, q);
        bend.span = 2 * pi - bend.span;
    }
    appendBend(bend, output);
}

void C_construct_helper::appendBend(const C_arc_geometry &bend, C_element_list &output)
{
    C_offset_distance_hold offset;
    offset.set(halfWidth());
    const C_attributes a = centreLineAttributes(pen);
    auto *centre = new CARC(a.colour, a.lineType, a.pen, a.layer, bend);
    // The 0.001 only tells the inner side from the outer; the wall distance is the half width set
    // above.
    appendIfMade(centre->compute_parallele(polar(bend.cp, bend.rad - 0.001, 0)), output);
    appendIfMade(centre->compute_parallele(polar(bend.cp, bend.rad + 0.001, 0)), output);
    appendCentre(centre, output);
}

void C_construct_helper::makeBendCorner(C_point p1, C_point &p2, C_point &p3,
                                        C_element_list &output)
{
    if (p3 == p2) {
        makeSideParallels(p1, p2, output);
        return;
    }
    const C_attributes attributes = centreLineAttributes(pen);
    CLINE first(attributes, p1, p2), second(attributes, p2, p3);
    // The bend centre lies at the bend radius from both centre lines, inside the corner.
    C_point centre;
    bool found = false;
    {
        C_offset_distance_hold offset;
        offset.set(bendRadius());
        // Each parallel is taken toward the far end of the other piece, which puts both inside the
        // corner. With radius 10 and the points (0,0), (50,0), (50,50) they are y = 10 and x = 40
        // and cross at (40,10); the bend touches the pieces at (40,0) and (50,10).
        std::unique_ptr<C_geometric> firstParallel(first.compute_parallele(p3));
        std::unique_ptr<C_geometric> secondParallel(second.compute_parallele(p1));
        found = crossing(*firstParallel, *secondParallel, centre);
    }
    if (!found) {
        makeSideParallels(p1, p2, output);
        return;
    }
    const C_point t1 = footOn(first, centre);
    C_point t2 = footOn(second, centre);
    if (p1.distance(p2) < t1.distance(p2)) {
        p2 = p1;
        p3 = p1;
        return;
    }
    makeSideParallels(p1, t1, output);
    // A second piece shorter than the bend needs cuts the bend off at the angle of p3, and p2 then
    // ends up equal to p3.
    if (p3.distance(p2) < t2.distance(p2))
        t2 = p3;
    makeBendAbout(centre, t1, t2, output);
    p2 = t2;
}

void C_construct_helper::makeMitreCorner(C_point p1, C_point &p2, C_point &p3,
                                         C_element_list &output)
{
    if (p3 == p2) {
        makeSideParallels(p1, p2, output);
        return;
    }
    auto *centre = new CLINE(centreLineAttributes(pen), p1, p2);
    CLINE second(p2, p3);
    C_offset_distance_hold offset;
    offset.set(halfWidth());
    // A raw pointer, because this wall may go into the output; until then each early return has to
    // delete it. The parallels of the second piece serve only to find points and free themselves.
    auto *firstInner = centre->compute_parallele(p3);
    std::unique_ptr<C_geometric> secondInner(second.compute_parallele(p1));
    C_point inner;
    if (!crossing(*firstInner, *secondInner, inner)) {
        delete firstInner;
        delete centre;
        makeSideParallels(p1, p2, output);
        return;
    }
    // The second piece starts where the inner corner stands square on its centre line.
    const C_point k = footOn(second, inner);
    if (k.distance(p2) > p3.distance(p2)) {
        delete firstInner;
        delete centre;
        makeSideParallels(p1, p2, output);
        p3 = p2;
        return;
    }
    // Measured from the inner walls, so the full width reaches across to the outer ones. With
    // width 10 and the points (0,0), (50,0), (50,50) the inner walls y = 5 and x = 45 meet at
    // (45,5), the outer walls y = -5 and x = 55 at (55,-5).
    offset.set(settings().getPipeNominalWidth());
    auto *firstOuter = firstInner->compute_parallele(p1);
    std::unique_ptr<C_geometric> secondOuter(secondInner->compute_parallele(p2));
    C_point outer;
    crossing(*firstOuter, *secondOuter, outer);
    const C_point f = footOn(*secondOuter, inner);
    firstInner->trimTo(p2, inner);
    firstOuter->trimTo(p2, outer);
    output.append(firstInner);
    output.append(firstOuter);
    appendCentre(centre, output);
    // Carries the outer wall round the corner until it is level with the inner one, in the example
    // from (55,-5) to (55,5). The next pipe then starts square at k = (50,5).
    output.append(new CLINE(outer, f));
    appendCentre(new CLINE(centreLineAttributes(pen), p2, k), output);
    p2 = k;
}

void C_construct_helper::endDirection(C_geometric *element, C_point pick, C_point &end,
                                      double &direction)
{
    if (element->type() == typeLine) {
        const C_line_geometry &g = static_cast<CLINE *>(element)->getGeometry();
        // A pick equally far from both ends counts for the second one, here and for arcs.
        const bool atStart = pick.distance(g.p1) < pick.distance(g.p2);
        end = atStart ? g.p1 : g.p2;
        direction = end.angleTo(atStart ? g.p2 : g.p1);
    } else if (element->type() == typeArc) {
        // Into the arc: square to the radius, turned by the sense of the sweep.
        const C_arc_geometry &g = static_cast<CARC *>(element)->getGeometry();
        const C_point first = polar(g.cp, g.rad, g.start);
        const C_point last = polar(g.cp, g.rad, g.start + g.span);
        const bool positive = g.span > 0;
        // For an arc from angle 0 with span pi/2 the direction is pi/2 at the first end and 0 at
        // the last, both along the tangent into the sweep.
        if (pick.distance(first) < pick.distance(last)) {
            end = first;
            direction = g.start + (positive ? pi / 2 : -pi / 2);
        } else {
            end = last;
            direction = g.start + g.span + (positive ? -pi / 2 : pi / 2);
            if (positive)
                return;
        }
        if (direction > 2 * pi)
            direction -= 2 * pi;
        else if (direction < -pi)
            direction += 2 * pi;
    }
}

C_construct_helper &constructHelper()
{
    return helper;
}

void resetConstructHelper()
{
    // Assigns into the same object, so references obtained from constructHelper() stay valid and
    // see the default values.
    helper = C_construct_helper();
}

// The builders of strand pieces, operations of the profile object (profile.h).
//
// A straight piece is a group of six lines, a closed outline whose end caps are each two half
// lines meeting at the end of the centre line: the strand commands find a piece's ends there. A
// bend is a group of two arcs and four half lines, the outline from the start of the centre line
// along the outer side and back along the inner side. Both may add a centre line (line type 2,
// pen 1). The corner bends are worked out in a frame turned so that the incoming leg runs along
// +x, then turned back.

#include "modules/strands/profile.h"

#include "database/attr_geometric.h"
#include "database/group.h"
#include "database/plane.h"
#include "database/type_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "elements/strand_pieces.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

using std::numbers::pi;

namespace {

constexpr const char *strandTagName = "ST";
constexpr int centreLineType = 2;

C_point rotated(const C_point &p, double angle)
{
    return C_matrix().setRotation(angle).transform(p);
}

C_point leftNormal(double direction)
{
    return {-std::sin(direction), std::cos(direction)};
}

void addLine(C_group *group, const C_point &from, const C_point &to)
{
    (new CLINE(from, to))->link(group);
}

void addCentreLine(C_geometric *line, C_group *group)
{
    line->link(group);
    line->setLineType(centreLineType);
    line->setPen(1);
}

// The record's identity on a real piece: the "ST" tag, the name and the length tag.
void tagPiece(C_group *piece, const C_string &designation, const C_string &name,
              const char *lengthTag, double length)
{
    piece->setTag(strandTagName, C_string("1 1 ") + designation);
    piece->setName(name);
    piece->setTag(lengthTag, strandLengthText(length * settings().getScale()));
}

// The whole degrees of a sweep, halves rounded away from zero.
int sweepDegrees(double sweep)
{
    const double degrees = sweep * 180 / pi;
    return static_cast<int>(std::fabs(std::trunc(sweep > 0 ? degrees + 0.5 : degrees - 0.5)));
}

// The angle between the line from the centre to the target and the radius to where a line from
// the target touches the circle; 0 when the target lies inside it.
double touchAngle(const C_point &centre, const C_point &target, double radius)
{
    const double d = centre.distance(target);
    return d >= radius ? std::acos(radius / d) : 0.0;
}

// The centre of a bend leaving b tangent to the direction a, on the side the target lies.
struct C_tangent_turn
{
    C_point centre;
    double startAngle;  // of the radius to b
    double turn;        // toward the target, a full half turn when it lies straight ahead
};

C_tangent_turn tangentTurn(const C_point &a, const C_point &b, const C_point &t, double radius)
{
    const double along = a.angleTo(b);
    const bool left = std::sin(b.angleTo(t) - along) > 0;
    const C_point offset = leftNormal(along) * radius;
    C_tangent_turn turn;
    turn.centre = left ? b + offset : b - offset;
    turn.startAngle = turn.centre.angleTo(b);
    const double d = turn.centre.angleTo(t) - turn.startAngle;
    turn.turn = std::atan2(std::sin(d), std::cos(d));
    if (left && turn.turn < 1e-10)
        turn.turn = pi;
    if (!left && turn.turn > -1e-10)
        turn.turn = -pi;
    return turn;
}

// Moves the target to where a line from it touches the circle about the centre on the side the
// turn continues; a target inside the circle stays.
void moveToTangentPoint(C_point &t, const C_point &centre, double radius, bool left)
{
    const double d = centre.distance(t);
    if (d <= radius)
        return;
    const double r = centre.angleTo(t);
    const C_point m = rotated(centre, -r);
    const double x = radius * radius / d;
    const double y = std::sqrt(radius * radius - x * x);
    t = rotated(m + C_point(x, left ? -y : y), r);
}

bool turnsLeft(const C_point &a, const C_point &b, const C_point &t)
{
    return std::sin(b.angleTo(t) - a.angleTo(b)) > 0;
}

} // namespace

C_group *C_profile::buildStraight(C_point a, C_point b, int preview)
{
    if (checkStraight(preview) != 0 || a == b)
        return nullptr;
    const C_point n = leftNormal(a.angleTo(b)) * (straightRecord.width / 2);
    const C_point a1 = a + n, a2 = a - n, b1 = b + n, b2 = b - n;
    auto *piece = new C_group;
    addLine(piece, a, a1);
    addLine(piece, a1, b1);
    addLine(piece, b1, b);
    addLine(piece, b, b2);
    addLine(piece, b2, a2);
    addLine(piece, a2, a);
    piece->setLineType(0);
    if (centreLineOn)
        addCentreLine(new CLINE(a, b), piece);
    if (!preview)
        tagPiece(piece, straightRecord.designation, straightRecord.name, straightLengthTag,
                 a.distance(b));
    return piece;
}

C_group *C_profile::buildBendSegment(C_point centre, double start, double sweep, C_point &out,
                                     int preview)
{
    const double r = bendRecord.radius, h = bendRecord.width / 2;
    const C_point u0(std::cos(start), std::sin(start));
    const C_point u1(std::cos(start + sweep), std::sin(start + sweep));
    out = centre + u1 * r;
    auto *piece = new C_group;
    addLine(piece, centre + u0 * r, centre + u0 * (r + h));
    (new CARC(C_arc_geometry(centre, r + h, start, sweep)))->link(piece);
    addLine(piece, centre + u1 * (r + h), centre + u1 * r);
    addLine(piece, centre + u1 * r, centre + u1 * (r - h));
    (new CARC(C_arc_geometry(centre, r - h, start + sweep, -sweep)))->link(piece);
    addLine(piece, centre + u0 * (r - h), centre + u0 * r);
    piece->setLineType(0);
    if (centreLineOn)
        addCentreLine(new CARC(C_arc_geometry(centre, r, start, sweep)), piece);
    if (!preview)
        tagPiece(piece, bendDesignation(bendRecord.designation, sweepDegrees(sweep)),
                 bendRecord.name, bendLengthTag, std::fabs(sweep * r));
    return piece;
}

C_group *C_profile::buildBend(C_point &p, C_point b, C_point &t, int preview, double &angle)
{
    if (checkProfile(preview) != 0)
        return nullptr;
    const double r = bendRecord.radius;
    const int n = angleSteps;
    const double along = p.angleTo(b);
    const C_point corner = rotated(b, -along), target = rotated(t, -along);
    const double f = corner.angleTo(target);
    int k = roundSteps(f);
    C_point m;
    double start;
    if (f > 0) {
        k = k == 0 ? 1 : k;
        m = corner + (k < n / 2 ? C_point(-r * std::tan(k * pi / (2 * n)), r) : C_point(-r, r));
        start = -pi / 2;
    } else {
        k = k == 0 ? -1 : k;
        m = corner +
            (k > (-n) / 2 ? C_point(r * std::tan(k * pi / (2 * n)), -r) : C_point(-r, -r));
        start = pi / 2;
    }
    const C_point q(m.x, f > 0 ? m.y - r : m.y + r);
    const double e = touchAngle(m, target, r);
    int j = k;
    if (f > pi / 2)
        j = target.y < m.y ? n
                           : std::min(n, static_cast<int>(std::trunc(
                                             (m.angleTo(target) - e + pi / 2) * n / pi + 0.5)));
    else if (f < -pi / 2)
        j = target.y > m.y ? -n
                           : std::max(-n, static_cast<int>(std::trunc(
                                              (m.angleTo(target) + e - pi / 2) * n / pi - 0.5)));
    // A target that leaves no turn beyond the leg gives no bend.
    if (j == 0)
        return nullptr;
    C_point end;
    C_group *piece = buildBendSegment(m, start, j * pi / n, end, preview);
    piece->transform(C_matrix().setRotation(along));
    p = rotated(q, along);
    t = rotated(end, along);
    angle = rotated(m, along).angleTo(t) - pi / 2;
    return piece;
}

C_group *C_profile::buildTangentBendAt(C_point a, C_point b, C_point &t, int preview,
                                       double &angle)
{
    if (checkProfile(preview) != 0)
        return nullptr;
    const C_tangent_turn turn = tangentTurn(a, b, t, bendRecord.radius);
    int k = roundSteps(turn.turn);
    if (k == 0)
        k = turn.turn > 0 ? 1 : -1;
    const double sweep = k * pi / angleSteps;
    angle = turn.startAngle + sweep - pi / 2;
    return buildBendSegment(turn.centre, turn.startAngle, sweep, t, preview);
}

C_group *C_profile::buildTangentBend(C_point a, C_point b, C_point &t, int preview,
                                     double &angle)
{
    if (checkProfile(preview) != 0)
        return nullptr;
    const C_tangent_turn turn = tangentTurn(a, b, t, bendRecord.radius);
    moveToTangentPoint(t, turn.centre, bendRecord.radius, turnsLeft(a, b, t));
    return buildTangentBendAt(a, b, t, preview, angle);
}

C_group *C_profile::buildChain(C_point &p, C_point b, C_point &t, short inputCode)
{
    const int preview = inputCode == 0;
    if (checkProfile(preview) != 0)
        return nullptr;
    const double r = bendRecord.radius;
    const double along = p.angleTo(b);
    const C_point corner = rotated(b, -along), target = rotated(t, -along);
    const double f = corner.angleTo(target);
    const double fr = roundAngleByCode(inputCode, f);
    C_point m;
    double start;
    if (f > 0) {
        m = corner + (f >= pi / 2 ? C_point(-r, r) : C_point(-r * std::tan(fr / 2), r));
        start = -pi / 2;
    } else {
        m = corner + (f <= -pi / 2 ? C_point(-r, -r) : C_point(r * std::tan(fr / 2), -r));
        start = pi / 2;
    }
    const C_point q(m.x, f > 0 ? m.y - r : m.y + r);
    const double e = touchAngle(m, target, r);
    double sweep = f;
    if (f > pi / 2)
        sweep = target.y < m.y ? pi : std::min(pi, m.angleTo(target) - e + pi / 2);
    else if (f < -pi / 2)
        sweep = target.y > m.y ? -pi : std::max(-pi, m.angleTo(target) + e - pi / 2);
    sweep = roundAngleByCode(inputCode, sweep);
    if (sweep == 0) {
        p = t = b;
        return nullptr;
    }
    C_point end;
    C_group *piece = buildBendSegment(m, start, sweep, end, preview);
    piece->transform(C_matrix().setRotation(along));
    p = rotated(q, along);
    t = rotated(end, along);
    followDirection(inputCode, rotated(m, along).angleTo(t) - pi / 2);
    return piece;
}

C_group *C_profile::buildArcBend(C_point a, C_point b, C_point &t, short inputCode)
{
    if (checkProfile(inputCode == 0) != 0)
        return nullptr;
    const C_tangent_turn turn = tangentTurn(a, b, t, bendRecord.radius);
    moveToTangentPoint(t, turn.centre, bendRecord.radius, turnsLeft(a, b, t));
    return buildArcBendAt(a, b, t, inputCode);
}

C_group *C_profile::buildArcBendAt(C_point a, C_point b, C_point &t, short inputCode)
{
    const int preview = inputCode == 0;
    if (checkProfile(preview) != 0)
        return nullptr;
    const C_tangent_turn turn = tangentTurn(a, b, t, bendRecord.radius);
    const double sweep = roundAngleByCode(inputCode, turn.turn);
    if (sweep == 0)
        return nullptr;
    C_group *piece = buildBendSegment(turn.centre, turn.startAngle, sweep, t, preview);
    followDirection(inputCode, turn.startAngle + sweep - pi / 2);
    return piece;
}

C_point C_profile::shortenToRadius(C_point a, C_point b) const
{
    const C_point v = b - a;
    const double length = v.length();
    if (length <= bendRecord.radius)
        return a;
    return a + v * ((length - bendRecord.radius) / length);
}

C_geometric *C_profile::makeFillArea(C_group *piece) const
{
    if (!(options & 2) || !piece)
        return nullptr;
    auto *area = new C_plane;
    C_group_iterator members(piece);
    while (C_geometric *member = members.next()) {
        const int type = member->type();
        if (type != typeLine && type != typeArc)
            continue;
        if (static_cast<C_attr_geometric *>(member)->getLineType() == centreLineType)
            continue;
        member->copy()->link(area);
    }
    if (area->isEmpty()) {
        delete area;
        return nullptr;
    }
    return area;
}

void insertFillArea(C_group *piece, C_geometric *area)
{
    if (!piece || !area)
        return;
    C_geometric *oldest = piece->getFirst() ? piece->getFirst()->getPre() : nullptr;
    area->link(piece);
    if (oldest)
        area->swapRingPosition(oldest);
}

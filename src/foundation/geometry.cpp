/*
 * Works out distances, angles and containment for plane points, keeps axis-parallel boxes and
 * composes 3x3 transformations. A box is two points, its lower left and upper right corner, and is
 * mapped by sending all four corners through a matrix and boxing the images again. Rotation about
 * a centre and reflection in a line are products of simpler matrices, which act on a point from
 * right to left. No state is shared between calls: results depend on the object and the arguments
 * alone.
 */
#include "foundation/geometry.h"

#include "foundation/lists.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using std::numbers::pi;

// ---- C_point ----

double C_point::distance(const C_point &q) const
{
    return std::sqrt(squaredDistance(q));
}

double C_point::length() const
{
    return std::sqrt(x * x + y * y);
}

// The tolerance is absolute. From 8192 upward neighbouring doubles lie more than 1e-12 apart, so
// there only identical coordinates compare equal.
bool C_point::operator==(const C_point &q) const
{
    return std::fabs(x - q.x) < pointEpsilon && std::fabs(y - q.y) < pointEpsilon;
}

double C_point::angleTo(const C_point &q) const
{
    const double dx = q.x - x, dy = q.y - y;
    // Vertical vectors are settled by the sign of dy, so that a zero vector gives 0 whatever sign
    // its zeros carry; atan2 would give pi for a dx of -0.
    if (dx != 0.0)
        return std::atan2(dy, dx);
    if (dy > 0.0)
        return pi / 2;
    if (dy < 0.0)
        return -pi / 2;
    return 0.0;
}

C_point &C_point::setPolar(const C_point &base, double r, double a)
{
    x = base.x + r * std::cos(a);
    y = base.y + r * std::sin(a);
    return *this;
}

// Uses cos(a + pi/2) = -sin a and sin(a + pi/2) = cos a: with a = 0 and r = 2 the point moves by
// (0, 2).
C_point C_point::offsetNormal(double r, double a) const
{
    return {x - r * std::sin(a), y + r * std::cos(a)};
}

bool valueBetween(double a, double b, double c)
{
    return (a <= b && b <= c) || (c <= b && b <= a);
}

bool isWithinDrawingRange(const C_point &p)
{
    return std::fabs(p.x) <= largestCoordinate && std::fabs(p.y) <= largestCoordinate;
}

// Tests the rectangle spanned by c1 and c2, borders included, not the line between them: (0, 1) is
// between (0, 0) and (1, 1).
bool C_point::isBetween(const C_point &c1, const C_point &c2) const
{
    return valueBetween(c1.x, x, c2.x) && valueBetween(c1.y, y, c2.y);
}

// A horizontal ray to the right of the point; an edge counts when exactly one of its ends lies
// above the ray (the half-open rule), so a ray through a vertex is counted once, not twice.
bool C_point::isInsidePolygon(const C_tlist<C_point> &polygon) const
{
    bool inside = false;
    C_tlist_iterator<C_point> it(polygon);
    const C_point *previous = it.next();
    if (!previous)
        return false;
    while (const C_point *current = it.next()) {
        const bool aboveA = previous->y > y;
        const bool aboveB = current->y > y;
        if (aboveA != aboveB) {
            // One end is above the ray and the other is not, so the two y values differ and the
            // divisor is not zero. Horizontal edges never get here.
            const double t = (y - previous->y) / (current->y - previous->y);
            const double crossX = previous->x + t * (current->x - previous->x);
            if (crossX > x)
                inside = !inside;
        }
        previous = current;
    }
    return inside;
}

std::ostream &operator<<(std::ostream &out, const C_point &p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}

// ---- C_box ----

namespace {
constexpr double emptyBoxLimit = 3.3687952353e+38;
constexpr double overlapTolerance = 0.0001;
constexpr double pointTolerance = 1e-6;
constexpr double areaTolerance = 0.00001;
} // namespace

C_box::C_box(char kind)
{
    if (kind == 'i') {
        // Emptiness is held in x alone: min.x lies above max.x while y stays 0, and isEmpty reads
        // only x.
        min.set(emptyBoxLimit, 0.0);
        max.set(-emptyBoxLimit, 0.0);
    }
}

// Sorts each pair, so any two opposite corners will do: (5, 1) and (2, 4) give min (2, 1) and max
// (5, 4).
C_box &C_box::set(double x1, double y1, double x2, double y2)
{
    min.set(std::min(x1, x2), std::min(y1, y2));
    max.set(std::max(x1, x2), std::max(y1, y2));
    return *this;
}

C_box C_box::unite(const C_box &b) const
{
    C_box result = *this;
    return result.extend(b);
}

C_box &C_box::extend(const C_box &b)
{
    // Empty boxes are handled before the minima are taken, because their y of 0 would otherwise
    // pull the result to the x axis.
    if (b.isEmpty())
        return *this;
    if (isEmpty())
        return *this = b;
    min.set(std::min(min.x, b.min.x), std::min(min.y, b.min.y));
    max.set(std::max(max.x, b.max.x), std::max(max.y, b.max.y));
    return *this;
}

// Shared borders count as inside, so a box is inside itself.
bool C_box::isInside(const C_box &b) const
{
    return min.x >= b.min.x && max.x <= b.max.x && min.y >= b.min.y && max.y <= b.max.y;
}

bool C_box::overlaps(const C_box &b) const
{
    const double t = overlapTolerance;
    return max.x + t >= b.min.x && max.y + t >= b.min.y && b.max.x + t >= min.x && b.max.y + t >= min.y;
}

bool C_box::containsPoint(const C_point &p) const
{
    return min.x < p.x && p.x < max.x && min.y < p.y && p.y < max.y;
}

bool C_box::containsPointTolerant(const C_point &p) const
{
    const double t = pointTolerance;
    return p.x + t >= min.x && p.y + t >= min.y && p.x - t <= max.x && p.y - t <= max.y;
}

int C_box::compareArea(const C_box &b) const
{
    // The empty box has no extent in y and so counts as area 0, despite its huge x values.
    const double area = std::fabs((max.x - min.x) * (max.y - min.y));
    const double otherArea = std::fabs((b.max.x - b.min.x) * (b.max.y - b.min.y));
    const double difference = area - otherArea;
    if (difference > -areaTolerance && difference < areaTolerance)
        return 0;
    return difference > 0 ? 1 : -1;
}

C_box &C_box::transform(const C_matrix &m)
{
    // All corners are mapped before min and max are overwritten. Four are needed because a
    // rotation can make any of them the extreme one: the square from -1 to 1 turned by 45 degrees
    // reaches to about 1.414 on each side.
    const C_point corners[4] = {m.transform(min), m.transform({min.x, max.y}), m.transform(max),
                                m.transform({max.x, min.y})};
    min = max = corners[0];
    for (const C_point &c : corners) {
        min.set(std::min(min.x, c.x), std::min(min.y, c.y));
        max.set(std::max(max.x, c.x), std::max(max.y, c.y));
    }
    return *this;
}

C_box &C_box::setFromPoints(const C_tlist<C_point> &points)
{
    C_tlist_iterator<C_point> it(points);
    const C_point *p = it.next();
    // Without points the result is a box of zero size at the origin, which isEmpty does not report
    // as empty.
    if (!p)
        return set(0, 0, 0, 0);
    min = max = *p;
    while ((p = it.next())) {
        min.set(std::min(min.x, p->x), std::min(min.y, p->y));
        max.set(std::max(max.x, p->x), std::max(max.y, p->y));
    }
    return *this;
}

// Runs up the left side, along the top, down the right side and back. The first corner is repeated
// because isInsidePolygon takes edges only between consecutive points.
void C_box::appendOutline(C_tlist<C_point> &points) const
{
    points.append(new C_point(min.x, min.y));
    points.append(new C_point(min.x, max.y));
    points.append(new C_point(max.x, max.y));
    points.append(new C_point(max.x, min.y));
    points.append(new C_point(min.x, min.y));
}

std::ostream &operator<<(std::ostream &out, const C_box &b)
{
    return out << "(" << b.min.x << ", " << b.min.y << ")" << ",(" << b.max.x << ", " << b.max.y
               << ")\n";
}

// ---- C_matrix ----

C_matrix &C_matrix::setZero()
{
    for (auto &row : m)
        for (double &v : row)
            v = 0.0;
    return *this;
}

// An index outside 0 to 2 leaves the matrix unchanged.
C_matrix &C_matrix::setEntry(int row, int column, double value)
{
    if (row >= 0 && row < 3 && column >= 0 && column < 3)
        m[row][column] = value;
    return *this;
}

C_matrix &C_matrix::setColumn(int j, double v0, double v1, double v2)
{
    if (j >= 0 && j < 3) {
        m[0][j] = v0;
        m[1][j] = v1;
        m[2][j] = v2;
    }
    return *this;
}

// Fixes the last row at 0 0 1, which keeps the matrix affine; transform relies on this, as it
// never reads that row.
C_matrix &C_matrix::setRows(double m00, double m01, double m02, double m10, double m11, double m12)
{
    m[0][0] = m00, m[0][1] = m01, m[0][2] = m02;
    m[1][0] = m10, m[1][1] = m11, m[1][2] = m12;
    m[2][0] = 0.0, m[2][1] = 0.0, m[2][2] = 1.0;
    return *this;
}

C_matrix &C_matrix::setTranslation(const C_point &t)
{
    return setRows(1, 0, t.x, 0, 1, t.y);
}

C_matrix &C_matrix::setScale(double sx, double sy)
{
    return setRows(sx, 0, 0, 0, sy, 0);
}

C_matrix &C_matrix::setRotation(double a)
{
    return setRotationTranslation(a, C_point());
}

// No rotation, the case of most arcs and views, takes no cosine and sine: cos 0 is 1 and sin of a
// zero is that zero, sign and all.
C_matrix &C_matrix::setRotationTranslation(double a, const C_point &t)
{
    if (a == 0.0)
        return setRows(1.0, -a, t.x, a, 1.0, t.y);
    const double c = std::cos(a), s = std::sin(a);
    return setRows(c, -s, t.x, s, c, t.y);
}

C_matrix &C_matrix::setRotationAbout(const C_point &c, double a)
{
    C_matrix toOrigin, rotation, back;
    toOrigin.setTranslation(-c);
    rotation.setRotation(a);
    back.setTranslation(c);
    // The rightmost factor acts first: about (1, 0) by a quarter turn the origin goes to (-1, 0),
    // then (0, -1), then (1, -1).
    return *this = back * rotation * toOrigin;
}

C_matrix &C_matrix::setMirror(char axis)
{
    // An unknown letter gives the identity rather than a singular matrix.
    const bool mirror = axis == 'M' || axis == 'm';
    return setRows(1, 0, 0, 0, mirror ? -1 : 1, 0);
}

C_matrix &C_matrix::setMirrorLine(const C_point &p, const C_point &q)
{
    // Two equal points give no direction, so the result is the identity.
    if (p == q)
        return setMirror('U');
    // The sense of the line does not matter to a reflection, so a sloping line is measured from
    // its lower point to its upper one.
    double a;
    if (p.y == q.y)
        a = 0.0;
    else if (p.x == q.x)
        a = pi / 2;
    else if (p.y < q.y)
        a = lineAngle(p, q);
    else
        a = lineAngle(q, p);
    C_matrix toOrigin, unrotate, mirror, rotate, back;
    toOrigin.setTranslation(-p);
    unrotate.setRotation(-a);
    mirror.setMirror('M');
    rotate.setRotation(a);
    back.setTranslation(p);
    // Lays the line on the x axis, mirrors there and undoes the move. For the line from (2, 0) to
    // (2, 5) the point (3, 1) becomes (1, 1), then (1, -1), mirrored (1, 1), then (-1, 1) and
    // finally (1, 1).
    return *this = back * rotate * mirror * unrotate * toOrigin;
}

C_matrix C_matrix::operator*(const C_matrix &b) const
{
    // The sums go into a matrix of their own, so either operand may also be the target of the
    // assignment, as in operator*=.
    C_matrix product;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            product.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    return product;
}

// Puts b in front of the transformation already held: a point then goes through b first.
C_matrix &C_matrix::operator*=(const C_matrix &b)
{
    return *this = *this * b;
}

double C_matrix::determinant() const
{
    return m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] + m[0][2] * m[1][0] * m[2][1] -
           m[0][2] * m[1][1] * m[2][0] - m[0][0] * m[1][2] * m[2][1] - m[0][1] * m[1][0] * m[2][2];
}

// Cramer's rule: entry [i][j] is the determinant of a with column i replaced by e_j, over det a.
C_matrix C_matrix::inverse(const C_matrix &a)
{
    const double d = a.determinant();
    // Only a determinant of exactly 0 counts as singular. The caller cannot tell that case from
    // the result, which is a itself.
    if (d == 0.0)
        return a;
    C_matrix result;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            C_matrix replaced = a;
            // The comparisons become 1 or 0 and so form the unit column e_j. For a scale of 2 and
            // 4 the determinant is 8, and entry [0][0] becomes 4 / 8 = 0.5.
            replaced.setColumn(i, j == 0, j == 1, j == 2);
            result.m[i][j] = replaced.determinant() / d;
        }
    return result;
}

// The third column holds the right-hand sides and the third row is not read. For x + y = 3 and x -
// y = 1 the determinant is -2, which gives x = 2 and y = 1.
bool C_matrix::solve(C_point &out) const
{
    const double det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    // The limit is absolute, so it depends on the scale of the equations: coefficients around 1e-4
    // give a determinant around 1e-8 and count as singular.
    if (std::fabs(det) <= 1e-7)
        return false;
    out.set((m[0][2] * m[1][1] - m[1][2] * m[0][1]) / det, (m[1][2] * m[0][0] - m[0][2] * m[1][0]) / det);
    return true;
}

// The direction in which the x axis is mapped, read from the first column; the second column plays
// no part.
double C_matrix::rotationAngle() const
{
    if (m[0][0] != 0.0)
        return std::atan2(m[1][0], m[0][0]);
    return m[1][0] > 0.0 ? pi / 2 : -pi / 2;
}

// A reflection's linear part has the form [c s; s -c]: its diagonal sums to 0 and it is symmetric.
// A quarter turn also has the diagonal sum 0, but its other entries are -1 and 1, so it fails the
// second test. Mirroring with unequal scales, such as 2 and -1, fails the first.
bool C_matrix::isMirror() const
{
    return std::fabs(m[0][0] + m[1][1]) < 0.00001 && std::fabs(m[0][1] - m[1][0]) < 0.00001;
}

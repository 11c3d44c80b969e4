#pragma once

#include <ostream>

// The value types of all plane geometry: a point or vector, an axis-parallel box and a 3x3
// homogeneous transformation. Angles are radians, counter-clockwise from the positive x axis.

template <class T> class C_tlist;

// The only tolerance of point equality; the geometric tolerances live in the operations that
// need them.
inline constexpr double pointEpsilon = 1e-12;

// The largest coordinate of a drawing: a million kilometres, beyond any sheet, yet small enough
// that lengths far below a millimetre still tell points apart and that products of coordinates
// stay far from overflow.
inline constexpr double largestCoordinate = 1e12;

class C_point
{
public:
    double x = 0.0;
    double y = 0.0;

    C_point() = default;
    C_point(double px, double py) : x(px), y(py) {}

    C_point &set(double px, double py)
    {
        x = px;
        y = py;
        return *this;
    }
    void getXY(double &px, double &py) const
    {
        px = x;
        py = y;
    }

    C_point operator+(const C_point &q) const { return {x + q.x, y + q.y}; }
    C_point operator-(const C_point &q) const { return {x - q.x, y - q.y}; }
    C_point operator-() const { return {-x, -y}; }
    C_point &operator+=(const C_point &q)
    {
        x += q.x;
        y += q.y;
        return *this;
    }
    C_point &operator-=(const C_point &q)
    {
        x -= q.x;
        y -= q.y;
        return *this;
    }
    C_point operator*(double f) const { return {x * f, y * f}; }
    C_point operator/(double d) const { return {x / d, y / d}; }
    C_point &operator*=(double f)
    {
        x *= f;
        y *= f;
        return *this;
    }

    double distance(const C_point &q) const;
    double squaredDistance(const C_point &q) const
    {
        const double dx = x - q.x, dy = y - q.y;
        return dx * dx + dy * dy;
    }
    double length() const;
    double cross(const C_point &q) const { return x * q.y - q.x * y; }
    double dot(const C_point &q) const { return x * q.x + y * q.y; }

    // Equal when both coordinates differ by less than the point epsilon.
    bool operator==(const C_point &q) const;

    // Angle of the vector from this point to q, in -pi..pi.
    double angleTo(const C_point &q) const;
    C_point &setPolar(const C_point &base, double r, double a);
    // The polar offset at angle a plus a quarter turn.
    C_point offsetNormal(double r, double a) const;
    bool isBetween(const C_point &c1, const C_point &c2) const;
    // Crossing-number test against the polygon whose edges join consecutive points; the polygon
    // is closed only when the last point repeats the first.
    bool isInsidePolygon(const C_tlist<C_point> &polygon) const;
};

// 1 when a <= b <= c or c <= b <= a.
bool valueBetween(double a, double b, double c);

// Whether both coordinates lie within the drawing's range (a NaN lies in no range).
bool isWithinDrawingRange(const C_point &p);

std::ostream &operator<<(std::ostream &out, const C_point &p);

class C_matrix;

class C_box
{
public:
    C_point min;
    C_point max;

    C_box() = default;
    C_box(const C_point &c1, const C_point &c2) { set(c1.x, c1.y, c2.x, c2.y); }
    C_box(double x1, double y1, double x2, double y2) { set(x1, y1, x2, y2); }
    // 'i' makes the empty box; any other kind all four values 0.
    explicit C_box(char kind);

    C_box &set(double x1, double y1, double x2, double y2);
    void getCornerPoints(C_point &minCorner, C_point &maxCorner) const
    {
        minCorner = min;
        maxCorner = max;
    }
    void getCorners(double &xmin, double &ymin, double &xmax, double &ymax) const
    {
        xmin = min.x;
        ymin = min.y;
        xmax = max.x;
        ymax = max.y;
    }

    bool isEmpty() const { return min.x > max.x; }
    C_box unite(const C_box &b) const;
    C_box &extend(const C_box &b);
    bool operator==(const C_box &b) const { return min == b.min && max == b.max; }
    bool isInside(const C_box &b) const;
    // Overlapping or touching within 0.0001.
    bool overlaps(const C_box &b) const;
    // Open interior: a point on the border is outside.
    bool containsPoint(const C_point &p) const;
    bool containsPointTolerant(const C_point &p) const;
    // 0 for areas equal within 0.00001, 1 when this box is the larger, -1 when the smaller.
    int compareArea(const C_box &b) const;
    C_box &transform(const C_matrix &m);
    C_box &setFromPoints(const C_tlist<C_point> &points);
    // Appends the closed outline as five new heap points; the list's owner frees them.
    void appendOutline(C_tlist<C_point> &points) const;
};

std::ostream &operator<<(std::ostream &out, const C_box &b);

class C_matrix
{
public:
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    C_matrix &setZero();
    C_matrix &setEntry(int row, int column, double value);
    C_matrix &setColumn(int j, double v0, double v1, double v2);
    C_matrix &setRows(double m00, double m01, double m02, double m10, double m11, double m12);
    C_matrix &setIdentity() { return setRows(1, 0, 0, 0, 1, 0); }
    C_matrix &setTranslation(const C_point &t);
    C_matrix &setScale(double sx, double sy);
    C_matrix &setRotation(double a);
    C_matrix &setRotationTranslation(double a, const C_point &t);
    C_matrix &setRotationAbout(const C_point &c, double a);
    // 'M'/'m' reflects in the x axis, 'U'/'u' and any other letter give the identity.
    C_matrix &setMirror(char axis);
    C_matrix &setMirrorLine(const C_point &p, const C_point &q);

    // The product this x b: applied to a point, b acts first.
    C_matrix operator*(const C_matrix &b) const;
    C_matrix &operator*=(const C_matrix &b);

    C_point transform(const C_point &p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]};
    }

    double determinant() const;
    // The inverse of a; a singular matrix comes back unchanged.
    static C_matrix inverse(const C_matrix &a);
    // Solves m00 x + m01 y = m02, m10 x + m11 y = m12; false (out unchanged) when singular.
    bool solve(C_point &out) const;
    double rotationAngle() const;
    bool isMirror() const;
};

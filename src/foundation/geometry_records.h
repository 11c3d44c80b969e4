#pragma once

#include "foundation/chunked_lists.h"
#include "foundation/geometry.h"
#include "foundation/strings.h"

#include <cstdint>
#include <numbers>
#include <vector>

// The plain data blocks that element classes embed and that the settings keep as prototypes.
// Field order, widths and defaults are fixed: the drawing file writes several of these fields
// one by one and the defaults file maps setting numbers onto them.

class C_geometric;
struct C_ellipse_geometry;

// A curve is full when its sweep covers the whole turn; elements store 7.0 or 8.0 for that.
inline constexpr double fullTurn = 2 * std::numbers::pi;
inline bool isFullSpan(double span)
{
    return span >= fullTurn || span <= -fullTurn;
}

// The angle brought into [0, 2 pi] by whole turns at once, so that a far angle costs no more
// than a near one (an angle of exactly 2 pi stays 2 pi). A NaN or infinite angle gives 0.
double wrapIntoTurn(double angle);

// Brings a sweep into counter-clockwise form: the span clamped to [-2 pi, 2 pi] and made
// positive (starting from the other end), the start brought into [0, 2 pi].
void normalizeSweep(double &start, double &span);

struct C_line_geometry
{
    C_point p1;
    C_point p2;

    C_line_geometry() = default;
    C_line_geometry(const C_point &start, const C_point &end) : p1(start), p2(end) {}
};

struct C_arc_geometry
{
    C_point cp;
    double rad = 0.0;
    double start = 0.0;
    double span = 0.0;
    uint8_t flags = 0; // bit 0: markPoint is valid
    C_point markPoint;

    C_arc_geometry() = default;
    C_arc_geometry(const C_point &centre, double radius, double startAngle, double sweep)
        : cp(centre), rad(radius), start(startAngle), span(sweep)
    {
    }

    C_ellipse_geometry toEllipse() const;
};

// The arc's one-line text form "A cx cy r start span" with twelve decimals, ended by a line
// feed, its centre moved by the offset.
C_string arcTextForm(const C_arc_geometry &arc, const C_point &offset);

struct C_ellipse_geometry
{
    C_point cp;
    double a = 0.0;
    double b = 0.0;
    double ang = 0.0;
    double start = 0.0;
    double span = 0.0;

    C_ellipse_geometry() = default;
    C_ellipse_geometry(const C_point &centre, double semiAxisA, double semiAxisB, double axisAngle,
                       double startParameter, double sweep)
        : cp(centre), a(semiAxisA), b(semiAxisB), ang(axisAngle), start(startParameter), span(sweep)
    {
    }

    // The point at parameter t: cp + R(ang) (a cos t, b sin t).
    C_point pointAt(double t) const;
    // The parameter angle of a point seen in the ellipse's own frame.
    double parameterOf(const C_point &p) const;
    // Squared distance from the ellipse point at the point's parameter angle.
    bool isOnEllipse(const C_point &p) const;
    // The parameter angle lies within the arc's sweep, widened by 0.001 at both ends.
    bool isParameterInSpan(double t) const;
    // The same for the point's parameter angle.
    bool isPointInSpan(const C_point &p) const;
    // A world point in the ellipse's own frame (centre at the origin, first axis along x), and
    // back.
    C_point toFrame(const C_point &p) const;
    C_point fromFrame(const C_point &q) const;
    // The image under an affine map (scaling, shear and mirroring included): the centre and
    // the principal axes of the image, the first found becoming `a`. A full ellipse gets the
    // span 8.0; an arc keeps its ends and middle, and a mirroring leaves its span negative.
    void transform(const C_matrix &m);
};

// The circular arcs through the start, middle and end of equal steps of the ellipse's
// parameter, in its sense: the steps are halved until the arcs keep within the tolerance of
// the ellipse at the quarters of each step, at most down to 4608 steps a turn. False, with no
// arcs, for an ellipse without area (three of its points on a line) or without sweep.
bool arcsAlong(const C_ellipse_geometry &ellipse, double tolerance,
               std::vector<C_arc_geometry> &arcs);

struct C_spline_curve
{
    int16_t kind = 0;
    int16_t typ = 0; // bit 1: closed
    double pieceStart = -1.0;
    double pieceEnd = -1.0;
    C_mplist points; // vertex, start tangent, end tangent, vertex, ...

    C_spline_curve() = default;
    C_spline_curve(const C_spline_curve &other);
    C_spline_curve &operator=(const C_spline_curve &other) = default;

    int segmentCount() const { return (points.count() - 1) / 3; }
    // Hermite coefficient vectors of segment i, highest power first.
    void segmentCoefficients(int i, C_point coefficients[4]) const;
    C_point pointAt(int i, double t) const;
    // A box that holds the whole segment: the box of its Bezier control points.
    C_box segmentBox(int i) const;
    // Maps every vertex and tangent by the matrix (tangents are directions: no translation).
    void transform(const C_matrix &m);
};

struct C_attributes
{
    uint8_t colour = 0;
    uint8_t lineType = 0;
    uint8_t pen = 1;
    uint8_t layer = 1;
    double scale = 1.0;
};

struct C_hatch_params
{
    uint8_t fillColour = 0;
    uint8_t flag1 = 0; // line type of the hatch
    uint8_t flag2 = 1; // hatch option 1 to 4
    uint8_t flag3 = 1; // layer of the hatch
    double distance = 10.0;
    double angle = std::numbers::pi / 4;

    C_hatch_params() = default;
    C_hatch_params(uint8_t colour, uint8_t f1, uint8_t f2, uint8_t f3)
        : fillColour(colour), flag1(f1), flag2(f2), flag3(f3)
    {
    }
};

struct C_text_params
{
    C_point position;
    double angle = 0.0;
    float slant = 0.0f;
    float height = 2.5f;
    float widthFactor = 1.0f;
    float charAdvance = 0.2f;
    float lineAdvance = 1.0f;
    uint8_t option = 0; // 0 left, 1 centred, 2 right
    uint8_t reserved = 0;
    int16_t lineCount = 0;
    int16_t longestLine = 0;
    C_string font;
    C_string text;

    long double blockHeight() const;
    long double blockWidth() const;
    // The number of lines of the text and the characters of its longest line; a last line
    // without its LF counts.
    void measureLines(int16_t &lines, int16_t &longest) const;
    // Sets the line count and the longest line from the text and ends its last line with an LF.
    void countLines();
    void measureAsOneLine();
};

struct C_dim_record
{
    C_point p1;
    C_point p2;
    C_geometric *e1 = nullptr;
    int8_t of1 = 0;
    C_geometric *e2 = nullptr;
    int8_t of2 = 0;
    C_point intersection;
    double lld = 0.0;
    double dtd = 1.0;
    double pct = 1.0;
    double angle = 0.0;
    double mhld = 0.0;
    double scaleFactor = 1.0;
    double scaleFactor2 = 0.0;
    double axoAngleI = 0.0;
    double axoAngleJ = 0.0;
    double textDirection = 0.0;
    double textDistance = 0.0;
    double arcStart = 0.0;
    double arcSpan = 0.0;
    int16_t axoType = 0;
    int16_t axoPlane = 0;
    int16_t copyMark = 0;
    uint8_t decimals = 2;
    uint8_t arrowType = 2;
    int8_t toleranced = 0;
    int8_t nc = 0;
    int8_t sh = 0;
    uint8_t type = 0;
    int8_t hv = 0;
    int8_t ps = 0;
    uint8_t frameKind = 0;  // style number 0..4
    uint8_t radiusForm = 0; // switch bits of value 1 and 2
    float height = 2.5f;
    float charAdvance = 0.2f;
    C_string font{"mass"};
    C_string text;
    C_string note;
    C_string upper;
    C_string lower;
    char prefix = 0;
    C_string suffix;

    C_dim_record() = default;
    // A copy refers to no element.
    C_dim_record(const C_dim_record &other);
    C_dim_record &operator=(const C_dim_record &other) = default;
};

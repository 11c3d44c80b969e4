#include "dxf_translation.h"
#include "dxf_entity_chunks.h"
#include "dxf_events.h"
#include "dxf_fit_spline.h"
#include "dxf_hatch_patterns.h"
#include "dxf_polyline_widths.h"
#include "dxf_spline_pieces.h"
#include "dxf_text_codes.h"

#include "settings/cp1252.h"
#include "settings/messages.h"
#include "settings/palette.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <istream>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct C_xy
{
    double x = 0;
    double y = 0;
};

// passedOver: an object the program cannot make, counted where the drawing holds it.
// constructionLine: an endless line (or a ray) through its first point towards its second,
// drawn across the drawing's extent.
enum class T_shape { point, line, ellipse, ellipseArc, spline, text, insert, hatch, dimension,
                     passedOver, constructionLine };

// What a dimension's definition points measure, and the points it keeps of them (DXF group
// codes): linear and aligned 13, 14, the dimension line's point 10 and, for the direction of a
// linear one, 13 moved a unit along it; radius the centre 10 and 15 on the circle; diameter the
// ends 15 and 10; an angle between two lines 13 to 14 and 15 to 10, on the side of the arc's
// point 16; an angle by three points the vertex 15, 13 and 14, the arc through 10. The text's
// middle 11 comes last.
enum class T_measure { linear, aligned, radius, diameter, angle2Lines, angle3Points };

// What a dimension shows of its value besides what its points measure: the factor of its
// lengths, the length the file says it measured (group 42), its deviations up and down (none
// when empty), and whether its block's text shows the limits in place of the value.
struct C_dimension_value
{
    double lengthFactor = 1.0;
    std::optional<double> measured;
    std::string upper;
    std::string lower;
    bool limits = false;
};

// A line weight in hundredths of a millimetre, or one of these that take it from elsewhere.
constexpr int byLayerWeight = -1;
constexpr int byBlockWeight = -2;

// One element of the drawing or of a block, by points, so that an insert places
// it by transforming its points, whatever the placement: a circle or an ellipse
// by its centre and the ends of two conjugate semi-axes, the second a quarter turn
// counter-clockwise from the first (a circle's two perpendicular radii), and as an
// arc also by its start, end and middle, counter-clockwise from start to end; a text
// by its position, the end of its base line and the top above its position.
struct C_shape
{
    T_shape kind = T_shape::line;
    std::string layer;
    int colour = 7;
    std::string lineType;
    int lineWeight = byLayerWeight;
    std::vector<C_xy> points;
    int degree = 0;
    // A spline: its knots and the weights of its control points, as the file gives them.
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<std::string> lines;
    std::string font;
    double widthFactor = 1.0;
    double slant = 0.0;   // degrees
    // Which end of a text's base line its position is: 0 the start, 1 the middle, 2 the end.
    int alignment = 0;
    // A hatch: the edges of its boundary loops, a solid fill or families of lines.
    std::vector<C_shape> edges;
    bool solid = false;
    std::vector<C_hatch_family> families;
    // An insert: the block, and its placement through points (origin, x and y
    // unit ends); an array of inserts, its columns and rows, also by the ends of the steps
    // from one column and one row to the next.
    std::string block;
    int columns = 1;
    int rows = 1;
    // A dimension: what it measures and the file's text in place of the value (in lines), with
    // its block, which draws it, standing in for what the program cannot dimension.
    T_measure measure = T_measure::linear;
    C_dimension_value value;
    // A construction line that starts at its first point.
    bool ray = false;
    // Drawn on a layout's sheet, not in the model.
    bool paper = false;
};

// The affine map of a placement: x' = a x + b y + e, y' = c x + d y + f.
struct C_placement
{
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    C_xy apply(C_xy p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
    // Where a direction goes: the placement without its shift.
    C_xy turn(C_xy p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
    C_placement then(const C_placement &outer) const
    {
        return {outer.a * a + outer.b * c,           outer.a * b + outer.b * d,
                outer.c * a + outer.d * c,           outer.c * b + outer.d * d,
                outer.a * e + outer.b * f + outer.e, outer.c * e + outer.d * f + outer.f};
    }
};

// How far the semi-axes of a placed circle may differ, relative to the longer one, for it to
// stay a circle; and how short the minor semi-axis of an ellipse may become before the ellipse
// is a line.
constexpr double roundness = 1e-9;
constexpr double flatness = 1e-9;

// Coordinates beyond this size lie far outside any drawing; they would not even read back as
// numbers of the program where they come near the largest double.
constexpr double maxCoordinate = 1e12;

// How far, in millimetres, the cubic pieces of a rational spline, or of one of a degree above 3,
// may lie from the curve.
constexpr double splineTolerance = 0.001;
// How far, in millimetres, the lines that bound a hatch along a spline edge may lie from it.
constexpr double boundaryTolerance = 0.005;

bool usable(double value)
{
    return std::isfinite(value) && std::abs(value) <= maxCoordinate;
}

bool usable(const std::vector<C_xy> &points)
{
    for (const C_xy &p : points)
        if (!usable(p.x) || !usable(p.y))
            return false;
    return true;
}

C_xy polar(C_xy centre, double radius, double angle)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

double distance(C_xy p, C_xy q)
{
    return std::hypot(q.x - p.x, q.y - p.y);
}

C_xy plus(C_xy p, C_xy q)
{
    return {p.x + q.x, p.y + q.y};
}

C_xy minus(C_xy p, C_xy q)
{
    return {p.x - q.x, p.y - q.y};
}

double dot(C_xy p, C_xy q)
{
    return p.x * q.x + p.y * q.y;
}

double cross(C_xy p, C_xy q)
{
    return p.x * q.y - p.y * q.x;
}

double angleOf(C_xy direction)
{
    return std::atan2(direction.y, direction.x);
}

// The semi-axes of the ellipse c + u cos t + v sin t: the longest one, where the square of
// the distance from c, (u.u + v.v)/2 + (u.u - v.v)/2 cos 2t + u.v sin 2t, is largest, and the
// shortest a quarter of the parameter further.
std::pair<C_xy, C_xy> principalAxes(C_xy u, C_xy v)
{
    const double t = 0.5 * std::atan2(2 * dot(u, v), dot(u, u) - dot(v, v));
    const double cos = std::cos(t);
    const double sin = std::sin(t);
    return {{u.x * cos + v.x * sin, u.y * cos + v.y * sin},
            {v.x * cos - u.x * sin, v.y * cos - u.y * sin}};
}

// The map of the object coordinates of an element with this extrusion direction (the normal of
// its plane) to the drawing: the plane's x axis is the world's y axis crossed with the normal
// when the normal is near to the world's z axis, else the world's z axis crossed with it, and
// the plane's y axis is the normal crossed with its x axis. The drawing shows the plane as seen
// from above, so a plane at a slant is projected onto the drawing, its elevation along the
// normal included.
C_placement objectPlacement(double nx, double ny, double nz, double elevation)
{
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!std::isfinite(length) || length == 0 || !std::isfinite(elevation))
        return {};
    nx /= length;
    ny /= length;
    nz /= length;
    constexpr double nearZ = 1.0 / 64;
    // x = (0, 1, 0) x n or (0, 0, 1) x n, then y = n x x.
    double xx = nz, xy = 0, xz = -nx;
    if (std::abs(nx) >= nearZ || std::abs(ny) >= nearZ) {
        xx = -ny;
        xy = nx;
        xz = 0;
    }
    const double xLength = std::sqrt(xx * xx + xy * xy + xz * xz);
    xx /= xLength;
    xy /= xLength;
    xz /= xLength;
    const double yx = ny * xz - nz * xy;
    const double yy = nz * xx - nx * xz;
    return {xx, yx, xy, yy, elevation * nx, elevation * ny};
}

// The placement that maps as the given one does without its shift, and keeps the point fixed.
C_placement about(C_placement placement, C_xy fixed)
{
    placement.e = fixed.x - placement.turn(fixed).x;
    placement.f = fixed.y - placement.turn(fixed).y;
    return placement;
}

// Where the placement turns the direction of the angle, in degrees.
double placedAngle(double degrees, const C_placement &placement)
{
    const double angle = degrees * std::numbers::pi / 180;
    return angleOf(placement.turn({std::cos(angle), std::sin(angle)})) * 180 / std::numbers::pi;
}

// The points of the shape where the placement puts them.
std::vector<C_xy> placedPoints(const std::vector<C_xy> &points, const C_placement &placement)
{
    std::vector<C_xy> placed;
    placed.reserve(points.size());
    for (const C_xy &p : points)
        placed.push_back(placement.apply(p));
    return placed;
}

// DXF names are compared without regard to case.
std::string upperCase(std::string name)
{
    for (char &c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string lowerCase(std::string name)
{
    for (char &c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The number of a group's value; not a number where the value is none.
double groupNumber(std::string_view value)
{
    double number = std::numeric_limits<double>::quiet_NaN();
    if (value.starts_with('+'))
        value.remove_prefix(1);
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

// The whole number of a group's value; 0 where the value is none, so that no value of a file
// becomes an integer it cannot hold.
int groupInteger(std::string_view value)
{
    const double number = groupNumber(value);
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
               ? static_cast<int>(number)
               : 0;
}

// The parts of the text between the separators.
std::vector<std::string> partedBy(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        parts.emplace_back(text.substr(at, end - at));
        if (end == std::string_view::npos)
            return parts;
        at = end + separator.size();
    }
}

// The block records and dimension styles of a drawing are kept up to this many each.
constexpr std::size_t maxBlockRecords = 1000000;

// The dimension variables the import reads, by the group codes a dimension style and a
// dimension's own override give them with: the arrow length (41), the factor of the lengths
// (144), and deviations up (47) and down (48) shown as a tolerance (71) or as limits (72).
struct C_dimension_variables
{
    double arrowSize = 2.5;
    double lengthFactor = 1.0;
    bool tolerance = false;
    bool limits = false;
    double plus = 0.0;
    double minus = 0.0;

    void set(int code, double value)
    {
        if (!usable(value))
            return;
        switch (code) {
        case 41: arrowSize = value; break;
        case 144: lengthFactor = value; break;
        case 47: plus = value; break;
        case 48: minus = value; break;
        case 71: tolerance = value != 0; break;
        case 72: limits = value != 0; break;
        default: break;
        }
    }
};

// The group code of a dimension variable of the header; 0 for another variable.
int headerDimensionCode(const std::string &key)
{
    static const std::map<std::string, int> codes{{"$DIMASZ", 41}, {"$DIMLFAC", 144},
                                                  {"$DIMTP", 47},  {"$DIMTM", 48},
                                                  {"$DIMTOL", 71}, {"$DIMLIM", 72}};
    const auto found = codes.find(key);
    return found == codes.end() ? 0 : found->second;
}

// The decimals of a dimension's value, and at most those of its deviations.
constexpr int valueDecimals = 2;
constexpr int toleranceDecimals = 6;

// A number as a dimension writes it: rounded to the decimals, without trailing zeros.
std::string decimalText(double value, int decimals)
{
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    std::string text = digits;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

// The point by the distance along the unit direction from p.
C_xy away(C_xy p, C_xy direction, double by)
{
    return {p.x + direction.x * by, p.y + direction.y * by};
}

bool same(C_xy p, C_xy q)
{
    return p.x == q.x && p.y == q.y;
}

// A text block's line pitch in heights: a line and the line advance 0.7.
constexpr double linePitch = 1.7;
// A text's box along its line in heights at the width factor 1: for each character its cell,
// 0.7 wide, and the advance of 0.2 cells after it that the program's texts have. A text centred
// on a point has the middle of its box half an advance before the point.
constexpr double cellWidth = 0.7;
constexpr double characterAdvance = 0.2 * cellWidth;
double boxWidth(std::size_t characters)
{
    return static_cast<double>(characters) * (cellWidth + characterAdvance);
}

// The line broken at word spaces into lines of at most the number of characters; a word longer
// than that stands on a line of its own.
std::vector<std::string> brokenAtSpaces(const std::string &line, std::size_t characters)
{
    std::vector<std::string> lines;
    std::string_view rest = line;
    while (rest.size() > characters) {
        std::size_t at = rest.rfind(' ', characters);
        if (at == std::string_view::npos || at == 0)
            at = rest.find(' ', characters);
        if (at == std::string_view::npos)
            break;
        lines.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    lines.emplace_back(rest);
    return lines;
}

// A paragraph text's lines broken where they pass its reference width, as many characters of
// the program's texts as fit it at the height; lines without a width stay as they are.
std::vector<std::string> wrappedLines(const std::vector<std::string> &lines, double width,
                                      double height)
{
    const double fitting = width / boxWidth(1) / height;
    if (!(fitting >= 1) || !usable(fitting))
        return lines;
    std::vector<std::string> wrapped;
    for (const std::string &line : lines)
        for (std::string &part : brokenAtSpaces(line, static_cast<std::size_t>(fitting)))
            wrapped.push_back(std::move(part));
    return wrapped;
}

// Where a text's reference point lies: its height above the start of the text's base line, in
// text heights, and the alignment along the base line.
struct C_text_anchor
{
    double up = 0.0;
    int alignment = 0;
};

// A DXF TEXT's justification: horizontal left, centre, right, aligned, middle, fit; vertical
// base line, bottom, middle, top. The bottom is that of the program's text box, half a line
// advance below the base line; the middle and top are those of the letters' height. An aligned
// or fitted text is centred between its two points.
C_text_anchor textAnchor(int horizontal, int vertical)
{
    if (horizontal == 3 || horizontal == 5)
        return {0.0, 1};
    if (horizontal == 4)
        return {0.5, 1};
    constexpr std::array<double, 4> ups{0.0, -0.35, 0.5, 1.0};
    const double up =
        vertical >= 0 && vertical <= 3 ? ups[static_cast<std::size_t>(vertical)] : 0.0;
    return {up, horizontal == 1 || horizontal == 2 ? horizontal : 0};
}

// An MTEXT's attachment point, 1 to 9: top, middle, bottom rows of left, centre, right. Its
// lines span from the top of the first one's letters to the base line of the last one.
C_text_anchor mtextAnchor(int attachment, std::size_t lineCount)
{
    const int point = attachment >= 1 && attachment <= 9 ? attachment - 1 : 0;
    const double span = 1.0 + linePitch * static_cast<double>(lineCount - 1);
    return {1.0 - 0.5 * static_cast<double>(point / 3) * span, point % 3};
}

// The diameter sign of the program's texts (Windows-1252).
constexpr unsigned char diameterSign = 0xD8;

// The diameter sign of the dimension font.
constexpr char dimensionDiameterSign = '}';

// The text with the diameter signs of the program's texts as the dimension font's.
std::string inDimensionFont(std::string text)
{
    std::replace(text.begin(), text.end(), static_cast<char>(diameterSign), dimensionDiameterSign);
    return text;
}

// The lines of a text as one line.
std::string joinedLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += (text.empty() ? "" : " ") + line;
    return text;
}

// What stands before and after "<>", the value, in a dimension's text.
struct C_around_value
{
    std::string prefix;
    std::string suffix;
};

// The text around the value; nothing around it for no text, which shows the value alone, and
// none for a text in place of the value.
std::optional<C_around_value> aroundValue(const std::string &text)
{
    if (text.empty())
        return C_around_value{};
    const std::size_t value = text.find("<>");
    if (value == std::string::npos)
        return std::nullopt;
    return C_around_value{text.substr(0, value), text.substr(value + 2)};
}

// A number a text shows, and how far a value may lie from it and still show as it: half a unit
// of its last decimal.
struct C_shown_number
{
    double value = 0;
    double tolerance = 0;
};

// The number the text begins with, with a decimal point or comma, after a sign of letters or
// the diameter sign ("R", "M", "SR"); none for a text that begins otherwise.
std::optional<C_shown_number> leadingNumber(std::string_view text)
{
    const auto digitAt = [text](std::size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
    };
    std::size_t end = 0;
    while (end < text.size() && (std::isalpha(static_cast<unsigned char>(text[end])) ||
                                 static_cast<unsigned char>(text[end]) == diameterSign))
        ++end;
    if (!digitAt(end))
        return std::nullopt;
    std::string number;
    while (digitAt(end))
        number += text[end++];
    int decimals = 0;
    if (end < text.size() && (text[end] == '.' || text[end] == ',') && digitAt(end + 1)) {
        number += '.';
        for (++end; digitAt(end); ++decimals)
            number += text[end++];
    }
    return C_shown_number{groupNumber(number), 0.5 * std::pow(10.0, -decimals)};
}

// The texts of a dimension call: its attribute (none, "fixed" or "diam"), its main, front and
// back texts, and the fit or the deviations of its tolerance.
struct C_dimension_texts
{
    const char *attribute = nullptr;
    std::string main;
    std::string front;
    std::string back;
    std::string fit;
    std::string upper;
    std::string lower;
};

// The spacing of the lines of the ANSI hatch patterns at scale 1; their lines run at 45 degrees.
constexpr double ansiSpacing = 3.175;
constexpr double ansiAngle = 45.0;

// Millimetres in a drawing unit by the number of $INSUNITS: inch, foot, mile, millimetre,
// centimetre, metre, kilometre, microinch, mil, yard, angstrom, nanometre, micrometre,
// decimetre, decametre, hectometre, and from 21 on the US survey foot, inch, yard and mile.
// Drawings without a unit (0) and those in astronomical units stay as they are.
double millimetresPerUnit(int units)
{
    constexpr double surveyFoot = 1200.0 / 3937 * 1000;
    constexpr std::array<double, 25> millimetres{
        1.0,     25.4,   304.8,           1609344.0,      1.0,     10.0,   1000.0,
        1e6,     2.54e-5, 0.0254,         914.4,          1e-7,    1e-6,   1e-3,
        100.0,   1e4,    1e5,             1.0,            1.0,     1.0,    1.0,
        surveyFoot, surveyFoot / 12, surveyFoot * 3, surveyFoot * 5280};
    return units >= 0 && units < static_cast<int>(millimetres.size())
               ? millimetres[static_cast<std::size_t>(units)]
               : 1.0;
}

class C_dxf_reader
{
public:
    C_dxf_reader(std::vector<C_hatch_pattern> patterns, std::vector<C_polyline_widths> widths)
        : patterns(std::move(patterns)), widePolylines(std::move(widths))
    {
    }

    // Takes each element of the drawing once it is complete; the blocks are kept.
    std::function<void(const C_shape &)> drawn;
    std::map<std::string, std::vector<C_shape>> blocks;
    // The points of the blocks that an insert puts at its own point, where they are not the
    // origin.
    std::map<std::string, C_xy> basePoints;
    std::map<std::string, int> layerColours;
    std::map<std::string, std::string> layerLineTypes;
    std::map<std::string, int> layerLineWeights;
    std::map<std::string, bool> layersOff;
    int units = 0;   // $INSUNITS
    std::optional<C_xy> extentMin;
    std::optional<C_xy> extentMax;
    // The dimension variables of the header, which a dimension style not in the file takes, and
    // the text height of the dimension style, in the drawing's unit.
    C_dimension_variables headerDimensions;
    double dimensionTextHeight = 2.5;

    // Takes in what dxflib read, with the attributes, extrusion and groups it was read with.
    void take(const C_dxf_event &event)
    {
        attributes = event.attributes;
        paperSpace = inPaperBlock || event.groups.paperSpace;
        extrusion = event.extrusion;
        groups = &event.groups;
        const auto &data = event.data;
        switch (event.kind) {
        case T_dxf_event::variableInt: {
            const auto &variable = std::get<C_dxf_variable>(data);
            return setVariableInt(variable.key, variable.integer, 0);
        }
        case T_dxf_event::variableString: {
            const auto &variable = std::get<C_dxf_variable>(data);
            return setVariableString(variable.key, variable.text, 0);
        }
        case T_dxf_event::variableVector: {
            const auto &variable = std::get<C_dxf_variable>(data);
            return setVariableVector(variable.key, variable.x, variable.y, 0, 0);
        }
        case T_dxf_event::layer: return addLayer(std::get<DL_LayerData>(data));
        case T_dxf_event::textStyle: return addTextStyle(std::get<DL_StyleData>(data));
        case T_dxf_event::block: return addBlock(std::get<DL_BlockData>(data));
        case T_dxf_event::endBlock: return endBlock();
        case T_dxf_event::point: return addPoint(std::get<DL_PointData>(data));
        case T_dxf_event::line: return addLine(std::get<DL_LineData>(data));
        case T_dxf_event::arc: return addArc(std::get<DL_ArcData>(data));
        case T_dxf_event::circle: return addCircle(std::get<DL_CircleData>(data));
        case T_dxf_event::ellipse: return addEllipse(std::get<DL_EllipseData>(data));
        case T_dxf_event::hatch: return addHatch(std::get<DL_HatchData>(data));
        case T_dxf_event::hatchEdge: return addHatchEdge(std::get<C_hatch_edge>(data));
        case T_dxf_event::solid:
        case T_dxf_event::trace: return addFilledCorners(std::get<DL_TraceData>(data));
        case T_dxf_event::dimAligned: return addDimension(data, &C_dxf_reader::addDimAlign);
        case T_dxf_event::dimLinear: return addDimension(data, &C_dxf_reader::addDimLinear);
        case T_dxf_event::dimRadial: return addDimension(data, &C_dxf_reader::addDimRadial);
        case T_dxf_event::dimDiametric:
            return addDimension(data, &C_dxf_reader::addDimDiametric);
        case T_dxf_event::dimAngular: return addDimension(data, &C_dxf_reader::addDimAngular);
        case T_dxf_event::dimAngular3P:
            return addDimension(data, &C_dxf_reader::addDimAngular3P);
        case T_dxf_event::dimOrdinate: return addDimensionBlock();
        case T_dxf_event::spline: return addSpline(std::get<DL_SplineData>(data));
        case T_dxf_event::controlPoint:
            return addControlPoint(std::get<DL_ControlPointData>(data));
        case T_dxf_event::knots: return addKnots(std::get<std::vector<double>>(data));
        case T_dxf_event::fitPoint: return addFitPoint(std::get<DL_FitPointData>(data));
        case T_dxf_event::polyline: return addPolyline(std::get<DL_PolylineData>(data));
        case T_dxf_event::vertex: return addVertex(std::get<DL_VertexData>(data));
        case T_dxf_event::text: return addText(std::get<DL_TextData>(data));
        case T_dxf_event::mtextChunk: return addMTextChunk(std::get<std::string>(data));
        case T_dxf_event::mtext: return addMText(std::get<DL_MTextData>(data));
        case T_dxf_event::attribute: return addAttribute(std::get<DL_AttributeData>(data));
        case T_dxf_event::insert: return addInsert(std::get<DL_InsertData>(data));
        case T_dxf_event::endEntity: return endEntity();
        case T_dxf_event::endSequence: return endSequence();
        case T_dxf_event::passedOver: return addPassedOver(std::get<C_dxf_object>(data));
        case T_dxf_event::face: return addFaceEdges(std::get<DL_TraceData>(data));
        case T_dxf_event::leader: return addLeader(std::get<DL_LeaderData>(data));
        case T_dxf_event::leaderVertex:
            return addLeaderVertex(std::get<DL_LeaderVertexData>(data));
        case T_dxf_event::xline: return addConstructionLine(std::get<DL_XLineData>(data), false);
        case T_dxf_event::ray: return addConstructionLine(std::get<DL_XLineData>(data), true);
        case T_dxf_event::variableDouble: {
            const auto &variable = std::get<C_dxf_variable>(data);
            if (variable.key == "$DIMTXT")
                dimensionTextHeight = variable.x;
            headerDimensions.set(headerDimensionCode(variable.key), variable.x);
            return;
        }
        }
    }

    void setVariableInt(const std::string &key, int value, int)
    {
        if (key == "$INSUNITS")
            units = value;
        headerDimensions.set(headerDimensionCode(key), value);
    }

    // The texts of files from AC1021 on are UTF-8; those of older files are in the drawing's
    // code page already.
    void setVariableString(const std::string &key, const std::string &value, int)
    {
        if (key == "$ACADVER")
            utf8 = value >= "AC1021";
    }

    // The extent the writer measured, in the drawing's unit.
    void setVariableVector(const std::string &key, double x, double y, double, int)
    {
        if (key == "$EXTMIN")
            extentMin = C_xy{x, y};
        else if (key == "$EXTMAX")
            extentMax = C_xy{x, y};
    }

    // Hands on the last element of the drawing, which nothing can add to any more.
    void finish()
    {
        if (!drawing.empty())
            drawn(drawing.back());
        drawing.clear();
    }

    void addLayer(const DL_LayerData &data)
    {
        const int colour = attributes.getColor();
        const std::string name = local(data.name);
        layerColours[name] = std::abs(colour);
        layerLineTypes[name] = attributes.getLinetype();
        layerLineWeights[name] = lineWeight();
        // A frozen layer (flag 1) is not drawn, as one switched off (a negative colour).
        layersOff[name] = data.off || colour < 0 || (data.flags & 1) != 0;
    }

    void addTextStyle(const DL_StyleData &data) { styleSlants[data.name] = data.obliqueAngle; }

    // The layouts are blocks of their own. The model's block stays empty, its elements standing
    // among the entities; the sheets of layouts other than the active one hold their elements,
    // which are drawn as those of the active sheet once every block is known.
    void addBlock(const DL_BlockData &data)
    {
        block = &blocks[data.name];
        const C_xy base{data.bpx, data.bpy};
        if (usable({base}) && !same(base, {}))
            basePoints[data.name] = base;
        const bool layout = data.name.starts_with('*');
        if (layout && data.name.find("Model_Space") != std::string::npos)
            block = &ignored;
        inPaperBlock = layout && data.name.find("Paper_Space") != std::string::npos;
        if (inPaperBlock) {
            paperSpace = true;
            sheets.push_back(data.name);
        }
    }
    void endBlock()
    {
        block = nullptr;
        inPaperBlock = false;
    }

    // Hands on the elements of the sheets kept in blocks.
    void drawSheets()
    {
        for (const std::string &sheet : sheets)
            for (const C_shape &shape : std::exchange(blocks[sheet], {}))
                drawn(shape);
    }

    // The points of the layer "Defpoints" are what a dimension measures, not drawn points. A
    // point lies in the drawing, as a line does, whatever its extrusion direction.
    void addPoint(const DL_PointData &data)
    {
        if (upperCase(attributes.getLayer()) != "DEFPOINTS")
            add(shape(T_shape::point, {{data.x, data.y}}));
    }

    void addLine(const DL_LineData &data)
    {
        add(shape(T_shape::line, {{data.x1, data.y1}, {data.x2, data.y2}}));
    }

    void addArc(const DL_ArcData &data)
    {
        const double start = data.angle1 * std::numbers::pi / 180;
        const double end = data.angle2 * std::numbers::pi / 180;
        if (std::isfinite(start) && std::isfinite(end))
            add(inObjectPlane(arc({data.cx, data.cy}, data.radius, start, end)));
    }

    void addCircle(const DL_CircleData &data)
    {
        add(inObjectPlane(circle({data.cx, data.cy}, data.radius)));
    }

    void addEllipse(const DL_EllipseData &data) { add(ellipse(data)); }

    // A hatch keeps the edges of its boundary loops; they arrive one by one after it.
    void addHatch(const DL_HatchData &data)
    {
        C_shape hatch = shape(T_shape::hatch, {});
        hatch.solid = data.solid;
        hatch.families = familiesOf(data);
        // The boundary lies in the hatch's plane, and its lines turn with it.
        hatchPlacement = currentObjectPlacement();
        for (C_hatch_family &family : hatch.families)
            family.angle = placedAngle(family.angle, hatchPlacement);
        add(hatch);
        this->hatch = lastShape();
    }

    void addHatchEdge(const C_hatch_edge &data)
    {
        if (!hatch)
            return;
        const std::size_t first = hatch->edges.size();
        if (!data.vertices.empty())
            addHatchPolyline(data.vertices);
        else if (data.type == 1)
            hatch->edges.push_back(shape(T_shape::line, {{data.x1, data.y1}, {data.x2, data.y2}}));
        else if (data.type == 2)
            addHatchArc(data);
        else if (data.type == 3)
            addHatchEllipseArc(data);
        else if (data.type == 4)
            addHatchSpline(data);
        for (std::size_t i = first; i < hatch->edges.size(); ++i)
            hatch->edges[i].points = placedPoints(hatch->edges[i].points, hatchPlacement);
    }

    // A dimension becomes one of the program's by the points it measures; one the program has
    // no kind for is drawn by its block, which holds its lines, arrows and texts where they stand
    // in the drawing.
    void addDimAlign(const DL_DimensionData &data, const DL_DimAlignedData &edge)
    {
        addDimension(data, T_measure::aligned,
                     {{edge.epx1, edge.epy1}, {edge.epx2, edge.epy2}, {data.dpx, data.dpy}});
    }
    void addDimLinear(const DL_DimensionData &data, const DL_DimLinearData &edge)
    {
        const C_xy first{edge.dpx1, edge.dpy1};
        addDimension(data, T_measure::linear,
                     {first, {edge.dpx2, edge.dpy2}, {data.dpx, data.dpy},
                      polar(first, 1.0, edge.angle * std::numbers::pi / 180)});
    }
    void addDimRadial(const DL_DimensionData &data, const DL_DimRadialData &edge)
    {
        addDimension(data, T_measure::radius, {{data.dpx, data.dpy}, {edge.dpx, edge.dpy}});
    }
    void addDimDiametric(const DL_DimensionData &data, const DL_DimDiametricData &edge)
    {
        addDimension(data, T_measure::diameter, {{edge.dpx, edge.dpy}, {data.dpx, data.dpy}});
    }
    void addDimAngular(const DL_DimensionData &data, const DL_DimAngular2LData &edge)
    {
        addDimension(data, T_measure::angle2Lines,
                     {{edge.dpx1, edge.dpy1}, {edge.dpx2, edge.dpy2}, {edge.dpx3, edge.dpy3},
                      {data.dpx, data.dpy}, {edge.dpx4, edge.dpy4}});
    }
    void addDimAngular3P(const DL_DimensionData &data, const DL_DimAngular3PData &edge)
    {
        addDimension(data, T_measure::angle3Points,
                     {{edge.dpx3, edge.dpy3}, {edge.dpx1, edge.dpy1}, {edge.dpx2, edge.dpy2},
                      {data.dpx, data.dpy}});
    }
    template <typename T_edge>
    void addDimension(const auto &data,
                      void (C_dxf_reader::*add)(const DL_DimensionData &, const T_edge &))
    {
        const auto &[dimension, edge] = std::get<std::pair<DL_DimensionData, T_edge>>(data);
        (this->*add)(dimension, edge);
    }

    void addSpline(const DL_SplineData &data)
    {
        add(shape(T_shape::spline, {}));
        spline = lastShape();
        if (spline)
            spline->degree = static_cast<int>(
                std::min<unsigned>(data.degree, std::numeric_limits<int>::max()));
        fitPoints.clear();
    }
    void addControlPoint(const DL_ControlPointData &data)
    {
        if (!spline)
            return;
        spline->points.push_back({data.x, data.y});
        spline->weights.push_back(data.w);
    }
    void addKnots(const std::vector<double> &knots)
    {
        if (spline)
            spline->knots = knots;
    }

    // A spline given only by the points it passes through gets the control points of a cubic
    // through them when it ends.
    void addFitPoint(const DL_FitPointData &data)
    {
        if (spline)
            fitPoints.push_back({data.x, data.y});
    }

    void addPolyline(const DL_PolylineData &data)
    {
        // The vertices that follow a polyline carry no extrusion of their own.
        polylinePlacement = currentObjectPlacement();
        polylineClosed = (data.flags & 1) != 0;
        splineFit = (data.flags & 4) != 0;
        vertices.clear();
        verticesRead = 0;
        inPolyline = true;
        while (nextWide < widePolylines.size() && widePolylines[nextWide].polyline < polylinesSeen)
            ++nextWide;
        const bool wide =
            nextWide < widePolylines.size() && widePolylines[nextWide].polyline == polylinesSeen;
        currentWidths = wide ? &widePolylines[nextWide] : nullptr;
        ++polylinesSeen;
    }
    // A polyline fitted to a spline (flag 4) is drawn through its fitted vertices; the frame
    // that steers them (flag 16) is not.
    void addVertex(const DL_VertexData &data)
    {
        if (!inPolyline)
            return;
        const C_segment_widths widths = widthsOf(verticesRead++);
        if (!splineFit || (groups->flags & 16) == 0)
            vertices.push_back({{data.x, data.y}, data.bulge, widths});
    }

    void addText(const DL_TextData &data)
    {
        const int horizontal = data.hJustification;
        const bool aligned = horizontal != 0 || data.vJustification != 0;
        C_xy at = aligned ? C_xy{data.apx, data.apy} : C_xy{data.ipx, data.ipy};
        const std::string characters = dxfTextCharacters(localText(data.text));
        double height = data.height;
        double widthFactor = data.xScaleFactor;
        double angle = data.angle;
        const C_xy from{data.ipx, data.ipy};
        const C_xy to{data.apx, data.apy};
        // The box of a text aligned (3) or fitted (5) between its two points spans them along the
        // line between them: its height grows or shrinks with its width, or its width factor
        // alone.
        const double span = distance(from, to);
        const double natural = boxWidth(characters.size()) * height * widthFactor;
        if ((horizontal == 3 || horizontal == 5) && span > 0 && natural > 0 &&
            usable(span / natural)) {
            angle = angleOf(minus(to, from));
            (horizontal == 3 ? height : widthFactor) *= span / natural;
            at = polar({(from.x + to.x) / 2, (from.y + to.y) / 2},
                       characterAdvance * height * widthFactor / 2, angle);
        }
        addText({characters}, at, textAnchor(horizontal, data.vJustification), height, angle,
                data.style, widthFactor);
        if (C_shape *text = lastShape())
            *text = inObjectPlane(*text);
        // The slant of the text's own, else that of its style.
        const auto style = styleSlants.find(data.style);
        const double slant = groups->slant.value_or(style == styleSlants.end() ? 0.0 : style->second);
        if (C_shape *text = lastShape(); text && std::isfinite(slant))
            text->slant = std::remainder(slant, 360.0);
    }

    // A paragraph text longer than one line of the file comes in chunks before its last part.
    void addMTextChunk(const std::string &text) { mtextChunks += text; }

    void addMText(const DL_MTextData &data)
    {
        const std::vector<std::string> lines = wrappedLines(
            mtextLines(localText(std::exchange(mtextChunks, {}) + data.text)), data.width,
            data.height);
        // dxflib gives the rotation in the unit of the file's writer, and takes the direction
        // 11/21 that may stand in its place for an angle without its quadrant.
        const bool turned = groups->turned;
        const double angle = !turned && groups->directed ? std::atan2(data.diry, data.dirx)
                                                         : data.angle;
        const C_xy at{data.ipx, data.ipy};
        addText(lines, at, mtextAnchor(data.attachmentPoint, lines.size()), data.height, angle,
                data.style, 1.0);
        // The position lies in the drawing. A rotation turns the text in its plane; a direction
        // lies in the drawing, and a plane seen from below mirrors the text across it.
        C_placement plane = currentObjectPlacement();
        const bool fromBelow = plane.a * plane.d - plane.b * plane.c < 0;
        if (!turned)
            plane = fromBelow ? C_placement{std::cos(2 * angle), std::sin(2 * angle),
                                            std::sin(2 * angle), -std::cos(2 * angle)}
                              : C_placement{};
        if (C_shape *text = lastShape())
            text->points = placedPoints(text->points, about(plane, at));
    }

    // The values of an insert's attributes follow it, each where it stands, and are drawn as
    // texts; an invisible one (flag 1) is not. The definitions in the block are no texts of
    // their own, they only prompt for the values (addAttributeDefinition).
    void addAttribute(const DL_AttributeData &data)
    {
        if ((groups->flags & 1) == 0)
            addText(data);
    }

    void addInsert(const DL_InsertData &data)
    {
        const C_xy at{data.ipx, data.ipy};
        const double angle = data.angle * std::numbers::pi / 180;
        C_shape insert = shape(T_shape::insert, {at, polar(at, data.sx, angle),
                                                 polar(at, data.sy, angle + std::numbers::pi / 2)});
        insert.block = data.name;
        // The copies of an array step along the insert's turned axes, not scaled with it; along
        // an axis without a step they would all lie in one place.
        insert.columns = data.colSp != 0 ? std::max(data.cols, 1) : 1;
        insert.rows = data.rowSp != 0 ? std::max(data.rows, 1) : 1;
        if (insert.columns > 1 || insert.rows > 1)
            insert.points.insert(insert.points.end(),
                                 {polar(at, data.colSp, angle),
                                  polar(at, data.rowSp, angle + std::numbers::pi / 2)});
        add(inObjectPlane(insert));
    }

    void endEntity()
    {
        if (inPolyline)
            endPolyline();
        if (spline && spline->points.empty())
            endFitSpline();
    }
    void endSequence()
    {
        if (inPolyline)
            endPolyline();
    }

    // The characters of the texts that the program's texts cannot hold, each with how often it
    // came.
    T_missing_characters missingCharacters;

private:
    struct C_vertex
    {
        C_xy at;
        double bulge = 0;
        C_segment_widths widths;
    };

    // What the object being taken in was read with.
    DL_Attributes attributes;
    // The object lies on a layout's sheet: it says so itself, or stands in a sheet's block.
    bool paperSpace = false;
    bool inPaperBlock = false;
    std::vector<std::string> sheets;
    std::array<double, 4> extrusion{0, 0, 1, 0};
    const C_entity_groups *groups = nullptr;
    std::map<std::string, double> styleSlants;
    // The names of the blocks by the handles of their records, the text heights of the
    // dimension styles by their names.
    std::map<std::string, std::string> blockNames;
    std::map<std::string, double> styleHeights;
    std::map<std::string, C_dimension_variables> dimensionStyles;
    // The element of the drawing that is being read: edges, control points and a slant may
    // still come for it.
    std::vector<C_shape> drawing;
    std::vector<C_shape> *block = nullptr;
    std::vector<C_shape> ignored;
    C_shape *spline = nullptr;
    C_shape *hatch = nullptr;
    // The vertices of the leader being read, and how its arrowhead looks.
    std::vector<C_xy> leaderVertices;
    bool leaderArrow = false;
    double leaderArrowSize = 2.5;
    std::vector<std::array<double, 2>> fitPoints;
    std::vector<C_hatch_pattern> patterns;
    std::size_t nextPattern = 0;
    std::vector<C_vertex> vertices;
    C_placement polylinePlacement;
    std::vector<C_polyline_widths> widePolylines;
    std::size_t nextWide = 0;
    std::size_t polylinesSeen = 0;
    // The widths of the polyline being read, null when it has none.
    const C_polyline_widths *currentWidths = nullptr;
    C_placement hatchPlacement;
    bool polylineClosed = false;
    bool splineFit = false;
    // The vertices of the polyline read so far, those not drawn among them.
    std::size_t verticesRead = 0;
    bool inPolyline = false;
    bool utf8 = false;
    // The true colour of an entity before and its colour number.
    mutable std::pair<int, int> lastTrueColour{-1, 0};
    std::string mtextChunks;

    // A text of the file in the drawing's code page, Windows-1252, a character it has not as
    // '?'. A text that is no UTF-8 was written in the code page, whatever the version says.
    std::string local(const std::string &text) const
    {
        if (!utf8 || !isUtf8(text.c_str()))
            return text;
        return utf8ToCp1252(text.c_str()).c_str();
    }

    // A text of an entity in the drawing's code page, as local gives it, but with a character of
    // a UTF-8 text that Windows-1252 has not as its code "\U+XXXX", as older files give it: the
    // codes make the characters the program's texts have for it, and those without one are
    // counted.
    std::string localText(const std::string &text)
    {
        std::string coded = utf8 && isUtf8(text.c_str()) ? unicodeCoded(text) : text;
        for (const char32_t character : charactersWithoutByte(coded))
            ++missingCharacters[character];
        return coded;
    }

    // The UTF-8 text in Windows-1252, a character it has not as its code.
    std::string unicodeCoded(const std::string &text)
    {
        std::string coded;
        for (const char32_t character : utf8Characters(text.c_str())) {
            const char byte = textByte(character);
            if (byte != '?' || character == '?') {
                coded += byte;
            } else if (character > 0xFFFF) {
                coded += '?';
                ++missingCharacters[character];
            } else {
                char code[8];
                std::snprintf(code, sizeof code, "\\U+%04X", static_cast<unsigned>(character));
                coded += code;
            }
        }
        return coded;
    }

    // The colour number of the entity read last; one that gives only a true colour (420) takes
    // the nearest number, that of the true colour before worked out once.
    int colourNumber() const
    {
        constexpr int byLayer = 256;
        const int colour = attributes.getColor();
        const int trueColour = attributes.getColor24();
        if (colour != byLayer || trueColour < 0)
            return colour;
        if (trueColour != lastTrueColour.first)
            lastTrueColour = {trueColour, nearestColourNumber(trueColour)};
        return lastTrueColour.second;
    }

    // The line weight of the entity or layer read last, group 370, as the file gives it: dxflib's
    // attributes would take a thickness (group 39) for it, and a layer's default weight for 1.
    int lineWeight() const { return groups->lineWeight.value_or(byLayerWeight); }

    std::vector<C_shape> &target() { return block ? *block : drawing; }
    C_shape *lastShape() { return target().empty() ? nullptr : &target().back(); }

    C_placement currentObjectPlacement()
    {
        return objectPlacement(extrusion[0], extrusion[1], extrusion[2], extrusion[3]);
    }

    // The shape, given in the object coordinates of the entity just read, in the drawing.
    C_shape inObjectPlane(C_shape made)
    {
        made.points = placedPoints(made.points, currentObjectPlacement());
        return made;
    }

    C_shape shape(T_shape kind, std::vector<C_xy> points) const
    {
        C_shape made;
        made.kind = kind;
        made.layer = local(attributes.getLayer());
        made.colour = colourNumber();
        made.lineType = attributes.getLinetype();
        made.lineWeight = lineWeight();
        made.paper = paperSpace;
        made.points = std::move(points);
        return made;
    }

    void add(C_shape made)
    {
        spline = nullptr;
        hatch = nullptr;
        if (!block)
            finish();
        target().push_back(std::move(made));
    }

    C_shape ellipse(const DL_EllipseData &data) const
    {
        const C_xy centre{data.cx, data.cy};
        const C_xy major{data.mx, data.my};
        const C_xy minor = minorSemiAxis(data);
        const bool whole = std::abs(data.angle2 - data.angle1 - 2 * std::numbers::pi) < 1e-9 ||
                           std::abs(data.angle2 - data.angle1) < 1e-12;
        if (whole)
            return shape(T_shape::ellipse, {centre, plus(centre, major), plus(centre, minor)});
        const double end = counterClockwiseEnd(data.angle1, data.angle2);
        const auto at = [&](double parameter) {
            return ellipsePoint(centre, major, minor, parameter);
        };
        return shape(T_shape::ellipseArc,
                     {centre, plus(centre, major), plus(centre, minor), at(data.angle1), at(end),
                      at((data.angle1 + end) / 2)});
    }

    // The minor semi-axis of an ellipse: its major one turned a quarter about the normal of its
    // plane (the extrusion direction) and shortened by the ratio, as seen from above. Seen from
    // below, it turns clockwise.
    C_xy minorSemiAxis(const DL_EllipseData &data) const
    {
        const auto [nx, ny, nz, elevation] = extrusion;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (!std::isfinite(length) || length == 0)
            return {-data.ratio * data.my, data.ratio * data.mx};
        const double by = data.ratio / length;
        return {by * (ny * data.mz - nz * data.my), by * (nz * data.mx - nx * data.mz)};
    }

    C_shape circle(C_xy centre, double radius) const
    {
        return shape(T_shape::ellipse,
                     {centre, {centre.x + radius, centre.y}, {centre.x, centre.y + radius}});
    }

    // The arc of the circle from start to end, counter-clockwise; one that runs a whole turn
    // (a circle as a hatch's single edge, 0 to 360 degrees) is the circle.
    C_shape arc(C_xy centre, double radius, double start, double end) const
    {
        end = counterClockwiseEnd(start, end);
        if (end - start >= 2 * std::numbers::pi)
            return circle(centre, radius);
        C_shape made = circle(centre, radius);
        made.kind = T_shape::ellipseArc;
        made.points.insert(made.points.end(),
                           {polar(centre, radius, start), polar(centre, radius, end),
                            polar(centre, radius, (start + end) / 2)});
        return made;
    }

    // The end angle counter-clockwise from the start, less than a full turn further.
    static double counterClockwiseEnd(double start, double end)
    {
        return start + std::remainder(end - start - std::numbers::pi, 2 * std::numbers::pi) +
               std::numbers::pi;
    }

    // The angles of an edge in radians; a clockwise edge gives them mirrored, and runs from its
    // end to its start when turned counter-clockwise.
    void addHatchArc(const C_hatch_edge &data)
    {
        if (!std::isfinite(data.angle1) || !std::isfinite(data.angle2))
            return;
        const C_xy centre{data.cx, data.cy};
        hatch->edges.push_back(data.ccw ? arc(centre, data.radius, data.angle1, data.angle2)
                                        : arc(centre, data.radius, -data.angle2, -data.angle1));
    }

    void addHatchEllipseArc(const C_hatch_edge &data)
    {
        DL_EllipseData edge(data.cx, data.cy, 0, data.mx, data.my, 0, data.ratio, data.angle1,
                            data.angle2);
        if (!data.ccw) {
            edge.angle1 = -data.angle2;
            edge.angle2 = -data.angle1;
        }
        hatch->edges.push_back(ellipse(edge));
    }

    // A spline edge as lines along the curve of its control points, knots and weights, since
    // the program bounds its areas by lines, arcs and ellipses; its degree is what its knots
    // leave it. An edge whose knots do not describe it stays a spline of no points, which is
    // counted as left out.
    void addHatchSpline(const C_hatch_edge &data)
    {
        const double millimetre = 1 / millimetresPerUnit(units);
        const int degree =
            static_cast<int>(data.knots.size()) - static_cast<int>(data.controls.size()) - 1;
        const std::vector<std::array<double, 2>> along = polylineAlong(
            cubicPieces(degree, data.controls, data.weights, data.knots,
                        splineTolerance * millimetre),
            boundaryTolerance * millimetre);
        if (along.empty())
            hatch->edges.push_back(shape(T_shape::spline, {}));
        for (std::size_t i = 1; i < along.size(); ++i)
            hatch->edges.push_back(shape(
                T_shape::line, {{along[i - 1][0], along[i - 1][1]}, {along[i][0], along[i][1]}}));
    }

    // A boundary loop given as a polyline: x, y and bulge a vertex, closed.
    void addHatchPolyline(const std::vector<std::vector<double>> &points)
    {
        std::vector<C_vertex> loop;
        for (const std::vector<double> &p : points)
            if (p.size() >= 2)
                loop.push_back({{p[0], p[1]}, p.size() >= 3 ? p[2] : 0.0, {}});
        for (std::size_t i = 0; i < loop.size(); ++i)
            hatch->edges.push_back(segment(loop[i], loop[(i + 1) % loop.size()].at));
    }

    // SOLID and TRACE fill the outline of their corners, which the file gives in the order
    // first, second, fourth, third; a triangle repeats a corner.
    void addFilledCorners(const DL_TraceData &data)
    {
        addFilledOutline({{data.x[0], data.y[0]},
                          {data.x[1], data.y[1]},
                          {data.x[3], data.y[3]},
                          {data.x[2], data.y[2]}},
                         currentObjectPlacement());
    }

    // A filled area is a solid hatch of the edges between the corners, which lie in the object
    // coordinates of the placement; a corner that repeats another counts once, and fewer than
    // three enclose nothing.
    void addFilledOutline(const std::vector<C_xy> &corners, const C_placement &placement)
    {
        std::vector<C_xy> outline;
        for (const C_xy corner : corners)
            if (std::none_of(outline.begin(), outline.end(),
                             [corner](C_xy known) { return same(known, corner); }))
                outline.push_back(corner);
        if (outline.size() < 3)
            return;
        std::vector<C_shape> edges;
        for (std::size_t i = 0; i < outline.size(); ++i)
            edges.push_back(shape(T_shape::line, {outline[i], outline[(i + 1) % outline.size()]}));
        addFilledArea(std::move(edges), placement);
    }

    void addFilledArea(std::vector<C_shape> edges, const C_placement &placement)
    {
        C_shape area = shape(T_shape::hatch, {});
        area.solid = true;
        for (C_shape &edge : edges) {
            edge.points = placedPoints(edge.points, placement);
            area.edges.push_back(std::move(edge));
        }
        add(area);
    }

    // The families of the hatch's pattern lines, read from the file beforehand, one pattern a
    // hatch in the file's order. Without them, a pattern of the user's is one family of lines at
    // the spacing, and the ANSI patterns are taken as their main family.
    std::vector<C_hatch_family> familiesOf(const DL_HatchData &data)
    {
        const C_hatch_pattern *pattern =
            nextPattern < patterns.size() ? &patterns[nextPattern++] : nullptr;
        if (pattern && pattern->name == data.pattern && !pattern->families.empty())
            return pattern->families;
        const bool user = data.pattern.empty() || data.pattern[0] == '_';
        return {{data.angle + (user ? 0.0 : ansiAngle), data.scale * (user ? 1.0 : ansiSpacing)}};
    }

    // A 3D face is its edges as seen from above; the flags hide edges 1 to 4 by bits 1 to 8,
    // and an edge whose corners coincide (the fourth of a triangle) is none.
    void addFaceEdges(const DL_TraceData &data)
    {
        for (int i = 0; i < 4; ++i) {
            const C_xy from{data.x[i], data.y[i]};
            const C_xy to{data.x[(i + 1) % 4], data.y[(i + 1) % 4]};
            if (!(groups->flags & (1 << i)) && !same(from, to))
                add(shape(T_shape::line, {from, to}));
        }
    }

    // A leader is the lines between its vertices, which follow it, with a filled arrowhead at
    // its first vertex when it has one, as long as the dimension style's arrows. The reader
    // hands on as many vertices as the leader's count says, those the file lacks at the origin;
    // a line of no length is none.
    void addLeader(const DL_LeaderData &data)
    {
        leaderVertices.clear();
        leaderArrow = data.arrowHeadFlag == 1;
        const double scale =
            std::isfinite(data.dimScale) && data.dimScale > 0 ? data.dimScale : 1.0;
        leaderArrowSize = dimensionVariables(groups->style).arrowSize * scale;
    }

    void addLeaderVertex(const DL_LeaderVertexData &data)
    {
        const C_xy at{data.x, data.y};
        leaderVertices.push_back(at);
        if (leaderVertices.size() < 2)
            return;
        const C_xy from = leaderVertices[leaderVertices.size() - 2];
        if (!same(from, at))
            add(shape(T_shape::line, {from, at}));
        if (leaderVertices.size() == 2 && leaderArrow)
            addArrowhead(from, at, leaderArrowSize);
    }

    // A closed filled arrowhead with its tip at tip, pointing away from the way it comes from,
    // a third as wide as long; none where the size or the way is no length.
    void addArrowhead(C_xy tip, C_xy from, double size)
    {
        const double way = distance(tip, from);
        if (!(size > 0) || !std::isfinite(size) || !(way > 0) || !std::isfinite(way))
            return;
        const C_xy along{(from.x - tip.x) / way, (from.y - tip.y) / way};
        const C_xy base{tip.x + size * along.x, tip.y + size * along.y};
        const double half = size / 6;
        addFilledOutline({tip, {base.x - half * along.y, base.y + half * along.x},
                          {base.x + half * along.y, base.y - half * along.x}},
                         C_placement{});
    }

    // An XLINE through its base point, or a RAY from it, in its direction.
    void addConstructionLine(const DL_XLineData &data, bool ray)
    {
        C_shape line =
            shape(T_shape::constructionLine, {{data.bx, data.by}, {data.bx + data.dx, data.by + data.dy}});
        line.ray = ray;
        add(std::move(line));
    }

    // An arc-length dimension is drawn by its block, as the dimensions the program cannot make;
    // a feature control frame, a multiline, a wipeout and a multileader by what their groups
    // say. What cannot be drawn is counted. A block record names a block for the multileaders,
    // a dimension style the text height of the frames.
    void addPassedOver(const C_dxf_object &object)
    {
        const std::string &kind = object.kind;
        if (kind == "BLOCK_RECORD")
            return noteBlockRecord(object.groups);
        if (kind == "DIMSTYLE")
            return noteDimensionStyle(object.groups);
        if (kind == "ATTDEF")
            return addAttributeDefinition(object.groups);
        if (kind == "ARC_DIMENSION" && !groups->name.empty())
            return addDimensionBlock();
        const bool drawn = kind == "TOLERANCE"   ? addTolerance(object.groups)
                           : kind == "MLINE"     ? addMultiline(object.groups)
                           : kind == "WIPEOUT"   ? addWipeout(object.groups)
                           : kind == "MULTILEADER" || kind == "MLEADER"
                               ? addMultileader(object.groups)
                               : false;
        if (!drawn)
            add(shape(T_shape::passedOver, {}));
    }

    using T_groups = std::vector<std::pair<int, std::string>>;

    void noteBlockRecord(const T_groups &record)
    {
        std::string handle;
        std::string name;
        for (const auto &[code, value] : record) {
            if (code == 5)
                handle = value;
            else if (code == 2)
                name = local(value);
        }
        if (!handle.empty() && !name.empty() && blockNames.size() < maxBlockRecords)
            blockNames[handle] = name;
    }

    // An attribute definition in a block prompts for the value of an insert's attribute, which
    // the insert brings, but a constant one (flag 2) has no attribute in the insert: the block
    // shows its value (1), unless it is invisible (flag 1). One outside any block shows its tag
    // (2), as the drawing it was defined in does. It stands as a TEXT does, its vertical
    // justification in 74.
    void addAttributeDefinition(const T_groups &definition)
    {
        C_xy at, alignedAt;
        double height = 0, widthFactor = 1, degrees = 0;
        int flags = 0, horizontal = 0, vertical = 0;
        std::string value, tag, style;
        for (const auto &[code, text] : definition) {
            const double n = groupNumber(text);
            switch (code) {
            case 10: at.x = n; break;
            case 20: at.y = n; break;
            case 11: alignedAt.x = n; break;
            case 21: alignedAt.y = n; break;
            case 40: height = n; break;
            case 41: widthFactor = n; break;
            case 50: degrees = n; break;
            case 70: flags = groupInteger(text); break;
            case 72: horizontal = groupInteger(text); break;
            case 74: vertical = groupInteger(text); break;
            case 1: value = text; break;
            case 2: tag = text; break;
            case 7: style = text; break;
            default: break;
            }
        }
        const bool inBlock = block != nullptr;
        if (inBlock && (flags & 3) != 2)
            return;
        addText(DL_TextData(at.x, at.y, 0, alignedAt.x, alignedAt.y, 0, height, widthFactor, 0,
                            horizontal, vertical, inBlock ? value : tag, style,
                            degrees * std::numbers::pi / 180));
    }

    // A variable the style does not give is the header's.
    void noteDimensionStyle(const T_groups &style)
    {
        std::string name;
        double height = 0;
        C_dimension_variables variables = headerDimensions;
        for (const auto &[code, value] : style) {
            if (code == 2)
                name = upperCase(value);
            else if (code == 140)
                height = groupNumber(value);
            else
                variables.set(code, groupNumber(value));
        }
        if (!name.empty() && height > 0 && usable(height) && styleHeights.size() < maxBlockRecords)
            styleHeights[name] = height;
        if (!name.empty() && dimensionStyles.size() < maxBlockRecords)
            dimensionStyles[name] = variables;
    }

    // The dimension variables of the style by its name, with those the object read last sets
    // for itself; the header's for a style the file has not.
    C_dimension_variables dimensionVariables(const std::string &style) const
    {
        const auto found = dimensionStyles.find(upperCase(style));
        C_dimension_variables variables =
            found == dimensionStyles.end() ? headerDimensions : found->second;
        for (const auto &[code, value] : groups->dimensionOverrides)
            variables.set(code, value);
        return variables;
    }

    // The lines from point to point, back to the first when closed; false, drawing nothing,
    // without two points or with a point that is no usable number.
    bool addPolygon(const std::vector<C_xy> &points, bool closed)
    {
        if (points.size() < 2 || !usable(points))
            return false;
        const std::size_t sides = closed ? points.size() : points.size() - 1;
        for (std::size_t i = 0; i < sides; ++i) {
            const C_xy from = points[i];
            const C_xy to = points[(i + 1) % points.size()];
            if (!same(from, to))
                add(shape(T_shape::line, {from, to}));
        }
        return true;
    }

    // A wipeout is the outline of the area it masks: its clip vertices (14) are in pixels of an
    // image of 13 x 23 pixels whose corner 10 lies half a pixel (11 across, 12 up) before the
    // first pixel's middle, counted from the top; a rectangle (71 = 1) by two corners.
    bool addWipeout(const T_groups &wipeout)
    {
        C_xy corner, across{1, 0}, up{0, 1};
        double height = 1;
        int clipKind = 2;
        std::vector<C_xy> clip;
        for (const auto &[code, value] : wipeout) {
            const double n = groupNumber(value);
            switch (code) {
            case 10: corner.x = n; break;
            case 20: corner.y = n; break;
            case 11: across.x = n; break;
            case 21: across.y = n; break;
            case 12: up.x = n; break;
            case 22: up.y = n; break;
            case 23: height = n; break;
            case 71: clipKind = groupInteger(value); break;
            case 14: clip.push_back({n, 0}); break;
            case 24: if (!clip.empty()) clip.back().y = n; break;
            default: break;
            }
        }
        if (clipKind == 1 && clip.size() == 2)
            clip = {clip[0], {clip[1].x, clip[0].y}, clip[1], {clip[0].x, clip[1].y}};
        std::vector<C_xy> outline;
        for (const C_xy &pixel : clip)
            outline.push_back(away(away(corner, across, pixel.x + 0.5), up, height - pixel.y - 0.5));
        return addPolygon(outline, true);
    }

    // A multiline is a line for each of its elements, through its vertices (11), each moved along
    // the vertex's miter direction (13) by the element's first parameter (41 after its 74);
    // closed (71 bit 2) back to the first.
    bool addMultiline(const T_groups &multiline)
    {
        struct C_vertex
        {
            C_xy at, miter;
            std::vector<double> offsets;
        };
        std::vector<C_vertex> vertices;
        bool closed = false;
        bool offsetNext = false;
        for (const auto &[code, value] : multiline) {
            const double n = groupNumber(value);
            if (code == 71)
                closed = (groupInteger(value) & 2) != 0;
            else if (code == 11)
                vertices.push_back({{n, 0}, {0, 0}, {}});
            if (vertices.empty())
                continue;
            C_vertex &vertex = vertices.back();
            switch (code) {
            case 21: vertex.at.y = n; break;
            case 13: vertex.miter.x = n; break;
            case 23: vertex.miter.y = n; break;
            case 74:
                vertex.offsets.push_back(0);
                offsetNext = true;
                break;
            case 41:
                if (offsetNext && !vertex.offsets.empty())
                    vertex.offsets.back() = n;
                offsetNext = false;
                break;
            default: break;
            }
        }
        std::size_t elements = vertices.empty() ? 0 : vertices.front().offsets.size();
        for (const C_vertex &vertex : vertices)
            elements = std::min(elements, vertex.offsets.size());
        bool drawn = elements > 0;
        for (std::size_t e = 0; e < elements; ++e) {
            std::vector<C_xy> points;
            for (const C_vertex &vertex : vertices)
                points.push_back(away(vertex.at, vertex.miter, vertex.offsets[e]));
            drawn = addPolygon(points, closed) && drawn;
        }
        return drawn;
    }

    // A feature control frame: its text (1) holds rows parted by "^J", and each row cells parted
    // by "%%v", the symbols letters of the font GDT, in the text height of its dimension style
    // (3). Each cell is a box two text heights high around its text, a text height wider than it,
    // the boxes of a row side by side from the middle of the first one's left side at the
    // frame's point (10), along its direction (11).
    bool addTolerance(const T_groups &frame)
    {
        C_xy at;
        C_xy direction{1, 0};
        std::string content;
        double h = dimensionTextHeight;
        for (const auto &[code, value] : frame) {
            switch (code) {
            case 3:
                if (const auto style = styleHeights.find(upperCase(value));
                    style != styleHeights.end())
                    h = style->second;
                break;
            case 10: at.x = groupNumber(value); break;
            case 20: at.y = groupNumber(value); break;
            case 11: direction.x = groupNumber(value); break;
            case 21: direction.y = groupNumber(value); break;
            case 1: content = value; break;
            default: break;
            }
        }
        const double length = std::hypot(direction.x, direction.y);
        if (content.empty() || !usable({at}) || !(length > 0) || !std::isfinite(length) ||
            !(h > 0) || !usable(h))
            return false;
        const C_xy along{direction.x / length, direction.y / length};
        const C_xy across{-along.y, along.x};
        const auto place = [&](double x, double y) { return away(away(at, along, x), across, y); };
        double y = 0;
        for (const std::string &row : partedBy(content, "^J")) {
            double x = 0;
            for (const std::string &cell : partedBy(row, "%%v")) {
                const std::string characters = toleranceCharacters(cell);
                if (characters.empty())
                    continue;
                const double width = boxWidth(characters.size()) * h + h;
                addPolygon({place(x, y - h), place(x + width, y - h), place(x + width, y + h),
                            place(x, y + h)},
                           true);
                addText({characters}, place(x + h / 2, y - h / 2), {}, h, angleOf(along), "", 1.0);
                x += width;
            }
            y -= 2 * h;
        }
        return true;
    }

    // A cell of a feature control frame as the program's characters: a symbol of the font GDT
    // ("{\Fgdt;n}") that Windows-1252 has, the diameter (n) and parallelism (f), becomes it;
    // the others stay their letters.
    std::string toleranceCharacters(std::string cell) const
    {
        constexpr std::string_view font = "\\fgdt;";
        for (std::size_t at = lowerCase(cell).find(font); at != std::string::npos;
             at = lowerCase(cell).find(font, at)) {
            cell.erase(at, font.size());
            if (at < cell.size() && cell[at] == 'n')
                cell.replace(at, 1, "%%c");
            else if (at < cell.size() && cell[at] == 'f')
                cell.replace(at, 1, "//");
        }
        std::string joined;
        for (const std::string &line : mtextLines(local(cell)))
            joined += line;
        return dxfTextCharacters(joined);
    }

    // A multileader: in its context (300 to 301), each leader (302 to 303) holds the point its
    // lines end at (10), a dogleg (11 its direction, 40 its length, 291 whether it has one) and
    // its lines (304 "LEADER_LINE{" to 305), each of vertices (10) from the arrowhead on; the
    // content is an MTEXT (304 its text at 12, 41 high, 171 its alignment, 42 its rotation) or
    // a block (341 its record's handle at 15, scaled by 16 and 26, turned by 46). The arrowheads
    // are filled and 140 long.
    bool addMultileader(const T_groups &leader)
    {
        struct C_leader
        {
            C_xy end, dogleg;
            double doglegLength = 0;
            bool hasDogleg = false;
            std::vector<std::vector<C_xy>> lines;
        };
        std::vector<C_leader> leaders;
        enum class T_part { entity, context, leader, line } part = T_part::entity;
        C_xy textAt, blockAt, blockScale{1, 1};
        double textHeight = 0, textAngle = 0, blockAngle = 0, arrow = 0;
        int alignment = 1;
        std::string text, blockHandle;
        for (const auto &[code, value] : leader) {
            if (code == 300 || code == 301 || code == 302 || code == 303 || code == 305 ||
                (code == 304 && value == "LEADER_LINE{")) {
                part = code == 300 || code == 303   ? T_part::context
                       : code == 302 || code == 305 ? T_part::leader
                       : code == 304               ? T_part::line
                                                    : T_part::entity;
                if (code == 302)
                    leaders.emplace_back();
                else if (code == 304 && !leaders.empty())
                    leaders.back().lines.emplace_back();
                continue;
            }
            const double n = groupNumber(value);
            if (part == T_part::line && !leaders.empty() && !leaders.back().lines.empty()) {
                std::vector<C_xy> &line = leaders.back().lines.back();
                if (code == 10)
                    line.push_back({n, 0});
                else if (code == 20 && !line.empty())
                    line.back().y = n;
            } else if (part == T_part::leader && !leaders.empty()) {
                C_leader &l = leaders.back();
                switch (code) {
                case 10: l.end.x = n; break;
                case 20: l.end.y = n; break;
                case 11: l.dogleg.x = n; break;
                case 21: l.dogleg.y = n; break;
                case 40: l.doglegLength = n; break;
                case 291: l.hasDogleg = n != 0; break;
                default: break;
                }
            } else if (part == T_part::context) {
                switch (code) {
                case 304: text = value; break;
                case 12: textAt.x = n; break;
                case 22: textAt.y = n; break;
                case 41: textHeight = n; break;
                case 42: textAngle = n; break;
                case 171: alignment = groupInteger(value); break;
                case 140: arrow = n; break;
                case 341: blockHandle = value; break;
                case 15: blockAt.x = n; break;
                case 25: blockAt.y = n; break;
                case 16: blockScale.x = n; break;
                case 26: blockScale.y = n; break;
                case 46: blockAngle = n; break;
                default: break;
                }
            }
        }
        bool drawn = false;
        for (const C_leader &l : leaders) {
            for (std::vector<C_xy> line : l.lines) {
                line.push_back(l.end);
                if (addPolygon(line, false)) {
                    addArrowhead(line[0], line[1], arrow);
                    drawn = true;
                }
            }
            const double length = std::hypot(l.dogleg.x, l.dogleg.y);
            if (l.hasDogleg && length > 0 && std::isfinite(length))
                addPolygon({l.end, away(l.end, {l.dogleg.x / length, l.dogleg.y / length},
                                        l.doglegLength)},
                           false);
        }
        if (!text.empty() && textHeight > 0 && usable({textAt})) {
            const std::vector<std::string> lines = mtextLines(localText(text));
            addText(lines, textAt, mtextAnchor(alignment, lines.size()), textHeight, textAngle, "",
                    1.0);
            drawn = true;
        }
        const auto block = blockNames.find(blockHandle);
        if (block != blockNames.end() && usable({blockAt})) {
            C_shape insert = shape(T_shape::insert,
                                   {blockAt, polar(blockAt, blockScale.x, blockAngle),
                                    polar(blockAt, blockScale.y, blockAngle + std::numbers::pi / 2)});
            insert.block = block->second;
            add(insert);
            drawn = true;
        }
        return drawn;
    }

    void addDimensionBlock()
    {
        C_shape insert = shape(T_shape::insert, {{0, 0}, {1, 0}, {0, 1}});
        insert.block = groups->name;
        add(insert);
    }

    // The text "<>" or none shows the measured value; any other stands in its place. Its style
    // and its own override give the factor of its lengths and its deviations.
    void addDimension(const DL_DimensionData &data, T_measure measure, std::vector<C_xy> points)
    {
        points.push_back({data.mpx, data.mpy});
        C_shape dimension = shape(T_shape::dimension, std::move(points));
        dimension.block = groups->name;
        dimension.measure = measure;
        dimension.value = dimensionValue(dimensionVariables(data.style));
        std::string text = data.text;
        takeStackedDeviations(text, dimension.value);
        if (text != "<>")
            dimension.lines = mtextLines(text);
        add(dimension);
    }

    // A negative factor of lengths holds only on a layout's sheet; a negative measurement is a
    // writer's mark for none.
    C_dimension_value dimensionValue(const C_dimension_variables &variables) const
    {
        C_dimension_value value;
        const double factor = variables.lengthFactor;
        value.lengthFactor = factor > 0 ? factor : paperSpace && factor < 0 ? -factor : 1.0;
        const std::optional<double> measured = groups->measurement;
        if (measured && usable(*measured) && *measured >= 0)
            value.measured = measured;
        if (variables.tolerance || variables.limits) {
            value.upper = decimalText(variables.plus, toleranceDecimals);
            value.lower = decimalText(-variables.minus, toleranceDecimals);
        }
        value.limits = variables.limits;
        return value;
    }

    // A tolerance stacked right after the value, "<>\S+0,1^-0,05;", gives the deviations up
    // and down, which leave the text.
    static void takeStackedDeviations(std::string &text, C_dimension_value &value)
    {
        const std::size_t at = text.find("<>\\S");
        if (at == std::string::npos)
            return;
        const std::size_t from = at + 4;
        const std::size_t split = text.find('^', from);
        const std::size_t end = text.find(';', from);
        if (split == std::string::npos || end == std::string::npos || split > end)
            return;
        value.upper = text.substr(from, split - from);
        value.lower = text.substr(split + 1, end - split - 1);
        text.erase(at + 2, end + 1 - (at + 2));
    }

    static C_xy ellipsePoint(C_xy centre, C_xy major, C_xy minor, double parameter)
    {
        const double cos = std::cos(parameter);
        const double sin = std::sin(parameter);
        return {centre.x + major.x * cos + minor.x * sin, centre.y + major.y * cos + minor.y * sin};
    }

    // A text whose reference point is at; its base line starts the anchor's heights below it.
    void addText(const std::vector<std::string> &lines, C_xy at, C_text_anchor anchor,
                 double height, double angle, const std::string &font, double widthFactor)
    {
        const C_xy base = polar(at, -anchor.up * height, angle + std::numbers::pi / 2);
        C_shape text = shape(T_shape::text, {base, polar(base, height, angle),
                                             polar(base, height, angle + std::numbers::pi / 2)});
        text.lines = lines;
        text.font = font;
        text.widthFactor =
            std::isfinite(widthFactor) && widthFactor > 0 && widthFactor <= 100 ? widthFactor : 1.0;
        text.alignment = anchor.alignment;
        add(text);
    }

    void endFitSpline()
    {
        for (const std::array<double, 2> &p : controlPointsThrough(fitPoints))
            spline->points.push_back({p[0], p[1]});
        spline->degree = 3;
        // The knots the file may give belong to control points it does not give.
        spline->knots.clear();
        fitPoints.clear();
    }

    // The widths of a polyline's segment from the vertex.
    C_segment_widths widthsOf(std::size_t vertex) const
    {
        if (!currentWidths || vertex >= currentWidths->segments.size())
            return {};
        return currentWidths->segments[vertex];
    }

    // A straight segment for each pair of vertices, an arc through three points
    // where the segment has a bulge (the tangent of a quarter of its angle); a segment with a
    // width is also a filled area of the band it covers.
    void endPolyline()
    {
        inPolyline = false;
        const std::size_t count = vertices.size();
        const std::size_t segments = polylineClosed ? count : (count > 0 ? count - 1 : 0);
        for (std::size_t i = 0; i < segments; ++i) {
            const C_vertex &from = vertices[i];
            const C_xy to = vertices[(i + 1) % count].at;
            C_shape made = segment(from, to);
            made.points = placedPoints(made.points, polylinePlacement);
            add(made);
            addBand(from, to);
        }
        vertices.clear();
    }

    static bool isArc(const C_vertex &from) { return from.bulge != 0 && std::isfinite(from.bulge); }

    C_shape segment(const C_vertex &from, C_xy to) const
    {
        if (!isArc(from))
            return shape(T_shape::line, {from.at, to});
        return arcThrough(from.at, arcMiddle(from, to), to);
    }

    // The middle of the arc lies off the chord's middle by the sagitta, bulge × half chord, to
    // the right of the direction of travel for a positive bulge.
    static C_xy arcMiddle(const C_vertex &from, C_xy to)
    {
        const C_xy middle{(from.at.x + to.x) / 2, (from.at.y + to.y) / 2};
        const double half = distance(from.at, to) / 2;
        const double sagitta = from.bulge * half;
        const double dx = (to.x - from.at.x) / (2 * half);
        const double dy = (to.y - from.at.y) / (2 * half);
        return {middle.x + dy * sagitta, middle.y - dx * sagitta};
    }

    // The arc from start through middle to end, on the circle through the three points; an arc
    // so flat that its centre lies beyond any drawing is its chord.
    C_shape arcThrough(C_xy start, C_xy middle, C_xy end) const
    {
        const C_xy b = minus(middle, start);
        const C_xy c = minus(end, start);
        const double turn = cross(b, c);
        const double d = 2 * turn;
        const C_xy centre{start.x + (c.y * dot(b, b) - b.y * dot(c, c)) / d,
                          start.y + (b.x * dot(c, c) - c.x * dot(b, b)) / d};
        const double radius = distance(centre, start);
        if (!(radius <= maxCoordinate))
            return shape(T_shape::line, {start, end});
        C_shape made = circle(centre, radius);
        made.kind = T_shape::ellipseArc;
        // With the middle on the right of the way from start to end the arc runs
        // counter-clockwise; else counter-clockwise from the end to the start.
        if (turn < 0)
            made.points.insert(made.points.end(), {start, end, middle});
        else
            made.points.insert(made.points.end(), {end, start, middle});
        return made;
    }

    // The band a segment covers with its widths at its two ends: between the two lines beside
    // it, or the two arcs beside it, each through the points half the width off the segment at
    // its start, middle and end; a line closes each end where the band has a width. A band
    // wider than its arc's diameter is left out.
    void addBand(const C_vertex &from, C_xy to)
    {
        const double a = from.widths.start / 2;
        const double b = from.widths.end / 2;
        if (!(a >= 0 && b >= 0 && a + b > 0 && usable(a + b)) || same(from.at, to))
            return;
        if (!isArc(from)) {
            const double length = distance(from.at, to);
            const C_xy left{-(to.y - from.at.y) / length, (to.x - from.at.x) / length};
            addFilledOutline({away(from.at, left, a), away(to, left, b), away(to, left, -b),
                              away(from.at, left, -a)},
                             polylinePlacement);
            return;
        }
        const C_shape arc = segment(from, to);
        if (arc.kind != T_shape::ellipseArc)
            return;
        const C_xy centre = arc.points[0];
        const double radius = distance(centre, arc.points[1]);
        if (!(radius > std::max(a, b)))
            return;
        const auto outward = [centre, radius](C_xy p, double by) {
            return away(p, {(p.x - centre.x) / radius, (p.y - centre.y) / radius}, by);
        };
        const C_xy middle = arcMiddle(from, to);
        const double m = (a + b) / 2;
        std::vector<C_shape> edges{
            arcThrough(outward(from.at, a), outward(middle, m), outward(to, b)),
            arcThrough(outward(to, -b), outward(middle, -m), outward(from.at, -a))};
        if (b > 0)
            edges.insert(edges.begin() + 1, shape(T_shape::line, {outward(to, b), outward(to, -b)}));
        if (a > 0)
            edges.push_back(shape(T_shape::line, {outward(from.at, -a), outward(from.at, a)}));
        addFilledArea(std::move(edges), polylinePlacement);
    }
};

// The line types of other programs by the start of their names, as the nearest of ours:
// dashed, dash-dotted and dash-dot-dotted lines.
struct C_line_type_name
{
    const char *prefix;
    int number;
};
const C_line_type_name lineTypeNames[] = {
    {"DASHDOT", 2}, {"CENTER", 2}, {"DIVIDE", 61}, {"PHANTOM", 61}, {"DASHED", 1}, {"HIDDEN", 1},
};

// The layer, colour, line type and line weight of an element; inside a block, layer "0", colour
// 0 and the line type and weight BYBLOCK take those of the insert.
struct C_look
{
    std::string layer;
    int colour = 7;
    std::string lineType;
    int lineWeight = byLayerWeight;
    // On a layout's sheet, as is all that an insert there places.
    bool paper = false;
};

// The layer of the elements of the layouts' sheets: switched off, so that a sheet's frame and
// texts, which stand at the sheet's coordinates, never lie over the model.
constexpr const char *sheetLayer = "Papierbereich";

// Writes the calls of the elements, inserts expanded, within the bounds of
// depth and count.
class C_program_writer
{
public:
    C_program_writer(const C_dxf_reader &reader, const C_dxf_bounds &bounds,
                     C_import_program &program)
        : reader(reader), bounds(bounds), program(program)
    {
    }

    // The calls of an element of the drawing, handed on at once.
    void write(const C_shape &shape)
    {
        const double scale = millimetresPerUnit(reader.units);
        writeShape(shape, C_placement{scale, 0, 0, scale, 0, 0}, 0, nullptr);
    }

    // Whether a bound left elements out: the inserts nested too deep, or all elements once the
    // count of elements written or looked at reached its bound.
    bool cut() const { return boundReached; }

    // How many elements were left out because the program cannot make them.
    long elementsLeftOut() const { return leftOut; }

    // The construction lines as lines across the extent the file gives, else across what the
    // drawing holds, a twentieth wider on each side; one that misses it is left out.
    void writeConstructionLines(const C_dxf_extent &extent)
    {
        C_xy low = drawnLow, high = drawnHigh;
        if (extent.known) {
            low = {extent.minX, extent.minY};
            high = {extent.maxX, extent.maxY};
        }
        for (const C_pending_line &pending : constructionLines) {
            low = {std::min(low.x, pending.points[0].x), std::min(low.y, pending.points[0].y)};
            high = {std::max(high.x, pending.points[0].x), std::max(high.y, pending.points[0].y)};
        }
        const double margin = std::max(high.x - low.x, high.y - low.y) / 20;
        low = {low.x - margin, low.y - margin};
        high = {high.x + margin, high.y + margin};
        for (const C_pending_line &pending : constructionLines) {
            if (!withinBounds())
                return;
            std::optional<std::vector<C_xy>> across =
                margin > 0 ? clipped(pending.points, pending.shape.ray, low, high) : std::nullopt;
            C_shape line = pending.shape;
            line.kind = T_shape::line;
            if (!across || !usable(*across) || !writeElement(line, *across, pending.look, 0))
                ++leftOut;
        }
    }

private:
    const C_dxf_reader &reader;
    const C_dxf_bounds bounds;
    C_import_program &program;
    bool boundReached = false;
    long leftOut = 0;
    std::string currentLayer;
    bool layerChosen = false;
    int currentLineWeight = 0;
    long written = 0;
    long visited = 0;
    long keptElements = 0;
    // What the elements written cover.
    C_xy drawnLow{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    C_xy drawnHigh{-std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()};
    // The construction lines, placed, which wait for the extent of the drawing.
    struct C_pending_line
    {
        C_shape shape;
        std::vector<C_xy> points;
        C_look look;
    };
    std::vector<C_pending_line> constructionLines;

    // The part of the line through the two points (from the first on, for a ray) within the
    // box, none where it misses it.
    static std::optional<std::vector<C_xy>> clipped(const std::vector<C_xy> &points, bool ray,
                                                    C_xy low, C_xy high)
    {
        const C_xy p = points[0];
        const C_xy d = minus(points[1], points[0]);
        double from = ray ? 0.0 : -std::numeric_limits<double>::infinity();
        double to = std::numeric_limits<double>::infinity();
        const std::pair<double, double> axes[] = {{p.x, d.x}, {p.y, d.y}};
        const std::pair<double, double> slabs[] = {{low.x, high.x}, {low.y, high.y}};
        for (int i = 0; i < 2; ++i) {
            const auto [start, step] = axes[i];
            const auto [lower, upper] = slabs[i];
            if (step == 0) {
                if (start < lower || start > upper)
                    return std::nullopt;
                continue;
            }
            const double t1 = (lower - start) / step;
            const double t2 = (upper - start) / step;
            from = std::max(from, std::min(t1, t2));
            to = std::min(to, std::max(t1, t2));
        }
        if (!(from < to))
            return std::nullopt;
        return std::vector<C_xy>{{p.x + from * d.x, p.y + from * d.y}, {p.x + to * d.x, p.y + to * d.y}};
    }

    void writeShapes(const std::vector<C_shape> &shapes, const C_placement &placement, int depth,
                     const C_look *owner)
    {
        for (const C_shape &shape : shapes)
            if (!writeShape(shape, placement, depth, owner))
                return;
    }

    // False when a bound stops the work.
    bool writeShape(const C_shape &shape, const C_placement &placement, int depth,
                    const C_look *owner)
    {
        if (!withinBounds())
            return false;
        const C_look look = lookOf(shape, owner);
        if (shape.kind == T_shape::hatch) {
            writeHatch(shape, placement, look);
            return true;
        }
        const std::vector<C_xy> points = placedPoints(shape.points, placement);
        if (shape.kind == T_shape::constructionLine && usable(points) &&
            !same(points[0], points[1])) {
            constructionLines.push_back({shape, points, look});
            return true;
        }
        if (shape.kind == T_shape::passedOver || shape.kind == T_shape::constructionLine ||
            !drawable(shape, points)) {
            ++leftOut;
            return true;
        }
        if (shape.kind == T_shape::insert)
            writeInsert(shape, points, depth, look);
        else if (shape.kind == T_shape::dimension)
            writeDimension(shape, points, placement, depth, look);
        else if (!writeElement(shape, points, look, 0))
            ++leftOut;
        return true;
    }

    // Counts one more element looked at: false, and the translation cut, when the bound of the
    // elements written or of those looked at is reached.
    bool withinBounds()
    {
        if (written < bounds.elements && ++visited <= bounds.visits)
            return true;
        boundReached = true;
        return false;
    }

    // Finite points of a drawing's size; an ellipse that a placement pressed flat (a circle or
    // an arc without radius among them), an arc too short to draw and a text without height are
    // left out.
    static bool drawable(const C_shape &shape, const std::vector<C_xy> &points)
    {
        if (!usable(points))
            return false;
        if (shape.kind == T_shape::text)
            return distance(points[0], points[2]) > 0;
        if (shape.kind != T_shape::ellipse && shape.kind != T_shape::ellipseArc)
            return true;
        const auto [major, minor] =
            principalAxes(minus(points[1], points[0]), minus(points[2], points[0]));
        const double a = std::hypot(major.x, major.y);
        const double b = std::hypot(minor.x, minor.y);
        if (!(b > flatness * a))
            return false;
        return shape.kind == T_shape::ellipse || a - b > roundness * a || arcHasCentre(points);
    }

    // The program finds the centre of an arc from its start, middle and end, and finds none
    // where they lie so nearly on a line that the cross product of the two chords is at most
    // this: an arc a hundredth of a millimetre long, on a radius of a few millimetres.
    static bool arcHasCentre(const std::vector<C_xy> &p)
    {
        constexpr double least = 2.5e-8;
        return std::abs(cross(minus(p[5], p[3]), minus(p[4], p[5]))) > least;
    }

    static C_look lookOf(const C_shape &shape, const C_look *owner)
    {
        C_look look{shape.layer, shape.colour, shape.lineType, shape.lineWeight, shape.paper};
        if (owner) {
            look.paper = look.paper || owner->paper;
            if (look.layer == "0")
                look.layer = owner->layer;
            if (look.colour == 0)
                look.colour = owner->colour;
            if (look.lineType == "BYBLOCK")
                look.lineType = owner->lineType;
            if (look.lineWeight == byBlockWeight)
                look.lineWeight = owner->lineWeight;
        }
        return look;
    }

    void writeInsert(const C_shape &insert, const std::vector<C_xy> &points, int depth,
                     const C_look &look)
    {
        const auto block = reader.blocks.find(insert.block);
        if (block == reader.blocks.end())
            return;
        if (depth >= maxInsertDepth) {
            boundReached = true;
            return;
        }
        const C_xy at = points[0];
        C_placement placement{points[1].x - at.x,
                              points[2].x - at.x,
                              points[1].y - at.y,
                              points[2].y - at.y,
                              at.x,
                              at.y};
        const auto base = reader.basePoints.find(insert.block);
        if (base != reader.basePoints.end())
            placement = C_placement{1, 0, 0, 1, -base->second.x, -base->second.y}.then(placement);
        if (insert.columns == 1 && insert.rows == 1) {
            writeShapes(block->second, placement, depth + 1, &look);
            return;
        }
        // Each copy of an array counts as looked at, so that its counts bound the work even
        // where its block holds nothing.
        const C_xy columnStep = minus(points[3], at);
        const C_xy rowStep = minus(points[4], at);
        for (int row = 0; row < insert.rows; ++row)
            for (int column = 0; column < insert.columns; ++column) {
                if (!withinBounds())
                    return;
                const C_xy shift = plus(away({}, columnStep, column), away({}, rowStep, row));
                writeShapes(block->second,
                            placement.then(C_placement{1, 0, 0, 1, shift.x, shift.y}), depth + 1,
                            &look);
            }
    }

    void point(C_xy p) { program.point(p.x, p.y); }

    // {x, y}: a place given by its coordinates.
    void pair(C_xy p)
    {
        program.beginGroup();
        program.number(p.x);
        program.number(p.y);
        program.endGroup();
    }

    int colourOf(const C_look &look) const
    {
        int colour = look.colour;
        if (colour == 256) {
            const auto layer = reader.layerColours.find(look.layer);
            colour = layer == reader.layerColours.end() ? 7 : layer->second;
        }
        return colour >= 1 && colour <= 255 ? colour : 7;
    }

    // Our own line types come back by number, the others by the nearest of ours.
    int lineTypeOf(const C_look &look) const
    {
        std::string name = look.lineType;
        if (name == "BYLAYER") {
            const auto layer = reader.layerLineTypes.find(look.layer);
            name = layer == reader.layerLineTypes.end() ? "" : layer->second;
        }
        name = upperCase(name);
        const std::string own = "TOLVIX_";
        if (name.starts_with(own))
            return static_cast<int>(std::clamp(std::atol(name.c_str() + own.size()), 0L, 255L));
        for (const C_line_type_name &type : lineTypeNames)
            if (name.starts_with(type.prefix))
                return type.number;
        return 0;
    }

    // The line weight, which chooses the pen; 0 for none, which leaves the pen to the colour.
    int lineWeightOf(const C_look &look) const
    {
        int weight = look.lineWeight;
        if (weight == byLayerWeight) {
            const auto layer = reader.layerLineWeights.find(look.layer);
            weight = layer == reader.layerLineWeights.end() ? 0 : layer->second;
        }
        return std::max(weight, 0);
    }

    void chooseLineWeight(int weight)
    {
        if (weight == currentLineWeight)
            return;
        program.call("DTSetLineWeight");
        program.integer(weight);
        program.end();
        currentLineWeight = weight;
    }

    void chooseLayer(const C_look &look)
    {
        const std::string &layer = look.paper ? sheetLayer : look.layer;
        if (layerChosen && layer == currentLayer)
            return;
        const auto off = reader.layersOff.find(layer);
        const bool shown = !look.paper && (off == reader.layersOff.end() || !off->second);
        program.call("DTCreateLayer");
        program.string(layer);
        program.string(shown ? "active" : "off");
        program.integer(0);
        program.end();
        currentLayer = layer;
        layerChosen = true;
    }

    // The call that makes the element; a hidden one is neither drawn nor picked.
    // False when the shape makes no element. An element kept in a variable for a later call is
    // assigned to it after the layer and the line weight are chosen.
    bool writeElement(const C_shape &shape, const std::vector<C_xy> &p, const C_look &look,
                      int hidden, const std::string &keptAs = {})
    {
        if (shape.kind == T_shape::spline && (p.size() < 2 || shape.degree < 1))
            return false;
        chooseLayer(look);
        chooseLineWeight(lineWeightOf(look));
        ++written;
        for (const C_xy &at : p) {
            drawnLow = {std::min(drawnLow.x, at.x), std::min(drawnLow.y, at.y)};
            drawnHigh = {std::max(drawnHigh.x, at.x), std::max(drawnHigh.y, at.y)};
        }
        const C_element_call e{keptAs, lineTypeOf(look), hidden, colourOf(look)};
        switch (shape.kind) {
        case T_shape::point:
            beginElement("DTCreateNamedPoint", e);
            point(p[0]);
            endElement(e);
            break;
        case T_shape::line:
            beginElement("DTCreateLine", e);
            point(p[0]);
            point(p[1]);
            endElement(e);
            break;
        case T_shape::ellipse:
            writeEllipse(p, e);
            break;
        case T_shape::ellipseArc:
            writeEllipseArc(p, e);
            break;
        case T_shape::spline:
            writeSpline(shape, p, e);
            break;
        case T_shape::text:
            writeText(shape, p, e);
            break;
        case T_shape::insert:
        case T_shape::hatch:
        case T_shape::dimension:
        case T_shape::passedOver:
        case T_shape::constructionLine:
            break;
        }
        return true;
    }

    // What the call of an element starts and ends with: the variable that keeps it, if any, its
    // line type, whether it is hidden and its colour.
    struct C_element_call
    {
        const std::string &keptAs;
        int lineType;
        int hidden;
        int colour;
    };

    // The function, the width 0 and the line type.
    void beginElement(const char *function, const C_element_call &e)
    {
        program.call(function, e.keptAs);
        program.number(0.0);
        program.lineType(e.lineType);
    }

    // Hidden or not, the colour and no attributes; then the knots of a spline that gives them.
    void endElement(const C_element_call &e, const std::vector<double> &knots = {})
    {
        program.integer(e.hidden);
        program.integerGroup(e.colour);
        program.integer(0);
        if (!knots.empty()) {
            program.beginGroup();
            for (const double knot : knots)
                program.number(knot);
            program.endGroup();
        }
        program.end();
    }

    // A circle where its placed semi-axes are as long as each other, else an ellipse by its
    // principal axes.
    void writeEllipse(const std::vector<C_xy> &p, const C_element_call &e)
    {
        const auto [major, minor] = principalAxes(minus(p[1], p[0]), minus(p[2], p[0]));
        const double a = std::hypot(major.x, major.y);
        const double b = std::hypot(minor.x, minor.y);
        const bool round = a - b <= roundness * a;
        beginElement(round ? "DTCreateCircle" : "DTCreateEllipse", e);
        program.string("no_axes");
        point(p[0]);
        if (round) {
            program.number(a);
            endElement(e);
            return;
        }
        point(plus(p[0], major));
        point(plus(p[0], minor));
        // The ellipse takes one more argument than the other elements, after the colour.
        program.integer(e.hidden);
        program.integerGroup(e.colour);
        program.integer(0);
        program.integer(0);
        program.end();
    }

    // An arc through its start, middle and end where it stays round, else an arc of the ellipse
    // from its start counter-clockwise to its end; a placement that mirrors turns the arc the
    // other way round.
    void writeEllipseArc(const std::vector<C_xy> &p, const C_element_call &e)
    {
        const C_xy u = minus(p[1], p[0]);
        const C_xy v = minus(p[2], p[0]);
        const auto [major, minor] = principalAxes(u, v);
        const double a = std::hypot(major.x, major.y);
        const double b = std::hypot(minor.x, minor.y);
        if (a - b <= roundness * a) {
            beginElement("DTCreateArc", e);
            program.integer(0);
            point(p[3]);
            point(p[5]);
            point(p[4]);
            endElement(e);
            return;
        }
        const bool mirrored = cross(u, v) < 0;
        beginElement("DTCreateEllipseArc", e);
        program.integer(0);
        point(p[0]);
        point(plus(p[0], major));
        point(plus(p[0], minor));
        point(mirrored ? p[4] : p[3]);
        point(mirrored ? p[3] : p[4]);
        endElement(e);
    }

    // A dimension whose points measure something the program dimensions becomes its dimension;
    // any other is drawn by its block.
    void writeDimension(const C_shape &dimension, const std::vector<C_xy> &p,
                        const C_placement &placement, int depth, const C_look &look)
    {
        if (measuresSomething(dimension.measure, p)) {
            writeMeasuredDimension(dimension, p, look);
            return;
        }
        C_shape insert = dimension;
        insert.points = {{0, 0}, {1, 0}, {0, 1}};
        writeInsert(insert, placedPoints(insert.points, placement), depth, look);
    }

    static bool measuresSomething(T_measure measure, const std::vector<C_xy> &p)
    {
        constexpr double least = 1e-9;
        switch (measure) {
        case T_measure::linear:
            return std::abs(along(p[0], p[1], p[0], p[3])) > least;
        case T_measure::aligned:
        case T_measure::radius:
        case T_measure::diameter:
            return distance(p[0], p[1]) > least;
        case T_measure::angle2Lines:
            // Lines without a vertex have no angle between them.
            return std::abs(across(p[0], p[1], p[2], p[3])) >
                   least * distance(p[0], p[1]) * distance(p[2], p[3]);
        case T_measure::angle3Points:
            return distance(p[0], p[1]) > least && distance(p[0], p[2]) > least;
        }
        return false;
    }

    // The length of a to b along the direction from c to d, and the cross product of the two.
    static double along(C_xy a, C_xy b, C_xy c, C_xy d)
    {
        return ((b.x - a.x) * (d.x - c.x) + (b.y - a.y) * (d.y - c.y)) / distance(c, d);
    }
    static double across(C_xy a, C_xy b, C_xy c, C_xy d)
    {
        return cross(minus(b, a), minus(d, c));
    }

    static double degreesFrom(C_xy from, C_xy to)
    {
        return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
    }

    // The first text of the dimension's block, which draws its value; null when it has none.
    const C_shape *blockText(const C_shape &dimension) const
    {
        const auto block = reader.blocks.find(dimension.block);
        if (block != reader.blocks.end())
            for (const C_shape &shape : block->second)
                if (shape.kind == T_shape::text && usable(shape.points) &&
                    distance(shape.points[0], shape.points[2]) > 0)
                    return &shape;
        return nullptr;
    }

    // The height of the text of the dimension's block; 2.5 when it has none.
    double textHeightOf(const C_shape &dimension) const
    {
        const C_shape *text = blockText(dimension);
        return text ? distance(text->points[0], text->points[2]) : 2.5;
    }

    // The length a dimension's points measure; none for an angle.
    static std::optional<double> measuredLength(T_measure measure, const std::vector<C_xy> &p)
    {
        switch (measure) {
        case T_measure::linear:
            return std::abs(along(p[0], p[1], p[0], p[3]));
        case T_measure::aligned:
        case T_measure::radius:
        case T_measure::diameter:
            return distance(p[0], p[1]);
        default:
            return std::nullopt;
        }
    }

    // The number the text of the dimension's block shows for "<>" of the dimension's own text
    // (none stands for "<>"), between the prefix and suffix around it; none where the block
    // shows the limits, or another text.
    std::optional<C_shown_number> blockNumber(const C_shape &dimension) const
    {
        const C_shape *text = blockText(dimension);
        const std::optional<C_around_value> around = aroundValue(joinedLines(dimension.lines));
        if (!text || dimension.value.limits || !around)
            return std::nullopt;
        const std::string shown = joinedLines(text->lines);
        const std::size_t outside = around->prefix.size() + around->suffix.size();
        if (shown.size() < outside || !shown.starts_with(around->prefix) ||
            !shown.ends_with(around->suffix))
            return std::nullopt;
        return leadingNumber(
            std::string_view(shown).substr(around->prefix.size(), shown.size() - outside));
    }

    // The length a dimension shows where it is not the one the program measures from the
    // placed points p: its length in its own coordinates (those of the block it stands in)
    // times the factor of its lengths, or the value the file gives where that differs, the
    // measurement the file stores first, else what its block's text shows.
    std::optional<double> shownLength(const C_shape &dimension, const std::vector<C_xy> &p) const
    {
        const std::optional<double> own = measuredLength(dimension.measure, dimension.points);
        const std::optional<double> drawn = measuredLength(dimension.measure, p);
        if (!own || !drawn)
            return std::nullopt;
        const C_dimension_value &given = dimension.value;
        double value = *own * given.lengthFactor;
        if (given.measured) {
            if (std::abs(*given.measured - *own) > 1e-6 * std::max(1.0, *own))
                value = *given.measured * given.lengthFactor;
        } else if (const std::optional<C_shown_number> shown = blockNumber(dimension);
                   shown && std::abs(shown->value - value) > shown->tolerance * (1 + 1e-9)) {
            value = shown->value;
        }
        value *= millimetresPerUnit(reader.units);
        if (!usable(value) || std::abs(value - *drawn) <= 1e-9 * std::max(1.0, *drawn))
            return std::nullopt;
        return value;
    }

    // The texts of a dimension call, with its deviations where its value shows. A value the
    // program would not measure is a fixed text: a length in a block placed at a scale, a length
    // with a factor, and on a diameter or radius, whose sign comes before any text, one with a
    // text before the value other than the diameter sign.
    C_dimension_texts dimensionTexts(const C_shape &dimension, const std::vector<C_xy> &p) const
    {
        const std::string text = joinedLines(dimension.lines);
        const std::optional<C_around_value> around = aroundValue(text);
        if (!around)
            return textInPlaceOfValue(text);
        const bool diameter = dimension.measure == T_measure::diameter;
        const bool prefixed = !around->prefix.empty() && !isDiameterSign(around->prefix);
        const std::optional<double> drawn = measuredLength(dimension.measure, p);
        std::optional<double> shown = shownLength(dimension, p);
        if (!shown && prefixed && (diameter || dimension.measure == T_measure::radius))
            shown = drawn;
        const C_dimension_value &value = dimension.value;
        const bool deviations = !value.upper.empty() || !value.lower.empty();
        C_dimension_texts texts = shown ? fixedValueTexts(*around, *shown, diameter)
                                        : measuredValueTexts(*around, drawn, deviations);
        texts.upper = value.upper;
        texts.lower = value.lower;
        return texts;
    }

    static bool isDiameterSign(const std::string &text)
    {
        return text.size() == 1 && static_cast<unsigned char>(text[0]) == diameterSign;
    }

    // The file's text stays in place of the value, a diameter sign in front of it as the front
    // text.
    static C_dimension_texts textInPlaceOfValue(const std::string &text)
    {
        C_dimension_texts texts;
        texts.attribute = "fixed";
        texts.main = text;
        if (static_cast<unsigned char>(text[0]) == diameterSign) {
            texts.front = text.substr(0, 1);
            texts.main.erase(0, 1);
        }
        return texts;
    }

    // The value as a fixed text between the texts around it; a diameter's sign stands right
    // before the value.
    static C_dimension_texts fixedValueTexts(const C_around_value &around, double value,
                                             bool diameter)
    {
        const std::string &prefix = around.prefix;
        const bool signBefore =
            !prefix.empty() && static_cast<unsigned char>(prefix.back()) == diameterSign;
        const bool withSign = diameter && !signBefore;
        C_dimension_texts texts;
        texts.attribute = "fixed";
        texts.front = inDimensionFont(prefix + (withSign ? std::string(1, diameterSign) : ""));
        texts.main = decimalText(value, valueDecimals);
        texts.back = around.suffix;
        return texts;
    }

    // The value the program measures, a diameter sign alone before it as the value's sign, any
    // other text before it as the front text, which stays in front of the value the program
    // measures again only with a value after it. What follows the value is the fit, or beside
    // deviations the back text, which a main text ending in "%%" takes as its suffix.
    static C_dimension_texts measuredValueTexts(const C_around_value &around,
                                                std::optional<double> drawn, bool deviations)
    {
        C_dimension_texts texts;
        if (isDiameterSign(around.prefix)) {
            texts.attribute = "diam";
        } else if (!around.prefix.empty() && drawn) {
            texts.front = inDimensionFont(around.prefix);
            texts.main = decimalText(*drawn, valueDecimals);
        }
        if (!deviations) {
            texts.fit = around.suffix;
        } else if (!around.suffix.empty()) {
            texts.main += "%%";
            texts.back = around.suffix;
        }
        return texts;
    }

    // The value's decimals, the texts in the dimension font and the tolerance.
    void writeDimensionTexts(const C_shape &dimension, const C_dimension_texts &texts)
    {
        program.beginGroup();
        program.beginGroup();
        program.string("n");
        program.integer(valueDecimals);
        program.endGroup();
        if (texts.attribute)
            program.string(texts.attribute);
        program.endGroup();
        program.beginGroup();
        program.string(texts.main);
        program.string(texts.front);
        program.string(texts.back);
        program.beginGroup();
        program.string("mass");
        program.number(textHeightOf(dimension));
        program.integer(0);
        program.endGroup();
        program.beginGroup();
        program.integer(0);
        program.integer(0);
        program.endGroup();
        program.endGroup();
        program.beginGroup();
        program.string(texts.fit);
        program.string("");
        program.string(texts.upper);
        program.string(texts.lower);
        program.endGroup();
    }

    // The name of a new variable that keeps an element for a later call.
    std::string keptName() { return "b" + std::to_string(++keptElements); }

    // An element the dimension measures, hidden, kept in a variable; its name.
    // The circle about the centre through the point, by its centre and two perpendicular radii.
    static std::vector<C_xy> circleThrough(C_xy centre, C_xy on)
    {
        const double radius = distance(centre, on);
        return {centre, {centre.x + radius, centre.y}, {centre.x, centre.y + radius}};
    }

    std::string measuredElement(T_shape kind, std::vector<C_xy> points, const C_look &look)
    {
        const std::string name = keptName();
        C_shape element;
        element.kind = kind;
        writeElement(element, points, look, 1, name);
        return name;
    }

    // The measured points as the dimensioning calls take them; the text's place is that of the
    // dimension line, or of the radius and diameter line and the angle's arc.
    void writeMeasuredDimension(const C_shape &dimension, const std::vector<C_xy> &p,
                                const C_look &look)
    {
        const C_xy text = p.back();
        switch (dimension.measure) {
        case T_measure::linear:
        case T_measure::aligned: {
            const C_xy towards = dimension.measure == T_measure::linear ? p[3] : p[1];
            chooseLayer(look);
            beginDimension("DTCreateLinearDimension", "pointpoint", dimension, p, p[2]);
            program.number(degreesFrom(p[0], towards));
            program.integerGroup(0);
            point(p[0]);
            point(p[1]);
            program.integer(0);
            endDimension(look);
            break;
        }
        case T_measure::radius: {
            const std::string circle =
                measuredElement(T_shape::ellipse, circleThrough(p[0], p[1]), look);
            beginDimension("DTCreateRadiusDimension", nullptr, dimension, p, text);
            program.string("");
            program.integerGroup(0);
            program.variable(circle);
            endDimension(look);
            break;
        }
        case T_measure::diameter: {
            const C_xy centre{(p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2};
            const std::string circle =
                measuredElement(T_shape::ellipse, circleThrough(centre, p[1]), look);
            beginDimension("DTCreateDiameterDimension", nullptr, dimension, p, text);
            program.number(degreesFrom(p[0], p[1]));
            program.integerGroup(0);
            program.variable(circle);
            endDimension(look);
            break;
        }
        case T_measure::angle2Lines: {
            const std::string first = measuredElement(T_shape::line, {p[0], p[1]}, look);
            const std::string second = measuredElement(T_shape::line, {p[2], p[3]}, look);
            beginDimension("DTCreateAngularDimension", "angle2lines", dimension, p, p[4]);
            program.string("");
            program.integerGroup(0);
            program.beginGroup();
            program.variable(first);
            program.variable(second);
            program.endGroup();
            program.integer(0);
            endDimension(look);
            break;
        }
        case T_measure::angle3Points:
            chooseLayer(look);
            beginDimension("DTCreateAngularDimension", "angle3points", dimension, p, p[3]);
            program.string("");
            program.integerGroup(0);
            program.beginGroup();
            for (int i = 0; i < 3; ++i)
                point(p[static_cast<std::size_t>(i)]);
            program.endGroup();
            program.integer(0);
            endDimension(look);
            break;
        }
        ++written;
    }

    // The function, the kind of dimension where it takes one, the texts of the dimension at
    // its placed points p and the text's place.
    void beginDimension(const char *function, const char *kind, const C_shape &dimension,
                        const std::vector<C_xy> &p, C_xy textPlace)
    {
        program.call(function);
        if (kind)
            program.string(kind);
        writeDimensionTexts(dimension, dimensionTexts(dimension, p));
        pair(textPlace);
    }

    // Not hidden, the colour and no attributes.
    void endDimension(const C_look &look)
    {
        program.integer(0);
        program.integerGroup(colourOf(look));
        program.integer(0);
        program.end();
    }

    // A spline goes as the chain of cubic Bezier pieces that its knots and weights describe,
    // with knots that give each piece an interval of its own. One whose knots do not describe it
    // goes by its control points over the program's own knots, evenly spaced and clamping its
    // ends, as a cubic at the most.
    void writeSpline(const C_shape &shape, const std::vector<C_xy> &p, const C_element_call &e)
    {
        std::vector<std::array<double, 2>> controls;
        for (const C_xy &at : p)
            controls.push_back({at.x, at.y});
        std::vector<C_xy> pieces;
        for (const std::array<double, 2> &at :
             cubicPieces(shape.degree, controls, shape.weights, shape.knots, splineTolerance))
            pieces.push_back({at[0], at[1]});
        beginElement("DTCreateSpline", e);
        program.string("open");
        // Weights far apart can take a piece beyond the numbers.
        if (pieces.empty() || !usable(pieces)) {
            program.integer(static_cast<int>(std::min<std::size_t>(
                static_cast<std::size_t>(std::min(shape.degree, 3)), p.size() - 1)));
            controlPointGroup(p);
            endElement(e);
            return;
        }
        program.integer(3);
        controlPointGroup(pieces);
        endElement(e, bezierKnots(pieces.size() / 3));
    }

    void controlPointGroup(const std::vector<C_xy> &controls)
    {
        program.beginGroup();
        for (const C_xy &controlPoint : controls)
            point(controlPoint);
        program.endGroup();
    }

    // The knots of a chain of cubic Bezier pieces: four times 0, each inner joint three times,
    // four times the count of pieces.
    static std::vector<double> bezierKnots(std::size_t pieces)
    {
        std::vector<double> knots(4, 0.0);
        for (std::size_t joint = 1; joint < pieces; ++joint)
            knots.insert(knots.end(), 3, double(joint));
        knots.insert(knots.end(), 4, double(pieces));
        return knots;
    }

    // A text block of n lines at the line advance 0.7 has its position 1.7 n - 1 heights below
    // the base line of its first line, and is placed by the point half a line advance above its
    // position, turned by the angle of the base line.
    void writeText(const C_shape &shape, const std::vector<C_xy> &p, const C_element_call &e)
    {
        // The position's keyword: the start, middle or end of the base line.
        static constexpr std::array<const char *, 3> keywords{"beginv", "middlev", "endv"};
        const double height = distance(p[0], p[2]);
        if (!std::isfinite(height) || height <= 0)
            return;
        C_xy along = minus(p[1], p[0]);
        C_xy top = minus(p[2], p[0]);
        int alignment = shape.alignment;
        const double lineCount = static_cast<double>(shape.lines.size());
        double up = 0.35 - (1.7 * lineCount - 1.0);
        // The program draws no mirrored letters. A text that its placement mirrored reads the
        // other way along its base line, from its other end, while its top points upwards;
        // else it keeps its reading direction, turns its top the other way and stands in the
        // box of its mirrored lines, whose edge lies 1.35 heights beyond the first base line.
        if (cross(along, top) < 0) {
            if (top.y >= 0) {
                along = {-along.x, -along.y};
                alignment = 2 - alignment;
            } else {
                top = {-top.x, -top.y};
                up = -1.35;
            }
        }
        const C_xy at{p[0].x + top.x * up, p[0].y + top.y * up};
        const double angle = angleOf(along) * 180 / std::numbers::pi;
        program.call("DTCreateTextBlock", e.keptAs);
        program.string(shape.font);
        program.number(shape.slant);
        program.number(shape.widthFactor);
        program.string("");
        program.string(keywords[static_cast<std::size_t>(alignment)]);
        program.beginGroup();
        for (const std::string &line : shape.lines)
            program.string(line);
        program.endGroup();
        point(at);
        program.number(height);
        program.number(angle);
        program.number(0.0);
        program.integer(0);
        program.integerGroup(e.colour);
        program.integer(0);
        program.end();
    }

    // The boundary edges are made hidden, each kept in a variable, and the area is made of
    // them: a solid hatch is a filled area in the fill colour of its colour number less one, a
    // hatch of lines one hatch for each family, as the placement turns and scales it. Each
    // family takes the boundary's copies anew, which counts against the bound of visits.
    void writeHatch(const C_shape &hatch, const C_placement &placement, const C_look &look)
    {
        std::vector<std::string> names;
        chooseLayer(look);
        for (const C_shape &edge : hatch.edges) {
            const std::vector<C_xy> points = placedPoints(edge.points, placement);
            if (!withinBounds())
                return;
            const std::string name = keptName();
            if (drawable(edge, points) && writeElement(edge, points, look, 1, name))
                names.push_back(name);
            else
                ++leftOut;
        }
        if (names.empty())
            return;
        if (hatch.solid) {
            writePlane("hatch_no", names, {0.0, 0.0}, look);
            return;
        }
        for (std::size_t i = 0; i < hatch.families.size(); ++i) {
            const long copies = i == 0 ? 0 : static_cast<long>(names.size());
            if (written >= bounds.elements || (visited += copies) > bounds.visits) {
                boundReached = true;
                return;
            }
            const C_hatch_family lines = placedFamily(hatch.families[i], placement);
            if (usable(lines.spacing) && lines.spacing > 0 && usable(lines.angle))
                writePlane("hatch", names, lines, look);
        }
    }

    // A family of lines as the placement maps it: the direction of its lines turns with it, and
    // their spacing is the placed area of a piece of line and spacing over the placed length.
    static C_hatch_family placedFamily(const C_hatch_family &family, const C_placement &placement)
    {
        const double angle = family.angle * std::numbers::pi / 180;
        const C_xy along{placement.a * std::cos(angle) + placement.b * std::sin(angle),
                         placement.c * std::cos(angle) + placement.d * std::sin(angle)};
        const double area = std::abs(placement.a * placement.d - placement.b * placement.c);
        return {std::atan2(along.y, along.x) * 180 / std::numbers::pi,
                family.spacing * area / std::hypot(along.x, along.y)};
    }

    // A filled area takes the fill colour of its colour number, a hatch of lines the colour
    // number less one.
    void writePlane(const char *kind, const std::vector<std::string> &names,
                    const C_hatch_family &lines, const C_look &look)
    {
        const bool filled = std::string_view(kind) == "hatch_no";
        const int colour = filled ? fillColourOfNumber(colourOf(look)) : colourOf(look) - 1;
        ++written;
        program.call("DTCreatePlane");
        program.number(0.0);
        program.beginGroup();
        program.string(kind);
        program.boolean(false);
        program.endGroup();
        program.beginGroup();
        for (const std::string &name : names)
            program.variable(name);
        program.endGroup();
        program.number(lines.spacing);
        program.number(lines.angle);
        program.integer(0);
        program.integerGroup(colour);
        program.integer(0);
        program.end();
    }
};

} // namespace

namespace {

// The header's extent in millimetres. Writers that never measured their drawing leave it
// inside out (from 1e20 to -1e20), or at zero size.
C_dxf_extent extentOf(const C_dxf_reader &reader)
{
    if (!reader.extentMin || !reader.extentMax)
        return {};
    const double scale = millimetresPerUnit(reader.units);
    const C_xy min{reader.extentMin->x * scale, reader.extentMin->y * scale};
    const C_xy max{reader.extentMax->x * scale, reader.extentMax->y * scale};
    if (!usable(std::vector<C_xy>{min, max}) || !(min.x < max.x) || !(min.y < max.y))
        return {};
    return {true, min.x, min.y, max.x, max.y};
}

// A binary DXF file starts with this sentinel, its terminating zero byte included.
constexpr std::string_view binarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

// The text without the white space, end-of-file bytes and zero bytes that writers leave at its
// end.
std::string_view withoutTail(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(std::string_view(" \t\r\n\x1a\0", 6));
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// The last line of the text, without its white space, and the text before that line.
std::pair<std::string_view, std::string_view> lastLine(std::string_view text)
{
    text = withoutTail(text);
    const std::size_t end = text.find_last_of('\n');
    if (end == std::string_view::npos)
        return {text, {}};
    std::string_view line = text.substr(end + 1);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    return {line, text.substr(0, end)};
}

} // namespace

T_dxf_form dxfForm(std::string_view dxf)
{
    if (dxf.starts_with(binarySentinel))
        return T_dxf_form::binary;
    const auto [mark, before] = lastLine(dxf);
    return mark == "EOF" && lastLine(before).first == "0" ? T_dxf_form::text
                                                          : T_dxf_form::cutShort;
}

void showLeftOutElements(const char *source, long count)
{
    constexpr int messageLeftOut = 1615;
    if (count > 0)
        C_message(2, source, 2, ": ", 1, messageLeftOut, 2, (" " + std::to_string(count)).c_str(), 0)
            .show();
}

void showMissingCharacters(const char *source, const T_missing_characters &missing)
{
    constexpr int messageMissingCharacters = 1619;
    // The first few are named; a text of a script the program has not would name many.
    constexpr std::size_t named = 8;
    long count = 0;
    std::size_t listed = 0;
    std::string names;
    for (const auto &[character, times] : missing) {
        count += times;
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
        if (++listed <= named)
            names += (names.empty() ? "" : ", ") + std::string(name);
    }
    if (listed > named)
        names += ", ...";
    if (count > 0)
        C_message(2, source, 2, ": ", 1, messageMissingCharacters, 2,
                  (" " + std::to_string(count) + " (" + names + ")").c_str(), 0)
            .show();
}

T_dxf_translation translateDxf(std::string_view dxf, C_import_program &program,
                               const C_dxf_bounds &bounds, C_dxf_extent *extent, long *leftOut,
                               T_missing_characters *missing)
{
    if (dxfForm(dxf) == T_dxf_form::binary)
        return T_dxf_translation::notDxf;
    C_dxf_reader reader(hatchPatterns(dxf), polylineWidths(dxf));
    C_program_writer writer(reader, bounds, program);
    reader.drawn = [&writer](const C_shape &shape) { writer.write(shape); };
    const T_dxf_event_sink take = [&reader](const C_dxf_event &event) { reader.take(event); };
    const long lineCount = dxfLineCount(dxf);
    // A large ENTITIES section is read on other threads while the rest of the file is read here;
    // its objects are taken in where the section stands.
    std::optional<C_entities_span> shared = entitiesSection(dxf);
    if (shared && shared->end - shared->begin < smallestSharedEntities)
        shared.reset();
    std::optional<C_entity_chunks> entities;
    std::vector<std::string_view> parts{dxflibComment, dxf};
    if (shared) {
        entities.emplace(dxf, *shared, lineCount);
        parts = {dxflibComment, dxf.substr(0, shared->begin), dxf.substr(shared->end)};
    }
    const auto takeEntities = [&](std::size_t part) {
        if (entities && part == 2)
            entities->replay(take);
    };
    try {
        // Bytes without a single section are no DXF drawing.
        if (readDxfEvents(parts, lineCount, take, takeEntities) == 0)
            return T_dxf_translation::notDxf;
    } catch (const std::exception &) {
        return T_dxf_translation::notDxf;
    }
    reader.finish();
    reader.drawSheets();
    writer.writeConstructionLines(extentOf(reader));
    if (extent)
        *extent = extentOf(reader);
    if (leftOut)
        *leftOut = writer.elementsLeftOut();
    if (missing)
        *missing = reader.missingCharacters;
    return writer.cut() ? T_dxf_translation::inPart : T_dxf_translation::whole;
}

T_dxf_translation translateDxf(std::string_view dxf, const T_program_sink &sink,
                               const C_dxf_bounds &bounds, C_dxf_extent *extent, long *leftOut,
                               T_missing_characters *missing)
{
    C_import_program_text text(sink);
    return translateDxf(dxf, text, bounds, extent, leftOut, missing);
}

std::optional<std::string> translateDxf(std::string_view dxf, const C_dxf_bounds &bounds,
                                        C_dxf_extent *extent, long *leftOut)
{
    std::string program;
    const T_program_sink append = [&program](std::string_view statements) {
        program += statements;
    };
    if (translateDxf(dxf, append, bounds, extent, leftOut) == T_dxf_translation::notDxf)
        return std::nullopt;
    return program;
}

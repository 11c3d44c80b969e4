/*
 * Turns geometric elements into the text of an import program, as a series of DTCreate calls in
 * the order of the elements. For each element the writer first switches the layer if needed, then
 * sets the argument text that the shape methods share, and only then picks the method for the
 * element's type. All calls gather in one stream and the current layer is remembered between
 * elements, so a writer serves for one program.
 */
#include "iges_program.h"

#include "database/attr_geometric.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "export_drawing.h"

#include <charconv>
#include <numbers>
#include <sstream>

namespace {

using std::numbers::pi;

std::string number(double value)
{
    // The shortest text that reads back as the same double has at most 24 characters, so 32 are
    // enough; to_chars also ignores the locale, so the decimal sign stays a point.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string point(const C_point &p)
{
    return "DTCreatePointRelative(o, " + number(p.x) + ", " + number(p.y) + ", 0, 0, 0)";
}

class C_iges_program_writer
{
public:
    C_iges_program write(const std::vector<std::unique_ptr<C_geometric>> &elements)
    {
        // Every point is written relative to o, so this statement has to come before all others.
        out << "o = DTCreatePointOrigin()\n";
        for (const std::unique_ptr<C_geometric> &element : elements)
            if (auto *attributed = dynamic_cast<C_attr_geometric *>(element.get()))
                writeElement(*attributed);
        return {out.str(), pointsLeftOut};
    }

private:
    std::ostringstream out;
    // No layer is chosen yet, so an element on layer 0 still gets its layer call.
    int layer = -1;
    int pointsLeftOut = 0;
    std::string head;
    std::string colour;
    std::string tail;

    void writeElement(C_attr_geometric &element)
    {
        // Markers are counted before the layer is chosen, so they leave no trace in the program.
        if (dynamic_cast<C_point_marker *>(&element)) {
            ++pointsLeftOut;
            return;
        }
        chooseLayer(element.getLayer());
        // The call makes pen c in colour c - 1.
        head = "(0.0, {\"" + std::to_string(element.getLineType()) + "\", 0}, ";
        // Kept apart from the tail because a full ellipse ends with other arguments; colour 6
        // gives {7}.
        colour = "{" + std::to_string(element.getColor() + 1) + "}";
        tail = ", 0, " + colour + ", 0)\n";
        if (auto *line = dynamic_cast<CLINE *>(&element))
            writeLine(line->getGeometry());
        else if (auto *arc = dynamic_cast<CARC *>(&element))
            writeArc(arc->getGeometry());
        else if (auto *ellipse = dynamic_cast<CELLIPSE *>(&element))
            writeEllipse(ellipse->getGeometry());
        else if (auto *spline = dynamic_cast<C_spline *>(&element))
            writeSpline(spline->getCurve());
    }

    // A layer is named by its number.
    void chooseLayer(int number)
    {
        if (number == layer)
            return;
        out << "DTCreateLayer(\"" << number << "\", \"active\", 0)\n";
        layer = number;
    }

    void writeLine(const C_line_geometry &g)
    {
        out << "DTCreateLine" << head << point(g.p1) << ", " << point(g.p2) << tail;
    }

    // An arc by its start, middle and end point, which give its sense.
    void writeArc(const C_arc_geometry &g)
    {
        // On a full circle the start and end points coincide, so three points would not determine
        // it.
        if (isFullSpan(g.span)) {
            out << "DTCreateCircle" << head << "\"no_axes\", " << point(g.cp) << ", "
                << number(g.rad) << tail;
            return;
        }
        const C_ellipse_geometry e = g.toEllipse();
        out << "DTCreateArc" << head << "0, " << point(e.pointAt(g.start)) << ", "
            << point(e.pointAt(g.start + g.span / 2)) << ", " << point(e.pointAt(g.start + g.span))
            << tail;
    }

    // An ellipse by its centre and the ends of its axes; an elliptic arc also by its first and
    // last point counter-clockwise.
    void writeEllipse(C_ellipse_geometry g)
    {
        const std::string axes =
            point(g.cp) + ", " + point(g.pointAt(0.0)) + ", " + point(g.pointAt(pi / 2));
        if (isFullSpan(g.span)) {
            out << "DTCreateEllipse" << head << "\"no_axes\", " << axes << ", 0, " << colour
                << ", 0, 0)\n";
            return;
        }
        // This changes the start and span, which is why the geometry is taken by value.
        normalizeSweep(g.start, g.span);
        out << "DTCreateEllipseArc" << head << "0, " << axes << ", " << point(g.pointAt(g.start))
            << ", " << point(g.pointAt(g.start + g.span)) << tail;
    }

    // Each cubic piece as the B-spline of its four Bezier control points.
    void writeSpline(const C_spline_curve &curve)
    {
        const std::vector<C_point> controls = bezierControlPoints(curve);
        // Neighbouring pieces share an end point: 7 control points give pieces at 0 and 3. Adding
        // to the index, not subtracting from the unsigned size, keeps an empty list from wrapping
        // round.
        for (std::size_t piece = 0; piece + 3 < controls.size(); piece += 3)
            out << "DTCreateSpline" << head << "\"open\", 3, {" << point(controls[piece]) << ", "
                << point(controls[piece + 1]) << ", " << point(controls[piece + 2]) << ", "
                << point(controls[piece + 3]) << "}" << tail;
    }
};

} // namespace

C_iges_program igesImportProgram(const std::vector<std::unique_ptr<C_geometric>> &elements)
{
    return C_iges_program_writer().write(elements);
}

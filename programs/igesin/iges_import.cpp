#include "iges_import.h"
#include "iges_looks.h"

#include "annotation/annotation_classes.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "dimension/dimension_classes.h"
#include "elements/arc.h"
#include "elements/element_classes.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "devices/plot_colours.h"
#include "settings/layer_table.h"

#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_ColorEntity.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_LineFontEntity.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TColGeom_Array1OfBezierCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A drawing holds at most this many elements from one file; the rest is left out.
constexpr int maxElements = 1000000;
// The tolerance of the approximation of a curve that is no cubic B-spline.
constexpr double approximationTolerance = 1e-6;
constexpr int maxApproximationSegments = 1000;
// A circle or ellipse lies in the drawing's plane when its axis is this near to z.
constexpr double planeTolerance = 1e-9;

C_point planPoint(const gp_Pnt &p)
{
    return C_point(p.X(), p.Y());
}

bool isFinite(const gp_Pnt &p)
{
    return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
}

// The look an entity's directory entry gives: its level as the layer, its colour and line font
// when they are ours, IGES's own colours and line fonts as the nearest colour and line type. What
// it does not say stays as a new element has it: level 0, which is no level in another program's
// file, leaves the element on the write layer.
struct C_iges_look
{
    std::optional<int> layer;
    std::optional<int> colour;
    std::optional<int> lineType;
};

// The number of a definition that carries our label; nothing for another one.
std::optional<int> ownNumber(const Handle(IGESData_IGESEntity) &definition)
{
    if (definition.IsNull() || !definition->HasShortLabel() || !definition->HasSubScriptNumber())
        return std::nullopt;
    // The label fills its eight columns with blanks.
    Handle(TCollection_HAsciiString) label = new TCollection_HAsciiString(definition->ShortLabel());
    label->LeftAdjust();
    label->RightAdjust();
    if (!label->IsSameString(new TCollection_HAsciiString(igesOwnLabel)))
        return std::nullopt;
    const int number = definition->SubScriptNumber();
    if (number < 0 || number > 255)
        return std::nullopt;
    return number;
}

// The colour bytes of IGES's standard colours red, green, blue, yellow, magenta and cyan (2 to
// 7): the nearest screen colours. Black and white (1, 8), the colour of the drawing's lines
// whatever the background, and no colour (0) leave the colour as a new element has it.
std::optional<int> standardColour(int number)
{
    static constexpr std::array<C_rgb, 6> standard{{
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}}};
    if (number < 2 || number > 7)
        return std::nullopt;
    const C_rgb &rgb = standard[static_cast<std::size_t>(number - 2)];
    return nearestScreenColour(rgb.red, rgb.green, rgb.blue) - 1;
}

C_iges_look lookOf(const IGESData_IGESEntity &entity)
{
    C_iges_look look;
    if (entity.DefColor() == IGESData_DefReference)
        look.colour = ownNumber(entity.Color());
    else if (entity.DefColor() == IGESData_DefValue)
        look.colour = standardColour(entity.RankColor());
    // Our files give every entity a colour definition of ours; in them level 0 is layer 0.
    const int lowestLevel = look.colour && entity.DefColor() == IGESData_DefReference ? 0 : 1;
    if (entity.DefLevel() != IGESData_DefSeveral && entity.Level() >= lowestLevel &&
        entity.Level() < C_layer_table::drawingLayerCount)
        look.layer = entity.Level();
    if (entity.DefLineFont() == IGESData_DefReference)
        look.lineType = ownNumber(entity.LineFont());
    else if (entity.DefLineFont() == IGESData_DefValue)
        look.lineType = lineTypeOfIgesPattern(entity.RankLineFont());
    return look;
}

// The elements of the file, in its order, each in the look of the entity it comes from.
class C_iges_elements
{
public:
    void setLook(const C_iges_look &entityLook) { look = entityLook; }
    void addCurve(const Handle(Geom_Curve) &curve, double first, double last);
    void addPoint(const gp_Pnt &p);
    std::vector<std::unique_ptr<C_geometric>> &list() { return elements; }

private:
    void add(C_geometric *element);
    void addLine(const Handle(Geom_Curve) &curve, double first, double last);
    bool addArc(const Handle(Geom_Circle) &circle, double first, double last);
    bool addEllipse(const Handle(Geom_Ellipse) &ellipse, double first, double last);
    void addSpline(const Handle(Geom_Curve) &curve, double first, double last);

    std::vector<std::unique_ptr<C_geometric>> elements;
    C_iges_look look;
};

void C_iges_elements::add(C_geometric *element)
{
    std::unique_ptr<C_geometric> owned(element);
    if (elements.size() >= maxElements || owned->isInvalid())
        return;
    if (look.layer)
        owned->setLayer(*look.layer);
    if (look.colour)
        owned->setColor(*look.colour);
    if (look.lineType)
        owned->setLineType(*look.lineType);
    elements.push_back(std::move(owned));
}

void C_iges_elements::addPoint(const gp_Pnt &p)
{
    if (isFinite(p))
        add(new C_point_marker(planPoint(p), 0, 0.0, C_string(""), 0));
}

void C_iges_elements::addCurve(const Handle(Geom_Curve) &curve, double first, double last)
{
    if (!std::isfinite(first) || !std::isfinite(last) || Precision::IsInfinite(first) ||
        Precision::IsInfinite(last) || first >= last)
        return;
    if (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
        return addCurve(trimmed->BasisCurve(), first, last);
    if (Handle(Geom_Line)::DownCast(curve))
        return addLine(curve, first, last);
    if (auto circle = Handle(Geom_Circle)::DownCast(curve); circle && addArc(circle, first, last))
        return;
    if (auto ellipse = Handle(Geom_Ellipse)::DownCast(curve);
        ellipse && addEllipse(ellipse, first, last))
        return;
    addSpline(curve, first, last);
}

void C_iges_elements::addLine(const Handle(Geom_Curve) &curve, double first, double last)
{
    const gp_Pnt start = curve->Value(first), end = curve->Value(last);
    if (isFinite(start) && isFinite(end))
        add(new CLINE(planPoint(start), planPoint(end)));
}

// The sense of the curve's axis seen from above: 1 counter-clockwise, -1 clockwise, 0 when the
// curve does not lie in a plane parallel to the drawing.
double senseInPlane(const gp_Ax2 &position)
{
    const double z = position.Direction().Z();
    if (std::abs(std::abs(z) - 1.0) > planeTolerance)
        return 0.0;
    return z > 0.0 ? 1.0 : -1.0;
}

double angleOf(const gp_Dir &d)
{
    return std::atan2(d.Y(), d.X());
}

// The circle's point of parameter t lies at the angle axisAngle + sense t.
bool C_iges_elements::addArc(const Handle(Geom_Circle) &circle, double first, double last)
{
    const double sense = senseInPlane(circle->Position());
    const gp_Pnt centre = circle->Location();
    if (sense == 0.0 || !isFinite(centre))
        return false;
    const C_point cp = planPoint(centre);
    const double radius = circle->Radius();
    const double span = sense * (last - first);
    if (std::abs(span) >= 2 * std::numbers::pi - Precision::Angular()) {
        add(new CARC(cp, radius));
    } else {
        const double start = angleOf(circle->XAxis().Direction()) + sense * first;
        add(new CARC(cp, cp + C_point(std::cos(start), std::sin(start)) * radius, radius * span));
    }
    return true;
}

// The same for the ellipse, whose point of parameter t is cp + R(axisAngle) (a cos t, sense b
// sin t): the element's parameter is sense t.
bool C_iges_elements::addEllipse(const Handle(Geom_Ellipse) &ellipse, double first, double last)
{
    const double sense = senseInPlane(ellipse->Position());
    const gp_Pnt centre = ellipse->Location();
    if (sense == 0.0 || !isFinite(centre))
        return false;
    const double axisAngle = angleOf(ellipse->XAxis().Direction());
    C_ellipse_geometry g(planPoint(centre), ellipse->MajorRadius(), ellipse->MinorRadius(),
                         axisAngle, sense * first, sense * (last - first));
    if (std::abs(g.span) >= 2 * std::numbers::pi - Precision::Angular())
        g.start = 0.0, g.span = 8.0;
    add(new CELLIPSE(g));
    return true;
}

// The curve between the parameters as a cubic B-spline, approximated when it is rational, of a
// higher degree or of more than maxApproximationSegments pieces; null when that fails.
Handle(Geom_BSplineCurve) cubicBSpline(const Handle(Geom_Curve) &curve, double first, double last)
{
    Handle(Geom_BSplineCurve) spline =
        GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, first, last));
    const int pieces = spline->NbKnots() - 1;
    if (spline->IsRational() || spline->Degree() > 3 || pieces > maxApproximationSegments) {
        GeomConvert_ApproxCurve approximation(spline, approximationTolerance, GeomAbs_C1,
                                              maxApproximationSegments, 3);
        if (!approximation.HasResult())
            return {};
        spline = approximation.Curve();
    }
    if (spline->Degree() < 3)
        spline->IncreaseDegree(3);
    return spline;
}

// Each cubic Bezier piece is a Hermite segment: its ends, and three times the first and last
// leg as the tangents. A curve whose ends meet is closed.
void C_iges_elements::addSpline(const Handle(Geom_Curve) &curve, double first, double last)
{
    const Handle(Geom_BSplineCurve) cubic = cubicBSpline(curve, first, last);
    if (cubic.IsNull())
        return;
    GeomConvert_BSplineCurveToBezierCurve pieces(cubic);
    const int count = std::min(pieces.NbArcs(), C_spline::maxSegments);
    C_spline_curve record;
    for (int i = 1; i <= count; ++i) {
        const Handle(Geom_BezierCurve) piece = pieces.Arc(i);
        if (piece->NbPoles() != 4)
            return;
        gp_Pnt p[4];
        for (int k = 0; k < 4; ++k) {
            p[k] = piece->Pole(k + 1);
            if (!isFinite(p[k]))
                return;
        }
        if (i == 1)
            record.points.append(planPoint(p[0]));
        record.points.append((planPoint(p[1]) - planPoint(p[0])) * 3.0);
        record.points.append((planPoint(p[3]) - planPoint(p[2])) * 3.0);
        record.points.append(planPoint(p[3]));
    }
    if (record.segmentCount() < 1)
        return;
    if (record.points[0] == record.points[record.points.count() - 1])
        record.typ = 2;
    add(new C_spline(record));
}

// Every edge of the shape, and every point that is no end of an edge.
void collectShape(const TopoDS_Shape &shape, C_iges_elements &elements)
{
    for (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More(); edges.Next()) {
        double first = 0.0, last = 0.0;
        TopLoc_Location location;
        Handle(Geom_Curve) curve =
            BRep_Tool::Curve(TopoDS::Edge(edges.Current()), location, first, last);
        if (curve.IsNull())
            continue;
        if (!location.IsIdentity())
            curve = Handle(Geom_Curve)::DownCast(curve->Transformed(location.Transformation()));
        elements.addCurve(curve, first, last);
    }
    for (TopExp_Explorer points(shape, TopAbs_VERTEX, TopAbs_EDGE); points.More();
         points.Next())
        elements.addPoint(BRep_Tool::Pnt(TopoDS::Vertex(points.Current())));
}

// The shapes the root entities of the file transfer to, one entity after the other, each in its
// look.
void collectShapes(IGESControl_Reader &reader, C_iges_elements &elements)
{
    for (int i = 1; i <= reader.NbRootsForTransfer(); ++i) {
        const int before = reader.NbShapes();
        if (!reader.TransferOneRoot(i))
            continue;
        const auto entity = Handle(IGESData_IGESEntity)::DownCast(reader.RootForTransfer(i));
        elements.setLook(entity.IsNull() ? C_iges_look{} : lookOf(*entity));
        for (int shape = before + 1; shape <= reader.NbShapes(); ++shape)
            collectShape(reader.Shape(shape), elements);
    }
}

// ---- the numbers of the file ----
//
// OpenCASCADE takes what the file says: a coordinate that is not finite sends its trimming of a
// curve into an endless loop, and a count of billions into allocations of its size. Before the
// file goes to it, every number of the global and parameter sections is checked: outside the
// texts (n H followed by n characters) no infinity or not-a-number, no real beyond
// maxMagnitude and no integer of the parameters beyond the largest entity pointer, which is also
// beyond any count the file could fill.

constexpr double maxMagnitude = 1e100;
constexpr double maxParameterInteger = 9999999;   // seven columns of a directory pointer

// The data columns of the global (1 to 72) and parameter (1 to 64) lines, each section as one
// text, as the free format runs on from line to line.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The sections of a file in IGES's fixed form and whether its lines are laid out as that form
// asks: each line holds its section letter in column 73 and its number in the section in columns
// 74 to 80, the sections come in the order S, G, D, P, T, the directory has two lines an entry,
// and each parameter line points, in columns 66 to 72, at the first line of a directory entry.
// OpenCASCADE's reading trusts that layout and fails hard on a file that breaks it.
struct C_iges_sections
{
    std::string global;
    std::string parameters;
    bool laidOut = true;
};

// The number in columns from to to (counted from 1) of the line; -1 for none.
long columnNumber(const std::string &line, std::size_t from, std::size_t to)
{
    const std::string field = line.substr(from - 1, to - from + 1);
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos)
        return -1;
    long value = 0;
    for (std::size_t i = first; i < field.size(); ++i) {
        if (!isDigit(field[i]) || value > 9999999)
            return -1;
        value = value * 10 + (field[i] - '0');
    }
    return value;
}

C_iges_sections sectionsOf(std::istream &in)
{
    static constexpr std::string_view order = "SGDPT";
    C_iges_sections sections;
    std::string line;
    std::size_t section = 0;
    long inSection = 0;
    long directoryLines = 0;
    std::vector<long> pointers;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t letter = line.size() < 80 ? std::string_view::npos : order.find(line[72]);
        if (letter == std::string_view::npos || letter < section) {
            sections.laidOut = false;
            break;
        }
        inSection = letter == section ? inSection + 1 : 1;
        section = letter;
        sections.laidOut = sections.laidOut && columnNumber(line, 74, 80) == inSection;
        if (line[72] == 'G')
            sections.global += line.substr(0, 72);
        else if (line[72] == 'D')
            directoryLines = inSection;
        else if (line[72] == 'P') {
            sections.parameters += line.substr(0, 64);
            pointers.push_back(columnNumber(line, 66, 72));
        }
    }
    sections.laidOut = sections.laidOut && order[section] == 'T' && directoryLines % 2 == 0 &&
                       std::ranges::all_of(pointers, [&](long pointer) {
                           return pointer >= 1 && pointer <= directoryLines && pointer % 2 == 1;
                       });
    return sections;
}

// The number that begins at i: digits and a point, then an exponent with E or D. i moves past
// it; isInteger tells whether it had neither point nor exponent.
double readNumber(const std::string &text, size_t &i, bool &isInteger)
{
    std::string literal;
    isInteger = true;
    while (i < text.size() && (isDigit(text[i]) || text[i] == '.')) {
        isInteger = isInteger && text[i] != '.';
        literal += text[i++];
    }
    const size_t exponent = i;
    if (i < text.size() && std::strchr("EeDd", text[i])) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            literal += 'E';
            literal.append(text, exponent + 1, j - exponent - 1);
            while (j < text.size() && isDigit(text[j]))
                literal += text[j++];
            i = j;
            isInteger = false;
        }
    }
    return std::strtod(literal.c_str(), nullptr);
}

bool hasSoundNumbers(const std::string &text, bool boundIntegers)
{
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isDigit(c) || c == '.') {
            const size_t start = i;
            bool isInteger = false;
            const double value = readNumber(text, i, isInteger);
            if (isInteger && i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
                // A text: its length, then as many characters of any kind.
                const double length = std::min<double>(value, double(text.size() - i - 1));
                i += 1 + static_cast<size_t>(length);
                continue;
            }
            if (!std::isfinite(value) || std::abs(value) > maxMagnitude ||
                (boundIntegers && isInteger && value > maxParameterInteger))
                return false;
            // A hexadecimal number, which the C library would read too.
            if (text[start] == '0' && i < text.size() && (text[i] == 'x' || text[i] == 'X'))
                return false;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            std::string word;
            while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
            if (word.find("inf") != std::string::npos || word.find("nan") != std::string::npos)
                return false;
            continue;
        }
        ++i;
    }
    return true;
}

bool hasSoundNumbers(const char *igesFile)
{
    std::ifstream in(igesFile, std::ios::binary);
    if (!in)
        return false;
    const C_iges_sections sections = sectionsOf(in);
    return sections.laidOut && hasSoundNumbers(sections.global, false) &&
           hasSoundNumbers(sections.parameters, true);
}

// ---- the transfer ----

// OpenCASCADE reports on the standard output; the converter reports by its exit status.
void quietMessages()
{
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
}

bool readIges(const char *igesFile, C_iges_elements &elements)
{
    if (!hasSoundNumbers(igesFile))
        return false;
    quietMessages();
    IGESControl_Controller::Init();
    // A spline's Bezier pieces meet with a kink in general: its curve stays one, not one a piece.
    Interface_Static::SetIVal("read.iges.bspline.continuity", 0);
    IGESControl_Reader reader;
    if (reader.ReadFile(igesFile) != IFSelect_RetDone)
        return false;
    collectShapes(reader, elements);
    return true;
}

// The current drawing for the time of the import.
class C_import_drawing_scope
{
public:
    C_import_drawing_scope() : previous(currentDatabase()) { setCurrentDatabase(&database); }
    ~C_import_drawing_scope() { setCurrentDatabase(previous); }
    C_import_drawing_scope(const C_import_drawing_scope &) = delete;
    C_import_drawing_scope &operator=(const C_import_drawing_scope &) = delete;

    C_database database;

private:
    C_database *previous;
};

} // namespace

std::optional<std::vector<std::unique_ptr<C_geometric>>> readIgesElements(const char *igesFile)
{
    C_iges_elements elements;
    try {
        if (!readIges(igesFile, elements))
            return std::nullopt;
    } catch (const Standard_Failure &) {
        return std::nullopt;
    }
    return std::move(elements.list());
}

T_iges_import_result convertIgesToDrawing(const char *igesFile, const char *target)
{
    registerGeometricElements();
    registerAnnotationElements();
    registerDimensionElements();
    C_import_drawing_scope drawing;
    std::optional<std::vector<std::unique_ptr<C_geometric>>> elements = readIgesElements(igesFile);
    if (!elements)
        return T_iges_import_result::igesUnreadable;
    for (std::unique_ptr<C_geometric> &element : *elements)
        drawing.database.add(element.release());
    if (writeDrawingFile(target, T_output_mode::drawing, 0, 0) != T_save_result::saved)
        return T_iges_import_result::drawingNotWritten;
    return T_iges_import_result::written;
}

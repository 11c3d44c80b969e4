#include "dxf_export.h"
#include "export_drawing.h"

#include "annotation/hatch.h"
#include "annotation/pattern_hatch.h"
#include "annotation/text.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/plane.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/axis_ellipse.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/line_weights.h"
#include "settings/palette.h"
#include "settings/settings.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;
constexpr int layerCount = 256;
constexpr int highestColour = 255;   // DXF colour 256 means "by layer"
constexpr int defaultLineWeight = -3;
constexpr int centreLineType = 2;   // the dash-dotted line of centre lines
constexpr double cellHeight = 1000.0;   // a text line's cell in font units
constexpr double cellWidth = 700.0;

// The line types the device draws itself; every other number is a library line type.
struct C_dxf_line_type
{
    int number;
    const char *name;
    const char *description;
    std::vector<double> pattern;   // dashes positive, gaps negative, dots 0
};

const C_dxf_line_type builtInLineTypes[] = {
    {0, "CONTINUOUS", "Solid line", {}},
    {3, "CONTINUOUS", "Solid line", {}},
    {1, "DASHED", "__ __ __", {4.0, -3.0}},
    {2, "DASHDOT", "__ . __ .", {6.0, -1.5, 0.0, -1.5}},
    {61, "DIVIDE", "__ . . __", {6.0, -1.5, 0.0, -1.5, 0.0, -1.5}},
};

const C_dxf_line_type *builtInLineType(int number)
{
    for (const C_dxf_line_type &type : builtInLineTypes)
        if (type.number == number)
            return &type;
    return nullptr;
}

std::string lineTypeName(int number)
{
    const C_dxf_line_type *type = builtInLineType(number);
    return type ? type->name : "TOLVIX_" + std::to_string(number);
}

// DXF names take no < > / \ " : ; ? * | = ` nor control characters.
std::string dxfName(const char *text)
{
    std::string name = text;
    for (char &c : name)
        if (static_cast<unsigned char>(c) < ' ' || std::strchr("<>/\\\":;?*|=`", c))
            c = '_';
    return name;
}

std::string layerName(const C_layer_table &layers, int layer)
{
    const std::string name = dxfName(layers.getName(layer).c_str());
    return name.empty() ? std::to_string(layer) : std::to_string(layer) + "_" + name;
}

// "#rrggbb" as 0xrrggbb.
int trueColour(int colour)
{
    return static_cast<int>(std::strtol(defaultScreenColourName(colour) + 1, nullptr, 16));
}

// A text's slant in degrees; what is not a number stands upright.
double slantDegrees(const C_text_params &p)
{
    const double slant = std::remainder(p.slant * degreesPerRadian, 360.0);
    return std::isfinite(slant) ? slant : 0.0;
}

// A text's style is named like its font, so that the font comes back by name; a text without a
// font takes the style every DXF file has.
std::string styleName(const C_text_params &p)
{
    const std::string font = dxfName(p.font.c_str());
    return font.empty() ? "Standard" : font;
}

// The dimension font draws its signs in place of ASCII characters; DXF writes the degree,
// diameter and plus-minus signs as control codes, and the square and approximately-equal signs,
// which have none, as their Unicode characters.
std::string inDxfCodes(const C_text_params &p, const std::string &line)
{
    struct C_sign
    {
        char font;
        const char *dxf;
    };
    static constexpr C_sign signs[] = {
        {'|', "%%d"}, {'}', "%%c"}, {'~', "%%p"}, {'{', "\\U+25A1"}, {'\x7F', "\\U+2248"},
    };
    if (!(p.font == "mass"))
        return line;
    std::string out;
    for (const char c : line) {
        const auto sign = std::find_if(std::begin(signs), std::end(signs),
                                       [c](const C_sign &s) { return s.font == c; });
        out += sign != std::end(signs) ? sign->dxf : std::string(1, c);
    }
    return out;
}

// A line of an MTEXT: the signs as in a TEXT, and the backslash and the braces, which start
// MTEXT's codes and groups, as themselves.
std::string inMTextCodes(const C_text_params &p, const std::string &line)
{
    std::string out;
    for (const char c : line) {
        const std::string code = inDxfCodes(p, std::string(1, c));
        out += code.size() == 1 && std::strchr("\\{}", c) ? "\\" + code : code;
    }
    return out;
}

// A number as a code of an MTEXT takes it.
std::string dxfNumber(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The lines of a text, at most its line count.
std::vector<std::string> textLines(const C_text_params &p)
{
    std::vector<std::string> lines;
    const std::string all = p.text.c_str();
    size_t begin = 0;
    for (int i = 0; i < p.lineCount && begin < all.size(); ++i) {
        const size_t end = std::min(all.find('\n', begin), all.size());
        lines.push_back(all.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// A word of a line and the character it begins at.
struct C_line_field
{
    int column = 0;
    std::string text;
};

// The program writes every character in the same pitch, and a table row is one text whose fields
// are filled with blanks to their columns' widths; other programs' fonts are narrower or wider
// letter by letter, so that such a row's fields would run over the lines between its cells. A
// line that holds two blanks in a row is therefore taken for such a row and parted into its words,
// each at its own column; any other line stays whole.
std::vector<C_line_field> lineFields(const std::string &line)
{
    if (line.find("  ") == std::string::npos)
        return {{0, line}};
    std::vector<C_line_field> fields;
    for (size_t begin = line.find_first_not_of(' '); begin != std::string::npos;) {
        const size_t end = std::min(line.find(' ', begin), line.size());
        fields.push_back({static_cast<int>(begin), line.substr(begin, end - begin)});
        begin = line.find_first_not_of(' ', end);
    }
    return fields;
}

// A DXF ellipse: its centre, the end of its major axis seen from the centre, the ratio of its
// axes and the parameters of its ends.
struct C_dxf_ellipse
{
    double cx, cy, mx, my, ratio, start, end;
};

C_dxf_ellipse dxfEllipse(const C_ellipse_geometry &ellipse)
{
    const C_ellipse_geometry g = majorAxisFirst(ellipse);
    double start = 0.0;
    double span = 2 * std::numbers::pi;
    if (!isFullSpan(g.span)) {
        start = g.start;
        span = g.span;
        normalizeSweep(start, span);
    }
    return {g.cp.x, g.cp.y, g.a * std::cos(g.ang), g.a * std::sin(g.ang),
            g.a > 0.0 ? g.b / g.a : 1.0, start, start + span};
}

// Every element the drawing draws, the auxiliary ones left out; a hatch and a filled area are one
// entity each, their boundary included. A hidden element is not drawn (the hidden edges that an
// imported hatch is made of, for one) and is left out too.
template <class Visit> void forEachElement(const C_group &group, const Visit &visit)
{
    forEachExportElement<T_area_walk::whole>(group, [&visit](C_geometric &element) {
        if (element.hasDisplayFlag())
            visit(element);
    });
}

// The corners of a filled area bounded by three lines, a filled arrowhead for one; nothing for
// any other area.
std::optional<std::array<C_point, 3>> triangleCorners(C_plane &area)
{
    std::vector<C_point> corners;
    int edges = 0;
    C_group_iterator members(&area);
    while (C_geometric *member = members.next()) {
        auto *line = dynamic_cast<CLINE *>(member);
        if (!line || ++edges > 3)
            return std::nullopt;
        for (const C_point &end : {line->getGeometry().p1, line->getGeometry().p2})
            if (std::find(corners.begin(), corners.end(), end) == corners.end())
                corners.push_back(end);
    }
    if (edges != 3 || corners.size() != 3)
        return std::nullopt;
    return std::array{corners[0], corners[1], corners[2]};
}

int layerOf(C_geometric &element)
{
    return std::clamp(element.getLayer(), 0, layerCount - 1);
}

// dxflib writes the objects section without the owner of each object (group 330), which other
// programs' readers must repair. This writer adds it as the object's handle goes out: the owner
// is the dictionary that named the object before, none (0) for the root dictionary.
class C_dxf_writer : public DL_WriterA
{
public:
    using DL_WriterA::DL_WriterA;

    void startObjects() { inObjects = true; }

    void dxfHex(int gc, int value) const override
    {
        DL_WriterA::dxfHex(gc, value);
        noteHandle(gc, static_cast<unsigned long>(value));
    }
    void dxfString(int gc, const char *value) const override
    {
        DL_WriterA::dxfString(gc, value);
        if (gc == 5 || gc == 350 || gc == 360)
            noteHandle(gc, std::strtoul(value, nullptr, 16));
    }
    void dxfString(int gc, const std::string &value) const override
    {
        dxfString(gc, value.c_str());
    }

private:
    bool inObjects = false;
    mutable std::map<unsigned long, unsigned long> owners;
    mutable unsigned long current = 0;

    void noteHandle(int gc, unsigned long handle) const
    {
        if (!inObjects)
            return;
        if (gc == 5) {
            current = handle;
            const auto owner = owners.find(handle);
            DL_WriterA::dxfHex(330, owner == owners.end() ? 0 : static_cast<int>(owner->second));
        } else if (gc == 350 || gc == 360) {
            owners.emplace(handle, current);
        }
    }
};

// Edges of a boundary path, in the order of the path.
using T_loop = std::vector<std::unique_ptr<C_geometric>>;

// Copies of the boundary's lines, arcs, circles and elliptic arcs chained into closed loops: an
// island is a path of its own. The chaining turns pieces round, so it works on copies and the
// drawing's elements stay as they are.
std::vector<T_loop> boundaryLoops(C_geometric &area)
{
    C_element_list edges;
    C_group_deep_iterator members(dynamic_cast<C_group *>(&area));
    while (C_geometric *member = members.next())
        if (dynamic_cast<CLINE *>(member) || dynamic_cast<CARC *>(member) ||
            dynamic_cast<CELLIPSE *>(member))
            edges.append(member->copy());
    std::vector<T_loop> loops;
    while (!edges.isEmpty()) {
        C_element_list chain;
        bool error = false;
        chainElements(edges, chain, error);
        if (chain.isEmpty())
            break;
        T_loop &loop = loops.emplace_back();
        for (C_geometric *edge : elementsOf(chain))
            loop.emplace_back(edge);
        chain.clear();
    }
    edges.deleteAll();
    return loops;
}

// A pattern line of a DXF hatch, in drawing units: lines at the angle (degrees) through the base
// point and through each step of the offset from it, drawn in the dashes from there (a gap
// negative; none for a continuous line).
struct C_dxf_pattern_line
{
    double angle = 0.0;
    C_point base;
    C_point offset;
    std::vector<double> dashes;
};

// A DXF hatch pattern: its name and type (0 the user's lines, 2 a pattern of its own), the angle
// and scale it says it was made with, and its lines.
struct C_dxf_pattern
{
    const char *name = "_USER";
    int type = 0;
    double angle = 0.0;
    double scale = 1.0;
    std::vector<C_dxf_pattern_line> lines;
};

// The standard pattern ANSI31: continuous lines at 45 degrees, every 3.175 at scale 1.
constexpr double ansiSpacing = 3.175;
constexpr double ansiAngle = 45.0;

// The angle in degrees from 0 up to the half turn after which lines repeat.
double lineAngle(double degrees)
{
    const double angle = std::fmod(degrees, 180.0);
    return angle < 0 ? angle + 180.0 : angle;
}

// Other programs draw a hatch by its pattern's name, and many know only a few standard ones
// (LibreCAD has ANSI31 but not ANSI37): a family of lines is ANSI31 turned by its angle from 45
// degrees and scaled by its spacing. Its pattern line runs through the drawing origin as the
// program lays it, its offset the step square to the lines to the next one; DXF holds the
// pattern scaled and turned already, so the offset is the family's distance.
C_dxf_pattern familyPattern(const C_hatch_params &family)
{
    const double distance = std::abs(family.distance);
    const double degrees = family.angle * degreesPerRadian;
    C_dxf_pattern pattern;
    pattern.name = "ANSI31";
    pattern.type = 1;
    pattern.angle = lineAngle(lineAngle(degrees) - ansiAngle);
    pattern.scale = distance / ansiSpacing;
    pattern.lines.push_back({degrees, C_point(0, 0),
                             C_point(-distance * std::sin(family.angle),
                                     distance * std::cos(family.angle)),
                             {}});
    return pattern;
}

// The most tiles a line of a pattern hatch's tile may cross, across or up, before it meets a
// copy of itself.
constexpr int maxTileSteps = 8;

// How many tiles across and up (p, q) a direction of u tile widths across and v tile heights
// up runs before it meets the grid again: the smallest whole numbers in that direction.
std::optional<std::pair<int, int>> tileSteps(double u, double v)
{
    const bool across = std::abs(u) >= std::abs(v);
    const double ratio = across ? v / u : u / v;
    const int sign = (across ? u : v) > 0 ? 1 : -1;
    for (int n = 1; n <= maxTileSteps; ++n) {
        const double m = ratio * n;
        if (std::abs(m - std::round(m)) < 1e-9) {
            const int k = static_cast<int>(std::round(m));
            return across ? std::pair(sign * n, sign * k) : std::pair(sign * k, sign * n);
        }
    }
    return std::nullopt;
}

// The tile steps (r, s) that, with the steps (p, q) along a line, reach every tile: p s - q r = 1.
std::pair<int, int> sideSteps(int p, int q)
{
    for (int r = -maxTileSteps; r <= maxTileSteps; ++r)
        for (int s = -maxTileSteps; s <= maxTileSteps; ++s)
            if (p * s - q * r == 1)
                return {r, s};
    return {0, 0};
}

// A line of the tile repeats with the tiles. When it runs through the grid (p tiles across and
// q up to a copy of itself), its copies lie on parallel lines, repeating every p tiles across
// and q up along each one, and the lines follow each other by the tile steps (r, s) that reach
// the tiles beside: one pattern line with a dash as long as the line draws them all.
std::optional<C_dxf_pattern_line> tileLine(const C_line_geometry &line, C_point shift,
                                           C_point size)
{
    const C_point along = line.p2 - line.p1;
    const double length = std::hypot(along.x, along.y);
    const auto steps = tileSteps(along.x / size.x, along.y / size.y);
    if (!(length > 0) || !steps)
        return std::nullopt;
    const auto [p, q] = *steps;
    const C_point period(p * size.x, q * size.y);
    const double repeat = std::hypot(period.x, period.y);
    // Of the side steps, the one nearest to square to the lines.
    auto [r, s] = sideSteps(p, q);
    const int back = static_cast<int>(
        std::round((r * size.x * period.x + s * size.y * period.y) / (repeat * repeat)));
    r -= back * p;
    s -= back * q;
    C_dxf_pattern_line pattern{std::atan2(period.y, period.x) * degreesPerRadian,
                               line.p1 + shift, C_point(r * size.x, s * size.y), {}};
    if (length < repeat * (1 - 1e-9))
        pattern.dashes = {length, length - repeat};
    return pattern;
}

// A pattern hatch as a DXF pattern: a pattern line for each line of its tile. None when the tile
// holds anything else, or a line that does not run through the grid of the tiles.
std::optional<C_dxf_pattern> tilePattern(C_shatch &hatch)
{
    C_point shift, size;
    if (!hatch.tileGrid(shift, size))
        return std::nullopt;
    C_dxf_pattern pattern;
    pattern.name = "TOLVIX_TILE";
    pattern.type = 2;
    C_group_deep_iterator members(hatch.getPattern());
    while (C_geometric *member = members.next()) {
        auto *line = dynamic_cast<CLINE *>(member);
        const std::optional<C_dxf_pattern_line> repeated =
            line ? tileLine(line->getGeometry(), shift, size) : std::nullopt;
        if (!repeated)
            return std::nullopt;
        pattern.lines.push_back(*repeated);
    }
    if (pattern.lines.empty())
        return std::nullopt;
    return pattern;
}

class C_dxf_export
{
public:
    C_dxf_export(const C_layer_table &layers, C_dxf_writer &writer) : layers(layers), writer(writer)
    {
    }

    void write(const C_group &root);

private:
    void writeTables(const C_group &root);
    void writeLineTypes(const std::set<int> &numbers);
    void writeLayers(const std::set<int> &numbers);
    void writeBlocks();
    void writeStyles(const std::set<std::string> &names);
    DL_Attributes attributesOf(C_attr_geometric &element) const;
    DL_Attributes areaAttributes(C_geometric &area, int colour) const;
    void writeUnits();
    void writeElement(C_geometric &element);
    void writePoint(C_point_marker &marker);
    void writeCentreLines(C_attr_geometric &curve, const std::array<C_point, 4> &ends);
    void writePatternHatch(C_shatch &hatch);
    void writeArea(C_geometric &area, const C_dxf_pattern *pattern, int colour);
    void writePlane(C_plane &plane);
    void writePattern(const C_dxf_pattern &pattern);
    void writeEdge(C_geometric &edge);
    void writeLine(CLINE &line);
    void writeArc(CARC &arc);
    void writeEllipse(CELLIPSE &ellipse);
    void writeSpline(C_spline &spline);
    void writeText(C_text &text);
    void writeTextLine(const C_text_params &p, C_point at, const std::string &line,
                       const DL_Attributes &attributes);
    void writeParagraph(const C_text_params &p, const std::vector<std::string> &lines,
                        const DL_Attributes &attributes);

    const C_layer_table &layers;
    C_dxf_writer &writer;
    DL_Dxf dxf;
};

void C_dxf_export::write(const C_group &root)
{
    dxf.writeHeader(writer);
    writeUnits();
    writer.sectionEnd();
    writeTables(root);
    writeBlocks();
    writer.sectionEntities();
    forEachElement(root, [this](C_geometric &element) { writeElement(element); });
    writer.sectionEnd();
    writer.startObjects();
    dxf.writeObjects(writer);
    dxf.writeObjectsEnd(writer);
    writer.dxfEOF();
}

// The drawing's lengths are millimetres, in the metric measurement: other programs would
// take them for inches or for no unit at all.
void C_dxf_export::writeUnits()
{
    writer.dxfString(9, "$INSUNITS");
    writer.dxfInt(70, 4);
    writer.dxfString(9, "$MEASUREMENT");
    writer.dxfInt(70, 1);
}

// The tables name the layers and line types the entities use.
void C_dxf_export::writeTables(const C_group &root)
{
    std::set<int> usedLayers;
    std::set<int> usedLineTypes{0};
    std::set<std::string> usedStyles{"Standard"};
    forEachElement(root, [&](C_geometric &element) {
        usedLayers.insert(layerOf(element));
        if (auto *attributed = dynamic_cast<C_attr_geometric *>(&element))
            usedLineTypes.insert(attributed->getLineType());
        if (dynamic_cast<C_axis_circle *>(&element) || dynamic_cast<C_axis_ellipse *>(&element))
            usedLineTypes.insert(centreLineType);
        if (auto *text = dynamic_cast<C_text *>(&element))
            usedStyles.insert(styleName(text->getParams()));
    });
    writer.sectionTables();
    dxf.writeVPort(writer);
    writeLineTypes(usedLineTypes);
    writeLayers(usedLayers);
    writeStyles(usedStyles);
    dxf.writeView(writer);
    dxf.writeUcs(writer);
    writer.tableAppid(1);
    dxf.writeAppid(writer, "ACAD");
    writer.tableEnd();
    dxf.writeDimStyle(writer, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(writer);
    writer.tableEnd();
    writer.sectionEnd();
}

// BYBLOCK, BYLAYER and CONTINUOUS, then each other line type used, once a name.
void C_dxf_export::writeLineTypes(const std::set<int> &numbers)
{
    std::map<std::string, int> used;
    for (const int number : numbers)
        if (lineTypeName(number) != "CONTINUOUS")
            used.emplace(lineTypeName(number), number);
    writer.tableLinetypes(static_cast<int>(used.size()) + 3);
    dxf.writeLinetype(writer, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(writer, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(writer, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    for (const auto &[name, number] : used) {
        const C_dxf_line_type *type = builtInLineType(number);
        if (!type) {
            const std::string description = "Linientyp " + std::to_string(number);
            dxf.writeLinetype(writer, DL_LinetypeData(name, description, 0, 0, 0.0));
            continue;
        }
        std::vector<double> pattern = type->pattern;
        double length = 0.0;
        for (const double piece : pattern)
            length += std::abs(piece);
        dxf.writeLinetype(writer,
                          DL_LinetypeData(name, type->description, 0,
                                          static_cast<int>(pattern.size()), length, pattern.data()));
    }
    writer.tableEnd();
}

// The layer "0" that every DXF file has, then the layers used.
void C_dxf_export::writeLayers(const std::set<int> &numbers)
{
    std::set<std::string> names{"0"};
    for (const int layer : numbers)
        names.insert(layerName(layers, layer));
    writer.tableLayers(static_cast<int>(names.size()));
    for (const std::string &name : names)
        dxf.writeLayer(writer, DL_LayerData(name, 0),
                       DL_Attributes("", 7, defaultLineWeight, "CONTINUOUS", 1.0));
    writer.tableEnd();
}

// "Standard" and a style for each font the texts use, upright: each text carries its own slant.
void C_dxf_export::writeStyles(const std::set<std::string> &names)
{
    writer.tableStyle(static_cast<int>(names.size()));
    for (const std::string &name : names)
        dxf.writeStyle(writer, DL_StyleData(name, 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    writer.tableEnd();
}

void C_dxf_export::writeBlocks()
{
    writer.sectionBlocks();
    for (const char *name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(writer, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(writer, name);
    }
    writer.sectionEnd();
}

DL_Attributes C_dxf_export::attributesOf(C_attr_geometric &element) const
{
    const int layer = layerOf(element);
    const int colour = element.getColor();
    return DL_Attributes(layerName(layers, layer), std::min(colour + 1, highestColour),
                         trueColour(colour), penLineWeight(element.getPen()),
                         lineTypeName(element.getLineType()));
}

// A filled area and a colour area are solid in their fill colour, a hatch of lines has its first
// family's spacing and angle.
DL_Attributes C_dxf_export::areaAttributes(C_geometric &area, int colour) const
{
    return DL_Attributes(layerName(layers, layerOf(area)), std::clamp(colour + 1, 1, highestColour),
                         defaultLineWeight, "CONTINUOUS", 1.0);
}

void C_dxf_export::writeElement(C_geometric &element)
{
    if (auto *hatch = dynamic_cast<C_hatch *>(&element)) {
        if (hatch->isColourArea()) {
            writeArea(*hatch, nullptr, hatch->getAreaColor());
        } else {
            // A hatch of several families is one standard hatch a family over the same loops.
            for (const C_hatch_params &family : hatch->getFamilies()) {
                const C_dxf_pattern pattern = familyPattern(family);
                writeArea(*hatch, &pattern, family.fillColour);
            }
        }
    } else if (auto *patterned = dynamic_cast<C_shatch *>(&element)) {
        writePatternHatch(*patterned);
    } else if (auto *plane = dynamic_cast<C_plane *>(&element)) {
        writePlane(*plane);
    } else if (auto *marker = dynamic_cast<C_point_marker *>(&element)) {
        writePoint(*marker);
    } else if (auto *line = dynamic_cast<CLINE *>(&element))
        writeLine(*line);
    else if (auto *arc = dynamic_cast<CARC *>(&element)) {
        writeArc(*arc);
        if (auto *axes = dynamic_cast<C_axis_circle *>(arc);
            axes && (axes->hasCross() || settings().getCrossForArcs() != 0))
            writeCentreLines(*axes, axes->crossEnds());
    } else if (auto *ellipse = dynamic_cast<CELLIPSE *>(&element)) {
        writeEllipse(*ellipse);
        if (auto *axes = dynamic_cast<C_axis_ellipse *>(ellipse); axes && axes->hasCross())
            writeCentreLines(*axes, axes->crossEnds());
    } else if (auto *spline = dynamic_cast<C_spline *>(&element))
        writeSpline(*spline);
    else if (auto *text = dynamic_cast<C_text *>(&element))
        writeText(*text);
}

// The centre lines of a circle or an ellipse with axes as the screen draws them: one line along
// each axis in the curve's colour, with pen 1 and line type 2.
void C_dxf_export::writeCentreLines(C_attr_geometric &curve, const std::array<C_point, 4> &ends)
{
    DL_Attributes look = attributesOf(curve);
    look.setLinetype(lineTypeName(centreLineType));
    look.setWidth(penLineWeight(1));
    for (const auto &[from, to] : {std::pair(ends[1], ends[0]), std::pair(ends[2], ends[3])})
        dxf.writeLine(writer, DL_LineData(from.x, from.y, 0.0, to.x, to.y, 0.0), look);
}

void C_dxf_export::writePoint(C_point_marker &marker)
{
    C_point at;
    marker.significantPoint(at);
    dxf.writePoint(writer, DL_PointData(at.x, at.y, 0.0), attributesOf(marker));
}

// A pattern hatch whose tile DXF can say as a pattern is a hatch over its boundary; any other
// goes out as the pieces it draws.
void C_dxf_export::writePatternHatch(C_shatch &hatch)
{
    if (const std::optional<C_dxf_pattern> pattern = tilePattern(hatch)) {
        C_group_deep_iterator members(hatch.getPattern());
        auto *first = dynamic_cast<C_attr_geometric *>(members.next());
        writeArea(hatch, &*pattern, first ? first->getColor() : 0);
        return;
    }
    for (const std::unique_ptr<C_geometric> &piece : hatch.getPieces())
        writeElement(*piece);
}

void C_dxf_export::writePattern(const C_dxf_pattern &pattern)
{
    writer.dxfInt(75, 0);
    writer.dxfInt(76, pattern.type);
    writer.dxfReal(52, pattern.angle);
    writer.dxfReal(41, pattern.scale);
    writer.dxfInt(77, 0);
    writer.dxfInt(78, static_cast<int>(pattern.lines.size()));
    for (const C_dxf_pattern_line &line : pattern.lines) {
        writer.dxfReal(53, line.angle);
        writer.dxfReal(43, line.base.x);
        writer.dxfReal(44, line.base.y);
        writer.dxfReal(45, line.offset.x);
        writer.dxfReal(46, line.offset.y);
        writer.dxfInt(79, static_cast<int>(line.dashes.size()));
        for (const double dash : line.dashes)
            writer.dxfReal(49, dash);
    }
    writer.dxfInt(98, 0);
}

// A filled triangle is the SOLID other programs fill it as (its fourth corner repeats the
// third); any other filled area a solid hatch.
void C_dxf_export::writePlane(C_plane &plane)
{
    const std::optional<std::array<C_point, 3>> corners = triangleCorners(plane);
    if (!corners) {
        writeArea(plane, nullptr, plane.getFillColor());
        return;
    }
    const auto &[a, b, c] = *corners;
    dxf.writeSolid(writer,
                   DL_SolidData(a.x, a.y, 0.0, b.x, b.y, 0.0, c.x, c.y, 0.0, c.x, c.y, 0.0, 0.0),
                   areaAttributes(plane, plane.getFillColor()));
}

// A hatch with the pattern, or a solid one without, over the boundary's loops.
void C_dxf_export::writeArea(C_geometric &area, const C_dxf_pattern *pattern, int colour)
{
    const std::vector<T_loop> loops = boundaryLoops(area);
    if (loops.empty())
        return;
    const DL_HatchData data(static_cast<int>(loops.size()), !pattern, 1.0, 0.0,
                            pattern ? pattern->name : "SOLID");
    const DL_Attributes attributes = areaAttributes(area, colour);
    dxf.writeHatch1(writer, data, attributes);
    for (const T_loop &edges : loops) {
        const DL_HatchLoopData loop(static_cast<int>(edges.size()));
        dxf.writeHatchLoop1(writer, loop);
        for (const std::unique_ptr<C_geometric> &edge : edges)
            writeEdge(*edge);
        dxf.writeHatchLoop2(writer, loop);
    }
    if (pattern)
        writePattern(*pattern);
    else
        dxf.writeHatch2(writer, data, attributes);
}

void C_dxf_export::writeEdge(C_geometric &edge)
{
    if (auto *line = dynamic_cast<CLINE *>(&edge)) {
        const C_line_geometry &g = line->getGeometry();
        dxf.writeHatchEdge(writer, DL_HatchEdgeData(g.p1.x, g.p1.y, g.p2.x, g.p2.y));
    } else if (auto *arc = dynamic_cast<CARC *>(&edge)) {
        const C_arc_geometry &g = arc->getGeometry();
        double start = g.start;
        double span = isFullSpan(g.span) ? 2 * std::numbers::pi : g.span;
        if (!isFullSpan(g.span))
            normalizeSweep(start, span);
        dxf.writeHatchEdge(writer, DL_HatchEdgeData(g.cp.x, g.cp.y, g.rad, start, start + span, true));
    } else if (auto *ellipse = dynamic_cast<CELLIPSE *>(&edge)) {
        const C_dxf_ellipse e = dxfEllipse(ellipse->getGeometry());
        dxf.writeHatchEdge(writer, DL_HatchEdgeData(e.cx, e.cy, e.mx, e.my, e.ratio, e.start,
                                                    e.end, true));
    }
}

void C_dxf_export::writeLine(CLINE &line)
{
    const C_line_geometry &g = line.getGeometry();
    dxf.writeLine(writer, DL_LineData(g.p1.x, g.p1.y, 0.0, g.p2.x, g.p2.y, 0.0),
                  attributesOf(line));
}

// DXF arcs run counter-clockwise, in degrees.
void C_dxf_export::writeArc(CARC &arc)
{
    const C_arc_geometry &g = arc.getGeometry();
    if (isFullSpan(g.span)) {
        dxf.writeCircle(writer, DL_CircleData(g.cp.x, g.cp.y, 0.0, g.rad), attributesOf(arc));
        return;
    }
    double start = g.start;
    double span = g.span;
    normalizeSweep(start, span);
    dxf.writeArc(writer,
                 DL_ArcData(g.cp.x, g.cp.y, 0.0, g.rad, start * degreesPerRadian,
                            (start + span) * degreesPerRadian),
                 attributesOf(arc));
}

void C_dxf_export::writeEllipse(CELLIPSE &ellipse)
{
    const C_dxf_ellipse e = dxfEllipse(ellipse.getGeometry());
    dxf.writeEllipse(writer, DL_EllipseData(e.cx, e.cy, 0.0, e.mx, e.my, 0.0, e.ratio, e.start, e.end),
                     attributesOf(ellipse));
}

// Each Hermite segment is its cubic Bezier piece. The knots clamp the curve at its ends and join
// the pieces at the whole numbers.
void C_dxf_export::writeSpline(C_spline &spline)
{
    const C_spline_curve &curve = spline.getCurve();
    const int segments = curve.segmentCount();
    if (segments < 1)
        return;
    const std::vector<C_point> controls = bezierControlPoints(curve);
    std::vector<double> knots(4, 0.0);
    for (int i = 1; i < segments; ++i)
        knots.insert(knots.end(), 3, double(i));
    knots.insert(knots.end(), 4, double(segments));
    const int closed = (curve.typ & 2) != 0 ? 1 : 0;
    dxf.writeSpline(writer,
                    DL_SplineData(3, static_cast<int>(knots.size()),
                                  static_cast<int>(controls.size()), 0, 8 | closed),
                    attributesOf(spline));
    for (const double knot : knots)
        dxf.writeKnot(writer, DL_KnotData(knot));
    for (const C_point &p : controls)
        dxf.writeControlPoint(writer, DL_ControlPointData(p.x, p.y, 0.0, 1.0));
}

// One TEXT a line: the block of lines stands on the text's position, n (1 + line advance) - 1
// heights below the first line's base line, and a centred or right-aligned line is shifted by
// whole characters against the longest line, counted as the program draws them (a sign is one
// character). The base lines are those of the text's position itself, not the ones the stroke
// font rounds to whole font units, so that the text comes back where it was. A table row's
// fields stand each at its column.
void C_dxf_export::writeText(C_text &text)
{
    const C_text_params &p = text.getParams();
    const double h = p.height;
    const double lineStep = cellHeight * (1.0 + p.lineAdvance);
    const double block = p.lineCount * lineStep;
    const double pitch = cellWidth * (1.0 + p.charAdvance);
    const double c = std::cos(p.angle), s = std::sin(p.angle);
    const std::vector<std::string> lines = textLines(p);
    if (lines.size() > 1) {
        writeParagraph(p, lines, attributesOf(text));
        return;
    }
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string &line = lines[static_cast<std::size_t>(i)];
        if (line.empty())
            continue;
        int column = 0;
        if (p.option == 1)
            column = (p.longestLine - static_cast<int>(line.size())) / 2;
        else if (p.option == 2)
            column = p.longestLine - static_cast<int>(line.size());
        const double y = h * (block - i * lineStep - cellHeight) / cellHeight;
        for (const C_line_field &field : lineFields(line)) {
            const double x = h * p.widthFactor * pitch * (column + field.column) / cellHeight;
            const C_point at(p.position.x + c * x - s * y, p.position.y + s * x + c * y);
            writeTextLine(p, at, field.text, attributesOf(text));
        }
    }
}

// A text of several lines is one MTEXT hung from the top of its first line's letters, at the
// left, the middle or the right of its longest line as the text's lines are aligned, its lines
// apart by the text's line step (DXF's spacing factor 1 is 5/3 of the height); the width factor
// and the slant are codes in front of the lines, which MTEXT has no groups for.
void C_dxf_export::writeParagraph(const C_text_params &p, const std::vector<std::string> &lines,
                                  const DL_Attributes &attributes)
{
    const double h = p.height;
    const double lineStep = cellHeight * (1.0 + p.lineAdvance);
    const double pitch = cellWidth * (1.0 + p.charAdvance);
    const int alignment = p.option == 1 || p.option == 2 ? p.option : 0;
    const double x = h * p.widthFactor * pitch * p.longestLine * alignment / (2 * cellHeight);
    const double y = h * (p.lineCount * lineStep - cellHeight) / cellHeight + h;
    const double c = std::cos(p.angle), s = std::sin(p.angle);
    std::string content;
    if (p.widthFactor != 1.0)
        content += "\\W" + dxfNumber(p.widthFactor) + ";";
    if (slantDegrees(p) != 0.0)
        content += "\\Q" + dxfNumber(slantDegrees(p)) + ";";
    for (std::size_t i = 0; i < lines.size(); ++i)
        content += (i == 0 ? "" : "\\P") + inMTextCodes(p, lines[i]);
    writer.entity("MTEXT");
    writer.subClass("AcDbEntity");
    writer.entityAttributes(attributes);
    writer.subClass("AcDbMText");
    writer.coord(10, p.position.x + c * x - s * y, p.position.y + s * x + c * y);
    writer.dxfReal(40, h);
    writer.dxfReal(41, 0.0);
    writer.dxfInt(71, 1 + alignment);
    writer.dxfInt(72, 1);
    // The text goes in pieces of at most 250 bytes, the last one in group 1.
    constexpr std::size_t piece = 250;
    std::size_t at = 0;
    for (; content.size() - at > piece; at += piece)
        writer.dxfString(3, content.substr(at, piece));
    writer.dxfString(1, content.substr(at));
    writer.dxfString(7, styleName(p));
    writer.dxfReal(50, p.angle * degreesPerRadian);
    writer.dxfInt(73, 2);
    writer.dxfReal(44, lineStep / cellHeight * 3.0 / 5.0);
}

// A TEXT entity left on its base line, with the text's slant (group 51), which dxflib does not
// write.
void C_dxf_export::writeTextLine(const C_text_params &p, C_point at, const std::string &line,
                                 const DL_Attributes &attributes)
{
    writer.entity("TEXT");
    writer.subClass("AcDbEntity");
    writer.entityAttributes(attributes);
    writer.subClass("AcDbText");
    writer.coord(10, at.x, at.y);
    writer.dxfReal(40, p.height);
    writer.dxfString(1, inDxfCodes(p, line));
    writer.dxfReal(50, p.angle * degreesPerRadian);
    writer.dxfReal(41, p.widthFactor);
    writer.dxfReal(51, slantDegrees(p));
    writer.dxfString(7, styleName(p));
    writer.dxfInt(71, 0);
    writer.dxfInt(72, 0);
    writer.coord(11, at.x, at.y);
    writer.subClass("AcDbText");
    writer.dxfInt(73, 0);
}

} // namespace

bool writeDxf(const C_group &root, const C_layer_table &layers, const char *target)
{
    const auto write = [&](const char *path) {
        C_dxf_writer writer(path, DL_Codes::AC1015);
        if (writer.openFailed())
            return T_save_result::notCreated;
        C_dxf_export(layers, writer).write(root);
        writer.close();
        // dxflib's "open failed" is its stream's failure flag, which a failed write or a failed
        // close sets as well.
        return writer.openFailed() ? T_save_result::writeFailed : T_save_result::saved;
    };
    return replaceWithWritten(target, write, false) == T_save_result::saved;
}

T_dxf_result convertDrawingToDxf(const char *drawingFile, const char *target)
{
    C_export_drawing drawing(drawingFile, T_output_mode::dxf);
    if (drawing.copyError() != 0) {
        errno = drawing.copyError();
        return T_dxf_result::dxfNotWritten;
    }
    if (!drawing.isLoaded())
        return T_dxf_result::drawingUnreadable;
    if (!writeDxf(drawing.root(), settings().getLayerTable(), target))
        return T_dxf_result::dxfNotWritten;
    return T_dxf_result::written;
}

#include "aql_host/host_elements.h"

#include "annotation/hatch.h"
#include "aql_host/host_arguments.h"
#include "aql_host/host_points.h"
#include "aql_host/host_state.h"
#include "database/attr_geometric.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/plane.h"
#include "devices/plot_colours.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/axis_ellipse.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "foundation/numeric.h"
#include "settings/layer_table.h"
#include "settings/line_weights.h"
#include "settings/settings.h"

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int highestLayer = C_layer_table::layerCount - 1;

// atoi without its undefined overflow: the leading number of the text, 0 without one.
long leadingNumber(const std::string &text)
{
    errno = 0;
    return std::strtol(text.c_str(), nullptr, 10);
}

// The line type of the current line-type text, kept in a byte: 0 to 3 and 61 are line types,
// any other value is 0. The text then goes back to "0" for the next placement.
std::uint8_t placementLineType()
{
    std::string &text = hostState().lineTypeText;
    const auto byte = static_cast<std::uint8_t>(static_cast<unsigned long>(leadingNumber(text)));
    text = "0";
    return byte > 3 && byte != 61 ? 0 : byte;
}

// Colours above 20 count round from 1; pen c and colour byte c - 1.
int placementColour(int colour)
{
    if (colour < 1)
        return 1;
    return (colour - 1) % 20 + 1;
}

std::string sixDecimals(double value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The world tags in the listing form; most elements of an import share a world, so the text of
// the last world is kept.
const std::string &worldTags(const C_point &origin, double scale)
{
    static C_point taggedOrigin;
    static double taggedScale = 0.0;
    static std::string tags;
    if (tags.empty() || origin.x != taggedOrigin.x || origin.y != taggedOrigin.y ||
        scale != taggedScale) {
        taggedOrigin = origin;
        taggedScale = scale;
        tags = "world_xp=" + sixDecimals(origin.x) + "\x06world_yp=" + sixDecimals(origin.y) +
               "\x06scale=" + sixDecimals(scale) + "\x06";
    }
    return tags;
}

// The element's geometry scaled by s about the drawing origin and moved by the origin; its
// element scale becomes 1/s first, so that a dimension measures its value in the world's units
// as it moves. The mapping reaches elements on every layer: an import that switched a layer off
// still places its elements where they belong.
void mapIntoWorld(C_geometric &element, const C_point &origin, double s)
{
    C_matrix scaling;
    C_matrix move;
    scaling.setScale(s, s);
    move.setTranslation(origin);
    element.setScale(1.0 / s);
    element.transform2(move * scaling, s);
}

bool refuse(const char *name)
{
    hostReport(reportWrongType, name);
    return false;
}

// Links an element into the import target group and answers its reference. Without a target
// group (no run is going on) the element is refused.
void linkElement(C_geometric *element, aql_value &result, const char *name)
{
    C_group *target = hostState().targetGroup;
    if (!target) {
        delete element;
        hostReport(reportWrongType, name);
        return;
    }
    element->link(target);
    DTReturnElementRef(result, element);
}

// The hidden flag and the colour come last, after the geometry.
bool readHiddenAndColour(aql_value *arguments, int hiddenAt, int colourAt, int &hidden,
                         int &colour)
{
    return __get_int(arguments[hiddenAt - 1], hidden) &&
           __get_color(arguments[colourAt - 1], colour);
}


bool readPoints(aql_value *arguments, int first, int count, C_point *points, const char *name)
{
    for (int i = 0; i < count; ++i)
        if (!readPoint(arguments[first - 1 + i], points[i], name))
            return false;
    return true;
}

// ---- layers

// The import layer becomes the layer, and the highest import layer number follows it.
int claimImportLayer(int layer)
{
    C_host_state &state = hostState();
    state.highestImportLayer = std::max(state.highestImportLayer, layer);
    return layer;
}

// A layer that the DXF export names "N_Name": the layer number N of the table and its name.
struct C_numbered_name
{
    int layer = 0;
    std::string name;
};

std::optional<C_numbered_name> numberedName(const std::string &text)
{
    const std::size_t digits = text.find_first_not_of("0123456789");
    if (digits == 0 || digits > 3 || digits == std::string::npos || text[digits] != '_' ||
        digits + 1 == text.size())
        return std::nullopt;
    const int layer = std::stoi(text.substr(0, digits));
    if (layer > highestLayer)
        return std::nullopt;
    return C_numbered_name{layer, text.substr(digits + 1)};
}

// The layers that elements of the drawing lie on.
std::bitset<C_layer_table::layerCount> layersInUse()
{
    std::bitset<C_layer_table::layerCount> inUse;
    if (C_group *target = hostState().targetGroup) {
        C_group_deep_iterator members(target);
        while (C_geometric *member = members.next())
            if (auto *attributed = dynamic_cast<C_attr_geometric *>(member))
                inUse.set(attributed->getAttributes().layer);
    }
    return inUse;
}

// The next layer after the import's that is free: without a name and without elements, so that
// the drawing's own layers keep their names and elements. Nothing when none is left.
std::optional<int> nextFreeLayer()
{
    C_host_state &state = hostState();
    const C_layer_table &layers = settings().getLayerTable();
    const std::bitset<C_layer_table::layerCount> inUse = layersInUse();
    for (int layer = state.highestImportLayer + 1; layer < highestLayer; ++layer)
        if (layers.getName(layer).length() == 0 && !inUse.test(static_cast<std::size_t>(layer)))
            return claimImportLayer(layer);
    return std::nullopt;
}

// The layer of a number or name: a number is taken as it is, a numbered name "N_Name" is layer
// N with the name, any other name is the layer of that name or a free one that takes it.
// Nothing when the layer is outside the table.
std::optional<int> importLayerOf(const std::string &text)
{
    C_layer_table &layers = settings().getLayerTable();
    if (const std::optional<C_numbered_name> numbered = numberedName(text)) {
        layers.setName(numbered->layer, numbered->name.c_str());
        return claimImportLayer(numbered->layer);
    }
    const long number = leadingNumber(text);
    if (number != 0) {
        if (number < 1 || number > highestLayer)
            return std::nullopt;
        return claimImportLayer(int(number));
    }
    for (int layer = 1; layer < highestLayer; ++layer)
        if (layers.getName(layer).c_str() == text)
            return layer;
    const std::optional<int> layer = nextFreeLayer();
    if (layer)
        layers.setName(*layer, text.c_str());
    return layer;
}

void switchImportLayer(const std::string &name, bool active, const char *function)
{
    const std::optional<int> layer = importLayerOf(name);
    if (!layer) {
        hostReport(reportWrongType, function);
        return;
    }
    C_layer_table &layers = settings().getLayerTable();
    if (active) {
        layers.setEditable(*layer);
    } else {
        // A layer switched off keeps its name in the drawing file; it stays hidden when the
        // drawing's layers are unlocked.
        layers.setOff(*layer);
        layers.relock(*layer);
        layers.setState(*layer, layers.getState(*layer) & ~C_layer_table::forcedDisplayOnly);
        layers.markDefined(*layer);
    }
    if (*layer != highestLayer)
        hostState().importLayer = *layer;
}

// ---- element lists

// The elements of a group of element references, each read in turn; a member that is no group
// ends the list. Any other member that names no element of the run refuses the whole list, so
// that a bad reference never leaves a call half done.
bool readElementList(const aql_value &value, std::vector<C_geometric *> &elements,
                     const char *name)
{
    if (!value.is(aql_type::group))
        return refuse(name);
    for (const aql_element *member = value.group().first(); member; member = member->next) {
        if (!member->value.is(aql_type::group))
            break;
        C_geometric *element = nullptr;
        if (!readElement(member->value, element, name))
            return false;
        elements.push_back(element);
    }
    return true;
}

// A copy of the element outside every group, or null for an element that has none.
C_geometric *looseCopy(C_geometric &element)
{
    C_geometric *copy = element.copy();
    if (copy && copy->isLinked())
        copy->unlink();
    return copy;
}

void makeContour(aql_value *arguments, std::int32_t count, aql_value &result, const char *name)
{
    if (!enoughArguments(count, 5, name))
        return;
    double ignored = 0.0;
    std::vector<C_geometric *> elements;
    if (!__get_real(arguments[0], ignored) || !readElementList(arguments[1], elements, name))
        return;
    auto contour = std::make_unique<C_group>();
    for (C_geometric *element : elements)
        if (C_geometric *copy = looseCopy(*element))
            copy->link(contour.get());
    DTReturnElementRef(result, keepContour(std::move(contour)));
}

// Copies of the elements outside every group.
void looseCopies(const std::vector<C_geometric *> &elements, C_element_list &list)
{
    for (C_geometric *element : elements)
        if (C_geometric *copy = looseCopy(*element))
            list.append(copy);
}

// The copies that a filled area's chain took neither into the area nor back into the list of
// what is left: pieces no area is bounded by (a spline), which nothing holds any more.
void deleteLeftOut(const std::vector<C_geometric *> &copies, const C_element_list &left)
{
    const std::vector<C_geometric *> kept = elementsOf(left);
    for (C_geometric *copy : copies)
        if (!copy->isLinked() && std::find(kept.begin(), kept.end(), copy) == kept.end())
            delete copy;
}

// Copies of every element below the group, nested groups opened.
void copyMembers(C_group &group, C_element_list &list)
{
    C_group_deep_iterator members(&group);
    while (C_geometric *member = members.next())
        if (C_geometric *copy = looseCopy(*member))
            list.append(copy);
}

struct C_plane_arguments
{
    std::string hatch;
    double distance = 0.0;
    double angle = 0.0;
    int colour = 0;
};

// Arguments 2 and 4 to 7 of the area functions. The colour counts as 0 when it cannot be read.
bool readPlaneArguments(aql_value *arguments, C_plane_arguments &plane, const char *name)
{
    const aql_value &kind = arguments[1];
    if (!kind.is(aql_type::group))
        return refuse(name);
    const aql_element *first = kind.group().first();
    if (!first) {
        hostReport(reportEmptyGroup, name);
        return false;
    }
    std::uint8_t flag = 0;
    int ignored = 0;
    if (!__get_string(first->value, plane.hatch))
        return false;
    if (!first->next)
        return refuse(name);
    if (!__get_boolean(first->next->value, flag) || !__get_real(arguments[3], plane.distance) ||
        !__get_real(arguments[4], plane.angle) || !__get_int(arguments[5], ignored))
        return false;
    plane.angle *= std::numbers::pi / 180.0;
    if (!__get_color(arguments[6], plane.colour))
        plane.colour = 0;
    return true;
}

// The settings' hatch parameters with colour and line type 0, hatch option 1 and the call's
// distance and angle.
C_hatch_params hatchParameters(const C_plane_arguments &plane)
{
    C_hatch_params params = settings().getHatchParams();
    params.fillColour = 0;
    params.flag1 = 0;
    params.flag2 = 1;
    params.distance = plane.distance;
    params.angle = plane.angle;
    return params;
}

int fillColourCount()
{
    return static_cast<int>(plotColours().fillColours.size());
}

// Hatches and filled areas get no placement step, their boundary copies standing in the world
// already; they lie on the import layer as the other elements of the import do.
void putOnImportLayer(C_geometric &area)
{
    if (const std::optional<int> layer = hostState().importLayer)
        area.setLayer(*layer);
}

// The pen of a placement: that of the current line weight, else the pen of the colour.
int placementPen(int colourPen)
{
    const int weight = hostState().lineWeight;
    return weight > 0 ? lineWeightPen(weight, colourPen) : colourPen;
}

} // namespace

void DTPlaceElement(double, int colour, int hidden, C_geometric &element)
{
    C_attributes attributes = *settings().getCurrentAttributes();
    if (const std::optional<int> importLayer = hostState().importLayer)
        attributes.layer = static_cast<std::uint8_t>(*importLayer);
    const int c = placementColour(colour);
    attributes.pen = static_cast<std::uint8_t>(placementPen(c));
    attributes.colour = static_cast<std::uint8_t>(c - 1);
    attributes.lineType = placementLineType();
    attributes.scale = 1.0;
    if (auto *attributed = dynamic_cast<C_attr_geometric *>(&element))
        attributed->setAttributes(attributes);
    const C_world_state &world = worldState();
    mapIntoWorld(element, world.origin, world.scale);
    element.setTag(C_string(), worldTags(world.origin, world.scale).c_str());
    if (hidden != 0)
        element.setDisplayFlag(false);
}

bool placeElement(C_geometric *element, int colour, int hidden, const char *name)
{
    DTPlaceElement(0.0, colour, hidden, *element);
    C_group *target = hostState().targetGroup;
    if (!hasFiniteBox(*element) || !target) {
        delete element;
        hostReport(reportWrongType, name);
        return false;
    }
    element->link(target);
    return true;
}

void finishElement(C_geometric *element, int colour, int hidden, aql_value &result,
                   const char *name)
{
    if (placeElement(element, colour, hidden, name))
        DTReturnElementRef(result, element);
}

void DTCreateLayer(aql_value &, aql_value *arguments, std::int32_t count, aql_value &)
{
    if (!enoughArguments(count, 3, " DTCreateLayer"))
        return;
    std::string name;
    std::string state;
    if (!__get_string(arguments[0], name)) {
        hostState().importLayer.reset();
        return;
    }
    if (!__get_string(arguments[1], state))
        return;
    switchImportLayer(name, state == "active", " DTCreateLayer");
}

void DTSetLineWeight(aql_value &, aql_value *arguments, std::int32_t count, aql_value &)
{
    int weight = 0;
    if (enoughArguments(count, 1, " DTSetLineWeight") && __get_int(arguments[0], weight))
        hostState().lineWeight = weight;
}

void DTCreateSubLayer(aql_value &, aql_value *arguments, std::int32_t count, aql_value &)
{
    if (!enoughArguments(count, 5, " DTCreateSubLayer"))
        return;
    std::string name;
    std::string state;
    if (!__get_string(arguments[0], name)) {
        hostState().importLayer.reset();
        return;
    }
    if (!__get_string(arguments[2], state))
        return;
    int off = 1;
    if (state == "active" && !__get_int(arguments[3], off))
        return;
    switchImportLayer(name, state == "active" && off == 0, " DTCreateSubLayer");
}

bool readElementStart(aql_value *arguments, std::int32_t count, std::int32_t minimum,
                      const char *name)
{
    double ignored = 0.0;
    std::string lineType;
    double width = 0.0;
    return enoughArguments(count, minimum, name) && __get_real(arguments[0], ignored) &&
           __get_ltype_breite(arguments[1], lineType, width);
}

void DTCreateLine(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    const char *name = " DTCreateLine";
    C_point ends[2];
    int hidden = 0;
    int colour = 0;
    if (!readElementStart(arguments, count, 7, name) ||
        !readPoints(arguments, 3, 2, ends, name) ||
        !readHiddenAndColour(arguments, 5, 6, hidden, colour))
        return;
    finishElement(new CLINE(ends[0], ends[1]), colour, hidden, result, name);
}

void DTCreateNamedPoint(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    const char *name = " DTCreateNamedPoint";
    C_point at;
    int hidden = 0;
    int colour = 0;
    if (!readElementStart(arguments, count, 5, name) || !readPoint(arguments[2], at, name) ||
        !readHiddenAndColour(arguments, 4, 5, hidden, colour))
        return;
    finishElement(new C_point_marker(at, 0, 0.0, C_string(), 0), colour, hidden, result, name);
}

void DTCreateArc(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    const char *name = " DTCreateArc";
    C_point p[3];
    int hidden = 0;
    int colour = 0;
    if (!readElementStart(arguments, count, 9, name) ||
        !readPoints(arguments, 4, 3, p, name) ||
        !readHiddenAndColour(arguments, 7, 8, hidden, colour))
        return;
    C_point centre;
    if (circleCentre3Points(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, centre) != 0) {
        hostReport(reportWrongType, name);
        return;
    }
    // The arc runs counter-clockwise; when that way misses the middle point it runs the other.
    auto *arc = new CARC(centre, p[0], p[2]);
    const C_arc_geometry &g = arc->getGeometry();
    if (!angleInSpan(g.start, g.span, lineAngle(centre, p[1]))) {
        delete arc;
        arc = new CARC(centre, p[2], p[0]);
    }
    finishElement(arc, colour, hidden, result, name);
}

void DTCreateCircle(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    const char *name = " DTCreateCircle";
    std::string axes;
    C_point centre;
    double radius = 0.0;
    int hidden = 0;
    int colour = 0;
    if (!readElementStart(arguments, count, 8, name) ||
        !__get_string(arguments[2], axes) || !readPoint(arguments[3], centre, name) ||
        !__get_real(arguments[4], radius) ||
        !readHiddenAndColour(arguments, 6, 7, hidden, colour))
        return;
    if (!(radius > 0.0)) {
        hostReport(reportWrongType, name);
        return;
    }
    C_geometric *circle = axes == "no_axes" ? static_cast<C_geometric *>(new CARC(centre, radius))
                                            : new C_axis_circle(centre, radius);
    finishElement(circle, colour, hidden, result, name);
}

namespace {

// The semi-axes of an ellipse from its axis points; the ellipse constructors divide them by the
// drawing scale, so they are handed over multiplied by it.
void ellipseAxes(const C_point p[3], double &a, double &b)
{
    const double scale = settings().getScale();
    a = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y) * scale;
    b = std::hypot(p[2].x - p[0].x, p[2].y - p[0].y) * scale;
}

} // namespace

void DTCreateEllipse(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    const char *name = " DTCreateEllipse";
    std::string axes;
    C_point p[3];
    int hidden = 0;
    int colour = 0;
    if (!readElementStart(arguments, count, 10, name) ||
        !__get_string(arguments[2], axes) || !readPoints(arguments, 4, 3, p, name) ||
        !readHiddenAndColour(arguments, 7, 8, hidden, colour))
        return;
    double a = 0.0;
    double b = 0.0;
    ellipseAxes(p, a, b);
    C_geometric *ellipse = axes == "no_axes"
                               ? static_cast<C_geometric *>(new CELLIPSE(p[0], p[1], a, b))
                               : new C_axis_ellipse(p[0], p[1], a, b);
    finishElement(ellipse, colour, hidden, result, name);
}

void DTCreateEllipseArc(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    const char *name = " DTCreateEllipseArc";
    C_point p[5];
    int hidden = 0;
    int colour = 0;
    if (!readElementStart(arguments, count, 11, name) ||
        !readPoints(arguments, 4, 5, p, name) ||
        !readHiddenAndColour(arguments, 9, 10, hidden, colour))
        return;
    double a = 0.0;
    double b = 0.0;
    ellipseAxes(p, a, b);
    auto *ellipse = new CELLIPSE(p[0], p[1], a, b);
    ellipse->setArcByPoints(p[3], p[4]);
    finishElement(ellipse, colour, hidden, result, name);
}

void DTCreateGroup(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    const char *name = " DTCreateGroup";
    if (!enoughArguments(count, 5, name))
        return;
    if (!arguments[1].is(aql_type::group) || !hostState().targetGroup) {
        hostReport(reportWrongType, name);
        return;
    }
    // Members that are no groups are skipped; every other one must name an element of the run
    // that may join a group (a contour belongs to the run).
    std::vector<C_geometric *> members;
    for (const aql_element *member = arguments[1].group().first(); member; member = member->next) {
        if (!member->value.is(aql_type::group))
            continue;
        C_geometric *element = nullptr;
        if (!readElement(member->value, element, name))
            return;
        if (isContour(element)) {
            hostReport(reportWrongType, name);
            return;
        }
        members.push_back(element);
    }
    int ignored = 0;
    int colour = 0;
    if (!__get_int(arguments[2], ignored) || !__get_color(arguments[3], colour))
        return;
    auto *group = new C_group();
    const C_point origin = worldState().origin;
    for (C_geometric *element : members) {
        if (element->isLinked())
            element->unlink();
        const std::string xp = element->getTag("world_xp").c_str();
        const std::string yp = element->getTag("world_yp").c_str();
        const std::string scale = element->getTag("scale").c_str();
        for (const char *tag : {"world_xp", "world_yp", "scale"})
            element->setTag(tag, C_string());
        // An element made in a world of scale 1 keeps its place relative to the world current
        // now.
        if (!xp.empty() && !yp.empty() && !scale.empty() && std::strtod(scale.c_str(), nullptr) == 1.0)
            mapIntoWorld(*element,
                         C_point(origin.x - std::strtod(xp.c_str(), nullptr),
                                 origin.y - std::strtod(yp.c_str(), nullptr)),
                         1.0);
        element->link(group);
    }
    linkElement(group, result, name);
}

void DTCreateContourOfElements(aql_value &, aql_value *arguments, std::int32_t count,
                               aql_value &result)
{
    makeContour(arguments, count, result, " DTCreateContourOfElements");
}

void DTCreateContourUnion(aql_value &, aql_value *arguments, std::int32_t count,
                          aql_value &result)
{
    makeContour(arguments, count, result, " DTCreateContourUnion");
}

void DTCreatePlaneOfContour(aql_value &, aql_value *arguments, std::int32_t count,
                            aql_value &result)
{
    const char *name = " DTCreatePlaneOfContour";
    if (!enoughArguments(count, 8, name))
        return;
    double ignored = 0.0;
    C_plane_arguments plane;
    C_geometric *element = nullptr;
    if (!__get_real(arguments[0], ignored) || !readElement(arguments[2], element, name))
        return;
    auto *contour = dynamic_cast<C_group *>(element);
    if (!contour) {
        hostReport(reportWrongType, name);
        return;
    }
    if (!readPlaneArguments(arguments, plane, name))
        return;
    // The hatch takes copies: the contour keeps its members until the run ends.
    C_element_list boundary;
    copyMembers(*contour, boundary);
    const bool colourArea = plane.hatch == "hatch_no";
    auto *hatch = new C_hatch(hatchParameters(plane), boundary, colourArea);
    boundary.clear();
    if (colourArea)
        hatch->setAreaColor(plane.colour < 0 || plane.colour >= fillColourCount() ? 1
                                                                                   : plane.colour);
    putOnImportLayer(*hatch);
    linkElement(hatch, result, name);
}

void DTCreatePlane(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    const char *name = " DTCreatePlane";
    if (!enoughArguments(count, 8, name))
        return;
    double ignored = 0.0;
    C_plane_arguments plane;
    std::vector<C_geometric *> elements;
    if (!__get_real(arguments[0], ignored) || !readPlaneArguments(arguments, plane, name))
        return;
    if (arguments[2].is(aql_type::group) && !readElementList(arguments[2], elements, name))
        return;
    C_element_list boundary;
    looseCopies(elements, boundary);
    if (plane.hatch != "hatch_no") {
        // A hatch of lines made of elements takes the colour of the call, as the other elements
        // of an import do.
        C_hatch_params lines = hatchParameters(plane);
        lines.fillColour =
            static_cast<std::uint8_t>(plane.colour >= 0 && plane.colour <= 255 ? plane.colour : 0);
        auto *hatch = new C_hatch(lines, boundary, false);
        boundary.clear();
        putOnImportLayer(*hatch);
        linkElement(hatch, result, name);
        return;
    }
    const int colour = plane.colour < 0 || plane.colour >= fillColourCount() ? 0 : plane.colour;
    const std::vector<C_geometric *> copies = elementsOf(boundary);
    auto area = std::make_unique<C_plane>(boundary);
    deleteLeftOut(copies, boundary);
    // Pieces that do not join the chain stay in the list: they are islands, which a colour area
    // leaves empty where a filled area would fill over them.
    const bool islands = !boundary.isEmpty();
    boundary.deleteAll();
    if (!islands) {
        area->setFillColor(colour);
        putOnImportLayer(*area);
        linkElement(area.release(), result, name);
        return;
    }
    area.reset();
    looseCopies(elements, boundary);
    auto *hatch = new C_hatch(hatchParameters(plane), boundary, true);
    boundary.clear();
    hatch->setAreaColor(colour);
    putOnImportLayer(*hatch);
    linkElement(hatch, result, name);
}

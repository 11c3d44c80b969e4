#include "aql_host/host_dimensions.h"

#include "aql_host/host_arguments.h"
#include "aql_host/host_elements.h"
#include "aql_host/host_points.h"
#include "aql_host/host_state.h"
#include "aql_host/host_texts.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;
constexpr double degrees = pi / 180.0;

// The signs of the drawing font.
constexpr char degreeSign = 124;
constexpr char diameterSign = 125;

// The kinds of the record.
constexpr std::uint8_t kindLinear = 0;
constexpr std::uint8_t kindAngle = 1;
constexpr std::uint8_t kindRadius = 2;
constexpr std::uint8_t kindDiameter = 4;

bool refuse(int number, const char *name)
{
    hostReport(number, name);
    return false;
}

// The first member of a group; null after the report for an empty group or any other value.
const aql_element *firstMember(const aql_value &value, const char *name)
{
    if (!value.is(aql_type::group)) {
        hostReport(reportWrongType, name);
        return nullptr;
    }
    const aql_element *first = value.group().first();
    if (!first)
        hostReport(reportEmptyGroup, name);
    return first;
}

// The degree signs of the import's code page.
bool isDegreeSign(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code == 30 || code == 175 || code == 176 || code == 248;
}

bool endsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The text up to its first brace.
std::string cutAtBrace(const std::string &text)
{
    return text.substr(0, text.find_first_of("{}"));
}

// The string of the member, then the member after it; a missing member gives the empty text.
bool nextString(const aql_element *&member, std::string &text)
{
    if (!member)
        return true;
    const bool read = __get_string(member->value, text);
    member = member->next;
    return read;
}

void setPs(C_dim_record &record, int bits)
{
    record.ps = static_cast<std::int8_t>(record.ps | bits);
}

void clearPs(C_dim_record &record, int bits)
{
    record.ps = static_cast<std::int8_t>(record.ps & ~bits);
}

// The prefix symbol of the main text's first character; true when the character is dropped.
bool takePrefix(C_dim_record &record, unsigned char first)
{
    switch (first) {
    case 'M':
        setPs(record, 2);
        return true;
    case '~':
        setPs(record, 3);
        return true;
    case 157:
        setPs(record, 1);
        return true;
    case 224:
        setPs(record, 4);
        return true;
    default:
        if (first != 0 && (first < '0' || first > '9'))
            setPs(record, 0x40);
        return false;
    }
}

// The main text's end: a degree sign becomes the suffix "|", two percent signs take the back
// text as the suffix.
void takeMainTextEnd(C_dim_record &record, std::string &main, std::string &back)
{
    if (!main.empty() && isDegreeSign(main.back())) {
        main.pop_back();
        record.suffix = "|";
        clearPs(record, 0x40);
    } else if (endsWith(main, "%%")) {
        main.resize(main.size() - 2);
        if (!back.empty() && back[0] == 'c')
            back[0] = diameterSign;
        else if (!back.empty() && back[0] == 'd')
            back[0] = degreeSign;
        record.suffix = back.c_str();
        clearPs(record, 0x40);
    }
}

// The back text's signs: a chamfer "x45" and degree sign, or a degree sign. True when the back
// text belongs to the value text.
bool takeBackText(C_dim_record &record, std::string &back)
{
    if (back.size() >= 4 && back.compare(0, 3, "x45") == 0 && isDegreeSign(back[3])) {
        record.suffix = "x45|";
        setPs(record, 0x20);
        return false;
    }
    if (back.empty() || !isDegreeSign(back[0]))
        return false;
    clearPs(record, 0x40);
    if (back.back() == '\'') {
        back[0] = degreeSign;
        return true;
    }
    record.suffix = "|";
    return false;
}

// The value text and its signs from the main, front and back texts.
void takeTexts(C_dim_record &record, std::string main, std::string front, std::string back)
{
    const auto first = main.empty() ? 0 : static_cast<unsigned char>(main[0]);
    const bool dropped = takePrefix(record, first);
    if (dropped)
        main.erase(0, 1);
    // A dropped sign of the code page ends the cut there: the rest stays whole but has no end.
    if (first != 157 && first != 224) {
        main = cutAtBrace(main);
        takeMainTextEnd(record, main, back);
    }
    const bool withBack = takeBackText(record, back);
    if (!front.empty() && (static_cast<unsigned char>(front[0]) == 216 ||
                           static_cast<unsigned char>(front[0]) == 176))
        front[0] = diameterSign;
    std::string text = front + main;
    if ((record.ps & 0x40) || withBack)
        text += back;
    record.text = text.c_str();
    if (record.ps == 0 && settings().getDwgDimensionTexts() != 0)
        record.ps = 0x40;
}

// The arrow byte of an arrow name; false for a name that leaves the style's arrows.
bool arrowOfName(const std::string &name, std::uint8_t &arrow)
{
    struct C_arrow_name
    {
        const char *name;
        std::uint8_t arrow;
    };
    static constexpr C_arrow_name names[] = {
        {"open", 0},   {"full", 2},      {"empty", 1},     {"open90", 96},
        {"open30", 64}, {"oblique", 4}, {"architect", 4}, {"none", 3},
    };
    for (const C_arrow_name &entry : names)
        if (name == entry.name) {
            arrow = entry.arrow;
            return true;
        }
    if (name.compare(0, 5, "point") == 0) {
        arrow = 8;
        return true;
    }
    return false;
}

// The first string of a group member; empty for anything else.
std::string firstString(const aql_element *member)
{
    const aql_element *first = member && member->value.is(aql_type::group)
                                   ? member->value.group().first()
                                   : nullptr;
    if (!first || !first->value.is(aql_type::string))
        return {};
    return std::string(first->value.string().view());
}

// A number argument in degrees as radians; 0 for anything else.
double radiansOr0(const aql_value &value)
{
    if (value.is(aql_type::integer))
        return value.integer() * degrees;
    if (value.is(aql_type::real) && std::isfinite(value.real()))
        return value.real() * degrees;
    return 0.0;
}

// A point reference; a value that is no group leaves the current point in use.
bool readPointOrCurrent(const aql_value &value, C_point &point, const char *name)
{
    if (value.is(aql_type::group))
        return readPoint(value, point, name);
    point = hostState().currentPoint;
    return true;
}

// A point of the drawing in the current world. The elements a dimension measures are placed
// already, while the dimension is placed after it is made: what it takes of them goes back into
// the world first, so that the placement does not map it twice.
C_point intoWorld(const C_point &p)
{
    const C_world_state &world = worldState();
    return (p - world.origin) / world.scale;
}

C_point intoDrawing(const C_point &p)
{
    const C_world_state &world = worldState();
    return p * world.scale + world.origin;
}

void measuredPointsIntoWorld(C_dim_record &record)
{
    record.p1 = intoWorld(record.p1);
    record.p2 = intoWorld(record.p2);
    record.intersection = intoWorld(record.intersection);
}

// The circle or arc of an element reference; null after the report for any other.
CARC *readArc(const aql_value &value, const char *name)
{
    C_geometric *element = nullptr;
    if (!readElement(value, element, name))
        return nullptr;
    auto *arc = dynamic_cast<CARC *>(element);
    if (!arc)
        hostReport(reportWrongType, name);
    return arc;
}

// The circle or arc a diameter or radius measures, its centre and radius in the current world.
struct C_measured_circle
{
    CARC *element = nullptr;
    C_point centre;
    double radius = 0.0;
};

// {x, y}; name is the reader's for the reports.
bool readPair(const aql_value &value, C_point &point, const char *name)
{
    const aql_element *x = firstMember(value, name);
    if (!x)
        return false;
    C_point read;
    if (!__get_real(x->value, read.x))
        return false;
    if (!x->next)
        return refuse(reportWrongType, name);
    if (!__get_real(x->next->value, read.y))
        return false;
    point = read;
    return true;
}

// What every dimension call reads besides its geometry.
struct C_dimension_call
{
    C_dim_record record;
    C_point offset;
    C_point position;
    int hidden = 0;
    int colour = 0;
};

// The style's record of the kind, then the attributes, text, tolerance and dimension point
// from the arguments at first, first + 1, first + 2, first + 3 and the arrows at first + 5
// (counted from 1). A group that cannot be read leaves the style's values.
C_dimension_call readGroups(aql_value *arguments, int first, std::uint8_t kind)
{
    C_dimension_call call;
    call.record = *settings().getDimStyle();
    call.record.type = kind;
    aql_value *groups = arguments + first - 1;
    __get_dimattr(groups[0], call.record);
    __get_dimtext(groups[1], call.record, call.offset);
    __get_dimtol(groups[2], call.record);
    __get_dimpoint(groups[3], call.position);
    __get_dimarrow(groups[5], call.record);
    return call;
}

bool readHiddenAndColour(aql_value *arguments, int hiddenAt, C_dimension_call &call)
{
    return __get_int(arguments[hiddenAt - 1], call.hidden) &&
           __get_color(arguments[hiddenAt], call.colour);
}

// The circle of argument 7, then the hidden and colour arguments: the ends of the diameter and
// radius calls.
bool readCircleArguments(aql_value *arguments, C_dimension_call &call, C_measured_circle &circle,
                         const char *name)
{
    circle.element = readArc(arguments[6], name);
    if (!circle.element || !readHiddenAndColour(arguments, 8, call))
        return false;
    circle.centre = intoWorld(circle.element->getGeometry().cp);
    circle.radius = circle.element->getGeometry().rad / worldState().scale;
    return true;
}

C_point textPoint(const CDIMENSION &dimension)
{
    C_point point;
    dimension.getTextPoint(point);
    return point;
}

// The text in the middle of the dimension line, then moved by the offset turned by the angle;
// from is the point the placement on the line measures from.
void placeTextWithOffset(CDIMENSION &dimension, const C_point &offset, double angle,
                         const C_point &from)
{
    dimension.setPct(0.5);
    if (offset.x == 0.0 && offset.y == 0.0)
        return;
    const C_point t = textPoint(dimension) + rotated(angle, offset);
    dimension.placeTextOnDimLine(t, from, dimension.getTextWidth() / 2);
}

// The geometry of an angle from the references of argument 8 by the kind text; false after the
// report when there is none.
bool takeAngleGeometry(CDIMENSION &dimension, const std::string &kind, const aql_value &value,
                       const C_point &position, const char *name)
{
    C_dim_record &record = *dimension.getDimRecord();
    const aql_element *member = value.is(aql_type::group) ? value.group().first() : nullptr;
    const auto isReference = [&] { return member && member->value.is(aql_type::group); };
    if (kind == "angle3points") {
        C_point points[3];
        for (C_point &point : points) {
            if (!isReference())
                return refuse(reportWrongType, name);
            if (!readPoint(member->value, point, name))
                return false;
            member = member->next;
        }
        record.intersection = points[0];
        record.p1 = points[1];
        record.p2 = points[2];
        return true;
    }
    if (kind == "angle2lines") {
        CLINE *lines[2] = {};
        for (CLINE *&line : lines) {
            C_geometric *element = nullptr;
            if (!isReference())
                return refuse(reportWrongType, name);
            if (!readElement(member->value, element, name))
                return false;
            line = dynamic_cast<CLINE *>(element);
            member = member->next;
        }
        // The angle the dimensioning command measures between the lines, picked at the
        // dimension point. Parallel lines, and a line named twice, have no vertex and so no
        // angle: the call is refused, as the command refuses them, rather than making a
        // dimension of the style's points that measures nothing.
        if (!lines[0] || !lines[1] ||
            !dimension.takeLinesAngle(lines[0], lines[1], intoDrawing(position), 1))
            return refuse(reportWrongType, name);
        measuredPointsIntoWorld(record);
        return true;
    }
    if (kind == "anglesector" || kind == "arclength") {
        if (!isReference())
            return refuse(reportWrongType, name);
        CARC *arc = readArc(member->value, name);
        if (!arc)
            return false;
        dimension.takeArcAngle(arc);
        measuredPointsIntoWorld(record);
        return true;
    }
    return refuse(reportWrongType, name);
}

} // namespace

bool __get_dimattr(const aql_value &value, C_dim_record &record)
{
    constexpr const char *name = " __get_dimattr";
    if (!value.is(aql_type::group))
        return refuse(reportWrongType, name);
    const aql_element *member = value.group().first();
    if (!member || !member->value.is(aql_type::group))
        return refuse(reportWrongType, name);
    const aql_element *head = member->value.group().first();
    if (!head) {
        hostReport(reportEmptyGroup, name);
    } else {
        std::string ignoredName;
        int decimals = 0;
        if (!__get_string(head->value, ignoredName))
            return false;
        if (!head->next)
            return refuse(reportWrongType, name);
        if (!__get_int(head->next->value, decimals))
            return false;
        // Bit 7 is the show-zeros flag, not a count.
        record.decimals = static_cast<std::uint8_t>(std::clamp(decimals, 0, 0x7F));
    }
    record.frameKind = 0;
    record.ps = 0;
    for (member = member->next; member; member = member->next) {
        if (!member->value.is(aql_type::string))
            continue;
        const std::string_view keyword = member->value.string().view();
        if (keyword == "show_zeros")
            record.decimals = static_cast<std::uint8_t>(record.decimals | 0x80);
        else if (keyword == "diam")
            record.ps = 1;
        else if (keyword == "almost")
            record.ps = 3;
        else if (keyword == "square")
            record.ps = 4;
        else if (keyword == "aux")
            record.frameKind = 4;
        else if (keyword == "raw")
            record.frameKind = 3;
        else if (keyword == "theoretical")
            record.frameKind = 2;
        else if (keyword == "control")
            record.frameKind = 1;
        else if (keyword == "contline")
            setPs(record, 0x10);
        else if (keyword == "fixed")
            setPs(record, 0x40);
    }
    return true;
}

bool __get_dimtext(const aql_value &value, C_dim_record &record, C_point &offset)
{
    constexpr const char *name = " __get_dimtext";
    if (!value.is(aql_type::group))
        return refuse(reportWrongType, name);
    const aql_element *member = value.group().first();
    std::string main, front, back;
    if (!nextString(member, main) || !nextString(member, front) || !nextString(member, back))
        return false;
    if (!member || !member->value.is(aql_type::group))
        return refuse(reportWrongType, name);
    double height = record.height;
    double angle = record.textDirection;
    const aql_element *font = member->value.group().first();
    if (!font) {
        hostReport(reportEmptyGroup, name);
    } else {
        const aql_element *size = font->next;
        const aql_element *turn = size ? size->next : nullptr;
        if ((size && !__get_real(size->value, height)) || (turn && !__get_real(turn->value, angle)))
            return false;
        if (size)
            height = hostState().dimensionHeightFactor * height / worldState().scale;
        if (turn)
            angle *= degrees;
    }
    member = member->next;
    if (!member)
        return refuse(reportWrongType, name);
    if (!readPair(member->value, offset, name))
        return false;
    record.height = static_cast<float>(height);
    record.textDirection = angle;
    takeTexts(record, main, front, back);
    return true;
}

bool __get_dimtol(const aql_value &value, C_dim_record &record)
{
    constexpr const char *name = " __get_dimtol";
    const aql_element *member = firstMember(value, name);
    if (!member)
        return false;
    std::string fit, upperOnly, upper, lower;
    if (!nextString(member, fit) || !nextString(member, upperOnly) ||
        !nextString(member, upper) || !nextString(member, lower))
        return false;
    fit = cutAtBrace(fit);
    upperOnly = cutAtBrace(upperOnly);
    upper = cutAtBrace(upper);
    lower = cutAtBrace(lower);
    record.toleranced = 0;
    if (!fit.empty()) {
        record.toleranced = 8;
        if (record.suffix.length() == 0)
            record.suffix = fit.c_str();
    } else if (!upperOnly.empty()) {
        record.toleranced = 1;
        if (upperOnly[0] == 31)
            upperOnly[0] = '~';
        record.upper = upperOnly.c_str();
    } else {
        if (!upper.empty()) {
            record.toleranced = 2;
            record.upper = upper.c_str();
        }
        if (!lower.empty()) {
            record.toleranced = static_cast<std::int8_t>(record.toleranced | 4);
            record.lower = lower.c_str();
        }
    }
    return true;
}

bool __get_dimarrow(const aql_value &value, C_dim_record &record)
{
    constexpr const char *name = " __get_dimarrow";
    const aql_element *member = firstMember(value, name);
    if (!member)
        return false;
    int count = 0;
    if (!__get_int(member->value, count))
        return false;
    if (count == 0)
        return true;
    member = member->next;
    if (!member || !member->value.is(aql_type::group))
        return refuse(reportWrongType, name);
    std::string arrowName = firstString(member);
    if (arrowName == "origin" && count > 1)
        arrowName = firstString(member->next);
    arrowOfName(arrowName, record.arrowType);
    return true;
}

bool __get_dimpoint(const aql_value &value, C_point &point)
{
    return readPair(value, point, " __get_dimpoint");
}

void DTCreateLinearDimension(aql_value &, aql_value *arguments, std::int32_t count,
                             aql_value &result)
{
    constexpr const char *name = " DTCreateLinearDimension";
    if (!enoughArguments(count, 13, name))
        return;
    std::string kind;
    __get_string(arguments[0], kind);
    C_dimension_call call = readGroups(arguments, 2, kindLinear);
    C_dim_record &record = call.record;
    if (kind == "pointpointhor") {
        record.hv = 1;
        record.angle = 0.0;
    } else if (kind == "pointpointvert") {
        record.hv = 32;
        record.angle = pi / 2;
    } else {
        record.hv = 32;
        record.angle = radiansOr0(arguments[5]);
    }
    if (!readPointOrCurrent(arguments[7], record.p1, name) ||
        !readPointOrCurrent(arguments[8], record.p2, name) ||
        !readHiddenAndColour(arguments, 11, call))
        return;

    auto *dimension = new CDIMENSION(record);
    dimension->setLineDistance(call.position);
    const double direction = dimension->getLinePoint(1).angleTo(dimension->getLinePoint(2));
    if (direction != dimension->getAngle()) {
        dimension->setAngle(direction);
        dimension->setLineDistance(call.position);
    }
    placeTextWithOffset(*dimension, call.offset, dimension->getAngle(), dimension->getLinePoint(1));
    finishElement(dimension, call.colour, call.hidden, result, name);
}

void DTCreateDiameterDimension(aql_value &, aql_value *arguments, std::int32_t count,
                               aql_value &result)
{
    constexpr const char *name = " DTCreateDiameterDimension";
    if (!enoughArguments(count, 10, name))
        return;
    C_dimension_call call = readGroups(arguments, 1, kindDiameter);
    C_dim_record &record = call.record;
    setPs(record, 1);
    record.hv = 32;
    record.angle = radiansOr0(arguments[4]);
    C_measured_circle circle;
    if (!readCircleArguments(arguments, call, circle, name))
        return;
    record.p1 = CDIMENSION::polar(circle.centre, circle.radius, record.angle + pi);
    record.p2 = CDIMENSION::polar(circle.centre, circle.radius, record.angle);

    auto *dimension = new CDIMENSION(record);
    dimension->relate(-1, circle.element);
    dimension->setLineDistance(call.position);
    placeTextWithOffset(*dimension, call.offset, record.angle, call.position);
    finishElement(dimension, call.colour, call.hidden, result, name);
}

void DTCreateRadiusDimension(aql_value &, aql_value *arguments, std::int32_t count,
                             aql_value &result)
{
    constexpr const char *name = " DTCreateRadiusDimension";
    if (!enoughArguments(count, 10, name))
        return;
    C_dimension_call call = readGroups(arguments, 1, kindRadius);
    C_dim_record &record = call.record;
    // A text with the diameter sign keeps it; any other gets the radius letter.
    const char first = record.text.c_str()[0];
    if (first != 'R' && first != diameterSign) {
        record.text = (std::string("R") + record.text.c_str()).c_str();
        setPs(record, 8);
    }
    std::string measure;
    record.radiusForm =
        __get_string(arguments[4], measure) && measure == "is_longradiusmeasure" ? 1 : 0;
    C_measured_circle circle;
    if (!readCircleArguments(arguments, call, circle, name))
        return;
    const double a = lineAngle(circle.centre, call.position);
    record.p1 = circle.centre;
    record.p2 = CDIMENSION::polar(circle.centre, circle.radius, a);

    auto *dimension = new CDIMENSION(record);
    dimension->relate(-1, circle.element);
    dimension->setLineDistance(call.position);
    const double w = dimension->getTextWidth() / 2;
    const C_point f = call.position + rotated(a, call.offset);
    const C_point along = rotated(a, C_point(w, 0.0));
    dimension->placeTextBetweenPoints(call.offset.x >= 0.0 ? f - along : f + along, w);
    finishElement(dimension, call.colour, call.hidden, result, name);
}

void DTCreateAngularDimension(aql_value &, aql_value *arguments, std::int32_t count,
                              aql_value &result)
{
    constexpr const char *name = " DTCreateAngularDimension";
    if (!enoughArguments(count, 12, name))
        return;
    std::string kind;
    __get_string(arguments[0], kind);
    C_dimension_call call = readGroups(arguments, 2, kindAngle);
    auto *dimension = new CDIMENSION(call.record);
    if (!takeAngleGeometry(*dimension, kind, arguments[7], call.position, name) ||
        !readHiddenAndColour(arguments, 10, call)) {
        delete dimension;
        return;
    }
    // A dimension without a text shows what it measures, as a linear one gets its value when
    // it is placed; an angle keeps its text through the placement, so it is measured here.
    if (dimension->getRecord().text.length() == 0)
        dimension->updateValueText();
    dimension->setLineDistance(call.position);
    dimension->setPctRaw(0.5);
    dimension->placeTextOnAngleArc(textPoint(*dimension), dimension->getTextWidth() / 2);
    finishElement(dimension, call.colour, call.hidden, result, name);
}

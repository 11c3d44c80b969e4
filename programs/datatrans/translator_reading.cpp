#include "translator_reading.h"

#include "annotation/text.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/layer_table.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view firstLine = "TOP: Output from Tolvix";
constexpr double fullTurn = 2 * std::numbers::pi;
constexpr int highestPen = 255;

// A record: the word and number of its line "@word number", then its value lines without '#'.
struct C_record
{
    std::string_view kind;
    std::string_view id;
    std::vector<std::string_view> values;
};

std::optional<double> number(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > largestCoordinate)
        return std::nullopt;
    return value;
}

// The leading whole number of the text ("3 255 0 0 default" gives 3).
std::optional<int> leadingInt(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || (end != text.data() + text.size() && *end != ' '))
        return std::nullopt;
    return value;
}

// The records of the file, in their order; lines before the first record are the file's head.
std::vector<C_record> records(std::string_view file)
{
    std::vector<C_record> found;
    while (!file.empty()) {
        const size_t end = std::min(file.find('\n'), file.size());
        std::string_view line = file.substr(0, end);
        file.remove_prefix(std::min(end + 1, file.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with('@')) {
            const size_t blank = std::min(line.find(' '), line.size());
            found.push_back({line.substr(1, blank - 1), line.substr(std::min(blank + 1, line.size())),
                             {}});
        } else if (line.starts_with('#') && !found.empty()) {
            found.back().values.push_back(line.substr(1));
        }
    }
    return found;
}

// Reads the values of a record from its first, in their order; each read that fails leaves the
// reader failed.
class C_value_reader
{
public:
    C_value_reader(const C_record &record, size_t first) : values(record.values), next(first) {}

    std::string_view word()
    {
        if (next >= values.size()) {
            failed = true;
            return {};
        }
        return values[next++];
    }
    double real()
    {
        const std::optional<double> value = number(word());
        failed = failed || !value;
        return value.value_or(0.0);
    }
    C_point point()
    {
        const double x = real();
        return C_point(x, real());
    }
    int whole()
    {
        const std::optional<int> value = leadingInt(word());
        failed = failed || !value;
        return value.value_or(0);
    }
    bool ok() const { return !failed; }

private:
    const std::vector<std::string_view> &values;
    size_t next;
    bool failed = false;
};

// Every element record begins with its layer's name and number, its visibility and its colour
// line; the element's own values follow from here.
constexpr size_t firstOwnValue = 4;

// The layer and colour number of an element record; nothing for a record that is not drawn or
// names a layer or pen the program does not have.
std::optional<C_attributes> headOf(const C_record &record)
{
    C_value_reader head(record, 1);
    const int layer = head.whole();
    const bool visible = head.word() == "visible";
    const int pen = head.whole();
    if (!head.ok() || !visible || layer < 0 || layer >= C_layer_table::drawingLayerCount ||
        pen < 1 || pen > highestPen)
        return std::nullopt;
    return C_attributes{static_cast<uint8_t>(pen - 1), 0, static_cast<uint8_t>(pen),
                        static_cast<uint8_t>(layer), 1.0};
}

// The head's attributes with the line type the reader comes to.
std::optional<C_attributes> withLineType(std::optional<C_attributes> attributes,
                                         C_value_reader &tail)
{
    const int lineType = tail.whole();
    if (!attributes || !tail.ok() || lineType < 0 || lineType > 255)
        return std::nullopt;
    attributes->lineType = static_cast<uint8_t>(lineType);
    return attributes;
}

// The same with the line type that ends the record of a curve.
std::optional<C_attributes> attributesOf(const C_record &record, C_value_reader &tail)
{
    tail.word();   // the reserved "0"
    return withLineType(headOf(record), tail);
}

// The sweep from the start to the end angle in the direction of the sign word.
double sweep(std::string_view sign, double start, double end)
{
    double span = std::fmod(end - start, fullTurn);
    if (sign == "-")
        return span >= 0.0 ? span - fullTurn : span;
    return span <= 0.0 ? span + fullTurn : span;
}

C_geometric *readLine(const C_record &record)
{
    C_value_reader values(record, firstOwnValue);
    const C_point p1 = values.point();
    const C_point p2 = values.point();
    const std::optional<C_attributes> attributes = attributesOf(record, values);
    if (!values.ok() || !attributes)
        return nullptr;
    return new CLINE(*attributes, p1, p2);
}

// "cir" for a whole turn, else "arc" with the start and the end point.
struct C_turn
{
    std::string_view sign;
    bool whole = true;
    C_point start, end;
};

C_turn readTurn(C_value_reader &values)
{
    C_turn turn;
    turn.sign = values.word();
    turn.whole = values.word() != "arc";
    if (!turn.whole) {
        turn.start = values.point();
        turn.end = values.point();
    }
    return turn;
}

C_geometric *readCircle(const C_record &record)
{
    C_value_reader values(record, firstOwnValue);
    const C_point centre = values.point();
    const double radius = values.real();
    const C_turn turn = readTurn(values);
    const std::optional<C_attributes> attributes = attributesOf(record, values);
    if (!values.ok() || !attributes || !(radius > 0.0))
        return nullptr;
    auto *arc = new CARC(centre, radius);
    if (!turn.whole) {
        const double start = vectorAngle(turn.start.x - centre.x, turn.start.y - centre.y);
        const double end = vectorAngle(turn.end.x - centre.x, turn.end.y - centre.y);
        arc->setGeometry(C_arc_geometry(centre, radius, start, sweep(turn.sign, start, end)));
    }
    arc->setAttributes(*attributes);
    return arc;
}

C_geometric *readEllipse(const C_record &record)
{
    C_value_reader values(record, firstOwnValue);
    const C_point centre = values.point();
    const double a = values.real();
    const double b = values.real();
    const double angle = values.real();
    const C_turn turn = readTurn(values);
    const std::optional<C_attributes> attributes = attributesOf(record, values);
    if (!values.ok() || !attributes || !(a > 0.0) || !(b > 0.0))
        return nullptr;
    C_ellipse_geometry geometry(centre, a, b, angle, 0.0, fullTurn);
    if (!turn.whole) {
        geometry.start = geometry.parameterOf(turn.start);
        geometry.span = sweep(turn.sign, geometry.start, geometry.parameterOf(turn.end));
    }
    auto *ellipse = new CELLIPSE(geometry);
    ellipse->setAttributes(*attributes);
    return ellipse;
}

// The lines of a text record: "str", the longest line's length and the line; or "block", the
// line pitch, the count and the lines.
bool readTextLines(C_value_reader &values, C_text_params &params)
{
    const std::string_view form = values.word();
    std::string text;
    if (form == "str") {
        values.whole();
        text = std::string(values.word()) + "\n";
    } else if (form == "block") {
        values.real();   // the line pitch, which the box gives as well
        const int count = values.whole();
        if (!values.ok() || count < 1)
            return false;
        for (int i = 0; i < count && values.ok(); ++i)
            text += std::string(values.word()) + "\n";
    } else {
        return false;
    }
    params.text = text.c_str();
    params.countLines();
    return values.ok() && params.lineCount > 0;
}

// The box gives the line advance: its height across the lines is the line count times the line
// pitch. The text's position lies where the box's lower left corner puts it.
C_geometric *readText(const C_record &record)
{
    C_value_reader values(record, firstOwnValue);
    values.point();   // the first line's base, which the box corner places as well
    C_text_params params;
    const double height = values.real();
    params.angle = values.real();
    const double left = values.real();
    const double right = values.real();
    const double bottom = values.real();
    const double top = values.real();
    values.word();   // "mnone"
    values.word();   // the font of the translator's font map
    const double pitch = values.real();
    values.real();   // the block's width
    params.height = static_cast<float>(height);
    params.widthFactor = static_cast<float>(pitch * 1.415 / (1.0 + params.charAdvance));
    const std::optional<C_attributes> attributes = headOf(record);
    if (!values.ok() || !attributes || !(params.height > 0.0f) || !(params.widthFactor > 0.0f) ||
        !readTextLines(values, params))
        return nullptr;
    const double across =
        (top - bottom) * std::cos(params.angle) - (right - left) * std::sin(params.angle);
    params.lineAdvance = static_cast<float>(across / (params.lineCount * height) - 1.0);
    if (!std::isfinite(params.lineAdvance))
        return nullptr;
    const C_point corner = C_text(*attributes, params).getBoxCorners()[0];
    params.position += C_point(left, bottom) - corner;
    if (!std::isfinite(params.position.x) || !std::isfinite(params.position.y))
        return nullptr;
    return new C_text(*attributes, params);
}

// The pieces of a dimension's measure record, as the drawing shows them: each a block from its
// line "d_<kind> 0" to "EOE" with the head of an element record, its points and its line type.
std::vector<C_record> measurePieces(const C_record &record)
{
    std::vector<C_record> pieces;
    bool inPiece = false;
    for (const std::string_view value : record.values) {
        if (value.starts_with("d_")) {
            pieces.push_back({value.substr(0, value.find(' ')), record.id, {}});
            inPiece = true;
        } else if (value == "EOE") {
            inPiece = false;
        } else if (inPiece) {
            pieces.back().values.push_back(value);
        }
    }
    return pieces;
}

// A piece's lines: a line, or the three sides of an arrowhead from its tip.
std::vector<C_geometric *> readPieceLines(const C_record &piece, int corners)
{
    C_value_reader values(piece, firstOwnValue);
    std::vector<C_point> points;
    for (int i = 0; i < corners; ++i)
        points.push_back(values.point());
    const std::optional<C_attributes> attributes = withLineType(headOf(piece), values);
    if (!values.ok() || !attributes)
        return {};
    // A line is one side; a triangle closes.
    const int sides = corners == 2 ? 1 : corners;
    std::vector<C_geometric *> lines;
    for (int i = 0; i < sides; ++i)
        lines.push_back(new CLINE(*attributes, points[i], points[(i + 1) % corners]));
    return lines;
}

// An arc counter-clockwise about its centre from its start to its end point.
C_geometric *readPieceArc(const C_record &piece)
{
    C_value_reader values(piece, firstOwnValue);
    const C_point centre = values.point();
    const C_point start = values.point();
    const C_point end = values.point();
    const std::optional<C_attributes> attributes = withLineType(headOf(piece), values);
    const double radius = std::hypot(start.x - centre.x, start.y - centre.y);
    if (!values.ok() || !attributes || !(radius > 0.0) || !std::isfinite(radius))
        return nullptr;
    const double from = vectorAngle(start.x - centre.x, start.y - centre.y);
    const double to = vectorAngle(end.x - centre.x, end.y - centre.y);
    auto *arc = new CARC(C_arc_geometry(centre, radius, from, sweep("+", from, to)));
    arc->setAttributes(*attributes);
    return arc;
}

// A text of one line by its angle, height and position; the half width after the height is
// what the text's own box gives.
C_geometric *readPieceText(const C_record &piece)
{
    C_value_reader values(piece, firstOwnValue);
    C_text_params params;
    params.text = (std::string(values.word()) + "\n").c_str();
    params.angle = values.real();
    params.height = static_cast<float>(values.real());
    values.real();
    params.position = values.point();
    const std::optional<C_attributes> attributes = withLineType(headOf(piece), values);
    params.countLines();
    if (!values.ok() || !attributes || !(params.height > 0.0f) ||
        !std::isfinite(params.angle) || !std::isfinite(params.position.x) ||
        !std::isfinite(params.position.y))
        return nullptr;
    return new C_text(*attributes, params);
}

std::vector<C_geometric *> readMeasure(const C_record &record)
{
    std::vector<C_geometric *> elements;
    for (const C_record &piece : measurePieces(record)) {
        if (piece.kind == "d_line" || piece.kind == "d_nonfill_triangle") {
            const std::vector<C_geometric *> lines =
                readPieceLines(piece, piece.kind == "d_line" ? 2 : 3);
            elements.insert(elements.end(), lines.begin(), lines.end());
        } else if (C_geometric *element = piece.kind == "d_arc_3p"      ? readPieceArc(piece)
                                          : piece.kind == "d_string_angle" ? readPieceText(piece)
                                                                           : nullptr) {
            elements.push_back(element);
        }
    }
    return elements;
}

C_geometric *readElement(const C_record &record)
{
    if (record.kind == "line")
        return readLine(record);
    if (record.kind == "circle")
        return readCircle(record);
    if (record.kind == "ellips")
        return readEllipse(record);
    if (record.kind == "text")
        return readText(record);
    return nullptr;
}

// A layer block names the layer; "layerN" is what the file says of a layer without a name.
void readLayer(const C_record &record, C_layer_table &layers)
{
    const std::optional<int> layer = leadingInt(record.id);
    if (!layer || *layer < 0 || *layer >= C_layer_table::drawingLayerCount ||
        record.values.size() < 5)
        return;
    const std::string name(record.values[4]);
    if (name != "layer" + std::to_string(*layer))
        layers.setName(*layer, name.c_str());
}

} // namespace

bool readTranslatorFile(std::string_view file, C_group &group, C_layer_table &layers)
{
    if (!file.starts_with(firstLine))
        return false;
    for (const C_record &record : records(file)) {
        if (record.kind == "layer")
            readLayer(record, layers);
        else if (record.kind == "measure")
            for (C_geometric *piece : readMeasure(record))
                piece->link(&group);
        else if (C_geometric *element = readElement(record))
            element->link(&group);
    }
    return true;
}

#include "dxf_events.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <istream>
#include <utility>

namespace {

// The lines of the parts, handed to dxflib's reading one at a time from where they lie, so the
// file is not copied. dxflib reads lines of at most 1023 bytes and stops for good at a longer one
// without coming to the end of the file, so a longer line is cut to that length. Counts in the
// file (vertices, knots, control, fit and leader points) make the reader allocate room for them in
// advance; no count can be larger than the number of lines the file has.
class C_dxf_lines : public std::streambuf
{
public:
    C_dxf_lines(const std::vector<std::string_view> &parts, long lineCount,
                const std::function<void(std::size_t)> &beforePart, const T_dxf_event_sink &sink)
        : parts(parts), lineCount(lineCount), beforePart(beforePart), sink(sink)
    {
    }

protected:
    int_type underflow() override
    {
        while (rest.empty()) {
            if (nextPart == parts.size()) {
                handPassedOver();
                return traits_type::eof();
            }
            if (nextPart > 0 && beforePart)
                beforePart(nextPart);
            rest = parts[nextPart++];
        }
        const std::size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end);
        const long value = leadingNumber(line);
        if (countNext && value > lineCount)
            line = ownLine(std::to_string(lineCount));
        else if (line.size() - (line.back() == '\n' ? 1 : 0) > longestLine)
            line = ownLine(line.substr(0, longestLine));
        countNext = !countNext &&
                    ((value >= 72 && value <= 74) || value == 76 || (value >= 90 && value <= 99));
        notePassedOver(line, value);
        // Reading only moves through the get area and never writes into it.
        char *begin = const_cast<char *>(line.data());
        setg(begin, begin, begin + line.size());
        return traits_type::to_int_type(*begin);
    }

private:
    static constexpr std::size_t longestLine = DL_DXF_MAXLINE - 1;

    const std::vector<std::string_view> &parts;
    const long lineCount;
    const std::function<void(std::size_t)> &beforePart;
    const T_dxf_event_sink &sink;
    // The lines come as pairs of a group code and its value; the code of the value to come.
    bool valueNext = false;
    long code = 0;
    // The object of a kind dxflib passes over that is being read, with its block and groups.
    C_dxf_event passedOver{T_dxf_event::passedOver, {}, {}, {}, C_dxf_object{}};
    C_dxf_object *object = &std::get<C_dxf_object>(passedOver.data);
    bool inPassedOver = false;
    std::size_t nextPart = 0;
    std::string_view rest;
    // A line the file does not hold as it is handed on.
    std::string own;
    bool countNext = false;

    // The kinds of object that a drawing shows and dxflib reads nothing of (an attribute
    // definition among them), the block records, whose handles a multileader names its block by,
    // and the dimension styles, whose text height a feature control frame takes.
    static bool passedOverKind(std::string_view name)
    {
        static constexpr std::string_view kinds[] = {
            "ARC_DIMENSION", "MLINE", "MULTILEADER", "MLEADER", "TOLERANCE", "WIPEOUT",
            "BLOCK_RECORD", "DIMSTYLE", "ATTDEF",
        };
        return std::find(std::begin(kinds), std::end(kinds), name) != std::end(kinds);
    }

    // Follows the pairs of lines: an object of a passed-over kind is handed on, with its block,
    // when the next object begins.
    void notePassedOver(std::string_view line, long value)
    {
        valueNext = !valueNext;
        if (valueNext) {
            code = value;
            return;
        }
        if (code == 0) {
            handPassedOver();
            const std::string_view name = trimmed(line);
            inPassedOver = passedOverKind(name);
            object->kind = name;
            object->groups.clear();
            passedOver.groups.name.clear();
            passedOver.attributes = DL_Attributes("0", 256, -1, 0, "BYLAYER");
            return;
        }
        if (inPassedOver)
            object->groups.emplace_back(static_cast<int>(code), trimmed(line));
        if (inPassedOver && code == 2) {
            passedOver.groups.name = trimmed(line);
        } else if (inPassedOver && code == 8) {
            passedOver.attributes.setLayer(std::string(trimmed(line)));
        } else if (inPassedOver && code == 62) {
            passedOver.attributes.setColor(static_cast<int>(leadingNumber(line)));
        }
    }

    void handPassedOver()
    {
        if (inPassedOver)
            sink(passedOver);
        inPassedOver = false;
    }

    static std::string_view trimmed(std::string_view line)
    {
        const std::size_t begin = line.find_first_not_of(" \t");
        const std::size_t end = line.find_last_not_of(" \t\r\n");
        return end == std::string_view::npos ? std::string_view()
                                             : line.substr(begin, end + 1 - begin);
    }

    std::string_view ownLine(std::string_view text)
    {
        own.assign(text) += '\n';
        return own;
    }

    // The number the line starts with, as atol reads it; 0 for none.
    static long leadingNumber(std::string_view line)
    {
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        if (line.starts_with('+'))
            line.remove_prefix(1);
        long value = 0;
        std::from_chars(line.data(), line.data() + line.size(), value);
        return value;
    }
};

C_hatch_edge hatchEdge(const DL_HatchEdgeData &data)
{
    C_hatch_edge edge;
    if (!data.vertices.empty()) {
        edge.vertices = data.vertices;
        return edge;
    }
    edge.type = data.type;
    if (edge.type == 1) {
        edge.x1 = data.x1;
        edge.y1 = data.y1;
        edge.x2 = data.x2;
        edge.y2 = data.y2;
    } else if (edge.type == 2 || edge.type == 3) {
        edge.cx = data.cx;
        edge.cy = data.cy;
        edge.radius = data.radius;
        edge.angle1 = data.angle1;
        edge.angle2 = data.angle2;
        edge.mx = data.mx;
        edge.my = data.my;
        edge.ratio = data.ratio;
        // Read as a byte: an unset sense need not be a valid bool.
        unsigned char sense = 0;
        std::memcpy(&sense, &data.ccw, 1);
        edge.ccw = sense != 0;
    } else if (edge.type == 4) {
        for (const std::vector<double> &point : data.controlPoints)
            if (point.size() >= 2)
                edge.controls.push_back({point[0], point[1]});
        edge.knots = data.knots;
        edge.weights = data.weights;
    }
    return edge;
}

// Makes an event of each object dxflib hands over, with the attributes, extrusion and groups it
// was read with, and counts the objects and sections that began.
class C_dxf_recorder final : public DL_CreationAdapter
{
public:
    C_dxf_recorder(DL_Dxf &dxf, const T_dxf_event_sink &sink) : dxf(dxf), sink(sink) {}

    long begun = 0;

    // dxflib says so at the start of every object, not only at the end of a section.
    void endSection() override { ++begun; }

    using DL_CreationAdapter::setVariableInt;
    void setVariableInt(const std::string &key, int value, int) override
    {
        hand(T_dxf_event::variableInt, C_dxf_variable{key, value, {}, 0, 0});
    }
    using DL_CreationAdapter::setVariableString;
    void setVariableString(const std::string &key, const std::string &value, int) override
    {
        hand(T_dxf_event::variableString, C_dxf_variable{key, 0, value, 0, 0});
    }
    using DL_CreationAdapter::setVariableDouble;
    void setVariableDouble(const std::string &key, double value, int) override
    {
        hand(T_dxf_event::variableDouble, C_dxf_variable{key, 0, {}, value, 0});
    }
    using DL_CreationAdapter::setVariableVector;
    void setVariableVector(const std::string &key, double x, double y, double, int) override
    {
        hand(T_dxf_event::variableVector, C_dxf_variable{key, 0, {}, x, y});
    }

    void addLayer(const DL_LayerData &data) override { hand(T_dxf_event::layer, data); }
    void addTextStyle(const DL_StyleData &data) override { hand(T_dxf_event::textStyle, data); }
    void addBlock(const DL_BlockData &data) override { hand(T_dxf_event::block, data); }
    void endBlock() override { hand(T_dxf_event::endBlock, std::monostate()); }
    void addPoint(const DL_PointData &data) override { hand(T_dxf_event::point, data); }
    void addLine(const DL_LineData &data) override { hand(T_dxf_event::line, data); }
    void addArc(const DL_ArcData &data) override { hand(T_dxf_event::arc, data); }
    void addCircle(const DL_CircleData &data) override { hand(T_dxf_event::circle, data); }
    void addEllipse(const DL_EllipseData &data) override { hand(T_dxf_event::ellipse, data); }
    void addHatch(const DL_HatchData &data) override { hand(T_dxf_event::hatch, data); }
    void addHatchEdge(const DL_HatchEdgeData &data) override
    {
        hand(T_dxf_event::hatchEdge, hatchEdge(data));
    }
    void addSolid(const DL_SolidData &data) override { hand(T_dxf_event::solid, data); }
    void addTrace(const DL_TraceData &data) override { hand(T_dxf_event::trace, data); }
    void addDimAlign(const DL_DimensionData &data, const DL_DimAlignedData &edge) override
    {
        hand(T_dxf_event::dimAligned, std::pair(data, edge));
    }
    void addDimLinear(const DL_DimensionData &data, const DL_DimLinearData &edge) override
    {
        hand(T_dxf_event::dimLinear, std::pair(data, edge));
    }
    void addDimRadial(const DL_DimensionData &data, const DL_DimRadialData &edge) override
    {
        hand(T_dxf_event::dimRadial, std::pair(data, edge));
    }
    void addDimDiametric(const DL_DimensionData &data, const DL_DimDiametricData &edge) override
    {
        hand(T_dxf_event::dimDiametric, std::pair(data, edge));
    }
    void addDimAngular(const DL_DimensionData &data, const DL_DimAngular2LData &edge) override
    {
        hand(T_dxf_event::dimAngular, std::pair(data, edge));
    }
    void addDimAngular3P(const DL_DimensionData &data, const DL_DimAngular3PData &edge) override
    {
        hand(T_dxf_event::dimAngular3P, std::pair(data, edge));
    }
    void addDimOrdinate(const DL_DimensionData &, const DL_DimOrdinateData &) override
    {
        hand(T_dxf_event::dimOrdinate, std::monostate());
    }
    void addSpline(const DL_SplineData &data) override { hand(T_dxf_event::spline, data); }
    void addControlPoint(const DL_ControlPointData &data) override
    {
        hand(T_dxf_event::controlPoint, data);
    }
    // A spline's knots come one by one at its end, and are handed on at once.
    void addKnot(const DL_KnotData &data) override { knots.push_back(data.k); }
    void addFitPoint(const DL_FitPointData &data) override { hand(T_dxf_event::fitPoint, data); }
    void addPolyline(const DL_PolylineData &data) override { hand(T_dxf_event::polyline, data); }
    void addVertex(const DL_VertexData &data) override { hand(T_dxf_event::vertex, data); }
    void addText(const DL_TextData &data) override { hand(T_dxf_event::text, data); }
    using DL_CreationAdapter::addMTextChunk;
    void addMTextChunk(const std::string &text) override { hand(T_dxf_event::mtextChunk, text); }
    void addMText(const DL_MTextData &data) override { hand(T_dxf_event::mtext, data); }
    void addAttribute(const DL_AttributeData &data) override
    {
        hand(T_dxf_event::attribute, data);
    }
    void addInsert(const DL_InsertData &data) override { hand(T_dxf_event::insert, data); }
    void add3dFace(const DL_3dFaceData &data) override
    {
        hand(T_dxf_event::face, static_cast<const DL_TraceData &>(data));
    }
    void addLeader(const DL_LeaderData &data) override { hand(T_dxf_event::leader, data); }
    void addLeaderVertex(const DL_LeaderVertexData &data) override
    {
        hand(T_dxf_event::leaderVertex, data);
    }
    void addXLine(const DL_XLineData &data) override { hand(T_dxf_event::xline, data); }
    void addRay(const DL_RayData &data) override
    {
        hand(T_dxf_event::ray, DL_XLineData(data.bx, data.by, data.bz, data.dx, data.dy, data.dz));
    }
    void endEntity() override
    {
        if (!knots.empty())
            hand(T_dxf_event::knots, std::exchange(knots, {}));
        hand(T_dxf_event::endEntity, std::monostate());
    }
    void endSequence() override { hand(T_dxf_event::endSequence, std::monostate()); }

    // The extended data of an object comes before dxflib hands the object over. Of it only a
    // dimension style override is kept: "ACAD", "DSTYLE", "{", then a variable's group code
    // (1070) and its value by turns, "}".
    void addXDataApp(const std::string &application) override
    {
        inAcad = application == "ACAD";
        overrideStep = T_override::none;
    }
    void addXDataString(int code, const std::string &value) override
    {
        if (!inAcad)
            return;
        if (code == 1000 && overrideStep == T_override::none)
            overrideStep = value == "DSTYLE" ? T_override::named : T_override::none;
        else if (code == 1002 && value == "{" && overrideStep == T_override::named)
            overrideStep = T_override::variable;
        else if (code == 1002 && value == "}")
            overrideStep = T_override::none;
        else if (overrideStep == T_override::value)
            overrideStep = T_override::variable;   // a text or handle value, which is not kept
    }
    void addXDataInt(int, int value) override
    {
        if (inAcad && overrideStep == T_override::variable) {
            overriddenCode = value;
            overrideStep = T_override::value;
        } else {
            takeOverride(value);
        }
    }
    void addXDataReal(int, double value) override { takeOverride(value); }

private:
    DL_Dxf &dxf;
    const T_dxf_event_sink &sink;
    // Filled anew for each event, its strings keeping their room.
    C_dxf_event event{};
    // Where the reading of a dimension style override stands, and what it has read.
    enum class T_override : std::uint8_t { none, named, variable, value };
    bool inAcad = false;
    T_override overrideStep = T_override::none;
    int overriddenCode = 0;
    std::vector<std::pair<int, double>> overrides;

    void takeOverride(double value)
    {
        if (inAcad && overrideStep == T_override::value) {
            overrides.emplace_back(overriddenCode, value);
            overrideStep = T_override::variable;
        }
    }
    std::vector<double> knots;

    template <typename T_data> void hand(T_dxf_event kind, T_data &&data)
    {
        event.kind = kind;
        event.attributes = attributes;
        const double *direction = extrusion->getDirection();
        event.extrusion = {direction[0], direction[1], direction[2], extrusion->getElevation()};
        C_entity_groups &groups = event.groups;
        groups.lineWeight.reset();
        if (dxf.hasValue(370))
            groups.lineWeight = dxf.getIntValue(370, 0);
        groups.flags = dxf.getIntValue(70, 0);
        groups.slant.reset();
        if (dxf.hasValue(51))
            groups.slant = dxf.getRealValue(51, 0.0);
        groups.turned = dxf.hasValue(50);
        groups.directed = dxf.hasValue(11);
        groups.name = dxf.hasValue(2) ? dxf.getStringValue(2, "") : std::string();
        groups.paperSpace = dxf.getIntValue(67, 0) == 1;
        groups.style = kind == T_dxf_event::leader ? dxf.getStringValue(3, "") : std::string();
        groups.measurement.reset();
        if (dxf.hasValue(42))
            groups.measurement = dxf.getRealValue(42, 0.0);
        groups.dimensionOverrides = std::exchange(overrides, {});
        inAcad = false;
        event.data = std::forward<T_data>(data);
        sink(event);
    }
};

} // namespace

long readDxfEvents(const std::vector<std::string_view> &parts, long lineCount,
                   const T_dxf_event_sink &sink, const std::function<void(std::size_t)> &beforePart)
{
    C_dxf_lines lines(parts, lineCount, beforePart, sink);
    std::istream in(&lines);
    // What the lines or the hook throw reaches the caller; the stream would take it for a broken
    // stream that dxflib reads on from without end.
    in.exceptions(std::ios::badbit);
    DL_Dxf dxf;
    C_dxf_recorder recorder(dxf, sink);
    if (!dxf.in(in, &recorder))
        return 0;
    return recorder.begun;
}

long dxfLineCount(std::string_view text)
{
    return 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

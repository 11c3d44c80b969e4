#pragma once

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// What dxflib hands over as it reads a DXF text, kept as events: an object of the file read on one
// thread can be taken in on another, in the order of the file.

enum class T_dxf_event : std::uint8_t
{
    variableInt, variableString, variableVector, variableDouble,
    layer, textStyle, block, endBlock,
    point, line, arc, circle, ellipse, hatch, hatchEdge, solid, trace,
    dimAligned, dimLinear, dimRadial, dimDiametric, dimAngular, dimAngular3P, dimOrdinate,
    spline, controlPoint, knots, fitPoint, polyline, vertex, text, mtextChunk, mtext, attribute, insert,
    endEntity, endSequence, face, leader, leaderVertex, xline, ray,
    // An object of a kind dxflib does not read, which a drawing shows: its name and groups, and in
    // the entity groups the block (2) that draws it.
    passedOver,
};

// A header variable; a real number is in x.
struct C_dxf_variable
{
    std::string key;
    int integer = 0;
    std::string text;
    double x = 0, y = 0;
};

// The edge of a hatch's boundary loop with what dxflib sets for its kind: a polyline by its
// vertices (x, y, bulge), else a line (type 1), an arc (2), an elliptic arc (3) or a spline (4)
// by its control points, knots and, when it is rational, weights. dxflib leaves the other fields
// of its edge unset, the turning sense and a spline's degree too when the file does not give
// them, so its edge is not copied whole.
struct C_hatch_edge
{
    std::vector<std::vector<double>> vertices;
    int type = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double cx = 0, cy = 0, radius = 0, angle1 = 0, angle2 = 0;
    bool ccw = false;
    double mx = 0, my = 0, ratio = 0;
    std::vector<std::array<double, 2>> controls;
    std::vector<double> knots;
    std::vector<double> weights;
};

// An object dxflib does not read: its kind and its groups (code and value) as the file holds them.
struct C_dxf_object
{
    std::string kind;
    std::vector<std::pair<int, std::string>> groups;
};

// The groups of the object just read that a reader looks at beyond what dxflib hands over.
struct C_entity_groups
{
    std::optional<int> lineWeight;   // 370
    int flags = 0;                   // 70
    std::optional<double> slant;     // 51
    bool turned = false;             // 50 given
    bool directed = false;           // 11 given
    std::string name;                // 2
    bool paperSpace = false;         // 67 is 1
    std::string style;               // 3 of a leader: its dimension style
    std::optional<double> measurement;   // 42 of a dimension: what it measured
    // The dimension variables the object sets for itself in its extended data ("ACAD", "DSTYLE",
    // then pairs of a variable's group code and its value between "{" and "}"), numbers only.
    std::vector<std::pair<int, double>> dimensionOverrides;
};

struct C_dxf_event
{
    T_dxf_event kind;
    DL_Attributes attributes;
    // The extrusion direction and the elevation.
    std::array<double, 4> extrusion{0, 0, 1, 0};
    C_entity_groups groups;
    std::variant<std::monostate, C_dxf_variable, std::string, DL_LayerData, DL_StyleData,
                 DL_BlockData, DL_PointData, DL_LineData, DL_ArcData, DL_CircleData,
                 DL_EllipseData, DL_HatchData, C_hatch_edge, DL_TraceData,
                 std::pair<DL_DimensionData, DL_DimAlignedData>,
                 std::pair<DL_DimensionData, DL_DimLinearData>,
                 std::pair<DL_DimensionData, DL_DimRadialData>,
                 std::pair<DL_DimensionData, DL_DimDiametricData>,
                 std::pair<DL_DimensionData, DL_DimAngular2LData>,
                 std::pair<DL_DimensionData, DL_DimAngular3PData>, DL_SplineData,
                 DL_ControlPointData, std::vector<double>, DL_FitPointData, DL_PolylineData, DL_VertexData,
                 DL_TextData, DL_MTextData, DL_AttributeData, DL_InsertData, DL_LeaderData,
                 DL_LeaderVertexData, DL_XLineData, C_dxf_object>
        data;
};

using T_dxf_event_sink = std::function<void(const C_dxf_event &)>;

// Reads a DXF text made of parts that follow each other, handing each event to the sink as dxflib
// reads it; beforePart is told the number of each part from the second on before its first line
// is read, when every object of the parts before has been handed over. The lines are read as a
// file of lineCount lines (a count in the file larger than that is taken as that), a line longer
// than dxflib reads cut to what it reads. Gives how many objects and sections began, none for bytes
// that hold no DXF object; throws what dxflib or the sink throws.
long readDxfEvents(const std::vector<std::string_view> &parts, long lineCount,
                   const T_dxf_event_sink &sink,
                   const std::function<void(std::size_t)> &beforePart = {});

// The comment that tells dxflib which of its versions wrote a file: the file is read as one of
// the present version unless a comment of its own names another, since dxflib takes the unit of
// an MTEXT's rotation from that version and has none without one.
inline constexpr std::string_view dxflibComment = "999\ndxflib " DL_VERSION "\n";

// The lines of the text, as the reader counts them.
long dxfLineCount(std::string_view text);

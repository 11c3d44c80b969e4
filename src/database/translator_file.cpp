/*
 * Writes drawing elements as a line-based text format in which a line with "@" opens a record and
 * the lines with "#" after it carry its fields in a fixed order. The writers share one state: a
 * counter that numbers the records, the open user, the id and number of the current plane, options
 * and colour tables. A run resets the state, writes the header and the layers, then the records,
 * because the layer blocks set where record numbering starts. Filled areas and hatches become a
 * plane with nested parts whose ids extend the plane's id.
 */
#include "database/translator_file.h"

#include "database/plane.h"
#include "database/type_codes.h"
#include "foundation/format_ring.h"
#include "foundation/geometry_records.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

namespace {

// One state for the whole process, so the records of two outputs cannot be interleaved: both would
// draw on the same counters.
C_translator_state state;

void line(C_outstream &out, const char *text)
{
    out.writeLine(text, 0);
}

void numberLine(C_outstream &out, int value)
{
    line(out, ringSprintf("#%d", value));
}

void coordinateLine(C_outstream &out, double value)
{
    // Six decimals always, so 12.5 is written as "#12.500000".
    line(out, ringSprintf("#%.6f", value));
}

void pointLines(C_outstream &out, const C_point &p)
{
    coordinateLine(out, p.x);
    coordinateLine(out, p.y);
}

const char *layerName(const C_layer_table &table, int layer)
{
    const C_string name = table.getName(layer);
    // A layer without a name still needs a name line, so layer 7 is then written as "layer7".
    if (name.length() == 0)
        return ringSprintf("layer%d", layer);
    // The name is a local object that ends with this function, so its text is formatted into
    // storage that outlives the return.
    return ringSprintf("%s", name.c_str());
}

// The name line and the number line of a record's layer.
void layerLines(C_outstream &out, int layer)
{
    line(out, ringSprintf("#%s", layerName(settings().getLayerTable(), layer)));
    numberLine(out, layer);
}

// A number and the components of a colour, blue before green.
void colourLine(C_outstream &out, int number, const C_rgb &rgb)
{
    // Colour 5 with red 10, green 20 and blue 30 gives "#5 10 30 20 default".
    line(out, ringSprintf("#%d %d %d %d default", number, rgb.red, rgb.blue, rgb.green));
}

void colourLine(C_outstream &out, int colour, const std::vector<C_rgb> &table)
{
    colourLine(out, colour, C_plot_colours::entry(table, colour));
}

// Several element types share one word, and a code not listed still gets a word, so a record head
// is never left without a kind.
const char *kindWord(int typeCode)
{
    switch (typeCode) {
    case typeDimension:
        return "measure";
    case typePointMarker:
    case typeDrawingRef:
    case typeCoordPoint:
    case typeDrawingRef2:
        return "point";
    case typeLine:
        return "line";
    case typeArc:
    case typeAxisCircle:
        return "circle";
    case typeEllipse:
    case typeAxisEllipse:
        return "ellips";
    case typeText:
    case typeFieldText:
        return "text";
    case 23: // spline
        return "spline";
    default:
        return "unbekannt";
    }
}

void writeLayerBlock(C_outstream &out, C_layer_table &table, int layer)
{
    line(out, "");
    line(out, ringSprintf("@layer %d", layer));
    line(out, "#no_layer");
    line(out, "#0");
    line(out, "#visible");
    line(out, "#0 0 0 0 not_defined");
    line(out, ringSprintf("#%s", layerName(table, layer)));
    line(out, "#visible");
    line(out, "#intern");
    line(out, "#loaded");
    line(out, "#unlocked");
    // Record numbers go on after the layer numbers. Layers are written in ascending order, so
    // after layers 0, 3 and 7 the counter stands at 8.
    state.recordCounter = layer + 1;
    // Clears the mark that writeTranslatorLayers tests, so the layer is written again only after
    // something has marked it anew.
    table.clearUsed(layer);
}

// ---- filled areas ----

constexpr int tangentLineType = 31;

// This test and the two after it decide which geometry struct the piece's data is cast to, with no
// further check. Add a type code only if its elements store exactly that struct.
bool isLinePiece(int code)
{
    return code == typeLine || code == tangentLineType;
}

bool isArcPiece(int code)
{
    return code == typeArc || code == typeAxisCircle || code == typeFillet;
}

bool isEllipsePiece(int code)
{
    return code == typeEllipse || code == typeAxisEllipse;
}

// The layer lines, "#deleted" and the neutral colour that every contour piece begins with.
void pieceHead(C_outstream &out, const char *kind, int n, int layer)
{
    line(out, ringSprintf("@%s %s.2.%d.%d", kind, state.planeId.c_str(), 1, n));
    layerLines(out, layer);
    line(out, "#deleted");
    line(out, "#0 -1 -1 -1 default");
}

// The number ties the piece to its plane: a filled area passes its plane number, a hatch passes 0.
void pieceTail(C_outstream &out, int number)
{
    numberLine(out, number);
    line(out, "#1");
    line(out, "#0.5");
}

// Direction, then "#cir" for a full turn or "#arc" with the two end points.
void sweepLines(C_outstream &out, const C_ellipse_geometry &curve)
{
    // The sign of the span carries the direction. The geometry stores no end angle, so the second
    // end point is taken at start plus span, which lies behind the start for a negative span.
    line(out, curve.span >= 0.0 ? "#+" : "#-");
    if (curve.span >= fullTurn) {
        line(out, "#cir");
        return;
    }
    line(out, "#arc");
    pointLines(out, curve.pointAt(curve.start));
    pointLines(out, curve.pointAt(curve.start + curve.span));
}

void writeLinePiece(C_outstream &out, C_geometric *piece, int n, int layer, int tail)
{
    const auto *geometry = static_cast<const C_line_geometry *>(piece->getDataPoi());
    pieceHead(out, "line", n, layer);
    pointLines(out, geometry->p1);
    pointLines(out, geometry->p2);
    pieceTail(out, tail);
}

void writeArcPiece(C_outstream &out, C_geometric *piece, int n, int layer, int tail)
{
    const auto *geometry = static_cast<const C_arc_geometry *>(piece->getDataPoi());
    pieceHead(out, "circle", n, layer);
    pointLines(out, geometry->cp);
    coordinateLine(out, geometry->rad);
    // An arc is turned into an ellipse so that one function writes the sweep of both.
    sweepLines(out, geometry->toEllipse());
    pieceTail(out, tail);
}

void writeEllipsePiece(C_outstream &out, C_geometric *piece, int n, int layer, int tail)
{
    const auto *geometry = static_cast<const C_ellipse_geometry *>(piece->getDataPoi());
    pieceHead(out, "ellips", n, layer);
    pointLines(out, geometry->cp);
    coordinateLine(out, geometry->a);
    coordinateLine(out, geometry->b);
    coordinateLine(out, geometry->ang);
    sweepLines(out, *geometry);
    pieceTail(out, tail);
}

// Writes the piece when it is a curve; answers whether it was written.
bool writeContourPiece(C_outstream &out, C_geometric *piece, int n, int layer, int tail)
{
    const int code = piece->type();
    if (isLinePiece(code))
        writeLinePiece(out, piece, n, layer, tail);
    else if (isArcPiece(code))
        writeArcPiece(out, piece, n, layer, tail);
    else if (isEllipsePiece(code))
        writeEllipsePiece(out, piece, n, layer, tail);
    else
        return false;
    return true;
}

void writePlaneRecord(C_outstream &out, int layer)
{
    line(out, "");
    line(out, ringSprintf("@plane %s", state.planeId.c_str()));
    ++state.recordCounter;
    layerLines(out, layer);
    // Takes the next plane number. The hatch, the plane part, the contour part and its pieces
    // repeat it, so this record must be written before them.
    numberLine(out, ++state.planeCounter);
}

void writeHatchPart(C_outstream &out, int layer, int fillColour)
{
    line(out, ringSprintf("@hatch %s.1", state.planeId.c_str()));
    layerLines(out, layer);
    line(out, "#deleted");
    colourLine(out, fillColour, state.fillColours);
    numberLine(out, state.planeCounter);
    // Three zeros fill the fields where writeTranslatorHatch puts its flag, the pen width and the
    // number of points; a filled area lists no hatch lines.
    line(out, "#0");
    line(out, "#0");
    line(out, "#0");
}

void writePlanePart(C_outstream &out, int layer, int fillColour)
{
    line(out, ringSprintf("@plane_part %s.2", state.planeId.c_str()));
    layerLines(out, layer);
    line(out, "#visible");
    numberLine(out, fillColour);
    numberLine(out, state.planeCounter);
    line(out, "#hatch_no");
    line(out, "#10");
    line(out, "#0");
}

// The curve pieces of a contour, numbered over those written.
void writeContourPieces(C_outstream &out, C_group &contour, int layer, int tail)
{
    // A piece that is not a curve takes no number: a line, a text and an arc give pieces 1 and 2.
    int n = 1;
    C_group_iterator pieces(&contour);
    while (C_geometric *piece = pieces.next())
        if (writeContourPiece(out, piece, n, layer, tail))
            ++n;
}

void writeContourPart(C_outstream &out, C_plane &plane, int layer)
{
    line(out, ringSprintf("@contour_part %s.2.%d", state.planeId.c_str(), 1));
    layerLines(out, layer);
    line(out, "#visible");
    colourLine(out, plane.getFillColor(), state.fillColours);
    numberLine(out, state.planeCounter);
    line(out, "#neutral");
    writeContourPieces(out, plane, layer, state.planeCounter);
}

// Only formats the id; the caller must advance the counter itself. With user 5 open and the
// counter at 9 it gives "5.9", without a user "9".
const char *recordId()
{
    if (state.userNumber != 0)
        return ringSprintf("%d.%d", state.userNumber, state.recordCounter);
    return ringSprintf("%d", state.recordCounter);
}

} // namespace

// Hands out the live state, not a copy, so a change made through it affects the next record
// written.
C_translator_state &translatorState()
{
    return state;
}

// Searches the map backwards, from own font to external name. When several external names lead to
// the same font, the first in the map's order wins; an unmapped font gives an empty text. The
// pointer refers to the map's entry, so a reset of the state ends its life.
const char *translatorFontName(const C_string &ownFont)
{
    for (const auto &[external, own] : state.fontMap)
        if (own == ownFont)
            return external.c_str();
    return "";
}

// Replaces everything, options, colour tables and font map included, so these must be set after
// the reset.
void resetTranslatorState()
{
    state = C_translator_state();
}

void writeTranslatorHeader(C_outstream &out)
{
    writeTranslatorHeader(out, *settings().getDrawingArea());
}

void writeTranslatorHeader(C_outstream &out, const C_box &area)
{
    line(out, "TOP: Output from Tolvix");
    line(out, "@fileversion");
    line(out, "#1");
    line(out, "#Version 1.0");
    line(out, "#Tolvix");
    line(out, "");
    line(out, "");
    line(out, "@general 0");
    // Both x limits come before both y limits, unlike the points elsewhere: an area from (0, 0) to
    // (420, 297) gives 0, 420, 0, 297.
    coordinateLine(out, area.min.x);
    coordinateLine(out, area.max.x);
    coordinateLine(out, area.min.y);
    coordinateLine(out, area.max.y);
    line(out, "#0");
    line(out, "#0");
    line(out, "");
    line(out, "@reference 0");
    pointLines(out, settings().getOrigin());
    line(out, "#0");
}

// Must run before the first record is numbered. Each block sets the counter back to its layer
// number plus one, so a later call would give out numbers already in use.
void writeTranslatorLayers(C_outstream &out, C_layer_table &table)
{
    line(out, "");
    for (int layer = 0; layer < C_layer_table::drawingLayerCount; ++layer)
        if (table.isUsed(layer))
            writeLayerBlock(out, table, layer);
}

// Writes only the fields common to the elements; the caller adds the geometry after it. The id is
// formatted before the counter moves on.
void writeTranslatorRecordHead(C_outstream &out, int typeCode, int layer, int pen)
{
    const char *kind = kindWord(typeCode);
    line(out, "");
    if (state.userNumber != 0)
        line(out, ringSprintf("@%s %d.%d", kind, state.userNumber, state.recordCounter));
    else
        line(out, ringSprintf("@%s %d", kind, state.recordCounter));
    ++state.recordCounter;
    layerLines(out, layer);
    line(out, "#visible");
    // A dimension gets colour 1 whatever pen is passed in.
    writeTranslatorColourLine(out, typeCode == typeDimension ? 1 : pen);
}

const char *translatorLayerName(int layer)
{
    return layerName(settings().getLayerTable(), layer);
}

void writeTranslatorColourLine(C_outstream &out, int pen)
{
    colourLine(out, pen, state.screenColours);
}

void beginTranslatorUser(C_outstream &out, int layer)
{
    line(out, "");
    // The user takes a record number of its own, and the records after it carry it as a prefix:
    // with the counter at 12 this is user 12 and the next record is "12.13".
    state.userNumber = state.recordCounter++;
    line(out, ringSprintf("@user %d", state.userNumber));
    layerLines(out, layer);
    line(out, "#visible");
    line(out, "#");
    line(out, "#special");
}

void endTranslatorUser()
{
    // 0 stands for no open user, so the ids that follow have a single number again.
    state.userNumber = 0;
}

int takeTranslatorRecordNumber()
{
    return state.recordCounter++;
}

void writeTranslatorGroup(C_outstream &out, int groupNumber, int layer,
                          const std::vector<int> &memberIds)
{
    // Without the option nothing is written, not even the blank line. writeTranslatorGroupLines
    // does not ask for the option.
    if (!state.groupOption)
        return;
    line(out, "");
    writeTranslatorGroupLines(out, groupNumber, layer, memberIds);
}

void writeTranslatorGroupLines(C_outstream &out, int groupNumber, int layer,
                               const std::vector<int> &memberIds)
{
    line(out, ringSprintf("@group %d", groupNumber));
    layerLines(out, layer);
    for (int id : memberIds)
        numberLine(out, id);
}

void writeTranslatorRecordGroup(C_outstream &out, int layer,
                                const std::function<void()> &writeMembers)
{
    line(out, "");
    // The group takes its number before its members do, though its record is written after them.
    // With the counter at 20 and three records written, the group is 20 and lists 21, 22 and 23.
    const int group = takeTranslatorRecordNumber();
    writeMembers();
    std::vector<int> members;
    // Membership is read off the counter alone, so every number taken inside writeMembers is
    // listed, and writeMembers must not set the counter back. If it takes none, the group is
    // written without members.
    for (int id = group + 1; id < state.recordCounter; ++id)
        members.push_back(id);
    writeTranslatorGroupLines(out, group, layer, members);
}

void writeTranslatorPlane(C_outstream &out, C_plane &plane)
{
    if (!state.contourOption)
        return;
    const int layer = plane.getLayer();
    // The id must be fixed before the parts are written, since they all read it. A plane with its
    // parts uses one record number: "9", "9.1", "9.2" and "9.2.1".
    state.planeId = recordId();
    writePlaneRecord(out, layer);
    writeHatchPart(out, layer, plane.getFillColor());
    writePlanePart(out, layer, plane.getFillColor());
    writeContourPart(out, plane, layer);
}

void writeTranslatorHatch(C_outstream &out, const C_translator_hatch &hatch)
{
    const C_hatch_params &family = hatch.family;
    const int layer = family.flag3;
    state.planeId = recordId();
    line(out, "");
    line(out, ringSprintf("@plane %s", state.planeId.c_str()));
    ++state.recordCounter;
    layerLines(out, layer);
    line(out, "#0");

    line(out, ringSprintf("@hatch %s.1", state.planeId.c_str()));
    layerLines(out, layer);
    line(out, "#visible");
    if (hatch.colourArea)
        colourLine(out, family.fillColour, state.fillColours);
    else
        colourLine(out, family.flag2,
                   C_plot_colours::entry(state.screenColours, family.flag2 - 1));
    line(out, "#0");
    numberLine(out, family.flag1);
    line(out, ringSprintf("#%.2f", settings().getPenWidth(family.flag2)));
    // Two points per segment, announced before the points: 3 segments give 6, followed by 12
    // coordinate lines. The count must therefore match the segments held in the lines.
    numberLine(out, 2 * hatch.segmentCount);
    for (const std::vector<C_line_geometry> &segments : *hatch.lines)
        for (const C_line_geometry &segment : segments) {
            pointLines(out, segment.p1);
            pointLines(out, segment.p2);
        }

    line(out, ringSprintf("@plane_part %s.2", state.planeId.c_str()));
    layerLines(out, layer);
    line(out, "#visible");
    numberLine(out, family.flag2);
    line(out, "#0");
    line(out, "#hatch_single");
    coordinateLine(out, family.distance);
    coordinateLine(out, family.angle);

    line(out, ringSprintf("@contour_part %s.2.%d", state.planeId.c_str(), 1));
    layerLines(out, layer);
    line(out, "#deleted");
    line(out, "#0 -1 -1 -1 default");
    line(out, "#0");
    line(out, "#neutral");
    // A hatch takes no plane number, so its pieces end with 0 where those of a filled area carry
    // the plane counter.
    writeContourPieces(out, *hatch.boundary, layer, 0);
}

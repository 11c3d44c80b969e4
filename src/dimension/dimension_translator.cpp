#include "dimension/dimension.h"

#include "database/translator_file.h"
#include "database/type_codes.h"
#include "elements/record_values.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace {

using std::numbers::pi;

// What a dimension becomes in an output mode.
enum class T_dimension_form
{
    nothing,
    fullRecord,    // the drawing-file record
    shortRecord,   // the record without its later block, for the exchange converters
    measureRecord, // the translator file's measure record
    group,         // the exchange converters' group of lines, arcs and texts
    exploded,      // the translator file's element records of the pieces, in a group
};

// Linear, radius or diameter, no chain and no arc length: what the DXF converter takes as a
// dimension of its own.
bool isSimple(const C_dim_record &r)
{
    const int kind = r.type & 0x7f;
    return (kind == 0 || kind == 2 || kind == 4) && (r.nc & 0x0f) == 0 && r.hv != 0x10;
}

T_dimension_form formIn(T_output_mode mode, const C_dim_record &r)
{
    const int kind = r.type & 0x7f;
    switch (mode) {
    case T_output_mode::drawing:
    case T_output_mode::browser:
        return T_dimension_form::fullRecord;
    case T_output_mode::dxf:
        return isSimple(r) && settings().getDxfDimensionAsGroup() == 0
                   ? T_dimension_form::shortRecord
                   : T_dimension_form::group;
    case T_output_mode::iges:
        return (r.nc & 0x7f) != 0 || kind == 64 ? T_dimension_form::group
                                                : T_dimension_form::shortRecord;
    default:
        break;
    }
    if (!isTranslatorOutputMode(mode))
        return T_dimension_form::nothing;
    return kind == 16 || kind == 64 || (r.nc & 0x04) != 0 ? T_dimension_form::exploded
                                                          : T_dimension_form::measureRecord;
}

// The record as the export files see it: a horizontal or vertical dimension whose line is
// turned goes out as an aligned one, and the arrows lose the no-arrow marks of their ends. In
// the DXF converter's short record a diameter's inside mark goes too. The element itself stays
// as it is.
C_dim_record exportedRecord(const C_dim_record &r, T_output_mode mode, T_dimension_form form)
{
    C_dim_record out = r;
    out.e1 = r.e1;
    out.of1 = r.of1;
    out.e2 = r.e2;
    out.of2 = r.of2;
    if (form == T_dimension_form::fullRecord)
        return out;
    if (((r.hv & 0x01) != 0 && r.angle != 0.0) ||
        ((r.hv & 0x02) != 0 && std::fabs(r.angle) != pi / 2))
        out.hv = 0;
    out.arrowType = static_cast<uint8_t>(out.arrowType & ~0x90);
    if (mode == T_output_mode::dxf && (out.hv & 0x20) != 0)
        out.hv = 0;
    // The converters' short record has no radius form: the sign the drawing shows stands in
    // its prefix, so that a radius shown as its diameter leaves as a diameter.
    if (form != T_dimension_form::measureRecord)
        if (const char shown = CDIMENSION::shownPrefix(r))
            out.prefix = shown;
    return out;
}

} // namespace

// The exchange converters' group holds the pieces as the drawing shows them: arrows the user
// turned off stay off, and a turned horizontal or vertical dimension keeps its lines. The
// translator file takes the dimension's pieces as element records collected in a group.
void CDIMENSION::store(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    const T_dimension_form form = formIn(mode, record);
    if (form == T_dimension_form::group) {
        storeAsGroup(out);
        return;
    }
    if (form == T_dimension_form::exploded) {
        C_dim_record own;
        own = record;
        record = exportedRecord(own, mode, form);
        // The pieces show the picture of the drawing: an arrow turned off stays off.
        record.arrowType = own.arrowType;
        writePrimitiveGroup(out);
        record = own;
        return;
    }
    if (form == T_dimension_form::nothing)
        return;
    storeHeader(out, typeCode);
    writeRecord(out);
}

void CDIMENSION::writeRecord(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    const T_dimension_form form = formIn(mode, record);
    const C_dim_record r = exportedRecord(record, mode, form);
    switch (form) {
    case T_dimension_form::fullRecord:
    case T_dimension_form::shortRecord:
        writeBinary(out, r, form == T_dimension_form::fullRecord);
        break;
    case T_dimension_form::measureRecord:
        writeMeasureRecord(out, r);
        break;
    // After a header of its own the DXF converter's file takes the group; the IGES converter's
    // the short record.
    case T_dimension_form::group:
        if (mode == T_output_mode::dxf)
            storeAsGroup(out);
        else
            writeBinary(out, r, false);
        break;
    case T_dimension_form::nothing:
    case T_dimension_form::exploded:
        break;
    }
}

namespace {

void writeLine(C_outstream &out, const char *line)
{
    out.writeLine(line, 0);
}

void writePoints(C_outstream &out, std::initializer_list<C_point> points)
{
    for (const C_point &p : points) {
        writeValueLine(out, p.x);
        writeValueLine(out, p.y);
    }
}

const char *linearKeyword(int8_t hv)
{
    if ((hv & 0x10) != 0)
        return "#arclength";
    if ((hv & 0x01) != 0)
        return "#pointpointhor";
    if ((hv & 0x02) != 0)
        return "#pointpointvert";
    return "#plc1plc2";
}

bool isLine(C_geometric *element)
{
    return element && element->type() == typeLine;
}

// The kind's keyword and the values that define it; nothing for the kinds it cannot describe.
void writeKindValues(C_outstream &out, const C_dim_record &r, const C_point &a, const C_point &b)
{
    switch (r.type & 0x7f) {
    case 0:
    case 8:
    case 32:
        writeLine(out, linearKeyword(r.hv));
        writePoints(out, {r.p1, r.p2, r.p1, r.p2, a, b});
        if ((r.hv & 0x10) != 0)
            writeValueLine(out, r.lld);
        break;
    case 1:
        writeLine(out, isLine(r.e1) || isLine(r.e2) ? "#angle2lines" : "#angle3points");
        writePoints(out, {r.p1, r.p2, r.p1, r.p2, r.intersection, a, b});
        writeValueLine(out, r.lld);
        break;
    case 2:
        writeLine(out, "#radiusofsect");
        writePoints(out, {r.p1, r.p2, r.p1, r.p2});
        break;
    case 4:
        writeLine(out, "#diamofcircle");
        writePoints(out, {r.p1, r.p2, r.p1, r.p2, a, b});
        break;
    default:
        break;
    }
}

const char *symbolKeyword(const C_dim_record &r)
{
    if ((r.type & 0x7f) == 1)
        return "#no_symbol";
    switch (r.prefix) {
    case '{':
        return "#square";
    case '}':
        return "#diam";
    case 0x7f:
        return "#almost";
    default:
        return "#no_symbol";
    }
}

const char *frameKeyword(uint8_t frameKind)
{
    switch (frameKind) {
    case 1:
        return "#box_control";
    case 2:
        return "#meas_theoretical";
    case 3:
        return "#meas_raw";
    case 4:
        return "#meas_aux";
    default:
        return "#meas_nul";
    }
}

void writeOptions(C_outstream &out, const C_dim_record &r)
{
    writeLine(out, r.prefix == 'M' ? "#pretext" : "#no_pretext");
    writeLine(out, symbolKeyword(r));
    writeLine(out, r.toleranced == 0   ? "#no_posttext"
                   : r.toleranced == 1 ? "#minismax"
                                       : "#minandmax");
    const bool comment = r.suffix.length() > 0 && !(r.suffix == "|") && !(r.suffix == "@");
    writeLine(out, comment ? "#comment" : "#no_comment");
    writeLine(out, r.pct >= 0.0 && r.pct <= 1.0 ? "#inside_text" : "#outside_text");
    writeLine(out, "#not_translated");
    writeLine(out, frameKeyword(r.frameKind));
    writeLine(out, "#no_line");
    writeLine(out, "#0");
}

void writeArrows(C_outstream &out, const C_dim_record &r, bool chainFits)
{
    const bool none = (r.arrowType & 0x0f) == 3;
    switch (r.type & 0x7f) {
    case 2:
        writeLine(out, (r.radiusForm & 0x01) != 0 ? "#is_longmeasure" : "#is_shortmeasure");
        writeLine(out, none ? "#no_arrow" : "#arrow");
        return;
    case 8:
        if ((r.sh & 0x01) != 0) {
            for (const char *line : {"#right", "#no_left", none ? "#no_right_arrow" : "#right_arrow",
                                     "#no_left_arrow"})
                writeLine(out, line);
        } else {
            for (const char *line : {"#no_right", "#left", "#no_right_arrow",
                                     none ? "#no_left_arrow" : "#left_arrow"})
                writeLine(out, line);
        }
        return;
    default:
        break;
    }
    const bool arrows = !none && ((r.nc & 0x02) == 0 || chainFits);
    for (const char *line : {"#right", "#left", arrows ? "#right_arrow" : "#no_right_arrow",
                             arrows ? "#left_arrow" : "#no_left_arrow"})
        writeLine(out, line);
}

} // namespace

// The record after its head: the end of the head, the kind with its defining points, the options,
// the arrows and the dimension's pieces as primitive blocks; the frame records follow it. The
// dimension line's ends and the fit of a chained dimension's text are taken from the record as
// exported.
void CDIMENSION::writeMeasureRecord(C_outstream &out, const C_dim_record &exported)
{
    C_dim_record r;
    r = exported;
    r.sh = static_cast<int8_t>(r.sh & ~0x30);
    if ((r.nc & 0x40) != 0) {
        r.sh = static_cast<int8_t>(r.sh & ~0x01);
        if ((r.nc & 0x10) != 0) {
            std::swap(r.p1, r.p2);
            r.pct = 0.0;
        }
    }
    C_dim_record own;
    own = record;
    record = r;
    C_point a, b;
    getLinePoint(a, 1);
    getLinePoint(b, 2);
    const bool chainFits = !isTightChain();

    writeLine(out, "#0");
    if ((r.type & 0x7f) != 2)
        writeLine(out, "#0");
    writeLine(out, "#end");
    writeKindValues(out, r, a, b);
    writeOptions(out, r);
    writeArrows(out, r, chainFits);
    // The pieces show the picture of the drawing: an arrow turned off stays off, only the
    // keywords above name it.
    record.arrowType = own.arrowType;
    writePrimitives(out, 1);
    writeFrameRecords(out);
    record = own;
}

#include "dimension/dimension.h"

#include "database/translator_file.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

// What a dimension becomes in an output mode.
enum class T_dimension_form
{
    nothing,
    fullRecord,    // the drawing-file record
    shortRecord,   // the record without its later block, for the exchange converters
    measureRecord, // the translator file's measure record
    exploded,      // lines, arcs and texts in place of the dimension
};

// Linear, radius or diameter, no chain and no arc length: what the DXF converter takes as a
// dimension of its own.
bool isSimple(const C_dim_record &r)
{
    const int kind = r.type & 0x7f;
    return (kind == 0 || kind == 2 || kind == 4) && (r.nc & 0x0f) == 0 && r.hv != 0x10;
}

T_dimension_form formIn(int mode, const C_dim_record &r)
{
    const int kind = r.type & 0x7f;
    switch (mode) {
    case 1:
    case 4:
        return T_dimension_form::fullRecord;
    case 2:
        return isSimple(r) && settings().getDxfDimensionAsGroup() == 0
                   ? T_dimension_form::shortRecord
                   : T_dimension_form::exploded;
    case 3:
        return (r.nc & 0x7f) != 0 || kind == 64 ? T_dimension_form::exploded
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
C_dim_record exportedRecord(const C_dim_record &r, int mode, T_dimension_form form)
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
    if (mode == 2 && (out.hv & 0x20) != 0)
        out.hv = 0;
    return out;
}

} // namespace

// The forms that explode the dimension into plain lines, arcs and texts are not written: a
// dimension that needs one is left out of that export.
void CDIMENSION::store(C_outstream &out)
{
    const T_dimension_form form = formIn(settings().getOutputMode(), record);
    if (form == T_dimension_form::nothing || form == T_dimension_form::exploded)
        return;
    storeHeader(out, typeCode);
    writeRecord(out);
}

void CDIMENSION::writeRecord(C_outstream &out)
{
    const int mode = settings().getOutputMode();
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
    case T_dimension_form::nothing:
    case T_dimension_form::exploded:
        break;
    }
}

void CDIMENSION::writeMeasureRecord(C_outstream &, const C_dim_record &) {}

/*
 * Gives an element its drawing attributes and carries them through construction, drawing, storing,
 * reading and rescaling. Colour, line type, pen and layer are plain bytes, while the scale stays
 * behind scaleByte and is reached through scale() and assignScale(). What belongs to the drawing
 * as a whole, such as the colour mode, the layer table and the write layer, is asked of settings()
 * at each call and not kept here. The header's writer and reader must agree on the order of the
 * bytes, and rescaling hands the geometry's part to transform2.
 */
#include "database/attr_geometric.h"

#include "database/element_factory.h"
#include "database/element_scales.h"
#include "database/translator_file.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/palette.h"
#include "settings/settings.h"
#include "settings/sheet_formats.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t colourByPen = 1;
constexpr int16_t colourByLayer = 2;

constexpr uint8_t defaultFilePen = 3;

} // namespace

C_matrix scalingAbout(const C_point &p, double ratio)
{
    C_matrix toOrigin, scaling, back;
    toOrigin.setTranslation(-p);
    scaling.setScale(ratio, ratio);
    back.setTranslation(p);
    // The rightmost matrix acts first. With p = (10, 0) and ratio 2, the point (12, 0) goes to (2,
    // 0), then (4, 0), then (14, 0), while p itself stays in place.
    return back * scaling * toOrigin;
}

C_attr_geometric::C_attr_geometric() : C_attr_geometric(*settings().getCurrentAttributes()) {}

// The scale byte is not copied but asked for anew with this element, because the destructor drops
// it for this element. The list mark is not copied either, so the copy of a selected element
// starts unmarked.
C_attr_geometric::C_attr_geometric(const C_attr_geometric &other)
    : C_geometric(other), attributes(other.attributes),
      scaleByte(elementScaleByte(other.scale(), this))
{
}

C_attr_geometric::C_attr_geometric(const C_attributes &record)
{
    setAttributes(record);
}

C_attr_geometric::C_attr_geometric(C_attr_geometric &source, C_address_map &map)
    : C_geometric(source, map), attributes(source.attributes),
      scaleByte(elementScaleByte(source.scale(), this))
{
}

C_attr_geometric::~C_attr_geometric()
{
    dropElementScale(scaleByte, this);
}

double C_attr_geometric::scale() const
{
    return elementScaleOf(scaleByte, this);
}

void C_attr_geometric::assignScale(double scale)
{
    noteChange();
    // The old byte is given up before the new one is taken. The new scale arrives by value, so a
    // caller may compute it from scale() beforehand, as multiplyScale does.
    dropElementScale(scaleByte, this);
    scaleByte = elementScaleByte(scale, this);
}

C_attributes C_attr_geometric::getAttributes() const
{
    return {attributes.colour, attributes.lineType, attributes.pen, attributes.layer, scale()};
}

void C_attr_geometric::setAttributes(const C_attributes &record)
{
    noteChange();
    attributes = {record.colour, record.lineType, record.pen, record.layer};
    assignScale(record.scale);
}

// Record headers.

void C_attr_geometric::storeHeader(C_outstream &out, int typeCode)
{
    if (isTranslatorOutputMode(settings().getOutputMode())) {
        writeTranslatorRecordHead(out, typeCode, attributes.layer, attributes.pen);
        return;
    }
    C_geometric::storeHeader(out, typeCode);
    // retrieveHeader reads these four bytes and then the scale in the same order; a change here
    // must be made there too.
    const uint8_t bytes[] = {attributes.colour, attributes.lineType, attributes.pen,
                             attributes.layer};
    out.write(bytes, sizeof bytes, 0);
    out.writeDouble(scale());
}

void C_attr_geometric::storeCurveElement(C_outstream &out, int typeCode,
                                         const std::function<void()> &curveRecord,
                                         const std::function<void()> &translatorRecord,
                                         const std::function<void()> &binaryRecord)
{
    // Tested before the output mode, so that a curve inside the group is written even in the modes
    // that write nothing below.
    if (curveExportState().insideGroup) {
        curveRecord();
        return;
    }
    const T_output_mode mode = settings().getOutputMode();
    if (isThreeDOutputMode(mode))
        return;
    storeHeader(out, typeCode);
    if (isTranslatorOutputMode(mode))
        translatorRecord();
    else
        binaryRecord();
}

bool C_attr_geometric::retrieveHeader(C_instream &in, C_address_map &map)
{
    if (!C_geometric::retrieveHeader(in, map))
        return false;
    uint8_t bytes[4];
    double scale = 0.0;
    // Both reads come before the first assignment, so a record cut short here leaves the
    // attributes and the scale as they were.
    if (!in.read(bytes, sizeof bytes, 0) || !in.readDouble(scale))
        return false;
    attributes.colour = bytes[0];
    attributes.lineType = bytes[1];
    attributes.pen = penFromFile(bytes[2]);
    attributes.layer = bytes[3];
    assignScale(scale);
    return true;
}

void C_attr_geometric::storeLineAttributes(C_outstream &out)
{
    out.writeLine(ringSprintf("#%d", attributes.lineType), 0);
    out.writeLine(ringSprintf("#%.2f", settings().getPenWidth(attributes.pen)), 0);
}

// Marked elements show in the list colour and elements outside the hot group in the passive
// colour; all others by the colour mode.
uint8_t C_attr_geometric::drawColor(uint8_t colour, uint8_t pen, uint8_t layer) const
{
    if (inList)
        return settings().getListColor();
    if (isPassive())
        return namedColours().passiv;
    switch (settings().getColorMode()) {
    case colourByPen:
        // Pens count from 1 and colours from 0: pen 3 draws in colour 2.
        return static_cast<uint8_t>(pen - 1);
    case colourByLayer:
        return settings().getLayerColor(layer);
    default:
        return colour;
    }
}

bool C_attr_geometric::isPassive() const
{
    return settings().getMarkOutsideHotGroup() && !isInsideHotGroup();
}

// Colour, pen and layer come from the record, which may differ from the element's own; the list
// mark and the hot group test are still the element's.
uint8_t C_attr_geometric::chooseColor(C_pen_record &record) const
{
    const uint8_t previous = record.colour;
    record.colour = drawColor(record.colour, record.pen, record.layer);
    return previous;
}

uint8_t C_attr_geometric::applyDrawColor()
{
    const uint8_t previous = attributes.colour;
    attributes.colour = drawColor(attributes.colour, attributes.pen, attributes.layer);
    return previous;
}

// Marked and passive elements and the layer mode give the whole element one colour, which the
// pieces must follow. In the pen mode the answer is true, as each piece's own pen then decides.
bool C_attr_geometric::keepsOwnColor() const
{
    if (inList || isPassive())
        return false;
    return settings().getColorMode() != colourByLayer;
}

bool readLegacyRecordHeader(C_instream &in, C_legacy_record &h)
{
    // The chain of && fixes the order of the fields and stops at the first failed read. The sizes
    // add up to the record: two 4-byte numbers, eight of 2 bytes, one of 4 and four doubles make 8
    // + 16 + 4 + 32 = 60.
    return in.readInt32(h.poi1) && in.readInt32(h.poi2) && in.readInt16(h.grp) &&
           in.readInt16(h.eb) && in.readInt16(h.code) && in.readInt16(h.la) &&
           in.readInt16(h.sta) && in.readInt16(h.col) && in.readInt16(h.a1) &&
           in.readInt16(h.igr) && in.readInt32(h.alg) && in.readDouble(h.d.x) &&
           in.readDouble(h.d.y) && in.readDouble(h.d.arc) && in.readDouble(h.mfak);
}

void C_attr_geometric::setFromLegacyRecord(const C_legacy_record &record)
{
    // A pen outside the table becomes the pen a drawing file would give it.
    attributes.pen = penFromFile(static_cast<uint8_t>(std::clamp(record.sta + 1, 0, 255)));
    // The remainder keeps the sign of the style, as the old format computed it.
    const int style = record.la % 4;
    // Styles 1, 2 and 3 become line types 0, 1 and 2, and a multiple of 4 becomes 0 as well: style
    // 6 leaves 2 and gives type 1.
    attributes.lineType = static_cast<uint8_t>(style != 0 ? style - 1 : 0);
    // The file holds the colour plus 2, so 7 gives colour 5; results outside 0 to 7 are held at
    // the nearer end.
    attributes.colour = static_cast<uint8_t>(std::clamp(record.col - 2, 0, 7));
    attributes.layer = static_cast<uint8_t>(record.eb);
    assignScale(record.mfak);
}

uint8_t C_attr_geometric::penFromFile(uint8_t pen)
{
    return pen == 0 || pen > C_defaults::penCount ? defaultFilePen : pen;
}

void C_attr_geometric::setPen(int pen)
{
    noteChange();
    attributes.pen = static_cast<uint8_t>(pen);
}

void C_attr_geometric::setColor(int colour)
{
    noteChange();
    attributes.colour = static_cast<uint8_t>(colour);
}

void C_attr_geometric::setLineType(int lineType)
{
    noteChange();
    attributes.lineType = static_cast<uint8_t>(lineType);
}

void C_attr_geometric::assignLineType(int lineType)
{
    noteChange();
    attributes.lineType = static_cast<uint8_t>(lineType);
}

void C_attr_geometric::assignPen(int pen)
{
    noteChange();
    attributes.pen = static_cast<uint8_t>(pen);
}

double C_attr_geometric::getScale()
{
    return scale();
}

void C_attr_geometric::setScale(double scale)
{
    noteChange();
    assignScale(scale);
}

// Sets the mark alone and notes no change. C_database keeps the list itself and draws the element
// again after marking it.
void C_attr_geometric::putInList()
{
    inList = 1;
}

void C_attr_geometric::putOutList()
{
    inList = 0;
}

bool C_attr_geometric::isInList()
{
    return inList != 0;
}

void C_attr_geometric::drawPen(C_display *display, T_drawmode mode, int pen)
{
    // Pen 0 is the single pass of a plot that does not separate pens, so every element draws in
    // it.
    if (pen == 0 || pen == attributes.pen)
        draw(display, mode);
}

// Sorting a plot into passes relies on this: a pen of 1 or more puts the element into that one
// pass, a negative answer into all of them.
int C_attr_geometric::plotPen()
{
    return attributes.pen;
}

bool C_attr_geometric::isLayerShown() const
{
    return settings().getLayerTable().isShown(attributes.layer);
}

bool C_attr_geometric::isVisible()
{
    return isLayerShown() && C_geometric::isVisible();
}

bool C_attr_geometric::isDrawable()
{
    return isLayerShown() && C_geometric::isDrawable();
}

bool C_attr_geometric::isOnEditableLayer()
{
    return settings().getLayerTable().isEditable(attributes.layer);
}

// Element classes that move themselves to a layer by their type code override this.
void C_attr_geometric::objectToLayer(int, int) {}

void C_attr_geometric::moveLayer(int from, int to)
{
    noteChange();
    if (attributes.layer == from)
        attributes.layer = static_cast<uint8_t>(to);
}

void C_attr_geometric::setLayer(int layer)
{
    noteChange();
    attributes.layer = static_cast<uint8_t>(layer);
}

void C_attr_geometric::markLayerUsed()
{
    settings().getLayerTable().markUsed(attributes.layer);
}

int C_attr_geometric::getLayer()
{
    return attributes.layer;
}

bool C_attr_geometric::isOnLayer(int layer)
{
    // Only the low byte is compared, since the layer is stored as one: 257 asks for layer 1.
    return attributes.layer == (layer & 0xff);
}

void C_attr_geometric::multiplyScale(double factor)
{
    noteChange();
    assignScale(scale() * factor);
}

void C_attr_geometric::rescale1(C_point p, double scale)
{
    noteChange();
    if (!isOnEditableLayer())
        return;
    // Taken before assignScale overwrites the old scale. Going from scale 1 to 2 gives 0.5, so the
    // geometry halves; the new scale must not be 0.
    const double ratio = this->scale() / scale;
    assignScale(scale);
    transform2(scalingAbout(p, ratio), ratio);
}

void C_attr_geometric::rescale2(C_point p, double scale)
{
    noteChange();
    if (!isOnEditableLayer())
        return;
    const double ratio = this->scale() / scale;
    assignScale(scale);
    C_matrix scaling, move;
    scaling.setScale(ratio, ratio);
    move.setTranslation(p);
    // The scaling acts first, about the origin, so p is not a fixed point here: with ratio 0.5 and
    // p = (10, 0), the point (4, 0) goes to (2, 0) and then to (12, 0).
    transform2(move * scaling, ratio);
}

void C_attr_geometric::rescale3(C_point p, double factor)
{
    noteChange();
    if (!isOnEditableLayer())
        return;
    transform2(scalingAbout(p, factor), factor);
    // The inverse of what the geometry got: factor 2 takes scale 1 to 0.5. The factor must not be
    // 0.
    assignScale(scale() / factor);
}

void C_attr_geometric::rescaleRounded()
{
    noteChange();
    if (!isOnEditableLayer())
        return;
    // Unlike the other rescale methods, this one leaves the geometry alone.
    assignScale(roundScale(scale()));
}

int C_attr_geometric::autoLayer() const
{
    return settings().getAutoLayer(attributes.lineType, attributes.colour, attributes.pen);
}

void C_attr_geometric::applyAutoLayerInConstructor()
{
    // Layer 0 means that the table names none, and the element keeps the layer it was constructed
    // with.
    if (const int layer = autoLayer())
        C_attr_geometric::setLayer(layer);
}

void C_attr_geometric::finishCurveConstruction()
{
    // Must come before the automatic layer, which is looked up by line type and would otherwise be
    // the one for type 3.
    if (getLineType() == 3)
        assignLineType(0);
    applyAutoLayerInConstructor();
}

void C_attr_geometric::applyAutoLayerTable()
{
    noteChange();
    if (const int layer = autoLayer())
        setLayer(layer);
}

void C_attr_geometric::setLayerToWriteLayerOrAutoLayer()
{
    noteChange();
    // With the automatic layer on, an element for which the table gives no layer stays where it
    // is; the write layer is not used as a fallback.
    if (settings().getAutoLayerOn())
        applyAutoLayerTable();
    else
        setLayer(settings().getWritingLayer());
}


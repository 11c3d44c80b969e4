#pragma once

#include "database/geometric.h"
#include "devices/display.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

#include <cstdint>
#include <functional>

// The record header of an element in drawing files of the oldest format (60 bytes in the file).
// The reader keeps it as read and hands it to the element classes with the element's data.
struct C_legacy_record
{
    struct Direction
    {
        double x = 0.0;
        double y = 0.0;
        double arc = 0.0; // degrees
    };

    int32_t poi1 = 0;
    int32_t poi2 = 0;
    int16_t grp = 0;
    int16_t eb = 0;   // layer
    int16_t code = 0; // element code
    int16_t la = 0;   // line style
    int16_t sta = 0;  // pen - 1
    int16_t col = 0;  // colour + 2
    int16_t a1 = 0;
    int16_t igr = 0;
    int32_t alg = 0;  // variant flag
    Direction d;
    double mfak = 1.0; // element scale
};

// Reads the 60-byte record header, its numbers big-endian; false when the file ends inside it.
bool readLegacyRecordHeader(C_instream &in, C_legacy_record &record);

// Scaling by the ratio about the point: the matrix of the rescale operations.
C_matrix scalingAbout(const C_point &p, double ratio);

// The base of every element that has drawing attributes: colour, line type, pen (1..20, the
// plotter pen and the index of the line width), layer and element scale, and the mark of the
// selection list. It answers the layer questions from the settings' layer table and chooses the
// colour an element is drawn in.
//
// Draw routines choose the colour either on a copy of the attribute bytes that they hand to the
// display (chooseColor), or on the element's own bytes (applyDrawColor); in the second case they
// put the answered colour back with restoreColor when they are done, so the stored colour never
// changes by drawing.
class C_attr_geometric : public C_geometric
{
public:
    // The settings' current attributes (their layer is the write layer).
    C_attr_geometric();
    // The plain copy: the base class's plain copy with the other's attributes.
    explicit C_attr_geometric(const C_attr_geometric &other);
    explicit C_attr_geometric(const C_attributes &attributes);
    // The copy with an address map: the base class's copy with the map, the source's attributes.
    C_attr_geometric(C_attr_geometric &source, C_address_map &map);
    ~C_attr_geometric() override;

    C_attributes getAttributes() const;
    void setAttributes(const C_attributes &record);
    uint8_t getColor() const { return attributes.colour; }
    uint8_t getLineType() const { return attributes.lineType; }
    uint8_t getPen() const { return attributes.pen; }
    bool sameLineType(const C_attributes &other) const
    {
        return attributes.lineType == other.lineType;
    }

    // Writes the drawing colour into the record's colour byte and answers the byte it held.
    uint8_t chooseColor(C_pen_record &record) const;
    // The same on the element's own colour byte.
    uint8_t applyDrawColor();
    // Puts back the colour byte applyDrawColor answered: the element is as it was, and no change
    // is noted.
    void restoreColor(uint8_t colour) { attributes.colour = colour; }
    // Whether the pieces of a line-type pattern are drawn in their own attributes.
    bool keepsOwnColor() const;

    // The record header: in the drawing file the common header, then colour, line type, pen,
    // layer and element scale; in the translator file (output modes 9 to 11) the record's
    // opening lines.
    void storeHeader(C_outstream &out, int typeCode);
    // Reads the drawing-file header back; false when it is damaged or cut short.
    bool retrieveHeader(C_instream &in, C_address_map &map);
    // The translator-file lines of the line type and of the pen's line width.
    void storeLineAttributes(C_outstream &out);
    // The record of a curve element by the output mode: inside the 3D group the curve record
    // alone; nothing in the other curve export modes (5 and 6); else the header with the type
    // code, then the translator record or the drawing-file record.
    void storeCurveElement(C_outstream &out, int typeCode, const std::function<void()> &curveRecord,
                           const std::function<void()> &translatorRecord,
                           const std::function<void()> &binaryRecord);

    // Attributes from the record header of the oldest drawing-file format.
    void setFromLegacyRecord(const C_legacy_record &record);
    // The pen of a record read from a drawing file: pens outside 1..20 become pen 3.
    static uint8_t penFromFile(uint8_t pen);

    void setPen(int pen) override;
    void setColor(int colour) override;
    void setLineType(int lineType) override;
    void assignLineType(int lineType) override;
    void assignPen(int pen) override;
    double getScale() override;
    void setScale(double scale) override;

    void putInList() override;
    void putOutList() override;
    bool isInList() override;

    // Draws the element when the pen is 0 or its own pen.
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    int plotPen() override;

    bool isVisible() override;
    bool isDrawable() override;
    bool isOnEditableLayer() override;
    void objectToLayer(int typeCode, int layer) override;
    void moveLayer(int from, int to) override;
    void setLayer(int layer) override;
    void markLayerUsed() override;
    int getLayer() override;
    bool isOnLayer(int layer) override;

    void multiplyScale(double factor) override;
    // Takes the element scale to the new scale and scales the geometry by old / new about p.
    void rescale1(C_point p, double scale) override;
    // The same, scaling about the origin and then moving by p.
    void rescale2(C_point p, double scale) override;
    // Scales the geometry by the factor about p; the element scale is divided by it.
    void rescale3(C_point p, double factor) override;
    // Keeps at most three decimals of the scale, or of its reciprocal below 1.
    void rescaleRounded() override;

protected:
    // The automatic layer of the curve families (lines, arcs, ...): the layer the settings'
    // table gives for the element's line type and colour or pen, 0 for none.
    int autoLayer() const;
    // In a constructor the attribute class's own setter places the element.
    void applyAutoLayerInConstructor();
    // The end of the curve constructors: break lines (line type 3) are not drawn along curves
    // and become solid; then the automatic layer.
    void finishCurveConstruction();
    // Later, through the virtual setLayer.
    void applyAutoLayerTable();
    // With the automatic layer on the table decides, else the write layer.
    void setLayerToWriteLayerOrAutoLayer();

private:
    uint8_t drawColor(uint8_t colour, uint8_t pen, uint8_t layer) const;
    bool isPassive() const;
    bool isLayerShown() const;

    // The bytes of C_attributes apart from its scale, so that they, the list mark and the
    // scale's byte fill the room the base class leaves after its own bytes.
    struct C_attribute_bytes
    {
        uint8_t colour;
        uint8_t lineType;
        uint8_t pen;
        uint8_t layer;
    };

    // The element scale, kept as the byte that stands for its value (element_scales.h).
    double scale() const;
    void assignScale(double scale);

    C_attribute_bytes attributes;
    uint8_t inList = 0;
    uint8_t scaleByte = 0;
};

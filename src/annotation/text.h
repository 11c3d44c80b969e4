#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry_records.h"

#include <array>
#include <functional>

class C_address_map;
class C_instream;
class C_outstream;

// Free text: one or more lines of characters in a stroke font, placed at a point with an angle,
// a height and spacing factors. Geometrically the text is the rectangle around its text block
// (its box): picking, snapping, intersections, stretching, trimming and the transformations all
// work on that box. The device's text operation lays the glyphs out.
//
// The box, with B the block height, W the block width and R the rotation by the angle: c0 lies
// half a character gap left of the position P and half a line gap above it, c1 = c0 + R(0, B),
// c2 = c1 + R(W, 0), c3 = c0 + R(W, 0). The box centre is the text's significant point.
class C_text : public C_attr_geometric
{
public:
    static constexpr int typeCode = typeText;

    // Every constructor sets the line type to 0.
    // The settings' current attributes, the default record.
    C_text();
    // A copy of the record with the settings' current attributes; the pen by the height and the
    // text layer.
    explicit C_text(const C_text_params &params);
    // The same; with centred placement the point is the centre of the text block.
    C_text(const C_text_params &params, const C_point &point);
    // The settings' current text style and attributes, turned by the coordinate rotation while it
    // is on; the point is c0, or the box centre with centred placement.
    explicit C_text(const C_point &point);
    C_text(const C_attributes &attributes, const C_text_params &params);
    // The plain copy: attributes and record, no relations, tag or name.
    C_text(const C_text &other);
    // The copy with an address map: relations, tag, name and attached element too.
    C_text(C_text &source, C_address_map &map);

    const C_text_params &getParams() const { return params; }
    const C_string &getText() const { return params.text; }
    // Replaces the content and counts its lines; position and style stay.
    void setText(const C_string &text);

    // The corners c0 to c3 of the box, for the text's own block width or a given one.
    std::array<C_point, 4> getBoxCorners() const;
    std::array<C_point, 4> getBoxCorners(double width) const;
    // The offset from c0 to the position: R(0.35 h w ca, -0.5 h la).
    C_point cornerOffset() const;
    C_point boxCentre() const;
    // Makes the text fill the four corners: the angle from c0 to c3, the height from the
    // diagonal's part across the lines and the width factor from its part along them. Height
    // and width factor stay when the line count or the longest line is 0.
    void fitToCorners(const std::array<C_point, 4> &corners);
    // After its content changed: the text fills its new box moved so that the box's upper-left
    // corner c1 lies at the point; the box takes the new content's size where the old one was.
    // Answers the corners it fills.
    std::array<C_point, 4> keepUpperLeftCorner(const C_point &upperLeft);
    // The same; with centred placement the box is then moved back so that its centre lies at
    // the old centre.
    void keepPlace(const C_point &upperLeft, const C_point &centre);
    // The translator record's lines between its reference point and its text: height, angle,
    // the box's x and y extents, "#mnone", the font line, the advance factor and the block width.
    void storeTranslatorLayout(C_outstream &out, const char *fontLine) const;

    // With pens coupled to text heights: pen 1 below 3.5, rising by one at 3.5, 5, 7, 10, 14 and
    // 20 to pen 7, and pen 8 from 28 on (or the element's own pen when that is higher).
    void penByHeight();
    // Moves the position by the matrix; with text heights scaled the height takes the factor.
    void rescale(const C_matrix &m, double factor);

    // The text of a drawing file of the oldest format: the height, 112 bytes of characters
    // (the first la of them, none when la is above 40) and the character pitch after the record
    // header, the attributes from the header. 1 when the text has characters, else 0 (the reader
    // then deletes it).
    int readLegacy(C_instream &in, const C_legacy_record &record);

    // The display's point marker at the position and the four corners.
    void markPoints(C_display *display);

    // Element interface.
    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    void getBox(C_box &box) override;
    void *getDataPoi() override { return &params; }
    // Another text with the same record (the position within the point tolerance) and line type.
    bool isaCopyOf(C_geometric *other) override;
    // A position that is not a number, or an angle, height, width factor, advance or slant that
    // is not finite, or a negative line count or longest line. An infinite position is valid.
    bool isInvalid() override;
    // The text itself when the point is its position, else null.
    C_geometric *findAtPoint(C_point p) override;
    // The box outline when the text would appear smaller than the settings' least text size.
    void draw(C_display *display, T_drawmode mode) override;
    void drawPen(C_display *display, T_drawmode mode, int pen) override;

    void objectToLayer(int typeCode, int layer) override;
    void setLayerToWriteLayer() override;

    // Geometric queries: the squared distance is to the box centre, the nearest point lies on
    // the box outline, the snap points are the corners, the centre and the ends of the line
    // boundaries.
    double distanceSquared(const C_point &p) override;
    void nearestPoint(C_point &out, const C_point &p) override;
    void nearestPoint2(C_point &out, const C_point &p) override;
    double distance2(const C_point &p) override;
    double lot(C_point p) override;
    void lotPoint(C_point &out, C_point p) override;
    void significantPoint(C_point &out) override;
    void significantPoint2(C_point &out) override;
    uint8_t whichPoint(C_point p) override;
    // Of the base segment from the position along the block width.
    void getLeftPoint(C_point &out, const C_point &p) override;
    bool hasLeftPoint() const override { return true; }
    // Appends the position when it lies inside the polygon.
    void insidePolygon(const C_point_list &polygon, C_point_list &inside) override;

    // The crossings of the box sides with lines, arcs, circles, fillets and ellipses.
    void intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                       int &hitCount, int &missCount) override;
    // A copy moved across the base segment towards the point by the settings' offset distance.
    C_geometric *compute_parallele(C_point side) override;

    // Relations: code -21 from a variable dimension moves or transforms the text.
    bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data) override;
    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data) override;

    // Style: single values, or the whole style, of the settings' current text style.
    void adoptTextFont() override;
    void adoptTextHeight() override;
    void adoptTextAngle() override;
    void adoptWidthFactor() override;
    void adoptLineSpacing() override;
    void adoptCharSpacing() override;
    void adoptSlant() override;
    void adoptTextOption() override;
    void adoptTextStyle() override;

    // Transformations. transformBy keeps a mirrored text readable by the settings' text mirror
    // mode; transform makes the text fill its transformed box; transform2 moves the text and,
    // with text heights scaled, scales its height.
    void transformBy(const C_matrix &m) override;
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    // A placed drawing's text moves by the matrix and takes the scale as its size factor.
    void transformScaled(C_matrix m, double scale, short textFlag) override;
    void rescale1(C_point p, double scale) override;
    void rescale3(C_point p, double factor) override;

    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

    // Editing: the position moves when the box centre lies inside the window or polygon; trimming
    // and changing the length move the box side nearest to the point.
    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;
    void trimTo(C_point pick, C_point target) override;
    void changeLength(const C_point &p, double length, int atStart, int atEnd) override;

protected:
    // The record after the attribute header: position, angle, the five factors, alignment and
    // spare byte, line count, longest line, font name and text.
    void storePayload(C_outstream &out);
    // False when the record is cut short; the text keeps its old record then.
    bool readPayload(C_instream &in);

    C_text_params params;

private:
    void finishConstruction();
    // The settings' text layer, when one is set.
    void placeOnTextLayer();
    void storeTranslatorRecord(C_outstream &out);
    // Every stroke of the text in its font as a line record (the data-exchange output).
    void storeAsLines(C_outstream &out);
    // Loads and lists the text's font when no text named it before; a missing font file is
    // said with the font's name.
    void listFont() const;
    // The box sides, side i from corner i to corner i + 1.
    std::array<C_line_geometry, 4> boxSides() const;
    int nearestSideIndex(const C_point &p) const;
    // Draws the text erased, sets the values, keeps the box centre with centred placement and
    // draws the text again.
    void adoptStyle(const std::function<void(const C_text_params &style)> &set);
};

// A text record after its attribute header: position, angle, the five factors, alignment and
// spare byte, line count, longest line, font name and text. Reading fills the fields read and
// answers false when the record is cut short; line counts that the text cannot have
// are taken from the text.
void storeTextParams(C_outstream &out, const C_text_params &params);
bool readTextParams(C_instream &in, C_text_params &params);

// The text's record as it is written in output mode 2 and in the translator file: a CR before
// an LF or another CR is dropped, and every empty line gets one blank.
C_string normalisedText(const C_string &text);

// While pens and text heights are coupled: the pen of a text of the height, 1 below 3.5, one more
// at 3.5, 5, 7, 10, 14, 20 and 28 (from 28 on the text's own pen when that is higher) ...
int penForHeight(double height, int ownPen);
// ... and the height that the pen gives a text of the height: pens 1 to 8 their height (2.5,
// 3.5, 5, 7, 10, 14, 20, 28), any other pen at least 28.
float heightForPen(int pen, float height);

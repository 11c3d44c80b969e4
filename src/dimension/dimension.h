#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

#include <array>
#include <cstdint>

class C_address_map;

// The dimension element: a measured distance, angle, radius, diameter, arc length or coordinate,
// drawn with extension lines, a dimension line or arc, arrows and its value text. Everything that
// describes it lives in its record, a C_dim_record; a new dimension starts as a copy of the
// settings' dimension style. The kind is the record's type & 0x7F (0 linear, 1 angle, 2 radius,
// 4 diameter, 8 three-point linear, 16 three-point angle, 32 linear across a direction,
// 64 coordinate); bit 7 marks an axonometric dimension.
class CDIMENSION : public C_attr_geometric
{
public:
    static constexpr int typeCode = typeDimension;

    // The settings' current attributes and a copy of the dimension style (no references); an
    // axonometric dimension while the axonometry is on; the dimension layer when one is set.
    CDIMENSION();
    // The same with a copy of the given record (no references) and no axonometry.
    explicit CDIMENSION(const C_dim_record &record);
    // The copy with an address map: attributes, relations, tag and name, the record with the
    // other's references.
    CDIMENSION(CDIMENSION &source, C_address_map &map);

    int type() override { return typeCode; }
    void *getDataPoi() override { return &record; }
    // A dimension cannot be dimensioned.
    void dimension(C_dim_record &, C_point, int) override {}
    void printPrivate() override {}

    // ---- The record's fields -------------------------------------------------------------
    C_dim_record *getDimRecord() { return &record; }
    const C_dim_record &getRecord() const { return record; }
    // p1 for side 1, else p2.
    void getPoint(C_point &out, short side) const { out = side == 1 ? record.p1 : record.p2; }
    // e1 for side 1, else e2.
    C_geometric *getElement(short side) const { return side == 1 ? record.e1 : record.e2; }
    void getIntersection(C_point &out) const { out = record.intersection; }
    void setIntersection(const C_point &p) { record.intersection = p; }
    double getLld() const { return record.lld; }
    void setLld(double lld) { record.lld = lld; }
    double getAngle() const { return record.angle; }
    void setAngle(double angle) { record.angle = angle; }
    // pct as given, without moving the text outside where it does not fit.
    void setPctRaw(double pct) { record.pct = pct; }
    double getScaleFactor() const { return record.scaleFactor; }
    uint8_t getDecimals() const { return record.decimals; }
    // The arrow type byte.
    void setFlags(uint8_t arrowType) { record.arrowType = arrowType; }
    void setToleranced(uint8_t toleranced) { record.toleranced = static_cast<int8_t>(toleranced); }
    uint8_t getNc() const { return static_cast<uint8_t>(record.nc); }
    void setNc(uint8_t nc) { record.nc = static_cast<int8_t>(nc); }
    // The kind with the axonometry bit.
    uint8_t getType() const { return record.type; }
    // The kind alone.
    int kind() const { return record.type & 0x7F; }
    uint8_t getHv() const { return static_cast<uint8_t>(record.hv); }
    void setHv(uint8_t hv) { record.hv = static_cast<int8_t>(hv); }
    void setPsBits(uint8_t bits) { record.ps = static_cast<int8_t>(record.ps | bits); }
    void clearPsBits(uint8_t bits) { record.ps = static_cast<int8_t>(record.ps & ~bits); }
    void setUpper(const C_string &upper) { record.upper = upper; }
    void setLower(const C_string &lower) { record.lower = lower; }
    void setSuffix(const C_string &suffix) { record.suffix = suffix; }
    void getSuffix(C_string &out) const { out = record.suffix; }
    void markCopy() { record.copyMark = 1; }
    // Marks the dimension axonometric and takes the axonometry of this moment: the settings'
    // type and angles and the current plane.
    void takeAxonometry();

    // ---- Value and text ----
    // The measured value in drawing units or radians; ownAxonometry non-zero lets an axonometric
    // dimension measure in its own axonometric plane. The dimension and the settings stay as they
    // were.
    double measure(short ownAxonometry) const;
    // The element scale of e1, else of e2, else the dimension's own.
    double getReferenceScale();
    // Formats value into text and note, unless the text is fixed.
    void setValueText(double value);
    // Measures again and rebuilds the value text, keeping upper, lower and suffix.
    void updateValueText();
    // The value text of a new or changed dimension, with the fixed-text, tolerance and pitch
    // questions.
    void buildValueText();
    void setText(const C_string &value) { record.text = value; }
    // The decimal comma of the settings, and trailing zeros removed unless decimals bit 7 keeps
    // them.
    void cleanNumberText(C_string &s) const;
    void askTolerances();
    void askSuffix();
    // The whole text as drawn, lines ending in a newline; the record stays unchanged.
    void composeDisplayText(C_string &out, short withSecond) const;
    // The text of exported primitives, with the drawing control codes; the record stays unchanged.
    void composeExportText(C_string &out) const;
    // The width of the displayed text in the dimension's font, tolerances included.
    double getTextWidth() const;
    // The characters after the first '.' or ',' of text; 0 without one.
    int countTextDecimals() const;

    // ---- Layout and text position ----
    // The point on the dimension line or arc at pct.
    void getPointAtPct(C_point &out) const;
    // The anchor of the value text (its baseline middle).
    void getTextPoint(C_point &out) const;
    // As getTextPoint, offset by dtd alone; for the exported primitives.
    void getTextAnchor(C_point &out) const;
    // The direction of the extension line of side 1 or 2.
    double getExtensionDirection(short side) const;
    // The direction of the dimension line at line point 1 or 2.
    double getDirection(short side) const;
    // An end of the dimension line (or arc); (0, 0) for a side other than 1 and 2.
    void getLinePoint(C_point &out, short side) const;
    // The outer end of an extension line; (0, 0) for a side other than 1 and 2.
    void getExtensionEnd(C_point &out, short side) const;
    // pct from a picked position X; w is half the text width, L1 line point 1.
    void placeTextOnDimLine(C_point X, C_point L1, double w);
    void placeTextBetweenPoints(C_point X, double w);
    void placeTextOnAngleArc(C_point X, double w);
    void placeTextOnArcLength(C_point X, double w);
    // pct = v, moved just outside the line when the text does not fit on it.
    void setPct(double v);
    // The text position seen from the other end.
    void mirrorPct() { record.pct = 1.0 - record.pct; }
    // arcStart and arcSpan from the points and from the dimensions that refer to this one,
    // except the given one.
    void updateArcAngles(C_geometric *except);
    // nc bit 0x10 of an angle dimension: set when the angle exceeds a half turn.
    void updateReflexFlag();
    // The displacement of the one measured point inside window that makes the dimension read
    // wanted: 1 with out filled, else 0.
    int getValueShift(const C_tlist<C_point> &window, double wanted, double out[2]);

private:
    void setAngleText(double value, int decimals);
    // A kept angle suffix after the angle unit of the settings changed.
    C_string angleSuffixAfterUpdate(const C_string &kept) const;
    // p1 from the drawing origin, "x/y".
    C_string coordinateText() const;
    // The value text from the measure, in the angle unit for an angle.
    void setMeasuredValueText();
    // The measured value as the question for a typed-in text proposes it.
    C_string proposedText();

public:

    // The corners and arc centres of the frame around the value text of frame kinds 1 and 2, as
    // the pen drawing and the export last drew them; (0, 0) until then. Not part of any record.
    const std::array<C_point, 8> &getFramePoints() const { return framePoints; }

    // ---- Records: drawing file and export files ----
public:
    // By the output mode: the drawing-file record (modes 1 and 4), the short record for the
    // exchange converters (modes 2 and 3), the measure record of the translator file (9 to 11).
    void store(C_outstream &out) override;
    // The drawing-file record after its type byte; false when it is damaged or cut short.
    bool retrieve(C_instream &in, C_address_map &map) override;
    // The base's resolution, then the referenced elements from the ids the record named.
    void clearOrigin(C_address_map &map) override;
    void remapReferences(C_address_map &map) override;
    // A referenced element that goes away is no longer referenced.
    void relationRemoved(int16_t code, C_geometric *partner, C_relation_data *data) override;
    // The debug dump on standard output.
    void print() override;
    // The payload after the record header, by the output mode.
    void writeRecord(C_outstream &out);

private:
    bool readRecord(C_instream &in);
    bool readExtraBlock(C_instream &in, int version);
    void convertOldRecord(int version);
    bool readStrings(C_instream &in, int version);
    void restoreValueText(int version);
    void writeBinary(C_outstream &out, const C_dim_record &r, bool full);
    void writeMeasureRecord(C_outstream &out, const C_dim_record &r);
    // Takes the referenced elements named by file ids through the map.
    void resolveFileElements(const C_address_map &map);
    // The element when the dimension is related to it, else null.
    C_geometric *relatedElement(C_geometric *element);

    // The ids of the referenced elements a record read named, until they are resolved.
    uint32_t fileElement1 = 0;
    uint32_t fileElement2 = 0;

protected:
    C_dim_record record;
    std::array<C_point, 8> framePoints{};

private:
    // The dimension layer of the settings, when one is set.
    void applyDimensionLayer();
};

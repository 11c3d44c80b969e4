#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class C_address_map;
class C_dimension_strokes;
class C_group;
class C_primitive_writer;
class CARC;
class CLINE;
class C_primitive_writer;

// Scales count as one when their ratio a / b lies strictly between 0.999999 and 1.000001.
bool isRatioNearOne(double a, double b);

// The direction of a dimension line brought into (-pi/2, pi/2] by a half turn: the text along it
// reads from the bottom or from the right, a vertical one from the right.
double uprightDirection(double angle);

// ---- Arrow ends: the geometry the screen drawing and the exports share ----
// The arrowhead of an arrow byte's opening (bits 5-6): half opening, length in arrow units, step
// fraction of the filled outlines and their number.
struct C_arrowhead
{
    double halfOpening;
    double length;
    double step;
    int outlines;
};
C_arrowhead arrowheadOf(uint8_t arrow);
// One outline of an arrowhead: its tip and its two back corners.
struct C_arrow_outline
{
    C_point tip, a, b;
};
// The outlines of the arrowhead at the tip, pointing from it into its body along angle, in arrow
// units of 0.75 scale: the whole head alone, or for fill 2 (filled) the nested outlines, each
// shorter by the step and its tip moved on by 0.125 scale / sin(half opening).
std::vector<C_arrow_outline> arrowheadOutlines(uint8_t arrow, C_point tip, double angle,
                                               double scale);
// The stroke of an oblique tick at the tip.
C_line_geometry tickStroke(const C_point &tip, double angle, double scale);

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
    C_dim_record *getDimRecord()
    {
        noteChange();
        return &record;
    }
    const C_dim_record &getRecord() const { return record; }
    // p1 for side 1, else p2.
    void getPoint(C_point &out, short side) const { out = side == 1 ? record.p1 : record.p2; }
    // e1 for side 1, else e2.
    C_geometric *getElement(short side) const { return side == 1 ? record.e1 : record.e2; }
    void getIntersection(C_point &out) const { out = record.intersection; }
    void setIntersection(const C_point &p)
    {
        noteChange();
        record.intersection = p;
    }
    double getLld() const { return record.lld; }
    void setLld(double lld)
    {
        noteChange();
        record.lld = lld;
    }
    double getAngle() const { return record.angle; }
    void setAngle(double angle)
    {
        noteChange();
        record.angle = angle;
    }
    // pct as given, without moving the text outside where it does not fit.
    void setPctRaw(double pct)
    {
        noteChange();
        record.pct = pct;
    }
    double getScaleFactor() const { return record.scaleFactor; }
    uint8_t getDecimals() const { return record.decimals; }
    // The arrow type byte.
    void setFlags(uint8_t arrowType)
    {
        noteChange();
        record.arrowType = arrowType;
    }
    void setToleranced(uint8_t toleranced)
    {
        noteChange();
        record.toleranced = static_cast<int8_t>(toleranced);
    }
    uint8_t getNc() const { return static_cast<uint8_t>(record.nc); }
    void setNc(uint8_t nc)
    {
        noteChange();
        record.nc = static_cast<int8_t>(nc);
    }
    // The kind with the axonometry bit.
    uint8_t getType() const { return record.type; }
    // The kind alone.
    int kind() const { return record.type & 0x7F; }
    // A radius dimension whose value is the radius; radiusForm bit 2 makes it show the diameter.
    bool showsRadius() const { return kind() == 2 && !(record.radiusForm & 0x02); }
    uint8_t getHv() const { return static_cast<uint8_t>(record.hv); }
    void setHv(uint8_t hv)
    {
        noteChange();
        record.hv = static_cast<int8_t>(hv);
    }
    void setPsBits(uint8_t bits)
    {
        noteChange();
        record.ps = static_cast<int8_t>(record.ps | bits);
    }
    void clearPsBits(uint8_t bits)
    {
        noteChange();
        record.ps = static_cast<int8_t>(record.ps & ~bits);
    }
    void setUpper(const C_string &upper)
    {
        noteChange();
        record.upper = upper;
    }
    void setLower(const C_string &lower)
    {
        noteChange();
        record.lower = lower;
    }
    void setSuffix(const C_string &suffix)
    {
        noteChange();
        record.suffix = suffix;
    }
    void getSuffix(C_string &out) const { out = record.suffix; }
    void markCopy()
    {
        noteChange();
        record.copyMark = 1;
    }
    // Marks the dimension axonometric and takes the axonometry of this moment: the settings'
    // type and angles and the current plane.
    void takeAxonometry();
    // The point at distance r from base in direction a.
    static C_point polar(const C_point &base, double r, double a)
    {
        return C_point().setPolar(base, r, a);
    }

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
    void setText(const C_string &value)
    {
        noteChange();
        record.text = value;
    }
    // The decimal comma of the settings, and trailing zeros removed unless decimals bit 7 keeps
    // them.
    void cleanNumberText(C_string &s) const;
    // The tolerance questions, asked only when the style gives new dimensions a tolerance and the
    // dimension is no thread.
    void askTolerances();
    // Asks for a symmetric tolerance, else for the upper and the lower deviation, proposing the
    // ones the dimension has (a cancelled question keeps its proposal); the dimension then shows
    // those given. One deviation given without the other is no tolerance: the empty one is asked
    // again, with the reason, and a cancel there leaves the dimension's tolerance as it was.
    void askToleranceTexts();
    void askSuffix();
    // The whole text as drawn, lines ending in a newline; the record stays unchanged.
    void composeDisplayText(C_string &out, short withSecond) const;
    // The text of exported primitives, with the drawing control codes; the record stays unchanged.
    void composeExportText(C_string &out) const;
    // The sign character the drawing shows in front of the value of record r (the font's `}` for
    // a radius shown as its diameter), 0 for none.
    static char shownPrefix(const C_dim_record &r);
    // The upper and the lower tolerance as drawn and exported: a deviation that is a plain number
    // signed, zero as a bare "0", both with the decimals the finer of them needs ("-0,007" over
    // "-0,020"); other texts as they came. Each is written with the decimal sign the values take
    // from the settings, whichever sign it was typed or tabled with. The record keeps them as
    // they came.
    struct C_tolerance_texts
    {
        C_string upper;
        C_string lower;
    };
    C_tolerance_texts composeTolerances() const;
    // The text with every point or comma next to a digit, which separates decimals, written as the
    // decimal sign of the settings, as values are drawn; others are words of the text and stay.
    static C_string withDecimalSign(const C_string &number);
    // The width of the displayed text in the dimension's font, tolerances included.
    double getTextWidth() const;
    // The characters after the first '.' or ',' of text; 0 without one.
    int countTextDecimals() const;
    // The nominal size the value text gives: its first number that is no count (the 9 of
    // "4x }9"), read with either decimal sign; false for a text without a number.
    bool nominalSize(double &size) const;

    // ---- Layout and text position ----
    // The point on the dimension line or arc at pct.
    void getPointAtPct(C_point &out) const;
    // The anchor of the value text (its baseline middle). A text turned by half a turn to read
    // from below has its anchor across the line, so that it stands off the line on the side its
    // top faces.
    void getTextPoint(C_point &out, bool turned = false) const;
    // As getTextPoint, offset by dtd alone; for the exported primitives.
    void getTextAnchor(C_point &out, bool turned = false) const;
    // The direction of the extension line of side 1 or 2.
    double getExtensionDirection(short side) const;
    // The direction of the dimension line at line point 1 or 2.
    double getDirection(short side) const;
    // The squared distance from q to what a click sees of the dimension: its measured points, its
    // text point and, where they are straight, its dimension line and the extension lines from
    // the measured points to it. A dimension line beside the text is as good a place to pick the
    // dimension as the text, which a neighbour's measured point may lie nearer to.
    double pickDistanceSquared(const C_point &q) const;
    // An end of the dimension line (or arc); (0, 0) for a side other than 1 and 2.
    void getLinePoint(C_point &out, short side) const;
    C_point getLinePoint(short side) const
    {
        C_point p;
        getLinePoint(p, side);
        return p;
    }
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
    // The dimension this one continues (a chain's, baseline group's or driving angles' first);
    // null for none.
    C_geometric *referenceDimension() const;
    // nc bit 0x10 of an angle dimension: set when the angle exceeds a half turn.
    void updateReflexFlag();
    // The displacement of the one measured point inside window that makes the dimension read
    // wanted: 1 with out filled, else 0.
    int getValueShift(const C_tlist<C_point> &window, double wanted, double out[2]);

private:
    void setAngleText(double value, int decimals);
    // A kept angle suffix after the angle unit of the settings changed.
    C_string angleSuffixAfterUpdate(const C_string &kept) const;
    // p1 from the drawing origin, "x/y", with the decimal sign the values take from the settings.
    C_string coordinateText() const;
    // The value text from the measure, in the angle unit for an angle.
    void setMeasuredValueText();
    // Whether a length would show as 0 in the value text, at the dimension's decimals and unit
    // factors.
    bool showsAsZero(double length);
    // The measured value as the question for a typed-in text proposes it.
    C_string proposedText();
    // A typed text with a sign or count before its number drops the dimension's own symbol; a
    // radius typed with the diameter sign shows its diameter.
    void takeTypedSign(const C_string &typed);
    // Whether the typed text is the measured value with at most a sign or count before it, so
    // that the value stays measured.
    bool keepsValueLive(const C_string &typed);
    // While one deviation is given and the other empty: says that a tolerance needs both and asks
    // for the empty one. False when that question is cancelled.
    bool askMissingDeviation();

public:

    // ---- Creating dimensions, style adoption and element operations ----
    // The picks of a three-point dimension with a typed text: first, second and third point, the
    // text position and the kind, 8 (linear) or 16 (angle).
    struct C_three_points
    {
        C_point first, second, third, position;
        uint8_t kind = 8;
    };
    // A driving angle: the vertex, the two leg points, the text position and the leg elements.
    struct C_driving_angle
    {
        C_point intersection, p1, p2, position;
        C_geometric *e1 = nullptr;
        C_geometric *e2 = nullptr;
    };

    // The dimensions by kind. Each starts as the default constructor, ends with its value text
    // built and placed (unless said otherwise) and is not linked anywhere. A measured element may
    // be null or the commands' no-element marker, which both mean none; an element that does not
    // have the measured point among its own points is dropped as a reference, and each kept one
    // is related with code -1.
    // The angle of the arc's opening, its text placed at the position.
    CDIMENSION(CARC *arc, C_point position);
    // The dimension the element makes of itself (a line a linear one, an arc a radius, diameter
    // or arc-length one): points holds the position, and with count 3 the pick after it.
    CDIMENSION(C_geometric *element, const C_tlist<C_point> &points, short count);
    // A three-point dimension whose text the user types; no references.
    explicit CDIMENSION(const C_three_points &picks);
    // A linear dimension from a to b, its line through the position.
    CDIMENSION(C_geometric *element1, C_geometric *element2, C_point a, C_point b,
               C_point position);
    // A chained linear dimension continuing the reference's line from the shared point a.
    CDIMENSION(C_geometric *element1, C_geometric *element2, CDIMENSION *reference, C_point a,
               C_point b);
    // A baseline dimension from the reference's point a to b; its value text is the caller's.
    CDIMENSION(C_geometric *element, CDIMENSION *reference, C_point a, C_point b);
    // The angle between two lines: points holds the position and the pick. Parallel lines show
    // message 191 and make an invalid dimension (isInvalid) without references, for the caller
    // to throw away.
    CDIMENSION(CLINE *line1, CLINE *line2, const C_tlist<C_point> &points, short legFlags);
    // An angle dimension that drives its elements.
    explicit CDIMENSION(const C_driving_angle &angle);
    // A driving angle continuing the reference angle dimension; widens the reference's arc
    // range to reach this one.
    CDIMENSION(CDIMENSION *reference, C_geometric *element2, C_point intersection, C_point p1,
               C_point p2);
    // The coordinates of the point, the text at the position.
    CDIMENSION(C_point point, C_point position, C_geometric *element);

    // ---- The geometry of an angle from its elements ----
    // The angle between two lines: the vertex, the legs ordered so that the pick lies in the
    // sweep, both lines related, and with legFlags the reversed-leg bits. False for parallel
    // lines, with nothing changed.
    bool takeLinesAngle(CLINE *line1, CLINE *line2, C_point pick, short legFlags);
    // The angle of the arc's opening: its centre the vertex, its ends the legs, the arc related.
    void takeArcAngle(CARC *arc);

    // Direction, symbol, extension-line and text settings, decimals (one more for an angle) and
    // the unit factor from the current dimension style.
    void takeStyle();
    // The unit word bit from the settings; which 0 or 1 the unit factor, 2 the second one.
    void takeScaleSetting(short which);
    // p1 and p2 the arc's ends in its counter-clockwise order, both references the arc.
    void setFromArc(CARC *arc);
    // The legs of an angle ordered so that the pick lies in the counter-clockwise sweep from p1
    // to p2 about the vertex, with the elements' point codes; nothing is related.
    void setReferences(C_geometric *element1, C_geometric *element2, C_point a, C_point b,
                       C_point vertex, C_point pick);
    // A fixed direction (hv 1, 2 or 0x20) upright, turned a quarter when the points a and b lie
    // one behind the other in it; a free direction is left alone.
    void takeFixedDirection(C_point a, C_point b);
    // p and q as p1 and p2, exchanged where the text would otherwise read upside down.
    void setMeasuredPoints(C_point p, C_point q);
    // The same, but an arc-length dimension keeps the order; an exchange takes the references
    // along.
    void setPointsFromArcCheck(C_point p, C_point q);
    // lld so that the dimension line runs through t.
    void setLineDistance(C_point t);
    // The same for the records of old drawing files, which measured it to the text.
    void setLineDistanceFromLegacy(C_point t);
    // dtd so that the text stands at t's distance from the dimension line.
    void setTextDistance(C_point t);
    // The reversed-leg bits of an angle over a half turn, from the legs' ends at the pick.
    void updateLegFlags(C_point pick);
    // A new dimension from this one's record with its references but no relations, marked as a
    // copy: the temporary one an editing command drags.
    CDIMENSION *duplicate();
    // Exchanges the text and style fields with the other dimension; the geometry stays.
    void swapStyle(CDIMENSION *other);
    void setDecimals(uint8_t decimals)
    {
        noteChange();
        record.decimals = decimals;
    }
    int8_t getToleranced() const { return record.toleranced; }
    // The frame around the value text, 0 to 4.
    void setFrameKind(uint8_t kind)
    {
        noteChange();
        record.frameKind = kind;
    }
    // The text height, kept in single precision.
    void setTextHeight(double height)
    {
        noteChange();
        record.height = static_cast<float>(height);
    }
    // The polar offset of a baseline dimension's text from its extension end.
    double getTextDirection() const { return record.textDirection; }
    void setTextDirection(double direction)
    {
        noteChange();
        record.textDirection = direction;
    }
    void setTextOffset(double distance)
    {
        noteChange();
        record.textDistance = distance;
    }
    // The attributes and the whole record of the other dimension, references and texts
    // included; the place in the drawing and the relations stay this one's own.
    void assignFrom(const CDIMENSION &other)
    {
        setAttributes(other.getAttributes());
        record = other.record;
    }
    // While non-zero, the next linear, chained or baseline dimension made does not warn that it
    // has no reference; each of them sets it back to 0. The editing commands set it before they
    // rebuild a dimension.
    static int16_t suppressAssociativeWarning;

    // Style adoption: each erases the dimension on the canvas, takes its part of the current
    // style and draws it again. Only the scale rebuilds the value text.
    void adoptDimensionScale(int which) override;
    void adoptDimensionFont() override;
    void adoptDimensionTextHeight() override;
    void adoptDimensionOption() override;
    void adoptArrowType() override;
    // The distance of the text from the dimension line.
    void setDimensionValue(double value) override { record.dtd = value; }
    void moveToRootGroup() override;
    // A baseline, chain or driving dimension without a reference of its own updates what
    // depends on it.
    void refresh() override;
    // While a set of dimensions is copied: a first member of a chain is listed with its copy, a
    // later member's copy is related to the copy of its reference.
    void collectRelated(C_element_list &sources, C_element_list &copies,
                        C_geometric *copy) override;

    // The box of the measured points, the dimension line and the text.
    void getBox(C_box &box) override;
    void getBoxForDisplay(C_box &box) override;
    // The box of the picture as the screen shows it: the arrows, the extension lines beyond the
    // dimension line, the frame, the tolerances and the marks with the rest.
    void getDrawnBox(C_box &box) override;
    // Picking: the nearest of p1, p2 and the text point (a tie goes to p2 over p1 and to a
    // measured point over the text point).
    double distance(const C_point &q) override;
    double distanceSquared(const C_point &q) override;
    double distance2(const C_point &q) override;
    void nearestPoint(C_point &out, const C_point &q) override;
    void nearestPoint2(C_point &out, const C_point &q) override;
    // A dimension offers no perpendicular foot: the largest double, and p1.
    double lot(C_point q) override;
    void lotPoint(C_point &out, C_point q) override;
    // The text point.
    void significantPoint(C_point &out) override;
    void significantPoint2(C_point &out) override;
    // 1 for p1, 2 for p2, else 0.
    uint8_t whichPoint(C_point q) override;
    // The same measured points (in either order with their point codes), line, text, style and
    // attributes; the second value text is not compared.
    bool isaCopyOf(C_geometric *other) override;
    // A measured point with a coordinate that is not a number.
    bool isInvalid() override;
    // The crossings of the polyline with the extension and dimension lines of linear kinds.
    void intersectPointList(const C_point_list &points, C_point_list &hits, C_point_list &misses,
                            int &hitCount, int &missCount) override;
    // A whole copy, unless the cutters cut the measured arc of a three-point angle or an
    // arc-length dimension: then none.
    void appendPieces(C_element_list &cutters, C_element_list &pieces) override;
    void appendPiecesAt(C_geometric *, C_element_list &) override {}
    // The layer commands move dimensions (type 7) to their layer.
    void objectToLayer(int typeCode, int layer) override;
    // The dimension layer when one is set, else the write layer.
    void setLayerToWriteLayer() override;
    // A new dimension from the record (no references, attributes and layer as for a new one),
    // marked as a copy.
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

private:
    template <class T> static void setBits(T &field, int bits)
    {
        field = static_cast<T>(field | bits);
    }
    template <class T> static void clearBits(T &field, int bits)
    {
        field = static_cast<T>(field & ~bits);
    }
    // The ends of the arc in its counter-clockwise order.
    static void arcEnds(const C_arc_geometry &arc, C_point &first, C_point &second);
    void setKind(uint8_t kind);
    void takeUnitFactors();
    void placeTextOnLine(C_point position, double w);
    void setPointsAndElements(C_point a, C_point b, C_geometric *atA, C_geometric *atB);
    bool takePointCode(short side);
    void registerReference(short side);
    void warnIfNotAssociative();
    void takeFreeDirection();
    double referenceScaleRule(C_geometric *second);
    void takeArcRange();
    void widenArcRange(double direction, bool reversed);
    void takeThreePointLine(const C_three_points &picks);
    void takeThreePointAngle(const C_three_points &picks);
    void setLinearLineDistance(C_point t);
    void setArcLengthLineDistance(C_point t);
    void takeAxonometricLineDistance();
    void adoptStyle(const std::function<void(const C_dim_record &style)> &take);
    void addAngleBox(C_box &box, double w, const C_point &textPoint);
    void addArcLengthBox(C_box &box, const C_point &textPoint);
    void addLinearBox(C_box &box, double w);
    void addTextBox(C_box &box);
    C_point nearestOfThree(const C_point &q) const;
    bool keepsMeasuredArc(C_element_list &cutters);

public:
    // ---- Drawing on the screen and with the pens ----
    // Drawing reads the record and never changes it. Every operation passes the drawing mode on
    // to the device unchanged.
    void draw(C_display *display, T_drawmode mode) override;
    // The same pieces as draw; pass 0 draws them all, pass k only those of pen k (lines, arrows
    // and most tolerances are pen 1, texts, frames and text marks the text pen).
    void drawPen(C_display *display, T_drawmode mode, int pass) override;
    // A dimension has pieces on several pens, so every pass of a plot draws it.
    int plotPen() override { return -1; }
    void liesInside(C_geometric *) override {}

    // Kinds 0, 2, 4, 32 and every kind without its own drawing: arrows, lines and text.
    void drawLinear(C_display *display, T_drawmode mode);
    // The straight or arc-length dimension line with its extension lines; size is half the
    // text width.
    void drawDimensionLine(C_display *display, T_drawmode mode, double size);
    // One extension line of side 1 or 2 with the pen already set, no flush.
    void drawExtensionLine(C_display *display, short side, double size);
    // One arrow end at the tip; angle points from the tip into the arrow's body.
    void drawArrow(C_display *display, T_drawmode mode, C_point tip, double angle);
    // The length of an arrowhead along the line; 0 for ticks and points.
    double getArrowLength() const;
    // Extension lines and dimension line without arrows or text (a rubber band).
    void drawLinesWithoutArrows(C_display *display, T_drawmode mode);

    // Kind 1: arc, legs, arrows, text with frame, marks and tolerances, the "0" of a driving
    // angle.
    void drawAngle(C_display *display, T_drawmode mode);
    // The arc and the legs of kind 1; size is half the text width.
    void drawAngleLine(C_display *display, T_drawmode mode, double size);
    void drawKind8(C_display *display, T_drawmode mode);
    void drawKind8Lines(C_display *display, T_drawmode mode, double size);
    void drawKind16(C_display *display, T_drawmode mode);
    // The legs and the arc of kind 16; size is the whole text width.
    void drawKind16Lines(C_display *display, T_drawmode mode, double size);
    // Kind 64: the text and the marker at p1.
    void drawCoordinate(C_display *display, T_drawmode mode);
    // The start of a text of the given width placed along a leg from base; *shortened becomes 1
    // when the text runs back toward the vertex.
    void legPoint(C_point &out, C_point base, double distance, double angle, short *shortened,
                  short side) const;

    // The value text with frame, marks, leader, connection line and tolerances; with boxOnly
    // non-zero nothing is drawn and *box becomes the box of the placed text alone.
    void drawText(C_display *display, T_drawmode mode, short boxOnly, C_box *box);
    // The box of the value text and its tolerances as drawn; the angles (kinds 1 and 16), whose
    // text sits on their arc, answer none.
    bool getTextGap(C_box &box) override;
    // The stroke along the text (ps bit 0x10) or the arc-length symbol.
    void drawTextMarks(C_display *display, T_drawmode mode, C_text_params tp, double width);
    // The upper and lower tolerance at two thirds of the text height.
    void drawTolerances(C_display *display, T_drawmode mode, C_text_params tp, C_pen_record pen);
    // The outline of the placed text, or of its frame, as new lines and arcs on the layer,
    // linked into the group and appended to both lists (which do not own them): the island a
    // hatch leaves free.
    void cutLinesAtText(C_element_list &first, C_element_list &second, C_group &group,
                        uint8_t layer);

    // The pen twins of the operations the commands also call: they draw on pass 0 or 1 only.
    void drawPenArrow(C_display *display, T_drawmode mode, C_point tip, double angle, int pass);
    void drawPenAngleLine(C_display *display, T_drawmode mode, double size, int pass);
    void drawPenKind8Lines(C_display *display, T_drawmode mode, double size, int pass);
    void drawPenKind16Lines(C_display *display, T_drawmode mode, double size, int pass);

private:
    void drawStraightDimensionLine(C_display *display, T_drawmode mode, double size);
    void drawArcLengthLine(C_display *display, T_drawmode mode, double size);
    // An arrow end of the given arrow byte: scale, turn, pen 1, shape, flush.
    void drawArrowEnd(C_display *display, T_drawmode mode, uint8_t arrow, C_point tip,
                      double angle);
    // The dimension's text height over the style's (1 when the style's is 0).
    double styleScale() const;
    // The scale of the arrow ends as drawn: by the text height where the settings ask for it,
    // else the style scale.
    double arrowScale() const;
    // A chained member whose value and two arrowheads as drawn do not fit side by side between
    // its ends: its arrows go outside and its line gets tails.
    bool isTightChain() const;

    // The geometry the screen drawing and the exploded group share. An arrow end is put down
    // with its arrow byte, its tip and the direction from the tip into its body, not yet
    // turned; the operations that place them read the no-arrow bits.
    using C_arrow_end = std::function<void(uint8_t arrow, C_point tip, double angle)>;
    C_arrow_end arrowEndsOn(C_display *display, T_drawmode mode);
    // The arrow ends of the linear family; answers the text width the dimension line leaves
    // room for (0 for a baseline member). countTightOnce: a tight chain member counts once
    // (plots and exports) instead of once more each drawing.
    double linearArrows(const C_arrow_end &put, bool countTightOnce);
    // The arrows of a baseline dimension: an arrow and a point, or one arrow.
    void baselineArrows(const C_arrow_end &put);
    void chainArrows(const C_arrow_end &put, bool countTightOnce);
    void angleArrows(const C_arrow_end &put);
    void kind8Arrows(const C_arrow_end &put);
    void kind16Arrows(const C_arrow_end &put);
    // The arrow byte of an end drawn as a point (form bits 8), fill and opening kept.
    static uint8_t pointEndOf(uint8_t arrow);
    // The direction of an arrow end turned by half a turn where the text or the driving angle
    // asks for it.
    double turnedArrowAngle(double angle) const;
    // The strokes of the arrow end's form, fill and opening; a point is a ring of ringChords
    // chords.
    static void arrowStrokes(C_dimension_strokes &out, uint8_t arrow, C_point tip, double angle,
                             double scale, int ringChords);
    // The straight dimension line with its extension lines, in drawing order. exported: the
    // rules of the exports (a radius line with radiusForm bit 0 always from the centre, a
    // chained member's tails whatever the text's place, the line after the extension lines, an
    // lld of 0 counted as negative).
    std::vector<C_line_geometry> straightLineStrokes(double size, bool exported) const;
    // The straight line or the arc of an arc-length dimension.
    bool takesArcLengthLine() const;
    C_arc_geometry arcLengthArc(double size) const;
    // Extension line 1 or 2 from its start to its end; exported counts an lld of 0 as negative.
    C_line_geometry extensionLine(short side, double size, bool exported) const;
    bool hasAngleArc() const;
    // The arc of kind 1 for a text of half width size: from the first leg over the angle, or
    // reaching past the text and a tail of 10 beyond the leg when the text stands outside.
    C_arc_geometry angleArc(double size) const;
    // The arc the screen shows: a driving angle keeps the arc range it was given.
    C_arc_geometry drawnAngleArc(double size) const;
    // The legs of an angle dimension, side 1 first.
    std::vector<C_line_geometry> angleLegs() const;
    // The leg of one side, when it has one.
    void angleLeg(short side, double direction, std::vector<C_line_geometry> &legs) const;
    std::vector<C_line_geometry> kind8Strokes(double size, bool exported) const;
    std::vector<C_line_geometry> kind16Legs() const;
    C_arc_geometry kind16Arc(double size) const;
    // The marker of a coordinate dimension at p1.
    std::vector<C_line_geometry> coordinateCross() const;
    C_arc_geometry coordinateCircle() const;
    // The frame of frameKind 1 to 4 from its reference corner along d and its left normal n,
    // for a text of width w; the frame's corners go into framePoints on a pen pass.
    void drawFrame(C_display *display, T_drawmode mode, const C_pen_record &pen,
                   const C_point &corner, double d, double w, double boxHeight);

    // The dimension text's parameters: the settings' with the dimension's height, character
    // advance and font.
    C_text_params dimensionTextParams() const;
    // 1 with the pen-by-height switch and a text below 3.5, else 2.
    int textPen() const;
    // The element's attributes with the pen and line type, colour chosen.
    C_pen_record piecePen(int pen, bool keepLineType) const;
    // The text of the linear family and of kinds 8 and 64 placed: strings, angle and position,
    // with its width, the text point S0, the shortened flag of a baseline text and the frame's
    // reference corner of a framed baseline text.
    // withSecond 1 adds the line of the value in the second unit, as the screen shows it.
    void placeText(C_text_params &tp, C_point &s0, double &w, short &shortened,
                   C_point &frameCorner, short withSecond);
    // The reference corner of the frame around a placed text.
    C_point frameCornerAt(const C_text_params &tp) const;
    // The direction of the first leg of an angle, where its arc starts.
    double angleStart() const;
    // The text of an angle: the value text with its suffix (none for a variable dimension).
    C_text_params angleTextParams() const;
    // The angle's text centred over the arc at pct, upright; the exported text stands dtd off
    // the arc, the screen's a text height closer.
    void placeAngleText(C_text_params &tp, double w, bool exported = false) const;
    // The text angle of the linear family and kind 8, and its text point: the screen's, or the
    // exported one (turned at a quarter turn whatever the direction bits, at the anchor).
    double textAngleAndPoint(C_point &point, bool exported) const;
    // A baseline text placed along its leg from the text point s0 and lowered across it by drop;
    // a framed one (margin m) moves past its frame, whose reference corner goes to frameCorner.
    C_point placeBaselineText(const C_point &s0, double w, double angle, double drop,
                              bool framed, double m, short &shortened,
                              C_point &frameCorner) const;
    // The stroke along a text of the given width (ps bit 0x10), when it has one.
    bool textStroke(const C_text_params &tp, double width, C_line_geometry &out) const;
    // The arc-length symbol over the text of an arc-length dimension, unless ps bit 0x40.
    bool arcLengthSymbol(double width, C_arc_geometry &out) const;
    // The text pen record; the pen drawing keeps the element's own colour.
    C_pen_record textPenRecord() const;
    // A stroke from one point to the other with the pen already set.
    static void stroke(C_display *display, const C_point &from, const C_point &to);
    static void strokeAll(C_display *display, const std::vector<C_line_geometry> &lines);
    // The text angle that reads upright for a radial direction.
    static double uprightTextAngle(double theta);
    // An arc-length dimension draws its line as an arc (never kinds 8 and 16).
    bool drawsArcLength() const;
    bool textOutside() const { return record.pct < 0.0 || record.pct > 1.0; }
    // Whether the running drawing puts down a piece of this pen: always on the screen and on
    // pass 0.
    bool drawsPen(int pen) const { return penPass <= 0 || penPass == pen; }
    bool isPenDrawing() const { return penPass >= 0; }

    // The pass of the running pen drawing; -1 while drawing on the screen.
    int penPass = -1;


public:

    // ---- Exploded into a group of lines, arcs and texts ----
    // For the exchange converters: the group "N_dim" of the dimension's pieces written to the
    // stream in place of the dimension, then thrown away; nothing for a dimension that is not
    // drawable. The dimension stays as it is.
    void storeAsGroup(C_outstream &out);
    // The pieces as new lines, arcs and texts, each the group's newest member in drawing order.
    // Lines and arcs are solid, pen 1, in the dimension's own colour; the arrows have the size
    // they have at the style's text height, whatever the dimension's.
    void explode(C_group &g);
    void explodeLinear(C_group &g);
    void explodeAngle(C_group &g);
    void explodeKind8(C_group &g);
    void explodeKind16(C_group &g);
    void explodeCoordinate(C_group &g);
    void explodeArrow(C_group &g, uint8_t arrow, C_point tip, double angle);
    void explodeDimensionLine(C_group &g, double size);
    void explodeStraightDimensionLine(C_group &g, double size);
    void explodeArcLengthLine(C_group &g, double size);
    void explodeExtensionLine(C_group &g, short side, double size);
    void explodeAngleLine(C_group &g, double size);
    void explodeKind8Lines(C_group &g, double size);
    void explodeKind16Lines(C_group &g);

private:
    C_attributes explodedLineAttributes() const;
    C_arrow_end arrowEndsIn(C_group &g);

    // ---- The placed text and its pieces, shared by the screen and the exploded group ----
private:
    // The text of the linear family and of kinds 8 and 64 as placeText places it, moved into its
    // frame, with the width the marks take (the text's own, without tolerances) and the baseline
    // leader from the extension-line end to the text or its frame (the two ends are equal when
    // there is none).
    struct C_placed_text
    {
        C_text_params tp;
        double width = 0;
        double markWidth = 0;
        C_point textPoint;
        C_point frameCorner;
        double boxHeight = 0;
        C_point leaderStart;
        C_point leaderEnd;
    };
    C_placed_text layoutText(short withSecond);
    bool hasFrame() const { return record.frameKind >= 1 && record.frameKind <= 4; }
    // Moves the placed text into its frame and answers the frame's reference corner.
    C_point enterFrame(C_text_params &tp) const;
    // The leader from a chained text that had to leave its line back to the line's middle; false
    // when there is none (pct 0.5 never has one). With sideAlone the side of the point across
    // the text from its anchor decides whether the text left the line; otherwise the distance
    // of the text from the line decides as well.
    bool chainLeader(const C_text_params &tp, double w, bool sideAlone, double across,
                     C_line_geometry &leader) const;
    // The "0" along a leg placed from the point at, in the given angle.
    C_text_params zeroLabel(C_text_params tp, const C_point &at, double angle, short side) const;
    // The stroke along the text (ps bit 0x10) or the arc-length symbol over it.
    struct C_text_mark
    {
        bool stroke = false;
        bool symbol = false;
        C_line_geometry line;
        C_arc_geometry arc;
    };
    C_text_mark textMark(const C_text_params &tp, double width) const;
    // The upper and the lower tolerance text placed after the text, those that are not empty:
    // the lower one on the text's base line, the upper one a text height above it.
    std::vector<C_text_params> toleranceTexts(C_text_params tp) const;
    // The space between the text and its tolerances, in text heights: a lower deviation "0"
    // after a fit class "H7" would otherwise read as "H70".
    static constexpr double toleranceGap = 0.3;
    // The "0" at the extension-line end of the base of a baseline group.
    C_text_params baselineZeroLabel(const C_text_params &tp) const;
    // The "0" at the end of the first leg of a driving angle.
    C_text_params drivingZeroLabel(const C_text_params &tp) const;
    // The angle's text over its arc, or along the second leg of a driving angle.
    void placeAngleValueText(C_text_params &tp, double w) const;
    // The text of kind 16 over its arc, upright; the exported text stands dtd off the arc, the
    // screen's a text height closer.
    void placeKind16Text(C_text_params &tp, double w, bool exported = false) const;

    // ---- The texts of an exploded dimension ----
public:
    // The value text with its frame, leaders, "0" label, marks and tolerances as elements of the
    // group: kinds 0, 2, 4, 8, 32, 64 and every kind exploded as a linear one.
    void explodeText(C_group &g);
    // The stroke along the text or the arc-length symbol.
    void explodeTextMarks(C_group &g, C_text_params tp, double width);
    // The tolerance texts with the block's attributes and pen 1, the upper one first.
    void explodeTolerances(C_group &g, C_text_params tp, C_attributes block);
    // The angle's frame, value text and the "0" of a driving angle. Answers the placed text for
    // the marks (with getTextWidth) and the tolerances (with textBlock) that follow the arrows.
    C_text_params explodeAngleText(C_group &g);
    // The value text of kind 16 and its tolerances.
    void explodeKind16Text(C_group &g);
    // The attributes of the exploded texts, frames and marks: the dimension's own colour (the
    // draw colour for kind 64), layer and element scale, line type 0 and the text pen.
    C_attributes textBlock() const;

private:
    void explodeFrame(C_group &g, const C_point &corner, double angle, double w,
                      double boxHeight);

public:
    // The corners and arc centres of the frame around the value text of frame kinds 1 and 2, as
    // the pen drawing and the export last drew them; (0, 0) until then. Not part of any record.
    const std::array<C_point, 8> &getFramePoints() const { return framePoints; }

    // ---- Exported primitives: texts and the angle dimension ----
    // The text of the linear family and of kind 8: the frame of kinds 1 and 2 (its points left
    // in framePoints), a baseline text's connection line, the text, the "0" at the base of a
    // baseline group, the text marks and the tolerances.
    void writeText(C_primitive_writer &w);
    // The stroke along the text or the arc-length symbol, in the text pen.
    void writeTextMarks(C_primitive_writer &w, C_text_params tp, double width);
    // The upper and lower tolerance right after the main text tp; a symmetric tolerance's '~'
    // is written "%%p".
    void writeTolerances(C_primitive_writer &w, C_text_params tp);
    // The same with the '~' written as the character 0x1f.
    void writeToleranceElements(C_primitive_writer &w, C_text_params tp);
    // Kind 1: the legs, the text (its frame's points left in framePoints), the marks, the
    // tolerances, the arc and the arrows the arrow bits leave.
    void writeAngle(C_primitive_writer &w);
    // The arc of kind 1 between its line points and, for a text outside, the pieces beyond
    // them; size is half the text width. An arc of radius 0 writes nothing.
    void writeAngleLine(C_primitive_writer &w, double size);

private:
    void writeZeroLabel(C_primitive_writer &w, C_text_params tp, double widthValue);
    // The reference corner of the frame around an exported text, which moves up by the
    // frame's margin.
    C_point raiseFramedText(C_text_params &tp) const;
    // The points of the frame of kind 1 or 2 into framePoints: P0 to P3 the corners, for kind
    // 1 P4 the apex of the rounded end a baseline text connects to and P5, P6 the centres of
    // the ends, for kind 2 P4 = P0 and P5 the middle of the side a baseline text connects to.
    // Answers that connection point.
    C_point storeExportFrame(const C_point &corner, double angle, double width,
                             double boxHeight, short shortened);
    // The frame's records from framePoints.
    void writeFrame(C_primitive_writer &w);
    void writeToleranceTexts(C_primitive_writer &w, C_text_params tp, const char *symmetricMark);
    void writeAngleLeg(C_primitive_writer &w, short side, double direction);

    // ---- Arrow ends exported as primitives ----
public:
    // One arrow end in the writer's form, turned first when the text lies outside (not for
    // kind 8 nor with nc bit 4): in form 1 one unfilled triangle of the head for every form and
    // fill but 3, else the element records of writeArrowElements.
    void writeArrow(C_primitive_writer &w, C_point tip, double angle);
    // The arrow end as element records with the angle as given, all in pen 1 and of unit 0.75:
    // a tick's line, a point's circle of radius 0.75, or the closed outline of a head (each
    // nested outline of a filled one); nothing for fill 3.
    void writeArrowElements(C_primitive_writer &w, C_point tip, double angle);

private:
    // The turn of an arrow end whose text lies outside: the screen and the exports share it.
    bool turnsArrowOutward() const { return textOutside() && kind() != 8 && !(record.nc & 4); }

    // ---- Following, transforming, NC ----
public:
    // Relations: -1 a measured element, -2 the reference dimension, 2 a dimension that refers to
    // this one, -21 and -22 a variable dimension that moves the free p1 or p2.
    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data) override;
    // Follows the changed partner: the measured points from the elements, the line and the text
    // kept where they were, the value text rebuilt and the fit applied again.
    bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data) override;
    // A measured element is deleted: the point takes another element lying exactly at it, or
    // becomes free.
    void relationRemoved(int16_t code, C_geometric *partner, C_relation_data *data) override;
    // A dimension that lets go of all its relations (it is deleted, or goes to the erased ring)
    // refers to its elements no more either: they would no longer tell it when they change or
    // go. Given back, it keeps its last value, as when its elements are deleted.
    void dropRelations(C_geometric *who) override;
    // A fillet replaced itself by a new element: the references follow (relations are the
    // caller's).
    void replaceReference(int16_t code, C_geometric *oldElement, C_geometric *newElement,
                          C_relation_data *data) override;
    // The deviations of the fit named in the suffix looked up again for the value the dimension
    // shows now, and its entry in the drawn fit table renewed; a size the fit serves none (said
    // by the table) keeps the class without deviations. A suffix that names no fit is left alone.
    // The fit chosen in the menu stays the current one.
    void reapplyFit();
    // A fit is a suffix of a blank and the class, " H7".
    bool hasFit() const;

private:
    // The fit named in the suffix into the tolerances; false, as the table said, when it serves
    // the value text none. The current fit name becomes the dimension's.
    bool lookUpOwnFit();
    // Whether the drawn fit table holds this dimension, at row and index.
    bool findInFitTable(int &row, int &index);

public:

    void transform(C_matrix m) override;
    // Scaling: lld and dtd by the factor, the text height too while the scale switch is set.
    void transform2(C_matrix m, double factor) override;
    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;
    // p1 and p2, as far as they lie inside the polygon.
    void insidePolygon(const C_point_list &polygon, C_point_list &inside) override;
    // Another (chained or NC) dimension measures this one: its lld reaches this line.
    void modifyDim(C_dim_record &other, C_point pick, double side) override;

    // The NC check: an NC dimension that shares no point with its reference, or lost it.
    void reportNcDimension(C_string &report, int16_t &lines) override;
    // A dimension attached to no element, with its element scale.
    void listNcDimension(C_string &report, int16_t &lines) override;
    // On a reference of NC dimensions of old drawings: the intersection takes the point a or b of
    // one of them.
    void adjustIntersection(C_point a, C_point b);

private:
    // What a stretch or a follow compares: the measure and the text width before the change.
    struct C_fit_before
    {
        double measure;
        double width;
    };
    // A matrix with what the kinds read of it and of the dimension before it acted.
    struct C_dimension_move
    {
        C_matrix m;
        bool reflection = false;
        bool rotating = false;
        C_point textImage; // the old text point (at pct) under the matrix
        int oldSide = 0;   // the old text point's side of the old direction line
        C_point p1, p2;    // the measured points under the matrix
    };
    C_fit_before fitBefore() const;
    void keepChainTextFitting(const C_fit_before &before);
    void followMeasuredElement(C_geometric *element);
    void followAngleElements(const C_point &atPct);
    bool followReference(CDIMENSION *reference);
    bool followVariable(int16_t code, C_geometric *partner);
    bool reattachPoint(short side, C_geometric *removed);
    static bool leavesTheDrawing(const C_geometric *element);
    int sideOfDirection(const C_point &q) const;
    bool losesItsDirection(const C_dimension_move &move);
    void keepTextSide(int oldSide, const C_point &textImage, bool reflection);
    void replaceOnDimLine();
    void transformDiameter(const C_dimension_move &move);
    void transformAngle(const C_dimension_move &move);
    void transformAcross(const C_dimension_move &move);
    void transformLinear(const C_dimension_move &move);
    void stretchPoints(bool in1, bool in2, bool inVertex, C_point d);
    void followStretch(const C_fit_before &before, bool inVertex, C_point d, C_point left,
                       short moved);
    void stretchArcLength(C_point d);
    void measureStretchedLine();
    void keepReadingOrder();
    void moveSharedIntersections(const C_point &from, const C_point &to);
    // A baseline dimension's end (1 or 2) at its group's datum: 2 when exactly one of the nc
    // bits 0x08 and 0x10 is set.
    short datumEnd() const;
    // The end where a member's reference has the datum: as the reference says, else as the
    // member's bit 0x08 says.
    short referenceDatumEnd() const;
    // The nc bits 0x08 and 0x10 for the dimension's own datum end and its reference's: bit 0x08
    // when the reference has the datum at its p2, bit 0x10 when the ends differ.
    void setDatumEnds(short own, short ofReference);
    // The measured points changed places: the datum is the same point, at the other end now.
    void moveDatumToOtherEnd();

    // ---- Records: drawing file and export files ----
public:
    // By the output mode: the drawing-file record (modes 1 and 4), the short record or the
    // exploded group for the exchange converters (modes 2 and 3), the measure record of the
    // translator file (9 to 11).
    void store(C_outstream &out) override;
    // The drawing-file record after its type byte; false when it is damaged or cut short.
    bool retrieve(C_instream &in, C_address_map &map) override;
    // The base's resolution, then the referenced elements from the ids the record named.
    void clearOrigin(C_address_map &map) override;
    void remapReferences(C_address_map &map) override;
    // The debug dump on standard output.
    void print() override;
    // The payload after the record header, by the output mode.
    void writeRecord(C_outstream &out);

protected:
    bool readRecord(C_instream &in);

private:
    bool readExtraBlock(C_instream &in, int version);
    void convertOldRecord(int version);
    bool readStrings(C_instream &in, int version, bool &asTyped);
    void restoreValueText(int version, bool asTyped);
    void restoreCoordinateText();
    void writeBinary(C_outstream &out, const C_dim_record &r, bool full);
    void writeMeasureRecord(C_outstream &out, const C_dim_record &r);
    // The referenced elements through the map: by the file ids a record read named, or from the
    // originals to their copies.
    void resolveReferences(const C_address_map &map);
    // The element when the dimension is related to it, else null.
    C_geometric *relatedElement(C_geometric *element);

    // The ids of the referenced elements a record read named, until they are resolved.
    uint32_t fileElement1 = 0;
    uint32_t fileElement2 = 0;

    // ---- Records of old drawing files ----
public:
    // The elements an old drawing file's reader made, one entry per record read: null where a
    // record made none.
    using C_legacy_elements = std::vector<C_geometric *>;
    // The dimension record (code 21) whose header the reader read, followed by its text record
    // (code 23); position is the record's own place in elements. The reader's reference
    // dimension and last chain id carry chains from one record to the next; they change only
    // when the dimension is read. 0 when read; 1 when the record is cut short, or the record
    // after it is no text record (its header is then copied into header for the reader to go
    // on with); 2 for an angle dimension that cannot be rebuilt (the text record is passed).
    int readLegacyRecord(C_instream &in, C_legacy_record &header, const C_legacy_elements &elements,
                         std::size_t position, CDIMENSION *&reference, int16_t &chainId);
    // The geometry of an old angle dimension from its two line references; the text point
    // moves onto the dimension arc. 0 when rebuilt, 2 when the legs do not meet or one is
    // missing.
    int readLegacyAngle(C_point &textPoint, double dist, int16_t flags, double textWidth);

private:
    // The vertex of two lines: where they meet, else where their carriers meet; false for
    // parallel lines.
    static bool lineVertex(CLINE &a, CLINE &b, C_point &vertex);
    // A float of the record from a double: beyond the float's range it becomes infinite instead
    // of an undefined conversion.
    static float boundedFloat(double value);
    // The measured points and lld from the one measured element, or none.
    void legacyGeometry(C_point b, C_point &textPoint, double dist);
    // The text placed at the text point, moved by w along side 1 where the kind asks.
    void legacyTextPosition(C_point textPoint, double w);

protected:
    C_dim_record record;
    std::array<C_point, 8> framePoints{};

private:
    // The dimension layer of the settings, when one is set.
    void applyDimensionLayer();

    // ---- Export to the translator file as primitives ----
public:
    // The dimension's lines, arcs, texts and arrowheads: form 1 as primitive blocks inside the
    // current record, any other form as element records that each take a record number. Sets
    // exportLayerName first; a dimension that is not drawable writes nothing more.
    void writePrimitives(C_outstream &out, short form);
    // The linear family (every kind but 1, 8, 16 and 64): dimension line with extension lines
    // and text, then the arrows.
    void writeLinear(C_primitive_writer &w);
    // The outside arrows and the joint point of a tight chained member.
    void writeChainArrows(C_primitive_writer &w);
    // Kind 8: arrows, extension lines, dimension line, text.
    void writeKind8(C_primitive_writer &w);
    void writeKind8Lines(C_primitive_writer &w, double size);
    // Kind 16 and kind 64 write element records whatever the writer's form.
    void writeKind16(C_primitive_writer &w);
    // The legs and the arc of kind 16.
    void writeKind16Lines(C_primitive_writer &w, double textWidth);
    // Kind 64: text, cross and circle.
    void writeCoordinate(C_primitive_writer &w);
    // The straight or arc-shaped dimension line with its extension lines and the text; size is
    // half the text width.
    void writeDimensionLine(C_primitive_writer &w, double size);
    // Extension lines, tails of a tight chained member, text, then the dimension line.
    void writeStraightDimensionLine(C_primitive_writer &w, double size);
    // The arc, the extension lines, then the text.
    void writeArcLengthLine(C_primitive_writer &w, double size);
    // One extension line of side 1 or 2; another side writes nothing.
    void writeExtensionLine(C_primitive_writer &w, int side, double size);

private:
    // Puts each arrow end down with the arrow byte it is given: through writeArrow, or with
    // asGiven through writeArrowElements, as element records at the angle as given.
    C_arrow_end arrowEndsIn(C_primitive_writer &w, bool asGiven = false);
    // The arrow and the point of a baseline member: both, whichever of them the screen shows.
    void writeBaselineArrows(C_primitive_writer &w);
    // The dimension line of the straight form and, for a tight chained member, its tails.
    std::vector<C_line_geometry> straightLineAndTails(double size) const;
    // The primitive group of the translator file: the element records and the group that
    // lists them.
    void writePrimitiveGroup(C_outstream &out);
    // The frame records of frame kinds 1 and 2 after the measure record, from framePoints.
    void writeFrameRecords(C_outstream &out);
};

#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry_records.h"

#include <cstdint>

#include <vector>

class C_address_map;
class C_instream;
class C_outstream;

// How the leader ends on the part: a dot on a point inside a face, an arrow on an edge. A
// balloon of an older drawing has no end mark.
enum class T_leader_end
{
    none,
    dot,
    arrow,
};

// The position number of a part: the number as a one-line text, optionally inside a circle (the
// balloon), and a leader from the point on the part (p1) to the circle (p2). The balloon names
// the element its leader points at, the part, and is related to it by code 26. It owns the part
// not, and names it only while that relation stands: the relation goes when the part goes, and
// reading drops it when the part does not name the balloon back, so the balloon never names an
// element that is gone.
//
// The circle's centre is the centre of the text box, its radius half the larger of three text
// heights and the text's block width.
class C_posnum : public C_attr_geometric
{
public:
    static constexpr int typeCode = typePosnum;
    static constexpr int16_t referenceRelation = 26;

    // The reader's balloon: the settings' attributes, empty geometry and no reference.
    C_posnum();
    // The balloon in the current text height and font around the text position, its leader
    // from p1, in the current pen and colour; related to the reference when there is one.
    C_posnum(const C_point &p1, const C_point &textPosition, C_geometric *reference, int number,
             short circle);
    // A plain copy is related to no element, so it names none; it keeps the end mark.
    C_posnum(const C_posnum &other);
    // The copy with an address map names the copy of the source's element once clearOrigin or
    // remapReferences runs, none where the copy took none.
    C_posnum(C_posnum &source, C_address_map &map);

    int getNumber() const { return number; }
    // The part, null when the balloon is no longer related to it.
    C_geometric *getReference() const;
    short getCircle() const { return circle; }
    const C_line_geometry &getLeader() const { return leader; }
    const C_arc_geometry &getCircleGeometry() const { return circleGeometry; }
    const C_text_params &getTextParams() const { return textParams; }
    // The end mark is kept as the tag "POS.ENDE", so it goes with the balloon into the file and
    // into every copy.
    void setLeaderEnd(T_leader_end end);
    T_leader_end getLeaderEnd() const;
    // The outline of the end mark at p1: the arrow's tip and back corners, or the dot's ring;
    // empty without a mark or when the leader has no length to point along.
    std::vector<C_point> leaderEndOutline() const;

    // The records of the balloon's parts, a text, the leader, its end mark (the arrow's three
    // lines or the dot's circle) and, with the circle, the circle, as those elements write
    // themselves (output modes 2 and 3, and inside the translator group).
    void storeParts(C_outstream &out);

    // Element interface.
    int type() override { return typeCode; }
    // Code 26 answers 1; the balloon itself does not change.
    bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data) override;
    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data) override;
    void clearOrigin(C_address_map &map) override;
    void remapReferences(C_address_map &map) override;

    // By the output mode: the parts in modes 2 and 3, nothing in 5 and 6, a group of the parts
    // in the translator file, else the balloon's own record.
    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    // A number among the coordinates, the radius or the text that is not finite.
    bool isInvalid() override;

    // The circle counts in the box only when it is drawn, the end mark always; the distances
    // count the circle always.
    void getBox(C_box &box) override;
    double distance(const C_point &p) override;
    double distanceSquared(const C_point &p) override;
    void nearestPoint(C_point &out, const C_point &p) override;
    void nearestPoint2(C_point &out, const C_point &p) override;
    double distance2(const C_point &p) override;
    void significantPoint(C_point &out) override;
    void significantPoint2(C_point &out) override;
    bool isaCopyOf(C_geometric *other) override;

    // The leader with its end mark and the circle in pen 1, the number in the balloon's own pen.
    // The end mark is filled on a device that fills, else drawn as nested outlines.
    void draw(C_display *display, T_drawmode mode) override;
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    // The leader and the balloon plot in pen 1, the number in the element's pen: both passes.
    int plotPen() override;

    // The points follow the matrix and the text is placed around the centre again; the radius
    // and the text height stay.
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;
    // p1 moves when it lies inside; the circle with the number moves when its centre does, and
    // the leader then ends on the circle again.
    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;

private:
    using T_nearest = void (C_geometric::*)(C_point &, const C_point &);

    void drawLeaderEnd(C_display *display, const C_pen_record &pen, T_drawmode mode);
    void nearerOfLeaderAndCircle(C_point &out, const C_point &p, T_nearest nearest);
    void placeTextAround(const C_point &centre);
    void endLeaderOnCircle();
    // Moves what lies inside by the displacement; inside answers for a point.
    template <class Inside> void stretch(Inside inside, const C_point &displacement);
    // The attributes the parts are drawn and written in: the drawing colour, colour 0 in the
    // colour mode 1.
    C_attributes partAttributes() const;
    void resolveReference(C_address_map &map);

    int number = 0;
    short circle = 0;
    // The part as last named; it counts only while the relation to it stands, and is never
    // followed without that check.
    C_geometric *reference = nullptr;
    // The reference's key in the map (a file id, or the source's reference of a copy) until it
    // is resolved.
    uintptr_t referenceKey = 0;
    C_line_geometry leader;
    C_arc_geometry circleGeometry;
    C_text_params textParams;
};

// Enters the balloon into the element factory.
void registerPosnumElement();

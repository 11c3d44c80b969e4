#pragma once

#include "elements/line.h"

// A line that touches an arc or circle and follows it when the arc changes. The arc is the
// partner of relation code 24 (the arc holds -24); the first clicked point chooses the side on
// which the line touches, the second is where it was drawn from. It is a line in every respect
// (its type is the line's), except in the drawing file, whose record keeps the click points.
class CTANGENT : public CLINE
{
public:
    static constexpr int recordType = typeTangentLine;

    CTANGENT() = default;
    // The settings' current attributes and the automatic layer, like a new line.
    CTANGENT(const C_line_geometry &geometry, const C_point &clickFirst,
             const C_point &clickSecond);
    CTANGENT(const CTANGENT &other);
    CTANGENT(CTANGENT &source, C_address_map &map);

    const C_point &getClickFirst() const { return click_first; }
    void setClickFirst(const C_point &point) { click_first = point; }
    const C_point &getClickSecond() const { return click_second; }

    // Codes 24 (the arc changed), -21 and -22 (a variable dimension moves p1 or p2), -26 and
    // the point codes; afterwards the line touches its arcs again.
    bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data) override;
    // The recomputation of the change propagation is the one above, so the side stays the one
    // the first click chose.
    bool updateFromPartnerForward(int16_t code, C_geometric *partner, C_relation_data *data,
                                  int context) override;
    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data) override;

    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    // Only a coordinate that is not a number: a tangent of no length is written and read back,
    // since it takes its length again from its arcs.
    bool isInvalid() override;
    void print() override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;
    // The line's stretch; the first click moves along when inside, then the line touches its
    // arcs again.
    void stretchInWindow(C_box window, C_point shift) override;
    // The ends inside the polygon move, nothing else: no attached line, no click point, no
    // touching again.
    void movePoint(const C_point_list &polygon, C_point shift) override;

private:
    // Every arc related with code 24 writes its tangent into the line.
    void fitToArcs();

    C_point click_first;
    C_point click_second;
};

// Enters the tangent line into the element factory under its record type.
void registerTangentLineElement();

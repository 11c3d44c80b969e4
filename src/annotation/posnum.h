#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry_records.h"

#include <cstdint>

class C_address_map;
class C_instream;
class C_outstream;

// The position number of a part: the number as a one-line text, optionally inside a circle (the
// balloon), and a leader from the point on the part (p1) to the circle (p2). The balloon names
// the element its leader points at (relation code 26); it does not own it and forgets it when
// that relation goes away.
class C_posnum : public C_attr_geometric
{
public:
    static constexpr int typeCode = typePosnum;
    static constexpr int16_t relationCode = 26;

    // The reader's balloon: the settings' attributes, empty geometry and no reference.
    C_posnum();
    // The balloon with the current text style around the text position, its leader from p1.
    C_posnum(const C_point &p1, const C_point &textPosition, C_geometric *reference, int number,
             short circle);
    C_posnum(const C_posnum &other);
    C_posnum(C_posnum &source, C_address_map &map);

    int getNumber() const { return number; }
    C_geometric *getReference() const { return reference; }
    short getCircle() const { return circle; }
    const C_line_geometry &getLeader() const { return leader; }
    const C_arc_geometry &getCircleGeometry() const { return circleGeometry; }
    const C_text_params &getTextParams() const { return textParams; }

private:
    int number = 0;
    short circle = 0;
    C_geometric *reference = nullptr;
    C_line_geometry leader;
    C_arc_geometry circleGeometry;
    C_text_params textParams;
};

// Enters the balloon into the element factory.
void registerPosnumElement();

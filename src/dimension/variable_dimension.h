#pragma once

#include "dimension/dimension.h"
#include "elements/driving_dimension.h"
#include "foundation/strings.h"

#include <cstdint>

// A dimension that carries a named variable whose value drives the drawing. Applying a value
// moves one or both measured points so that the dimension measures it; the elements bound to
// it (it holds +21 towards those whose first point or whole follows, +22 towards those whose
// second point follows) then follow through its transformation. The fix point says which end
// stays: 1 p1, 2 p2, 3 neither (both ends move symmetrically and nothing follows), 4 neither
// (the elements on either side follow the end on their side); any other value moves nothing.
class CVARDIM : public CDIMENSION, public C_driving_dimension
{
public:
    static constexpr int typeCode = typeVariableDimension;

    // A dimension of the current style with no name, no values and no fix point.
    CVARDIM() = default;
    // The copy with an address map: name, fix point and both values; not changed.
    CVARDIM(CVARDIM &source, C_address_map &map);

    int type() override { return typeCode; }

    const C_string &getMarkName() const { return markName; }
    void setMarkName(const C_string &name)
    {
        noteChange();
        markName = name;
    }
    void setFixPoint(uint8_t fix)
    {
        noteChange();
        fixPoint = fix;
    }
    // The value the drawing file stores.
    double getValue() const { return storedValue; }
    void setValue(double value)
    {
        noteChange();
        storedValue = value;
    }
    double getWantedValue() const { return wantedValue; }
    // In user units: degrees for an angle, drawing length times element scale for the others.
    void setWantedValue(double value)
    {
        noteChange();
        wantedValue = value;
    }
    // The point the last application moved away from.
    const C_point &getMovedFrom() const { return point; }

    // Moves the measured points so that the dimension measures the wanted value and marks the
    // dimension changed. An angle is brought into 0..360 degrees first; a wanted value of 0
    // keeps the present measure. A value that is not a number or beyond what a drawing holds
    // changes nothing.
    void applyValue();
    // The application has been followed: from now on nothing follows it again.
    void settle() { changed = 0; }
    // Whether the dimension takes the value, tried without changing it: a value above 0 that
    // applyValue applies, with the measured points left within the drawing's coordinates. 0
    // (which applyValue reads as the present measure) and a negative value (which would turn
    // the drawing inside out) are not taken.
    bool takesValue(double value);
    // Applies the wanted value; the elements bound to it follow once, then what depends on
    // them, and the dimension settles.
    void applyAndFollow();
    // What the dimension measures now, in the units of the wanted value.
    double measuredValue() { return measure(0) * userUnitFactor(); }
    // The elements bound to the dimension.
    void collectFollowers(C_element_list &out);

    // ---- what the driven elements ask ----
    C_matrix getTransformation() override;
    // The kind without the axonometry bit.
    int getType() override { return kind(); }
    int getFixPoint() override { return fixPoint; }
    int sideOf(const C_point &p) override;
    uint8_t isChanged() override { return changed & 0x01; }

    // A new plain dimension in this one's place, owned by the caller: the record, the relations
    // but the driving ones, the element scale, and the measured value as its text ("*" as a
    // fixed text when the geometry does not reach the wanted value).
    CDIMENSION *toDimension();
    // The plain dimension an erased variable dimension comes back as: the stored value applied.
    C_geometric *detachPartners() override;

    // Another variable dimension with the same name (or an empty one), fix point and changed
    // mark that is a copy as a dimension.
    bool isaCopyOf(C_geometric *other) override;
    void print() override;
    C_geometric *copyWithMap(C_address_map &map) override;
    // The dimension's record followed by the name, the stored value and the fix point; in the
    // output modes beyond the drawing and exchange files nothing at all.
    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;

private:
    // Degrees for an angle, else the element scale: what turns a measure into user units.
    double userUnitFactor();
    void moveFirstStays(double r, double d);
    void moveSecondStays(double r, double d);
    void moveSymmetric(double r, double d);
    void moveBothSides(double r, double d);
    // The elements bound to the dimension follow its last application, each once.
    void moveFollowers(C_element_list &moved);

    C_string markName;
    uint8_t fixPoint = 0;
    uint8_t changed = 0;
    C_point point;
    double storedValue = 0.0;
    double wantedValue = 0.0;
};

#pragma once

#include "database/attr_geometric.h"
#include "foundation/geometry.h"

#include <cstdint>

class C_instream;
class C_outstream;

// What the elements that mark one position share: the position answers every point query,
// moves with the transformations and stretches, and gives the box of a small square about it.
class C_point_element : public C_attr_geometric
{
public:
    const C_point &getPosition() const { return position; }

    // A square of 0.04 about the position.
    void getBox(C_box &box) override;
    // A coordinate that is not a number.
    bool isInvalid() override;

    // Point queries: distances to the position, and the position as every point asked for.
    double distance(const C_point &q) override;
    double distanceSquared(const C_point &q) override;
    double distance2(const C_point &q) override;
    double lot(C_point q) override;
    void nearestPoint(C_point &out, const C_point &q) override;
    void nearestPoint2(C_point &out, const C_point &q) override;
    void lotPoint(C_point &out, C_point q) override;
    void significantPoint2(C_point &out) override;
    uint8_t whichPoint(C_point q) override;
    // The out list is emptied (its points freed); a copy of the position goes into it when the
    // position lies inside the polygon.
    void insidePolygon(const C_point_list &polygon, C_point_list &inside) override;
    // The dimension's point that this element gives: the first when the record's first element
    // is this one, else the second when its second is; message 200 otherwise.
    void modifyDim(C_dim_record &record, C_point pick, double side) override;

    // Moves and copies; the owning group widens its box.
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    // The position moves when it lies strictly inside the window.
    void stretchInWindow(C_box window, C_point displacement) override;
    // The position moves when it lies inside the polygon.
    void movePoint(const C_point_list &polygon, C_point displacement) override;

protected:
    C_point_element() = default;
    explicit C_point_element(const C_point &position) : position(position) {}
    C_point_element(const C_point_element &other)
        : C_attr_geometric(other), position(other.position)
    {
    }
    C_point_element(C_point_element &source, C_address_map &map)
        : C_attr_geometric(source, map), position(source.position)
    {
    }

    // The translator file's two value lines of the position, or its two doubles.
    void storePosition(C_outstream &out, bool translator) const;
    // The two doubles; a coordinate written as infinity reads back as 0. False when cut short.
    bool retrievePosition(C_instream &in);
    // An x through the position with arms reaching d along both axes, and a circle of radius d.
    void drawDiagonalCross(C_display *display, const C_pen_record &pen, T_drawmode mode, double d);
    // A full circle of the radius about the position.
    void drawCircle(C_display *display, const C_pen_record &pen, T_drawmode mode, double radius);
    // The pen these marks are drawn with: solid, the thin pen, the colour the element is drawn in.
    C_pen_record markPen() const;

    C_point position;

private:
    void moveBy(const C_point &displacement);
};

#pragma once

#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

#include <string>

class C_geometric;

// The pieces of a sheet-metal blank: a copy of the geometry of a picked line or arc of the
// drawing, kept in the blank's lists. A piece remembers the element it was made from (never
// owned) and can be turned round so that it starts at a given point, which is how the blank
// chains its pieces. Pieces never enter a drawing.
class C_blech_geometric
{
public:
    explicit C_blech_geometric(C_geometric *source) : source(source) {}
    virtual ~C_blech_geometric() = default;
    C_blech_geometric(const C_blech_geometric &) = delete;
    C_blech_geometric &operator=(const C_blech_geometric &) = delete;

    C_geometric *getSource() const { return source; }

    // When the piece has an end at p: turns the piece to start there, moves p to its far end
    // and answers non-zero (an arc answers 2 when it was turned); else 0 and nothing changes.
    virtual int swap(C_point &p) = 0;
    // When the other piece is this one run the other way, this piece takes over its geometry,
    // that is its direction.
    virtual void adoptDirectionOf(const C_blech_geometric &other) = 0;
    // The start and the end point.
    virtual void set_points(C_point &start, C_point &end) const = 0;
    // The piece's line of the description file, without its line end; every coordinate is
    // multiplied by the drawing scale n of 1:n.
    virtual std::string descriptionLine(double scale) const = 0;

private:
    C_geometric *source;
};

class C_blech_line : public C_blech_geometric
{
public:
    C_blech_line(const C_line_geometry &geometry, C_geometric *source)
        : C_blech_geometric(source), geometry(geometry)
    {
    }
    const C_line_geometry &getGeometry() const { return geometry; }

    int swap(C_point &p) override;
    void adoptDirectionOf(const C_blech_geometric &other) override;
    void set_points(C_point &start, C_point &end) const override;
    // "1" and the start and end point.
    std::string descriptionLine(double scale) const override;

private:
    C_line_geometry geometry;
};

// An arc piece runs counter-clockwise for a positive span. A full circle (a span beyond one turn
// in either sense, as full-circle elements mark it) becomes one positive turn.
class C_blech_arc : public C_blech_geometric
{
public:
    C_blech_arc(const C_arc_geometry &geometry, C_geometric *source);
    const C_arc_geometry &getGeometry() const { return geometry; }
    bool isClockwise() const { return clockwise; }
    C_point startPoint() const;
    C_point endPoint() const;

    int swap(C_point &p) override;
    void adoptDirectionOf(const C_blech_geometric &other) override;
    void set_points(C_point &start, C_point &end) const override;
    // "2" (clockwise) or "3" (counter-clockwise), the centre, the start and the end point.
    std::string descriptionLine(double scale) const override;

private:
    void setSpan(double span);

    C_arc_geometry geometry;
    bool clockwise = false;
};

#pragma once

#include "foundation/geometry.h"

#include <span>

// Where the strokes of a dimension's piece go: the display of a drawing, or the lines of the
// group a dimension is exploded into.
class C_dimension_strokes
{
public:
    virtual ~C_dimension_strokes() = default;
    virtual void moveTo(const C_point &p) = 0;
    virtual void lineTo(const C_point &p) = 0;
    void stroke(const C_point &from, const C_point &to)
    {
        moveTo(from);
        lineTo(to);
    }
    // Fills the closed outline where the strokes go to a device that fills areas; false where
    // they do not, and the caller strokes its own fill.
    virtual bool fill(std::span<const C_point>) { return false; }
    // Whether a fill made by fill() is bounded by lines of its own, so that its outline needs
    // no strokes of its own.
    virtual bool fillHasOutline() const { return false; }
};

#pragma once

#include "blank_contour.h"

#include <string>
#include <string_view>
#include <vector>

// The flat blank of a bent strip: the length of the neutral fibre over the straight legs and the
// bends, the sheet's width, and where each bend's line lies along the length. The flat blank of
// a tray: the bottom with a flap of each wall's developed length on the edge it stands on. The
// corrected flat pattern of a correction: each bend drawn at its arc's length made as long as
// it develops.

// The shop's own factors of the neutral fibre: within a range of the ratio r/s of inner bend
// radius to thickness, the factor k of that range. Ratios outside every range take the factor of
// DIN 6935.
class C_bend_factors
{
public:
    // Reads the table text: a line "from to k" gives the ratios from <= r/s < to the factor k; '#'
    // begins a comment, empty lines are skipped; the first range holding a ratio wins. False, with
    // the reason in the error text, for a malformed line, a range that is empty or not finite, a
    // factor outside 0 to 1, or more ranges than a table holds.
    bool read(std::string_view text, std::string &error);

    // The factor for the inner radius r and the thickness s (s > 0).
    double factor(double r, double s) const;

private:
    struct C_range
    {
        double from;
        double to;
        double k;
    };
    std::vector<C_range> ranges;
};

// DIN 6935: k = 0.65 + 0.5 lg(r/s) up to r/s = 5, 1 beyond; held within 0 to 1, so that a sharp
// bend (r = 0) puts the neutral fibre on the inner face.
double dinBendFactor(double r, double s);

struct C_flat_blank
{
    double length = 0.0;
    double width = 0.0;
    // The distance of each bend's line (the middle of its bend zone) from the blank's start.
    std::vector<double> bendLines;
};

// Develops the strip: the pieces must form one chain, each starting where the one before ended,
// and meet without a corner; each arc is a bend. Drawn with outer faces, an arc is the outer face
// of a bend that turns as the chain's first bend does, the inner face of one that turns the other
// way. False, with the reason in the error text, when
// they do not, when an arc is a full circle or its radius is less than the sheet allows, or when
// there is no piece.
bool developStrip(const C_blank_contour &contour, const C_bend_factors &factors,
                  C_flat_blank &blank, std::string &error);

// A flat blank as it is drawn: the pieces of its outline and its bend lines.
struct C_blank_drawing
{
    std::vector<C_blank_piece> outline;
    std::vector<C_blank_piece> bendLines;
};

// The strip's blank drawn from the origin: the rectangle of length by width, and each bend's
// line across the width.
C_blank_drawing stripDrawing(const C_flat_blank &blank);

// Develops the tray: the area is its bottom seen from above, a closed chain of lines and arcs,
// each piece starting where the one before ends. A cut's first piece names the line edge of the
// area that the wall stands on, its further pieces are the wall's profile in section from the
// bottom's edge, developed as a strip (a first arc is the bend out of the bottom). The blank is
// the bottom's outline where each edge with a wall is replaced by the three outer sides of its
// flap, the rectangle of the edge's length extended outward by the wall's developed length; the
// corners between flaps stay open. Each bend of the wall becomes one bend line across the flap:
// the edge where the wall folds sharply, the middle of the bend zone where it begins with an arc.
// False, with the reason in the error text, for an area that is empty or not closed or has a
// line without length, a cut without a profile or whose start piece is no line edge of the area,
// two walls on one edge, or a profile that cannot be developed.
bool developTray(const C_blank_contour &contour, const C_bend_factors &factors,
                 C_blank_drawing &drawing, std::string &error);

// Corrects a flat pattern drawn by hand: it was drawn unfolded from the start point towards +x
// with every piece of the profile (the contour's pieces, one chain) at its drawn length. Bend i
// lies at the drawn distance d_i from the start, to the middle of its arc; its correction D_i is
// its neutral fibre less its drawn arc length. Each point of the pattern beyond start.x + d_i
// moves along x by D_i, added up over the bends it lies beyond: a line moves its ends, an arc
// moves whole by the shift of its centre. A bend line, at the middle of each corrected bend zone,
// spans the height of the corrected pattern. False, with the reason in the error text, for a
// pattern or profile without pieces, or a profile that cannot be developed.
bool developCorrection(const C_blank_contour &contour, const C_bend_factors &factors,
                       C_blank_drawing &drawing, std::string &error);

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The description of a bent sheet-metal part that the program writes as "blech.kontur": the
// sheet's thickness and width, how the drawn profile is measured, the kind of blank and its
// pieces: the profile of a strip in the order of the chain; the bottom area of a tray and its
// cuts, each the start piece on an edge of the area followed by the wall's profile; the flat
// pattern of a correction, its start point and the bent profile.

struct C_blank_point
{
    double x = 0.0;
    double y = 0.0;
};

// A line from start to end, or an arc around centre from start to end, clockwise or not.
struct C_blank_piece
{
    enum class T_kind { line, clockwiseArc, counterClockwiseArc };
    T_kind kind = T_kind::line;
    C_blank_point centre;
    C_blank_point start;
    C_blank_point end;
};

struct C_blank_contour
{
    enum class T_art { strip, tray, correction };
    double thickness = 0.0;
    double width = 0.0;
    // "MASS: MAXIMAL": the drawn pieces are one face of the sheet, outside the first bend; else
    // the sheet's middle.
    bool outerFaces = false;
    T_art art = T_art::strip;
    // The pieces of a strip, or of a correction's profile (after its "SCHNITT: ").
    std::vector<C_blank_piece> pieces;
    // The pieces after "FLAECHE: ": a tray's bottom, a correction's flat pattern.
    std::vector<C_blank_piece> area;
    // A tray: after each "SCHNITT: " the pieces of one cut.
    std::vector<std::vector<C_blank_piece>> cuts;
    // A correction: where its pattern starts, from "START: x y".
    C_blank_point start;
};

// Coordinates, thickness and width beyond this are refused: no part is that large, and the
// development stays far from overflow.
inline constexpr double largestBlankNumber = 1e7;
// More pieces than this, in all sections together, are refused.
inline constexpr std::size_t mostBlankPieces = 10000;

// Reads the text of a description file into the contour. False, with the reason (the line
// number and what is wrong) in the error text, for a malformed header or piece line, a number
// that is not finite or beyond the bound, a thickness that is not positive, a width that is not
// positive for a strip (the other kinds have none), a tray or correction without its
// "FLAECHE: " line or with a piece before it, a correction without "START: x y" before it or
// with a second "SCHNITT: ", or too many pieces.
bool readBlankContour(std::string_view text, C_blank_contour &contour, std::string &error);

// The pieces of the program's text files, shared with the table of bend factors: the lines of a
// text (split at LF, a CR before it dropped), the words of a line (split at blanks and tabs), and
// a word as a number in the C notation, finite and within the bound, whatever the locale.
std::vector<std::string_view> blankLines(std::string_view text);
std::vector<std::string_view> blankWords(std::string_view line);
std::optional<double> blankNumber(std::string_view word);

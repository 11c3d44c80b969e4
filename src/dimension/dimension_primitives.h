#pragma once

#include "foundation/geometry.h"
#include "foundation/geometry_records.h"
#include "foundation/strings.h"

#include <string>
#include <vector>

class C_attr_geometric;
class C_outstream;

// The name of the exported dimension's layer, "layerN" when the layer has none: set by
// CDIMENSION::writePrimitives before any piece is written.
extern C_string exportLayerName;

// Writes the pieces of one exported dimension to the translator file: form 1 as primitive
// blocks ("#d_line 0" ... "#EOE"), any other form as element records with record numbers.
// Every piece is on the dimension's layer, in line type 0 and in the pen it is given.
class C_primitive_writer
{
public:
    C_primitive_writer(C_outstream &out, short form, const C_attributes &dimension);
    bool blocks() const; // form 1
    void line(const C_point &a, const C_point &b, int pen = 1); // line type 0
    // Block: centre, start, end points; element: "#arc" with its sign ("#cir" for a full turn).
    void arc(const C_arc_geometry &arc, int pen = 1);
    // Always the element record "#cir": the element form's point ends and markers.
    void circle(const C_point &centre, double radius, int pen = 1);
    // Block: "#d_string_angle 0" with the text line (up to its first line break), angle, height,
    // widthValue, position. Element: the text element record; fontLine is "#0" or "#0 <font>";
    // the count is the number of characters written on the text line.
    void text(const C_text_params &params, double widthValue, int pen, const char *fontLine = "#0");
    // Block: "#d_nonfill_triangle 0" in pen 1; element: the lines tip-a, tip-b and a-b.
    void triangle(const C_point &tip, const C_point &a, const C_point &b);
    C_outstream &stream();
    // The translator record numbers the element records took, in the order written.
    const std::vector<int> &recordNumbers() const { return numbers; }

private:
    // The attributes of a piece: the dimension's with the pen and line type 0.
    C_attributes pieceAttributes(int pen) const;
    // Lines 1 to 5 of a block: keyword, export layer name and number, visibility, pen colour.
    void openBlock(const char *keyword, int pen);
    // The piece's line attributes and "#EOE".
    void closeBlock(C_attr_geometric &piece);
    void point(const C_point &p);
    void textLine(const std::string &text);
    // Keeps the number the next element record takes.
    void noteRecord();

    C_outstream &out;
    short form;
    C_attributes dimension;
    std::vector<int> numbers;
};

#pragma once

#include "database/geometric.h"
#include "foundation/handler.h"
#include "foundation/geometry.h"

#include <string>
#include <string_view>
#include <vector>

class C_group;
class C_text;

// The punching program of a sheet for an NC punching machine: a text file of records, one a line.
// The sheet is a window of the drawing; every coordinate is written relative to the window's
// lower-left corner. The program holds, in this order, a header, the texts of the sheet as
// marking blocks, the punch hits (circles with axes carrying a tool number in their tag "PIK"),
// the outline of the sheet (lines, arcs and ellipses cut at the window, ordered by pen and into
// chains) and the sheet size.

// The tag that holds the punching tool of a circle with axes, or of a group standing for the first
// circle with axes among its direct members. Its value is the tool number 1 to 32; an empty or
// missing value means no tool.
inline constexpr const char *punchToolTag = "PIK";
inline constexpr int largestPunchTool = 32;

// The tool number in the element's tag: 0 when the tag is missing or empty, a text that is no
// number also 0; values beyond the range of int are held at its ends.
int punchToolOf(C_geometric *element);

// The centre of the circle with axes itself, or of the first circle with axes among a group's
// direct members. False (centre unchanged) for anything else.
bool findPunchCircle(C_geometric *element, C_point &centre);

struct C_punch_hit
{
    C_point centre;
    int tool = 0;
};

// What a sheet holds, gathered from the drawing. The outline pieces are new elements that the
// lists own and delete; the texts belong to the drawing.
struct C_punch_lists
{
    C_punch_lists() = default;
    C_punch_lists(const C_punch_lists &) = delete;
    C_punch_lists &operator=(const C_punch_lists &) = delete;
    ~C_punch_lists() { contour.deleteAll(); }

    C_element_list contour;
    std::vector<C_text *> texts;
    std::vector<C_punch_hit> hits;
};

// Walks the group's members, oldest first, whose box meets the window, descending into plain
// groups. A member with a tool tag becomes a hit when its circle's centre lies strictly inside
// the window (message 783 when it has no circle with axes); texts and field texts lying inside
// the window become text blocks; lines, arcs and ellipses inside it join the outline as copies,
// and those crossing its border as the pieces inside it. Ellipses join as circular arcs. Every
// other element is left out.
void collectPunchHits(C_group *group, const C_box &window, C_punch_lists &lists);

// Moves the outline pieces into the ordered list, pen 0 first, each pen's pieces as chains joined
// end to end (pieces are reversed where a chain needs it).
void orderByPen(C_element_list &contour, C_element_list &ordered);

// The outline records of the ordered pieces: a tool line "WZ" at every pen change, a move "M" to
// where a piece starts unless the previous one ended there, "D" for a line, "OK" for a full
// circle and "OBM" for an arc.
void writePunchContour(std::string &out, C_point origin, const C_element_list &ordered);

// A marking block for every non-empty line of every text; a block repeats an attribute only when
// it differs from the one written before.
void writePunchTexts(std::string &out, C_point origin, const std::vector<C_text *> &texts);

// The next line of a text: what lies before the next line feed of rest, rest then continuing
// behind it. False once rest is empty.
bool nextTextLine(std::string_view &rest, std::string_view &line);

// The program up to the end of the outline ("END"), for the window of the group.
std::string punchProgramBody(C_group *group, const C_box &window);
// The closing sheet section.
std::string punchProgramSheet(double width, double height);

// The steps of the punching commands.

// Command 188: the picked element is flashed and its tool number asked (0 to 32, asked again
// while outside) and stored in its tag; 0 empties the tag. Message 783 when the element is no
// circle with axes nor a group holding one.
class A_punch_tool : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Command 192: the program of the window between the two latest points is written to
// "~plot/<name>.txt" under the name asked; the sheet size is asked before the file is saved.
class A_punch_program : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

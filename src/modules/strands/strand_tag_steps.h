#pragma once

#include "drafting/transforms/stretch_steps.h"
#include "foundation/handler.h"

#include <string>
#include <utility>

// The steps that read the tags of a picked element and keep the length tags of strand pieces
// right when a stretch changes them.

// Shows the picked element's tag of the given name in a message box as Tag <name>="<value>",
// the value cut to 100 characters (empty for a tag the element lacks; an empty name shows the
// list of all its tags). The element flashes first. Answers 1 when nothing was picked, else 0.
class A_show_tag : public A_handler
{
public:
    explicit A_show_tag(std::string tagName) : tagName(std::move(tagName)) {}
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    std::string tagName;
};

// Sums the lengths of the strand pieces among the direct members of the picked group and shows
// the sum. Nothing picked, an element that is no group, or a group without a strand piece among
// its members: message 920 and 1; else 0.
class A_sum_strand_lengths : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The window stretch over strands: the straight pieces the stretch touches (a selected piece or
// a member of one, whose two ends can be found) are stretched and measured again, their
// "ST.LAENGE" set to the new distance of their ends at the drawing scale. The undo record is
// discarded, since an undo would not give the old lengths back. No straight piece among the
// selected elements: message 925 and 1, nothing stretched. A piece whose ends are lost after
// the stretch keeps its old length, the others are measured all the same; message 928 tells it
// once and the step answers 1. Else 0.
class A_stretch_strands : public A_stretch_window
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The same with the fence stretch, over every piece with a "ST.LAENGE" that the stretch
// touches; lost ends are told with message 925.
class A_move_strand_points : public A_stretch_polygon
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

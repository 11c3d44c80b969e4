#pragma once

#include "foundation/system_function.h"

class C_system_function_registry;

// The functions that work on the selection list of the current drawing, or that choose which
// command to start from the state of the selection or the settings. Starting a command goes
// through the command launcher (function 20); a command the program does not have starts
// nothing and answers as the launcher does.

// Starts the command of the code (0..11): one when the selection is empty, another when it is
// not. Other codes start nothing and answer 0.
class D_selection_command : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Gives the selected elements one current setting, after a yes to the code's question (0..19):
// pen, line type, element scale (the drawing scale), text font, dimension font, colour, the text
// style values one by one or all together, the dimension style values, the hatch style, and
// (code 7) a fill colour asked as a number. Code 19 gives every text of the drawing the text
// style. Only elements on editable layers change, and except for the scale only shown ones; a
// selected group passes the value on to its members, and only when all of them are on editable
// layers. A no, a cancel, or a fill colour that is no number or names none of the colours file
// changes nothing.
class D_apply_attributes : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Starts the resize command that the two resize settings choose: absolute and symmetric, absolute
// only, symmetric only, or neither.
class D_resize_command : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Asks the bend factor of the pipe constructions (bend radius over nominal width) until it is
// above 0.5, so the inner wall of a bend keeps a radius; a cancel keeps the old factor.
class D_construct_factor : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The centre-line switch of the construction routines: text '0' off, '1' on, '2' over; any
// other text changes nothing.
class D_construct_switch : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The curve-snap switch of the construction point input, switched as D_construct_switch.
class D_construct_switch2 : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Without a selection the command that makes one; with one the transformation of the selection
// (function 100).
class D_selection_or_command : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The selection becomes every element of the hot group on an editable layer that lies inside
// the box of the drawing, each drawn highlighted. With the groups open, the members of plain
// groups are taken in place of their groups.
class D_select_all : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Starts the command that takes the direction from a line, unless the direction is taken from an
// element already (bit 0x20 of the dimension style's direction mode): then it answers 0.
class D_views_command : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

inline constexpr int textEditorChoiceFunction = 121;

// A radio entry of the side panel that the text-editor choice presses and releases.
class C_pressable_entry
{
public:
    virtual ~C_pressable_entry() = default;
    // Shown pressed (1) or released (0).
    virtual void setPressedState(int pressed) = 0;
};

// Recorded by the radio entries as they are pressed: an entry of function 121 is the calling
// entry, with the member of its group pressed before it; any other radio entry clears the
// calling entry. An entry that goes is forgotten.
void recordTextEditorEntries(C_pressable_entry *calling, C_pressable_entry *previous);
void clearTextEditorCallingEntry();
void forgetTextEditorEntry(C_pressable_entry *entry);

// With the text-editor loop setting on, the command that edits texts one after another. Else the
// one-text edit, with the radio entry that called the function released and the entry pressed
// before it pressed again, so the group shows the choice that stays.
class D_text_editor_choice : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The shown candidate of the tangent and fillet commands leaves the canvas, and the elements it
// crossed are drawn again: erasing paints the background colour, which would cut gaps into them.
void eraseShownCandidate();

// Removes the candidate solutions the tangent and fillet commands offer: when one is shown it is
// erased, every candidate is deleted and the list is emptied. Without a shown candidate nothing
// happens. Answers 0.
class C_clear_candidates : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Functions 16, 22, 65, 85, 86, 87, 99, 113, 117 and 121.
void registerSelectionFunctions(C_system_function_registry &registry);

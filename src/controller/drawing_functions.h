#pragma once

#include "foundation/system_function.h"

class C_system_function_registry;

inline constexpr int quitFunction = 1;

// The functions that end the program or discard the drawing guard unsaved work: a "no" (the
// default button) to their question leaves everything as it was and answers 0. Where the
// settings write-protect opened drawings, they delete the lock files the program holds.

// Ends the program (function 1). A changed drawing asks message 45 first, in batch runs too,
// with save, discard and cancel: save runs the file commands' save (function 13, command 48) and
// the program ends only when the drawing was saved; cancel keeps the program running.
class D_quit : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Discards the drawing and starts an empty one (function 43). A changed drawing asks message 203
// (496 while not all layers are unlocked) unless messages are off, as in batch runs, where it is
// discarded without a word. The running command starts again, a suspended one is dropped, the
// canvas shows the drawing area, the origin goes to (0, 0), the drawing's names and the layer
// names are emptied and the window's title names the process. The groups-open setting stays.
class D_new_drawing : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Deletes every element of a kind from the hot group and the groups in it (function 44): code 0
// construction lines, 1 point markers, 2 the other auxiliary elements, 3 arcs and circles with
// axes of a span of at most 0.0001; any other code nothing, without a question. It asks first:
// message 679, 947, 1285 or 1291 by code, 496 while not all layers are unlocked. Groups
// themselves stay.
class D_delete_kind : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Gives back the element deleted last (function 60).
class D_restore_deleted : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Empties the selection and deletes the element inserted last (function 64).
class D_delete_last : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

inline constexpr int undoFunction = 71;
inline constexpr int redoFunction = 138;

// Takes the drawing one state back (function 71) or forward again (function 138) in the drawing
// history. The running command starts again and a suspended one is dropped, as with a new
// drawing, since they hold elements of the drawing replaced; the view stays and the drawing is
// shown anew. With no state to go to, message 1644 or 1645 says so on the prompt row.
class D_undo : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

class D_redo : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Functions 1, 43, 44, 60, 64, 71 and 138.
void registerDrawingFunctions(C_system_function_registry &registry);

#pragma once

#include "foundation/handler.h"
#include "foundation/strings.h"

#include <memory>

class C_drawing_ref;
class C_system_function_registry;

// The steps of the drawing-reference commands. A drawing reference of the first kind (type 32)
// links a document of the spreadsheet program, one of the second kind (type 34) a document of the
// word processor; the document's path is the reference's second name, so the referenced drawing's
// own file name stays what the reference reads its drawing from. None of the steps records undo,
// apart from the delete, which is the common delete step.

// The prototype of each kind that functions 120 and 123 prepared from a drawing file; null before
// the first. While there is one it is the store's placement copy, which the placing preview shows.
C_drawing_ref *referencePrototype(int type);
void setReferencePrototype(int type, std::unique_ptr<C_drawing_ref> prototype);

// A copy of the kind's prototype goes into the drawing at point 1, turned toward point 0
// (unturned when the two are equal), with the document chosen in the file selector (kind 3, or 7
// and 8 with the automatic file-name extension) or typed at the kind's prompt, expanded. Then the
// collected input holds point 1 and the copy; answer 0. Nothing is placed, answer 0, when the
// choice is cancelled, or when there is no prototype of the kind, which a message says.
class A_place_reference : public A_handler
{
public:
    explicit A_place_reference(int type) : type(type) {}
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    int type;
};

// The picked reference's document is asked anew at its kind's prompt, the present one offered;
// the expanded answer becomes its document. Cancelled: unchanged, answer 1; else 0.
class A_rename_reference : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked reference's document is opened in its kind's program without waiting. The path
// comes from drawing data: it must name an existing file, and reaches the program as one
// absolute argument, so that it can never read as an option. A missing document or a program
// that cannot be started is said. Answers 0.
class A_open_reference : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Functions 120 and 123 load the drawing file named by the text (with the settings' symbol
// factor) as the prototype of the first or second kind and start command 280 or 283; message
// 1123 when the file cannot be loaded. Without a text the drawing is chosen in the file selector,
// or typed at prompt 1320 while the file commands ask through the input line; cancelled,
// nothing changes.
void registerReferenceFunctions(C_system_function_registry &registry);

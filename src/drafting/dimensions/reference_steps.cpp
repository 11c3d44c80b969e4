#include "drafting/dimensions/reference_steps.h"

#include "drafting/dimensions/dimension_checks.h"
#include "inputs/group_placing_steps.h"
#include "controller/asm_data.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "elements/drawing_ref.h"
#include "exchange/file_commands.h"
#include "exchange/outside_programs.h"
#include "exchange/file_selection.h"
#include "foundation/system_function.h"
#include "inputs/new_elements.h"
#include "platform/folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

constexpr int messageDrawingUnreadable = 1123;
constexpr int messageNoDocument = 1317;
constexpr int messageNoPrototype = 1318;
constexpr int promptDrawingToReference = 1320;

// The selector's file kinds: any file, or with the automatic extension the documents of the
// spreadsheet program and of the word processor.
constexpr int kindAnyFile = 3;
constexpr int kindSpreadsheet = 7;
constexpr int kindTextDocument = 8;
// The selector's modes: a name that need not exist yet, a file to be read.
constexpr int selectorModeName = 0;
constexpr int selectorModeRead = 1;
constexpr int kindDrawing = 0;

// What tells the two kinds apart: their type code, the command that places them, the prompt that
// asks for a document and the program that opens one.
struct C_reference_kind
{
    int type;
    int placingCommand;
    int namePrompt;
    int selectorKind;
    T_outside_program program;
};

constexpr C_reference_kind spreadsheetKind{C_drawing_ref::typeCode, 280, 1119, kindSpreadsheet,
                                           T_outside_program::spreadsheet};
constexpr C_reference_kind documentKind{C_drawing_ref2::typeCode, 283, 1134, kindTextDocument,
                                        T_outside_program::wordProcessor};

const C_reference_kind &kindOf(int type)
{
    return type == C_drawing_ref2::typeCode ? documentKind : spreadsheetKind;
}

std::unique_ptr<C_drawing_ref> spreadsheetPrototype;
std::unique_ptr<C_drawing_ref> documentPrototype;

std::unique_ptr<C_drawing_ref> &prototypeSlot(int type)
{
    return type == C_drawing_ref2::typeCode ? documentPrototype : spreadsheetPrototype;
}

C_drawing_ref *pickedReference(C_asm_data *data)
{
    C_geometric *picked = listedElement(data, 0);
    if (!picked)
        return nullptr;
    const int type = picked->type();
    if (type != C_drawing_ref::typeCode && type != C_drawing_ref2::typeCode)
        return nullptr;
    return static_cast<C_drawing_ref *>(picked);
}

bool usesFileSelector()
{
    return fileCommands() && fileCommands()->getUseFileSelector() != 0;
}

// The file chosen in the file selector, which starts in the current folder, expanded: false
// when nothing was chosen, or only a folder.
bool selectFile(int mode, int fileKind, C_string &name)
{
    C_file_selector *selector = fileSelector();
    if (!selector)
        return false;
    const C_selector_answer answer =
        selector->select(mode, currentFolder(), fileKind, T_selection::file);
    if (answer.exitCode != 1 || answer.file.length() == 0)
        return false;
    name = expandPath(answer.file.c_str());
    return true;
}

// The name typed at the prompt, the given name offered, expanded: false when cancelled.
bool askName(int prompt, C_string &name)
{
    C_string answer = name;
    if (C_message(prompt).inputText(answer) == 2)
        return false;
    name = expandPath(answer.c_str());
    return true;
}

bool chooseDocument(const C_reference_kind &kind, C_string &name)
{
    if (!usesFileSelector())
        return askName(kind.namePrompt, name);
    const int fileKind = settings().getAutoExtension() ? kind.selectorKind : kindAnyFile;
    return selectFile(selectorModeName, fileKind, name);
}

// The drawing a reference shows, when the menu names none.
bool chooseDrawing(C_string &name)
{
    if (!usesFileSelector())
        return askName(promptDrawingToReference, name);
    return selectFile(selectorModeRead, kindDrawing, name);
}

// Whether the document names an existing plain file (a name from a drawing may name a folder,
// a device or a pipe); its path as one absolute argument, which no program can take for an
// option.
bool documentArgument(const C_string &name, std::string &argument)
{
    std::error_code error;
    if (name.length() == 0 || !std::filesystem::is_regular_file(name.c_str(), error))
        return false;
    const std::filesystem::path absolute = std::filesystem::absolute(name.c_str(), error);
    if (error)
        return false;
    argument = absolute.string();
    return true;
}

// Function 120 or 123: the drawing file becomes the prototype of the kind, then the kind's
// placing command starts.
class C_reference_file_function : public C_system_function
{
public:
    C_reference_file_function(C_function_table *context, int type)
        : C_system_function(context), kind(kindOf(type))
    {
    }
    int execute(int, const char *text) override
    {
        C_string path = expandPath(text ? text : "");
        if ((!text || !*text) && !chooseDrawing(path))
            return 0;
        setReferencePrototype(kind.type, nullptr);
        T_nested_load result;
        std::unique_ptr<C_group> drawing =
            loadNestedDrawing(path.c_str(), settings().getSymbolFactor(), result);
        if (!drawing)
            return messageDrawingUnreadable;
        setReferencePrototype(kind.type, makePrototype(path, *drawing));
        return startCommand(getContext(), kind.placingCommand, "arg");
    }

private:
    std::unique_ptr<C_drawing_ref> makePrototype(const C_string &path, C_group &drawing) const
    {
        const double factor = settings().getSymbolFactor();
        if (kind.type == C_drawing_ref2::typeCode)
            return std::make_unique<C_drawing_ref2>(C_point(), 0.0, path, &drawing, C_string(""),
                                                    factor);
        return std::make_unique<C_drawing_ref>(C_point(), 0.0, path, &drawing, C_string(""),
                                               factor);
    }

    const C_reference_kind &kind;
};

class D_reference_file : public C_reference_file_function
{
public:
    explicit D_reference_file(C_function_table *context)
        : C_reference_file_function(context, C_drawing_ref::typeCode)
    {
    }
};

class D_reference2_file : public C_reference_file_function
{
public:
    explicit D_reference2_file(C_function_table *context)
        : C_reference_file_function(context, C_drawing_ref2::typeCode)
    {
    }
};

} // namespace

C_drawing_ref *referencePrototype(int type)
{
    return prototypeSlot(type).get();
}

// The placing preview shows the store's placement copy: the prototype while there is one.
void setReferencePrototype(int type, std::unique_ptr<C_drawing_ref> next)
{
    std::unique_ptr<C_drawing_ref> &prototype = prototypeSlot(type);
    if (prototype && placementCopy() == prototype.get())
        setPlacementCopy(nullptr);
    prototype = std::move(next);
    if (prototype)
        setPlacementCopy(prototype.get());
}

short A_place_reference::DoIt(C_asm_data *data, C_point, int)
{
    const C_reference_kind &kind = kindOf(type);
    C_drawing_ref *prototype = referencePrototype(type);
    if (!prototype || !currentDatabase()) {
        C_message(messageNoPrototype).show();
        return 0;
    }
    C_string document("");
    if (!chooseDocument(kind, document))
        return 0;
    auto *placed =
        static_cast<C_drawing_ref *>(placeTurnedCopy(*prototype, data, *data->getPoint(1)));
    placed->setSecondName(document);
    data->appendElement(placed);
    return 0;
}

short A_rename_reference::DoIt(C_asm_data *data, C_point, int)
{
    C_drawing_ref *picked = pickedReference(data);
    if (!picked)
        return 1;
    eraseFromCanvas(picked);
    C_string document = picked->getSecondName();
    const bool answered = askName(kindOf(picked->type()).namePrompt, document);
    if (answered)
        picked->setSecondName(document);
    drawOnCanvas(picked);
    return answered ? 0 : 1;
}

short A_open_reference::DoIt(C_asm_data *data, C_point, int)
{
    C_drawing_ref *picked = pickedReference(data);
    if (!picked)
        return 0;
    std::string argument;
    if (!documentArgument(picked->getSecondName(), argument)) {
        C_message(1, messageNoDocument, 2, picked->getSecondName().c_str(), 0).show();
        return 0;
    }
    startOutsideProgram(kindOf(picked->type()).program, argument);
    return 0;
}

void registerReferenceFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(120, makeSystemFunction<D_reference_file>);
    registry.registerFunction(123, makeSystemFunction<D_reference2_file>);
}

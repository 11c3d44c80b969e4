/*
 * Prepares a labelled symbol, places copies of it and moves or edits their labels. Function 96
 * loads the prototype and starts a placing command, whose handler copies it, may ask for a label
 * and leaves the copy in the collected input, where the move step finds it as if it had been
 * picked. Three file-wide variables link the steps: the prototype, and the saved text style with
 * its flag, which bracket the time a label's style is the current one.
 */
#include "drafting/texts/var_text_steps.h"

#include "inputs/group_placing_steps.h"
#include "annotation/text.h"
#include "annotation/var_text.h"
#include "controller/asm_data.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "devices/display.h"
#include "foundation/system_function.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <string>
#include <utility>

namespace {

constexpr int messageAskLabel = 748;
constexpr int messageSymbolUnreadable = 749;
constexpr int commandPlaceSymbols = 177;
constexpr int commandPlaceSymbolWithLabel = 178;
constexpr int varTextFileFunction = 96;
constexpr int varTextModeFunction = 97;

// Owned here, while the placement copy may point at the same object without owning it; replace it
// through setVarTextPrototype, which keeps the two in step.
std::unique_ptr<C_var_text> prototype;
C_text_params savedTextStyle;
bool textStyleSaved = false;

C_var_text *pickedVarText(C_asm_data *data)
{
    C_tlist_iterator<C_geometric> entries(*data->getElementList());
    C_geometric *picked = entries.next();
    if (!isElement(picked) || picked->type() != C_var_text::typeCode)
        return nullptr;
    return static_cast<C_var_text *>(picked);
}

// The label style a typed label takes: the dimension-text style with the dimension font.
C_text_params dimensionLabel(const C_string &text, const C_point &position)
{
    C_text_params params = *settings().getDimTextParams();
    params.font = settings().getDimStyle()->font;
    params.position = position;
    params.text = text;
    params.countLines();
    return params;
}

// The label without the line end that every text keeps, as the user sees and types it.
C_string typedForm(const C_string &text)
{
    std::string s = text.c_str();
    if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return C_string(s.c_str());
}

// Asks the placed copy's label; given, it becomes the current text style as well.
bool askVarText(C_var_text &placed)
{
    C_string answer("");
    if (C_message(messageAskLabel).inputText(answer) != 0)
        return false;
    const C_text_params label = dimensionLabel(answer, placed.getTextParams().position);
    // Erased before the label changes, while the copy still has the look that is on the canvas.
    eraseFromCanvas(&placed);
    placed.setTextParams(label);
    drawOnCanvas(&placed);
    saveTextStyle();
    settings().setTextParams(label);
    return true;
}

bool asksForLabel(int code)
{
    return code == 0 || code == 1 || code == 2 || code == 6;
}

class D_var_text_file : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override
    {
        // The old prototype goes first, so after a failed load there is none and A_place_var_text
        // answers 1 instead of placing the former symbol.
        setVarTextPrototype(nullptr);
        const C_string path = expandPath(text ? text : "");
        auto made = std::make_unique<C_var_text>(C_point(), 0.0, static_cast<int16_t>(code), path,
                                                 nullptr, C_text_params(), 0.0,
                                                 settings().getSymbolFactor());
        made->reloadSymbol();
        if (!made->getSymbol())
            return messageSymbolUnreadable;
        setVarTextPrototype(std::move(made));
        // Within 0 to 6 these are the codes for which asksForLabel is false, so the two must
        // change together: code 4 starts 177, code 6 starts 178.
        const bool labelledLater = code >= 3 && code <= 5;
        return startCommand(getContext(),
                            labelledLater ? commandPlaceSymbols : commandPlaceSymbolWithLabel,
                            "arg");
    }
};

class D_var_text_mode : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *) override
    {
        // A static member, so the mode holds for all labelled symbols; nothing is redrawn here.
        C_var_text::displayMode = static_cast<int16_t>(code);
        return 0;
    }
};

} // namespace

C_var_text *varTextPrototype()
{
    return prototype.get();
}

// The placing preview shows the store's placement copy: the prototype while there is one.
void setVarTextPrototype(std::unique_ptr<C_var_text> next)
{
    // The placement copy must be cleared before the assignment below destroys the object it points
    // to. A copy that is not the prototype is left alone here.
    if (prototype && placementCopy() == prototype.get())
        setPlacementCopy(nullptr);
    prototype = std::move(next);
    if (prototype)
        setPlacementCopy(prototype.get());
}

void saveTextStyle()
{
    // The exchange sets the flag and tells whether it was set already: with style A saved, a
    // second call while label style B is current returns at once and A is kept.
    if (std::exchange(textStyleSaved, true))
        return;
    savedTextStyle = *settings().getTextParams();
}

void restoreTextStyle()
{
    // Clearing the flag makes a second restore do nothing, as when the command ends after
    // A_move_var_text has already restored.
    if (std::exchange(textStyleSaved, false))
        settings().setTextParams(savedTextStyle);
}

short A_place_var_text::DoIt(C_asm_data *data, C_point, int)
{
    if (!prototype || !currentDatabase())
        return 1;
    auto *placed =
        static_cast<C_var_text *>(placeTurnedCopy(*prototype, data, *data->getPoint(1)));
    const int code = placed->getCode();
    if (code < 0 || code > 6)
        return 1;
    if (asksForLabel(code) && !askVarText(*placed))
        return 1;
    // pickedVarText reads the first element of this list, which is how the label step of command
    // 178 finds the new copy.
    data->appendElement(placed);
    return 0;
}

short A_preview_var_text::DoIt(C_asm_data *data, C_point, int)
{
    C_var_text *picked = pickedVarText(data);
    if (!picked)
        return 0;
    flashOnCanvas(picked);
    // A temporary text with the composed label erases just the label; the symbol keeps its data.
    C_text shown(picked->getAttributes(), picked->composedLabel());
    drawOnCanvas(&shown, 1);
    saveTextStyle();
    settings().setTextParams(picked->getTextParams());
    return 0;
}

short A_move_var_text::DoIt(C_asm_data *data, C_point, int)
{
    C_var_text *picked = pickedVarText(data);
    if (picked) {
        C_text_params label = picked->getTextParams();
        if (settings().isCoordRotated())
            label.angle = settings().getCoordRotation();
        label.position = *data->getPoint(0);
        picked->setTextParams(label);
        drawOnCanvas(picked);
    }
    // Outside the test, so the style comes back even when no symbol was found.
    restoreTextStyle();
    return 0;
}

short A_edit_var_text::DoIt(C_asm_data *data, C_point, int)
{
    C_var_text *picked = pickedVarText(data);
    if (!picked)
        return 1;
    eraseFromCanvas(picked);
    C_text_params label = picked->getTextParams();
    if (label.text.length() == 0) {
        C_point at;
        picked->significantPoint(at);
        label = dimensionLabel("", at);
    }
    C_string answer = typedForm(label.text);
    // Only the local label can have changed so far, so cancelling just needs the symbol drawn
    // again.
    if (C_message(messageAskLabel).inputText(answer) != 0) {
        drawOnCanvas(picked);
        return 1;
    }
    label.text = answer;
    label.countLines();
    picked->setTextParams(label);
    drawOnCanvas(picked);
    return 0;
}

void registerVarTextFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(varTextFileFunction, makeSystemFunction<D_var_text_file>);
    registry.registerFunction(varTextModeFunction, makeSystemFunction<D_var_text_mode>);
}

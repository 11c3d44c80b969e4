/*
 * Each execute here answers one numbered function: it reads the selection list or the settings,
 * then hands a command number to startCommand or does the work itself. Attribute changes look up
 * the code in a table, ask a question and run one shared walk over the selection with a filter and
 * a change function. The construction switches, the recorded radio entries and the candidate list
 * live outside the function objects, so they last from one call to the next.
 */
#include "controller/selection_functions.h"

#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "controller/type_sets.h"
#include "controller/window_functions.h"
#include "database/database.h"
#include "database/group.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "dimension/dimension.h"
#include "elements/construct_helper.h"
#include "foundation/format_ring.h"
#include "foundation/strings.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "surfaces/surface_host.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

namespace {

constexpr const char *launcherArgument = "arg";
constexpr int transformSelectionFunction = 100;

// ---- Choosing a command

// Function 16: the command by code, without and with a selection.
constexpr int commandsWithoutSelection[] = {64, 65, 66, 67, 68, 74, 75, 137, 139, 248, 296, 298};
// Both arrays are indexed by the same code, so they must stay equally long and in the same order:
// code 2 starts 66 without a selection and 14 with one. D_selection_command checks its range
// against this array.
constexpr int commandsWithSelection[] = {15, 20, 14, 13, 69, 77, 76, 138, 140, 249, 297, 299};

// Function 65 by (absolute, symmetric).
constexpr int commandResizeAbsoluteSymmetric = 89;
constexpr int commandResizeAbsolute = 38;
constexpr int commandResizeSymmetric = 91;
constexpr int commandResizeRelative = 90;

constexpr int commandMakeSelection = 185;
constexpr int commandDirectionFromLine = 267;
constexpr int commandEditTexts = 272;
constexpr int commandEditText = 47;

// The dimension style's direction mode when the direction was taken from an element.
constexpr int directionFromElement = 0x20;

// No current drawing counts as no selection, so callers can choose a command without a null test
// of their own.
bool hasSelection()
{
    C_database *drawing = currentDatabase();
    return drawing && !drawing->getTmpList().isEmpty();
}

// ---- Attributes

constexpr int messageFillColour = 1059;
constexpr int messageFillColourRange = 722;

using T_element_test = bool (*)(C_geometric *);
using T_change = std::function<void(C_geometric *)>;

bool isEditable(C_geometric *element)
{
    return element->isOnEditableLayer();
}

// A hidden element fails this test and keeps its old value.
bool isShownAndEditable(C_geometric *element)
{
    return element->isDrawable() && element->isOnEditableLayer();
}

// A group counts as editable only when all its members are: it changes whole or not at all.
void changeSelection(C_database &drawing, T_element_test concerned, const T_change &change)
{
    C_tlist_iterator<C_geometric> walk(drawing.getTmpList());
    while (C_geometric *element = walk.next())
        if (concerned(element))
            change(element);
}

// Each concerned selected element is erased, changed and drawn again.
void changeSelectionRedrawn(C_database &drawing, T_element_test concerned, const T_change &change)
{
    // The order matters: the erasing pass has to draw the element with its old look. Once the
    // scale or line type has changed, it would no longer cover what is on the canvas.
    changeSelection(drawing, concerned, [&change](C_geometric *element) {
        drawOnCanvas(element, 1);
        change(element);
        drawOnCanvas(element, 0);
    });
}

using T_adopt = void (C_geometric::*)();

// The style codes 3, 4 and 6 to 18 (7 excepted): the question and the value adopted.
struct C_style_code
{
    int code;
    int message;
    // Takes no value: the element's own method fetches it. That is why applyStyle, unlike
    // applyAttribute, has nothing to read before its question.
    T_adopt adopt;
};

constexpr C_style_code styleCodes[] = {
    {3, 867, &C_geometric::adoptTextFont},
    {4, 868, &C_geometric::adoptDimensionFont},
    {6, 1032, &C_geometric::adoptTextHeight},
    {8, 1114, &C_geometric::adoptTextOption},
    {9, 1111, &C_geometric::adoptLineSpacing},
    {10, 1112, &C_geometric::adoptCharSpacing},
    {11, 1109, &C_geometric::adoptTextAngle},
    {12, 1110, &C_geometric::adoptWidthFactor},
    {13, 1113, &C_geometric::adoptSlant},
    {14, 1115, &C_geometric::adoptTextStyle},
    {15, 1166, &C_geometric::adoptDimensionTextHeight},
    {16, 1167, &C_geometric::adoptDimensionOption},
    {17, 1168, &C_geometric::adoptArrowType},
    {18, 1183, &C_geometric::adoptHatchStyle},
};

const C_style_code *styleCode(int code)
{
    for (const C_style_code &entry : styleCodes)
        if (entry.code == code)
            return &entry;
    // Null sends D_apply_attributes on to the fill colour and the whole-drawing code.
    return nullptr;
}

// The codes whose value is one of the current attributes, read before the question.
struct C_attribute_code
{
    int code;
    int message;
    T_element_test concerned;
};

// Code 2, the scale, uses the wider test, so hidden elements on editable layers are rescaled too;
// pen, line type and colour reach shown elements only.
constexpr C_attribute_code attributeCodes[] = {
    {0, 422, isShownAndEditable},
    {1, 421, isShownAndEditable},
    {2, 423, isEditable},
    {5, 869, isShownAndEditable},
};

const C_attribute_code *attributeCode(int code)
{
    for (const C_attribute_code &entry : attributeCodes)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

constexpr int codeFillColour = 7;
constexpr int codeWholeDrawingTextStyle = 19;
constexpr int messageWholeDrawingTextStyle = 1224;

// A dimension shows its value at the new scale: an angle keeps its value, and its unit.
void takeDrawingScale(C_geometric *element, double scale)
{
    // Set first, because updateValueText is given no scale and can only find the new one in the
    // element.
    element->setScale(scale);
    if (element->type() == typeDimension)
        static_cast<CDIMENSION *>(element)->updateValueText();
}

// Each returned function carries the setting captured during this call, so all elements of one
// change get the same value. The default branch is the colour, reached from attributeCodes by code
// 5 alone; a new code in that table needs its own case here or it would set the colour.
T_change attributeChange(int code)
{
    const C_defaults &s = settings();
    switch (code) {
    case 0:
        return [pen = s.getCurrentPen()](C_geometric *e) { e->setPen(pen); };
    case 1:
        return [lineType = s.getCurrentLineType()](C_geometric *e) { e->setLineType(lineType); };
    case 2:
        return [scale = s.getScale()](C_geometric *e) { takeDrawingScale(e, scale); };
    default:
        return [colour = s.getCurrentColor()](C_geometric *e) { e->setColor(colour); };
    }
}

int fillColourCount()
{
    return static_cast<int>(surfaceHost().colours().fillColours.size());
}

// The fill colour asked with the settings' fill colour as the default: false after a cancel, or
// for an answer that is no number or names no fill colour (message 722).
bool askFillColour(int &colour)
{
    // Asked as text and converted afterwards, so that an entry that is no number can be answered
    // with a message.
    C_string answer = ringSprintf("%d", settings().getFillColor());
    if (C_message(messageFillColour).askText(answer) == C_message::answerCancelled)
        return false;
    // The conversion must succeed before the range is tested, since the tests read the number it
    // delivers. With 12 fill colours, 11 is accepted while 12 and -1 show message 722; with an
    // empty colour list every number is refused.
    if (!readWholeInt(answer.c_str(), colour) || colour < 0 || colour >= fillColourCount()) {
        C_message(messageFillColourRange).show();
        return false;
    }
    return true;
}

void applyFillColour(C_database &drawing)
{
    int colour = 0;
    if (!askFillColour(colour))
        return;
    changeSelection(drawing, isShownAndEditable, [colour](C_geometric *e) {
        e->setFillColor(colour);
    });
    // The walk above does not draw the elements one by one, so a single redraw of all views brings
    // the new fills to the screen.
    D_redraw::redrawAllViews();
}

// Every element of the drawing on its own, so that the texts on locked layers keep their style
// while the others in the same group take it.
void applyWholeDrawingTextStyle(C_database &drawing)
{
    if (!C_message(messageWholeDrawingTextStyle).askYesNo())
        return;
    // The walk starts at the root group, so the selection plays no part, and the test below does
    // not leave out hidden elements.
    C_group_deep_iterator walk(drawing.getRootGroup());
    while (C_geometric *element = walk.next())
        if (isEditable(element))
            element->adoptTextStyle();
}

void applyAttribute(C_database &drawing, const C_attribute_code &entry)
{
    // Prepared before the question, so the value applied is the one that was current when the
    // function was called; a no discards it.
    const T_change change = attributeChange(entry.code);
    if (C_message(entry.message).askYesNo())
        changeSelectionRedrawn(drawing, entry.concerned, change);
}

void applyStyle(C_database &drawing, const C_style_code &entry)
{
    if (C_message(entry.message).askYesNo())
        changeSelection(drawing, isShownAndEditable, [adopt = entry.adopt](C_geometric *e) {
            (e->*adopt)();
        });
}

// ---- Construction switches

// '0' off, '1' on, '2' over; another text leaves the switch.
void switchByText(const char *text, int16_t current, void (C_construct_helper::*set)(int16_t))
{
    // Only the first character counts, so "10" switches on just as "1" does. A null text becomes
    // the end character, which matches no case and leaves the switch alone. For '2' a current
    // value of 0 gives 1, and any other value gives 0.
    const char c = text ? text[0] : '\0';
    if (c == '0' || c == '1')
        (constructHelper().*set)(static_cast<int16_t>(c - '0'));
    else if (c == '2')
        (constructHelper().*set)(current == 0 ? 1 : 0);
}

constexpr int messageBendFactor = 645;
constexpr int messageBendFactorTooSmall = 646;
// The limit itself is refused. At a nominal width of 100 a factor of 0.5 means a bend radius of
// 50, and taking off half the width leaves the inner wall a radius of 0.
constexpr double smallestBendFactor = 0.5;

// ---- Text-editor choice

C_pressable_entry *callingEntry = nullptr;
// Neither this entry nor the calling one is owned here. An entry must pass through
// forgetTextEditorEntry before it is destroyed, or restoreRadioGroup would call a dead object.
C_pressable_entry *previousEntry = nullptr;

// The group goes back to the entry pressed before the calling one.
void restoreRadioGroup()
{
    // Without a calling entry the group is left alone, even when a previous entry is still
    // recorded.
    if (!callingEntry)
        return;
    // Released before the other is pressed, so an entry recorded in both roles ends up pressed.
    callingEntry->setPressedState(0);
    if (previousEntry)
        previousEntry->setPressedState(1);
}

} // namespace

int D_selection_command::execute(int code, const char *)
{
    // Must stand before the lookup, which would otherwise read outside the arrays.
    if (code < 0 || code >= static_cast<int>(std::size(commandsWithSelection)))
        return 0;
    const int command =
        hasSelection() ? commandsWithSelection[code] : commandsWithoutSelection[code];
    return startCommand(getContext(), command, launcherArgument);
}

int D_apply_attributes::execute(int code, const char *)
{
    C_database *drawing = currentDatabase();
    if (!drawing)
        return 0;
    // The order of these tests is free: the two tables share no code, and 7 and 19 stand in
    // neither. An unknown code falls through and answers 0, just as a declined question does.
    if (const C_attribute_code *entry = attributeCode(code))
        applyAttribute(*drawing, *entry);
    else if (const C_style_code *style = styleCode(code))
        applyStyle(*drawing, *style);
    else if (code == codeFillColour)
        applyFillColour(*drawing);
    else if (code == codeWholeDrawingTextStyle)
        applyWholeDrawingTextStyle(*drawing);
    return 0;
}

int D_resize_command::execute(int, const char *)
{
    const C_defaults &s = settings();
    const bool symmetric = s.getResizeSymmetric() != 0;
    // The relative commands are chosen first and replaced when the absolute setting is on: both
    // settings give 89, absolute alone 38, symmetric alone 91, neither 90.
    int command = symmetric ? commandResizeSymmetric : commandResizeRelative;
    if (s.getResizeAbsolute())
        command = symmetric ? commandResizeAbsoluteSymmetric : commandResizeAbsolute;
    return startCommand(getContext(), command, launcherArgument);
}

int D_construct_factor::execute(int, const char *)
{
    // The loop works on this local copy, so a cancel after a refused number still leaves the
    // setting untouched.
    double factor = settings().getPipeBendFactor();
    for (;;) {
        if (C_message(messageBendFactor).askDouble(factor) == C_message::answerCancelled)
            return 0;
        // Only a number above the limit ends the loop; a NaN fails the comparison and is asked
        // again.
        if (factor > smallestBendFactor)
            break;
        C_message(messageBendFactorTooSmall).show();
    }
    settings().setPipeBendFactor(factor);
    return 0;
}

int D_construct_switch::execute(int, const char *text)
{
    switchByText(text, constructHelper().getCentreLineSwitch(),
                 &C_construct_helper::setCentreLineSwitch);
    return 0;
}

int D_construct_switch2::execute(int, const char *text)
{
    switchByText(text, constructHelper().isCurveSnap(), &C_construct_helper::setCurveSnap);
    return 0;
}

int D_selection_or_command::execute(int, const char *)
{
    if (!hasSelection())
        return startCommand(getContext(), commandMakeSelection, launcherArgument);
    C_function_table *controller = getContext();
    // The direct call needs a controller, so a null context answers 0.
    return controller ? controller->call(transformSelectionFunction, 0, "") : 0;
}

int D_select_all::execute(int, const char *)
{
    C_database *drawing = currentDatabase();
    if (!drawing)
        return 0;
    // Cleared first, so that nothing of the old selection stays in the list; when no element
    // qualifies, the selection ends empty.
    drawing->clearTmpList();
    C_box box;
    drawing->getRootGroup()->getBox(box);
    C_element_list found;
    drawing->selectByWindow(box, found, 0, drawing->getHotGroup(), typeSetAll);
    std::vector<C_geometric *> editable;
    // Elements on locked layers are sorted out here, and the rest enter the selection in a single
    // call.
    while (C_geometric *element = found.get())
        if (element->isOnEditableLayer())
            editable.push_back(element);
    drawing->addToTmpList(editable);
    return 0;
}

int D_views_command::execute(int, const char *)
{
    // Only this bit is tested, as others may be set beside it: 0x21 answers 0, while 0x01 starts
    // the command.
    if (settings().getDimStyle()->hv & directionFromElement)
        return 0;
    return startCommand(getContext(), commandDirectionFromLine, launcherArgument);
}

void recordTextEditorEntries(C_pressable_entry *calling, C_pressable_entry *previous)
{
    // Both are replaced together, so a new calling entry is not paired with the previous entry of
    // an older press.
    callingEntry = calling;
    previousEntry = previous;
}

void clearTextEditorCallingEntry()
{
    // The previous entry may stay, since restoreRadioGroup does not read it without a calling one.
    callingEntry = nullptr;
}

void forgetTextEditorEntry(C_pressable_entry *entry)
{
    if (callingEntry == entry)
        callingEntry = nullptr;
    // With only the previous entry gone, the calling one is still released later and none is
    // pressed in its place.
    if (previousEntry == entry)
        previousEntry = nullptr;
}

int D_text_editor_choice::execute(int, const char *)
{
    if (settings().getTextEditorLoop() != 0)
        return startCommand(getContext(), commandEditTexts, launcherArgument);
    // Not done in the loop case above, where the calling entry stays pressed.
    restoreRadioGroup();
    return startCommand(getContext(), commandEditText, launcherArgument);
}

void eraseShownCandidate()
{
    C_geometric *shown = settings().getCandidate();
    C_display *canvas = mainDisplay();
    if (!shown || !canvas)
        return;
    shown->draw(canvas, 1);
    // The box comes from the candidate itself, so this must run while the candidate still exists.
    C_box covered;
    shown->getBox(covered);
    if (C_database *database = currentDatabase())
        database->redrawRegion(canvas, covered);
}

// The candidates go even when none is shown (a run whose first solution was not kept shows none
// until the next is asked for): left in the list, they would be offered again by the next run
// as solutions of its own.
int C_clear_candidates::execute(int, const char *)
{
    C_defaults &s = settings();
    eraseShownCandidate();
    // The list stays filled during the loop because getCandidateAt reads it. Until the resets
    // below are done, the settings still hold pointers to deleted candidates, so nothing may use
    // them in between.
    for (int i = 0; i < s.getCandidateCount(); ++i)
        delete s.getCandidateAt(i);
    s.setCandidate(nullptr);
    s.clearCandidates();
    s.setCandidateIndex(0);
    return 0;
}

void registerSelectionFunctions(C_system_function_registry &registry)
{
    // A number can be taken once: a later registration of the same number is refused and the first
    // one stays.
    registry.registerFunction(16, makeSystemFunction<D_selection_command>);
    registry.registerFunction(22, makeSystemFunction<D_apply_attributes>);
    registry.registerFunction(65, makeSystemFunction<D_resize_command>);
    registry.registerFunction(85, makeSystemFunction<D_construct_factor>);
    registry.registerFunction(86, makeSystemFunction<D_construct_switch>);
    registry.registerFunction(87, makeSystemFunction<D_construct_switch2>);
    registry.registerFunction(99, makeSystemFunction<D_selection_or_command>);
    registry.registerFunction(113, makeSystemFunction<D_select_all>);
    registry.registerFunction(117, makeSystemFunction<D_views_command>);
    registry.registerFunction(textEditorChoiceFunction, makeSystemFunction<D_text_editor_choice>);
}

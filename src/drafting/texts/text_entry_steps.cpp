#include "drafting/texts/text_entry_steps.h"

#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "annotation/text.h"
#include "controller/asm_data.h"
#include "controller/window_functions.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "devices/display.h"
#include "exchange/outside_programs.h"
#include "foundation/shell.h"
#include "platform/folders.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include <unistd.h>

namespace {

constexpr int messageNotAText = 151;
constexpr int messageTypeTheText = 1473;

// The codes of the keys a text is typed with.
constexpr int typedEscape = 27;
constexpr int typedReturn = 13;
constexpr int typedBackspace = 8;
constexpr int typedDelete = 127;

constexpr int dialogX = 200;
constexpr int dialogY = 230;
constexpr int dialogWidth = 600;
constexpr int dialogHeight = 300;

// The current text style, turned by the coordinate rotation while it is on.
C_text_params currentTextStyle()
{
    C_text_params params = *settings().getTextParams();
    if (settings().isCoordRotated())
        params.angle = settings().getCoordRotation();
    return params;
}

// Where a typed text starts at the point: half a character gap right of it and half a line gap
// below it, in the style's direction.
C_point typingStart(const C_point &point, const C_text_params &style)
{
    const double h = style.height;
    const C_point offset(h * style.widthFactor * 0.7 * style.charAdvance / 2,
                         -(h * style.lineAdvance / 2));
    C_matrix turn;
    turn.setRotation(style.angle);
    return point + turn.transform(offset);
}

// The picked text or field text, else null.
C_text *pickedText(C_asm_data *data)
{
    C_tlist_iterator<C_geometric> entries(*data->getElementList());
    C_geometric *picked = entries.next();
    if (!isElement(picked))
        return nullptr;
    const int type = picked->type();
    return type == typeText || type == typeFieldText ? static_cast<C_text *>(picked) : nullptr;
}

void drawText(C_text *text, T_drawmode mode)
{
    if (C_display *display = mainDisplay())
        text->draw(display, mode);
}

void eraseAndRepaint(C_text *text)
{
    drawText(text, 1);
    if (C_display *display = mainDisplay())
        display->repaint();
}

// One line of text at the point on the main display: the typing cursor in the default
// attributes, a typed character in the current ones.
void drawTypedLine(const char *line, const C_point &at, const C_pen_record &pen, T_drawmode mode)
{
    C_display *display = mainDisplay();
    if (!display)
        return;
    C_text_params params = currentTextStyle();
    params.position = at;
    params.text = C_string(line) + "\n";
    params.countLines();
    display->text(params, pen, mode);
    // The user sees each key at once, while the next one is awaited.
    display->repaint();
}

// The text typed on the canvas one key at a time from the start point until Escape or a mouse
// button: Return starts a new line below, Backspace takes back the last character or line end.
// lineStart ends at the start of the last line.
C_string typeKeysOnCanvas(const C_point &start, C_point &lineStart)
{
    const C_text_params style = currentTextStyle();
    const double h = style.height;
    const C_point characterStep =
        C_point(std::cos(style.angle), std::sin(style.angle)) *
        (h * style.widthFactor * 0.7 * (style.charAdvance + 1));
    const double down = style.angle + 3 * std::numbers::pi / 2;
    const C_point lineStep = C_point(std::cos(down), std::sin(down)) * (h * (style.lineAdvance + 1));
    const C_pen_record cursorPen = penRecordOf(C_attributes());
    const C_pen_record pen = penRecordOf(*settings().getCurrentAttributes());
    std::string typed;
    C_point at = start;
    for (;;) {
        drawTypedLine("_", at, cursorPen, 0);
        const int key = shell().readKey();
        drawTypedLine("_", at, cursorPen, 1);
        if (key == typedEscape || (key >= 1001 && key <= 1003))
            break;
        if (key == typedReturn) {
            lineStart += lineStep;
            at = lineStart;
            typed += '\n';
        } else if (key == typedDelete || key == typedBackspace) {
            if (at == start || typed.empty())
                continue;
            if (typed.back() == '\n') {
                typed.pop_back();
                lineStart -= lineStep;
                const size_t lineBegin = typed.rfind('\n');
                const size_t n = lineBegin == std::string::npos ? typed.size()
                                                                : typed.size() - lineBegin - 1;
                at = lineStart + characterStep * static_cast<double>(n);
            } else {
                at -= characterStep;
                drawTypedLine(std::string(1, typed.back()).c_str(), at, pen, 1);
                typed.pop_back();
            }
        } else if (key >= 32 && key <= 255) {
            const std::string character(1, static_cast<char>(key));
            drawTypedLine(character.c_str(), at, pen, 0);
            at += characterStep;
            typed += character;
        }
    }
    return C_string(typed.c_str());
}

// The text typed on the canvas, with the prompt saying how it ends; every key typed meanwhile
// reaches the text, however fast.
C_string typeOnCanvas(const C_point &start, C_point &lineStart)
{
    C_message(messageTypeTheText).showPrompt();
    shell().startKeyInput();
    C_string typed = typeKeysOnCanvas(start, lineStart);
    shell().endKeyInput();
    shell().clearPrompt();
    return typed;
}

bool onlyLineEnds(const C_string &text)
{
    return std::string(text.c_str()).find_first_not_of('\n') == std::string::npos;
}

// Edits the content in the external editor on a file in this user's temporary folder. The
// content stays when the file cannot be written or the editor cannot be started.
void editInExternalEditor(C_text *text, C_string &content)
{
    const C_string folder = tempFolder();
    if (folder.length() == 0)
        return;
    const std::string file =
        std::string(folder.c_str()) + "/KvdText" + std::to_string(static_cast<long>(getpid()));
    if (!content.saveFile(file.c_str()))
        return;
    eraseAndRepaint(text);
    if (runTextEditor(file))
        content.loadFile(file.c_str());
    std::remove(file.c_str());
}

void growGroupBox(C_text *text)
{
    if (C_group *group = text->getGroup())
        group->growBox(text);
}

} // namespace

C_string &rememberedText()
{
    static C_string text("");
    return text;
}


C_string withoutCarriageReturns(const C_string &text)
{
    std::string s = text.c_str();
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '\r' && (s[i + 1] == '\n' || s[i + 1] == '\r'))
            s.erase(i, 1);
    return C_string(s.c_str());
}

short A_text_input::DoIt(C_asm_data *data, C_point, int)
{
    const C_point start = typingStart(*data->getPoint(0), currentTextStyle());
    const bool inDialog = settings().getTextInputMode() == 1;
    C_point lineStart = start;
    C_string typed("");
    if (inDialog)
        shell().editTextBlock("Text", dialogX, dialogY, dialogWidth, dialogHeight, typed);
    else
        typed = typeOnCanvas(start, lineStart);
    if (typed.length() == 0)
        return 0;
    C_text_params params = currentTextStyle();
    params.position = lineStart;
    params.text = typed + "\n";
    params.countLines();
    if (!inDialog) {
        C_text typedCharacters(params);
        drawText(&typedCharacters, 1);
    }
    insertAndDraw(inDialog ? new C_text(params, start) : new C_text(params));
    return 0;
}

short A_edit_text::DoIt(C_asm_data *data, C_point, int)
{
    C_text *text = pickedText(data);
    if (!text) {
        C_message(messageNotAText).showNote();
        return 1;
    }
    const std::array<C_point, 4> oldCorners = text->getBoxCorners();
    const C_point oldCentre = text->boxCentre();
    eraseAndRepaint(text);
    C_string content = text->getText();
    if (settings().getTextEditorChoice())
        editInExternalEditor(text, content);
    else
        shell().editTextBlock("Edit", dialogX, dialogY, dialogWidth, dialogHeight, content);
    content = withoutCarriageReturns(content);
    if (content.length() == 0 || onlyLineEnds(content)) {
        currentDatabase()->clearTmpList();
        currentDatabase()->erase(text);
    } else {
        text->setText(content);
        text->keepPlace(oldCorners[1], oldCentre);
        growGroupBox(text);
    }
    D_redraw::redrawAllViews();
    return 0;
}

short A_copy_text::DoIt(C_asm_data *data, C_point, int)
{
    if (C_text *text = pickedText(data)) {
        rememberedText() = text->getText();
        if (C_display *display = mainDisplay())
            text->flash(display);
    }
    return 0;
}

short A_paste_text::DoIt(C_asm_data *data, C_point, int)
{
    if (C_text *text = pickedText(data)) {
        drawText(text, 1);
        text->setText(rememberedText());
        growGroupBox(text);
        drawText(text, 0);
    }
    return 0;
}

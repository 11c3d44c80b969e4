/*
 * Builds the clickable entries of a menu panel and carries a press through to a call of the
 * controller. The label widget takes the mouse press, lets a shortcut have it first where one
 * applies, and otherwise hands it to the entry's activate(), which differs for push, toggle and
 * radio entries. Each of these goes through fire(), and a non-zero answer makes a toggle or radio
 * entry go back. Toggles and radio entries also record their state with the owning menu, so an
 * entry built later can start from it. A counter shared by all entries tells when the outermost
 * firing has ended.
 */
#include "ui/menu_entry.h"

#include "devices/input_receiver.h"
#include "devices/shortcuts.h"
#include "settings/settings.h"
#include "surfaces/canvas.h"
#include "surfaces/qt_input_codes.h"
#include "surfaces/qt_strings.h"
#include "ui/colours_file.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/menu.h"
#include "ui/tooltips.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <cmath>

namespace {

constexpr int wordBits = 16;
// The call of the menu-selection function that opens a menu file named by the text.
constexpr int menuSelectionModule = 3;
constexpr int openMenuFileCommand = 1;

// Counts the C_entry_firing objects alive. A click holds one and fire() adds another, so the depth
// is 2 during the call and reaches 0 only when the click handler returns.
int firingDepth = 0;

int wordsPerRow(int width)
{
    // Rounds up to whole words: a width of 16 gives 1, a width of 17 gives 32 / 16 = 2.
    return (width + wordBits - 1) / wordBits;
}

int cellStart(double gridUnit, int position)
{
    // The 0.01 makes up for products that fall just below a whole number: 4.35 * 100 is
    // 434.99999999999994 in a double and would lose a pixel to floor().
    return static_cast<int>(std::floor(gridUnit * position + 0.01));
}

} // namespace

C_entry_colours entryColours(const C_entry_kind &kind, const C_menu_colours &menuColours,
                             const C_colour_roles &roles)
{
    // Without a complete colour list the && keeps the default zeros from being looked up. One
    // undefined number rejects all four, so menu colours and role colours are not mixed.
    bool allDefined = kind.hasColours;
    for (int n : kind.colours)
        allDefined = allDefined && menuColours.isDefined(n);
    if (!allDefined)
        return {roles.foreground, roles.background, roles.background, roles.foreground};
    return {menuColours.colour(kind.colours[0]), menuColours.colour(kind.colours[1]),
            menuColours.colour(kind.colours[2]), menuColours.colour(kind.colours[3])};
}

QBitmap iconBitmap(const std::vector<uint16_t> &words, int width, int height)
{
    const int perRow = wordsPerRow(width);
    // The bitmap's rows end on a byte, the file's rows on a 16-bit word. A width of 20 takes 3
    // bytes from 2 words, and the upper byte of the second word is dropped.
    const int bytesPerRow = (width + 7) / 8;
    // The bytes start as zero, so pixels whose words are missing stay blank.
    std::vector<uchar> bytes(static_cast<size_t>(bytesPerRow) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int b = 0; b < bytesPerRow; ++b) {
            // Each word gives its low byte first, which suits MonoLSB, where bit 0 is the leftmost
            // pixel. With width 20, row 1 and byte 2 this is word 1 * 2 + 1 = 3.
            const size_t word = static_cast<size_t>(y * perRow + b / 2);
            if (word < words.size())
                bytes[static_cast<size_t>(y * bytesPerRow + b)] =
                    static_cast<uchar>(words[word] >> (8 * (b % 2)));
        }
    }
    return QBitmap::fromData(QSize(width, height), bytes.data(), QImage::Format_MonoLSB);
}

QRect cellRect(const C_cell &cell, double gridUnit)
{
    const int left = cellStart(gridUnit, cell.x);
    const int top = cellStart(gridUnit, cell.y);
    // The far edge is rounded as a grid position of its own, so rounding errors do not add up
    // along a row. With unit 1.5, x 3 and width 16, left is 4 and the width is 30 - 4 - 1 = 25.
    const int width = cellStart(gridUnit, cell.x + cell.width + 1) - left - 1;
    const int height = cellStart(gridUnit, cell.y + cell.height + 1) - top - 1;
    return QRect(left, top, width, height);
}

C_entry_firing::C_entry_firing()
{
    ++firingDepth;
}

C_entry_firing::~C_entry_firing()
{
    // The event is posted, not sent, so it is handled from the event loop and not inside this
    // destructor. The event queue takes ownership of it.
    if (--firingDepth == 0 && mainWindow())
        QCoreApplication::postEvent(mainWindow(), new QEvent(C_mainwindow::closePanelEvent));
}

bool C_entry_firing::running()
{
    return firingDepth > 0;
}

C_picture_label::C_picture_label(C_picture &entry, QWidget *view) : QLabel(view), entry(entry)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setMouseTracking(true);
    // Lets the label paint its ground in the palette's Window colour, which redraw() sets for the
    // state.
    setAutoFillBackground(true);
}

bool C_picture_label::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    showTooltipOutsideMenus(static_cast<QHelpEvent *>(event)->globalPos());
    return true;
}

void C_picture_label::showTooltipOutsideMenus(const QPoint &pointer)
{
    // The panels lie on one strip, the parent of their views: along the top of the window, or
    // down its left side.
    const QWidget *view = parentWidget();
    const QWidget *strip = view && view->parentWidget() ? view->parentWidget() : view;
    if (!strip || toolTip().isEmpty())
        return;
    const QRect stripBox(strip->mapToGlobal(QPoint(0, 0)), strip->size());
    // A square strip counts as lying along the top.
    const bool alongTop = stripBox.width() >= stripBox.height();
    const QPoint place = alongTop ? QPoint(pointer.x(), stripBox.bottom())
                                  : QPoint(stripBox.right(), pointer.y());
    // Given the label's rect, Qt hides the tooltip once the pointer leaves this label.
    QToolTip::showText(place, toolTip(), this, rect());
}

void C_picture_label::mousePressEvent(QMouseEvent *event)
{
    // Held to the end of the handler, early returns included, since the call may retire the panel
    // this label belongs to.
    const C_entry_firing firing;
    event->accept();
    const Qt::MouseButton button = event->button();
    if (!isInputButton(button) && runShortcut(button, entry.receiver())) {
        update();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    entry.press(buttonInputCode(button));
    // Comes before showBusyAgain(), so that a busy cursor shown there is not cleared again.
    clearOverrideCursors();
    // A command the entry started may show a busy cursor until its input comes.
    if (C_mainwindow *window = mainWindow())
        window->showBusyAgain();
    // What the call drew shows at once, and the keys typed next go to the drawing area.
    if (C_canvas *canvas = currentCanvas()) {
        canvas->repaint();
        canvas->setFocus(Qt::OtherFocusReason);
    }
}

// A key never activates an entry: a key meant for the drawing area goes there.
void C_picture_label::keyPressEvent(QKeyEvent *event)
{
    const C_entry_firing firing;
    event->accept();
    if (runShortcut(event->key(), entry.receiver())) {
        update();
        return;
    }
    if (C_canvas *canvas = currentCanvas()) {
        canvas->setFocus(Qt::OtherFocusReason);
        // sendEvent() delivers at once and leaves the event with its caller, so the key reaches
        // the canvas before this handler returns.
        QCoreApplication::sendEvent(canvas, event);
    }
}

C_picture::C_picture(char kind, const C_entry_source &source, C_menu &owner, QWidget *view,
                     double gridUnit, bool hidden)
    : owner(owner), kind(kind), text(source.text), module(source.module),
      command(source.command), label(source.label), cell(source.cell), bitmap(source.bitmap),
      colours(source.colours), labelWidget(new C_picture_label(*this, view))
{
    // The two extra pixels make neighbours share an edge: a cell at 4 with width 25 becomes 27
    // wide and ends on pixel 30, where the next cell starts.
    labelWidget->setGeometry(cellRect(cell, gridUnit).adjusted(0, 0, 2, 2));
    labelWidget->setPixmap(bitmap);
    if (settings().getTooltips() && module != 0)
        labelWidget->setToolTip(
            fromCp1252(entryTooltip(module, command, text.c_str(), label.c_str()).c_str()));
    // The state is still 0 here, so the entry is first drawn as off; toggles and radio entries set
    // theirs later, in their own constructors.
    redraw();
    labelWidget->setVisible(!hidden);
}

C_picture::~C_picture()
{
    // The view is the label's Qt parent and may have deleted it already; the QPointer is then null
    // and the delete does nothing.
    delete labelWidget.data();
}

C_entry_source C_picture::source() const
{
    // Column and row are set to 0, since a copy gets its place elsewhere.
    return {module, command, label, text, {cell.width, cell.height, 0, 0}, bitmap, colours};
}

C_input_receiver *C_picture::receiver() const
{
    return owner.getReceiver();
}

void C_picture::press(int)
{
    activate();
}

void C_picture::showState(const char *)
{
    redraw();
}

void C_picture::redraw()
{
    if (!labelWidget)
        return;
    QPalette palette = labelWidget->palette();
    palette.setColor(QPalette::WindowText, state ? colours.onText : colours.offText);
    palette.setColor(QPalette::Window, state ? colours.onGround : colours.offGround);
    labelWidget->setPalette(palette);
    labelWidget->update();
}

int C_picture::fire()
{
    C_input_receiver *target = receiver();
    // The 0 reads as success to the callers, so a toggle without a function still changes its
    // state.
    if (module == 0 || !target)
        return 0;
    // Needed here too, because entries also fire from their constructors, where no click holds a
    // firing.
    const C_entry_firing firing;
    return target->call(module, command, text.c_str());
}

void C_picture::record()
{
    if (state)
        owner.setEntryOn(module, command, this);
    else
        owner.setEntryOff(module, command, this);
}

C_push_entry::C_push_entry(const C_entry_source &source, C_menu &owner, QWidget *view,
                           double gridUnit, bool hidden)
    : C_picture('T', source, owner, view, gridUnit, hidden)
{
}

void C_push_entry::activate()
{
    state = 1;
    redraw();
    // The answer is ignored, as a push entry has no lasting state to undo.
    fire();
    state = 0;
    if (getModule() == menuSelectionModule && getCommand() == openMenuFileCommand)
        owner.copyToSideMenu(*this);
    redraw();
}

void C_push_entry::showState(const char *)
{
    state = 1;
    redraw();
    state = 0;
    redraw();
}

C_toggle_entry::C_toggle_entry(const C_entry_source &source, char sign, C_menu &owner,
                               QWidget *view, double gridUnit, bool hidden)
    : C_picture('G', source, owner, view, gridUnit, hidden)
{
    // The state lives in the first character of the text, so a toggle without text gets one.
    if (text.length() == 0)
        text = "0";
    int on = text.c_str()[0] == '1';
    // Read before setState(), which records a state itself. A negative answer means none is
    // recorded. With text "1" and a recorded 0, sign '+' starts the toggle off and '-' starts it
    // on.
    const int recorded = owner.getEntryState(getModule(), getCommand());
    if (sign == '+' && recorded >= 0)
        on = recorded;
    setState(on);
    if (fire() != 0)
        setState(0);
}

C_toggle_entry::~C_toggle_entry()
{
    owner.keepEntryState(getModule(), getCommand(), this);
}

void C_toggle_entry::setState(int on)
{
    state = on;
    record();
    // Only the first character changes, so "0abc" becomes "1abc" and the next call passes the new
    // state. The text must not be empty, which the constructor ensures.
    text.data()[0] = on ? '1' : '0';
    redraw();
}

void C_toggle_entry::activate()
{
    setState(!state);
    // The state has already flipped, so flipping it again restores the state, the record and the
    // text.
    if (fire() != 0)
        setState(!state);
}

void C_toggle_entry::showState(const char *value)
{
    // A null value counts as off. The text keeps its old first character until setState() writes
    // it before the next call.
    state = value && value[0] == '1';
    record();
    redraw();
}

C_radio_entry::C_radio_entry(const C_entry_source &source, int group, bool pressed, char sign,
                             C_menu &owner, QWidget *view, double gridUnit, bool hidden)
    : C_picture(pressed ? 'R' : 'r', source, owner, view, gridUnit, hidden), group(group)
{
    // Joins first, because activate() below walks the group to release the others.
    owner.joinRadioGroup(group, this);
    const int recorded = owner.getEntryState(getModule(), getCommand());
    if (sign == '+' && recorded >= 0)
        pressed = recorded != 0;
    if (!pressed) {
        setPressed(0);
        return;
    }
    // The hidden state pages only pass the choice on.
    if (hidden)
        fire();
    else
        activate();
}

C_radio_entry::~C_radio_entry()
{
    // The text-editor record and the group hold pointers to this entry, so both must drop it
    // before it is gone.
    forgetTextEditorEntry(this);
    owner.leaveRadioGroup(group, this);
    owner.keepEntryState(getModule(), getCommand(), this, group);
}

void C_radio_entry::setPressed(int pressed)
{
    state = pressed;
    record();
    redraw();
}

C_radio_entry *C_radio_entry::releaseOthers()
{
    C_radio_entry *released = nullptr;
    for (C_radio_entry *member : owner.radioGroup(group)) {
        if (member != this && member->state) {
            member->setPressed(0);
            released = member;
        }
    }
    owner.releaseGoneMembers(group);
    return released;
}

void C_radio_entry::activate()
{
    // Taken before the call, so that a refused choice can be handed back to this entry.
    C_radio_entry *previous = releaseOthers();
    // The text-editor choice puts the group back to the entry pressed before it.
    if (getModule() == textEditorChoiceFunction)
        recordTextEditorEntries(this, previous);
    else
        clearTextEditorCallingEntry();
    setPressed(1);
    if (fire() == 0)
        return;
    // The earlier entry is shown and recorded as pressed again without calling its function. If
    // none was pressed before, the group is left with none.
    setPressed(0);
    if (previous)
        previous->setPressed(1);
}

void C_radio_entry::showState(const char *)
{
    // Moves the choice within the group without calling the controller; the argument is not used.
    releaseOthers();
    setPressed(1);
}

/*
 * Shows short texts in a box and asks the user for a text, a yes or no, or a key. C_btx holds the
 * asking and the kept text, and displays through virtual methods that C_newbtx redirects to its
 * own line edit. Questions hold the caller in a nested event loop while the program goes on
 * handling events. C_answer_line and C_key_queue need no window of their own: they filter the
 * application's events. Between startKeyInput and endKeyInput, readKey takes codes from the queue,
 * otherwise from a tiny dialog.
 */
#include "ui/prompt_box.h"

#include "surfaces/qt_input_codes.h"
#include "surfaces/qt_strings.h"
#include "surfaces/subscreen.h"
#include "ui/colours_file.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

// Where the prompt box's dialogs appear in the window, and how large they are.
constexpr QPoint textDialogPlace(175, 170);
constexpr QSize textDialogSize(500, 100);
constexpr QSize questionDialogSize(500, 50);
const QString dialogTitle = QStringLiteral(" ");

// A place of 100 by 20 gives a widget of 102 by 22 at the same corner.
QRect widgetGeometry(const QRect &place)
{
    return QRect(place.x(), place.y(), place.width() + 2, place.height() + 2);
}

void prepareDialog(QDialog &dialog, const QRect &geometry, const QFont &font)
{
    dialog.setGeometry(geometry);
    dialog.setFont(font);
    dialog.setWindowTitle(dialogTitle);
}

// Room the answer line keeps at least, when the prompt is long.
constexpr int answerLineMinimumWidth = 120;

bool isPointerInput(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
}

// An answer typed in the prompt row: a line over the box's part right of the prompt, with the
// keyboard focus, until Return or Enter confirms or Escape cancels. Meanwhile clicks and the
// wheel elsewhere in the program do nothing, as under a modal dialog.
class C_answer_line : public QObject
{
public:
    C_answer_line(QWidget &box, const QString &prompt, const QString &text)
        : line(box.parentWidget())
    {
        // The line and the box have the same parent, so the box's coordinates hold for the line
        // unchanged.
        const QRect place = box.geometry();
        const int promptWidth = QFontMetrics(box.font()).horizontalAdvance(prompt) + 12;
        // In a box 400 wide, a prompt needing 362 is cut to 280, which leaves 120 less the margin
        // of 2 for the line. A box narrower than 120 gives 0, and the line covers the prompt.
        const int left = std::min(promptWidth, std::max(place.width() - answerLineMinimumWidth, 0));
        line.setGeometry(place.adjusted(left, 2, -2, -2));
        line.setFont(box.font());
        line.setPalette(box.palette());
        line.setText(text);
        line.setObjectName(QStringLiteral("answer"));
    }

    // 1 confirmed, 0 cancelled.
    int exec()
    {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        // Noted before the line takes the focus, because takeKey hands it back to this widget.
        focusBefore = line.window()->focusWidget();
        line.show();
        line.setFocus(Qt::OtherFocusReason);
        // On the application object the filter sees the events of all widgets, so it stays
        // installed only while the loop runs.
        qApp->installEventFilter(this);
        loop.exec();
        qApp->removeEventFilter(this);
        clearOverrideCursors();
        return result;
    }
    QString text() const { return line.text(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &line && event->type() == QEvent::KeyPress)
            return takeKey(static_cast<QKeyEvent *>(event)->key());
        // Mouse events reach Qt's window object before the widget. Blocking them only at widgets
        // lets the window still pass clicks on to the line.
        return watched != &line && watched->isWidgetType() && isPointerInput(event->type());
    }

private:
    bool takeKey(int key)
    {
        // Escape leaves the result at its initial 0. Any other key returns false and so reaches
        // the line edit as ordinary typing.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            result = 1;
        else if (key != Qt::Key_Escape)
            return false;
        // The keys typed after the answer go where they went before the question.
        if (focusBefore)
            focusBefore->setFocus(Qt::OtherFocusReason);
        // Hidden only after the focus has moved, since hiding a focused widget makes Qt pass the
        // focus on by itself.
        line.hide();
        loop.quit();
        return true;
    }

    // Becomes null if the widget is deleted while the question is open.
    QPointer<QWidget> focusBefore;
    QLineEdit line;
    QEventLoop loop;
    int result = 0;
};

} // namespace

// The keys of a text read key by key, in the order they are pressed, whichever widget of the
// program they go to; a mouse button on a drawing surface as its input code.
class C_key_queue : public QObject
{
public:
    // Capturing starts with the object's construction and ends with its destruction, which
    // startKeyInput and endKeyInput rely on.
    C_key_queue() { qApp->installEventFilter(this); }
    ~C_key_queue() override { qApp->removeEventFilter(this); }
    C_key_queue(const C_key_queue &) = delete;
    C_key_queue &operator=(const C_key_queue &) = delete;

    // The first code not read yet, waiting for one when there is none.
    int next()
    {
        // The nested loop runs until add stores a code and ends it; codes that came in between two
        // reads are taken without waiting.
        if (codes.empty())
            loop.exec();
        const int code = codes.front();
        codes.pop_front();
        return code;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Events for Qt's window object pass through, so that they arrive here again addressed to
        // the widget, which takeButton needs to know.
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // A key that a menu or window shortcut would take belongs to the text too.
            event->accept();
            return true;
        case QEvent::KeyPress:
            takeKey(*static_cast<QKeyEvent *>(event));
            return true;
        case QEvent::KeyRelease:
            // Swallowed so that no widget sees the release of a key whose press it never got.
            return true;
        case QEvent::MouseButtonPress:
            takeButton(watched, *static_cast<QMouseEvent *>(event));
            return true;
        default:
            return isPointerInput(event->type());
        }
    }

private:
    void takeKey(const QKeyEvent &event)
    {
        // For a capital letter, the press of Shift adds nothing and only the letter's own press
        // gives a code.
        if (!isModifierKey(event.key()))
            add(keyCode(event.key(), event.text()));
    }
    void takeButton(QObject *watched, const QMouseEvent &event)
    {
        // Clicks on other widgets add no code, yet eventFilter swallows them all the same.
        if (dynamic_cast<C_subscreen *>(watched) && isInputButton(event.button()))
            add(buttonInputCode(event.button()));
    }
    void add(int code)
    {
        codes.push_back(code);
        if (loop.isRunning())
            loop.quit();
    }

    std::deque<int> codes;
    QEventLoop loop;
};

void C_btx::applyLook(QWidget *widget, const QRect &place, const QFont &font,
                      const C_colour_roles &roles)
{
    widget->setGeometry(widgetGeometry(place));
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::BrightText})
        palette.setColor(role, roles.foreground);
    // The shading roles get the background too, so that no raised or sunken edge stands out.
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Light, QPalette::Dark,
                                     QPalette::Mid, QPalette::Base, QPalette::Window})
        palette.setColor(role, roles.background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    widget->setFont(font);
}

C_btx::C_btx(QWidget *parent, const QRect &place, int lineWidth, const QFont &font,
             const C_colour_roles &roles, bool keep, bool show)
    : keep(keep), edit(new QTextEdit(parent))
{
    applyLook(edit, place, font, roles);
    edit->setFrameStyle(QFrame::Box | QFrame::Plain);
    edit->setLineWidth(lineWidth);
    edit->setReadOnly(true);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVisible(show);
}

C_btx::~C_btx()
{
    // The pointer is null when the parent has already deleted the widget, and deleting null does
    // nothing.
    delete edit.data();
}

void C_btx::setText(const char *text)
{
    if (keep)
        kept = text;
    if (text)
        show(fromCp1252(text));
}

void C_btx::clear()
{
    edit->clear();
}

void C_btx::setPlace(const QRect &place)
{
    edit->setGeometry(widgetGeometry(place));
}

void C_btx::redraw()
{
    clear();
    // A box without the keep flag never stores a copy and stays empty here.
    if (kept.data())
        show(fromCp1252(kept.c_str()));
}

void C_btx::show(const QString &text)
{
    edit->setPlainText(text);
}

int C_btx::askText(const char *prompt, const char *defaultText, C_string &answer)
{
    clear();
    InputDialog dialog(fromCp1252(prompt), fromCp1252(defaultText), edit->window());
    prepareDialog(dialog, QRect(textDialogPlace, textDialogSize), edit->font());
    dialog.selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    // Stored before the comparison, so the caller's string is also written when the result is 0.
    answer = toCp1252(dialog.text());
    // The bytes are compared, not the values: with the default "5", an answer of "5.0" gives 1. A
    // null default counts as empty.
    return std::strcmp(answer.c_str(), defaultText ? defaultText : "") == 0 ? 0 : 1;
}

int C_btx::askText(const char *prompt, C_string &text)
{
    const QString question = fromCp1252(prompt);
    // Shown directly and not through setText, so the prompt does not replace the kept text that
    // redraw brings back.
    show(question);
    C_answer_line answer(*shownBox(), question, fromCp1252(text.c_str()));
    if (!answer.exec())
        return 0;
    text = toCp1252(answer.text());
    return 1;
}

int C_btx::askYesNo(const char *question, bool yesIsDefault)
{
    clear();
    YesNoDialog dialog(fromCp1252(question), yesIsDefault, edit->window());
    prepareDialog(dialog, QRect(textDialogPlace, questionDialogSize), edit->font());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int C_btx::readKey()
{
    if (keys)
        return keys->next();
    KeyInput dialog(edit);
    dialog.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    dialog.setFixedSize(1, 1);
    // Without a window manager a new window does not get the keyboard by itself.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.activateWindow();
        dialog.grabKeyboard();
    });
    dialog.exec();
    return dialog.key();
}

void C_btx::startKeyInput()
{
    // A second call without endKeyInput replaces the queue, and the unread keys of the first are
    // lost.
    keys = std::make_unique<C_key_queue>();
}

void C_btx::endKeyInput()
{
    keys.reset();
}

// The base creates its text edit first, so the line edit, a later child of the same parent, is
// stacked above it.
C_newbtx::C_newbtx(QWidget *parent, const QRect &place, int lineWidth, const QFont &font,
                   const C_colour_roles &roles, bool keep, bool show)
    : C_btx(parent, place, lineWidth, font, roles, keep, show), line(new QLineEdit(parent))
{
    applyLook(line, place, font, roles);
    line->setReadOnly(true);
    line->setAlignment(Qt::AlignCenter);
    line->setVisible(show);
}

C_newbtx::~C_newbtx()
{
    delete line.data();
}

void C_newbtx::clear()
{
    line->clear();
}

void C_newbtx::setPlace(const QRect &place)
{
    // Both widgets move together, otherwise the empty text edit would show at the old place.
    C_btx::setPlace(place);
    line->setGeometry(widgetGeometry(place));
}

void C_newbtx::show(const QString &text)
{
    line->setText(text);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

#include "ui/prompt_box.h"

#include "platform/cp1252.h"
#include "ui/colours_file.h"
#include "ui/dialogs.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include <cstring>

namespace {

// Where the prompt box's dialogs appear in the window, and how large they are.
constexpr QPoint textDialogPlace(175, 170);
constexpr QPoint editDialogPlace(175, 270);
constexpr QSize textDialogSize(500, 100);
constexpr QSize questionDialogSize(500, 50);
const QString dialogTitle = QStringLiteral(" ");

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

} // namespace

void C_btx::applyLook(QWidget *widget, const QRect &place, const QFont &font,
                      const C_colour_roles &roles)
{
    widget->setGeometry(widgetGeometry(place));
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::BrightText})
        palette.setColor(role, roles.foreground);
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

void C_btx::redraw()
{
    clear();
    if (kept.data())
        show(fromCp1252(kept.c_str()));
}

void C_btx::show(const QString &text)
{
    edit->setPlainText(text);
}

int C_btx::runInputDialog(const char *prompt, const char *startText, const QPoint &at,
                          bool selectAll, C_string &answer)
{
    InputDialog dialog(fromCp1252(prompt), fromCp1252(startText), edit->window());
    prepareDialog(dialog, QRect(at, textDialogSize), edit->font());
    if (selectAll)
        dialog.selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    answer = toCp1252(dialog.text());
    return 1;
}

int C_btx::askText(const char *prompt, const char *defaultText, C_string &answer)
{
    clear();
    C_string typed;
    if (!runInputDialog(prompt, defaultText, textDialogPlace, true, typed))
        return 2;
    answer = typed;
    return std::strcmp(answer.c_str(), defaultText ? defaultText : "") == 0 ? 0 : 1;
}

int C_btx::askText(const char *prompt, C_string &text)
{
    clear();
    return runInputDialog(prompt, text.c_str(), editDialogPlace, false, text);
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

void C_newbtx::show(const QString &text)
{
    line->setText(text);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

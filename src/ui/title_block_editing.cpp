#include "ui/title_block_editing.h"

#include "drafting/title_block/title_block_fields.h"
#include "annotation/field_text.h"
#include "controller/sheet_frame.h"
#include "controller/window_functions.h"
#include "database/database.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "settings/sheet_formats.h"
#include "surfaces/qt_strings.h"
#include "ui/main_window.h"
#include "ui/title_block_dialogs.h"

#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace {

constexpr int messageTitle = 1268;
constexpr int messageTextNotStorable = 1464;
constexpr int messageNoTitleBlock = 1641;
constexpr int formX = 150, formBelowMenu = 50, formWidth = 1045, formHeight = 570;
constexpr int fieldSlots = 70;

void placeForm(C_title_block_form &form)
{
    if (C_mainwindow *window = mainWindow()) {
        form.setGeometry(formX, window->getGeometry().panelThickness + formBelowMenu, formWidth,
                         formHeight);
        form.setFont(window->windowFont());
    } else {
        form.setGeometry(formX, formBelowMenu, formWidth, formHeight);
    }
    form.setWindowTitle(fromCp1252(C_message(messageTitle).getText()));
}

// The first field written back whose text a drawing cannot store; 0 when there is none.
int unstorableField(const C_title_block_form &form, const std::vector<C_field_text *> &fields,
                    int lastField)
{
    for (int number = 1; number <= lastField; ++number)
        if (fields[size_t(number)] && !fitsCp1252(form.text(number)))
            return number;
    return 0;
}

// Runs the form until it is cancelled or confirmed with texts a drawing can store; true when
// confirmed.
bool confirmed(C_title_block_form &form, const std::vector<C_field_text *> &fields, int lastField)
{
    while (form.exec() == QDialog::Accepted) {
        const int refused = unstorableField(form, fields, lastField);
        if (refused == 0)
            return true;
        C_message(messageTextNotStorable).show();
        form.selectAll(refused);
    }
    return false;
}

bool hasField(const std::vector<C_field_text *> &fields, int lastField)
{
    return std::any_of(fields.begin() + 1, fields.begin() + lastField + 1,
                       [](const C_field_text *field) { return field != nullptr; });
}

// A drawing without fields would take nothing of what is typed: the user is told so and may
// have the frame and title block of the sheet put in first. True when the drawing has fields.
bool haveFieldsToFill(int lastField)
{
    if (hasField(titleBlockFields(fieldSlots), lastField))
        return true;
    C_database *database = currentDatabase();
    if (!database || !C_message(messageNoTitleBlock).askYesNoDefaultYes())
        return false;
    placeSheetFrame(*database, *settings().getDrawingArea());
    D_redraw::redrawAllViews();
    return hasField(titleBlockFields(fieldSlots), lastField);
}

// The format of the sheet as a title block names it: "A3", or width x height of a free one.
QString sheetFormatName(C_defaults &s)
{
    const int format = s.getSheetFormat();
    if (format >= 0)
        return QStringLiteral("A%1").arg(format);
    const C_box &area = *s.getDrawingArea();
    return QStringLiteral("%1 x %2")
        .arg(area.max.x - area.min.x, 0, 'g', 6)
        .arg(area.max.y - area.min.y, 0, 'g', 6);
}

// The drawing's scale as "1:2" or "2:1".
QString scaleName(double scale)
{
    const double rounded = roundScale(scale);
    return rounded >= 1.0 ? QStringLiteral("1:%1").arg(rounded, 0, 'g', 6)
                          : QStringLiteral("%1:1").arg(1.0 / rounded, 0, 'g', 6);
}

C_sheet_texts sheetTexts()
{
    C_defaults &s = settings();
    return {sheetFormatName(s), QStringLiteral("1"), scaleName(s.getScale())};
}

template <class T_form> int editTitleBlock(int lastField)
{
    if (!haveFieldsToFill(lastField))
        return 0;
    const std::vector<C_field_text *> fields = titleBlockFields(fieldSlots);
    T_form form(mainWindow());
    for (int number = 1; number < fieldSlots; ++number)
        if (fields[size_t(number)])
            form.setText(number, fromCp1252(withoutClosingLineBreak(
                                         fields[size_t(number)]->getText()).c_str()));
    form.setCurrentDate();
    form.prefillSheet(sheetTexts());
    placeForm(form);
    if (confirmed(form, fields, lastField))
        for (int number = 1; number <= lastField; ++number)
            if (C_field_text *field = fields[size_t(number)])
                replaceFieldTextKeepingCentre(
                    *field, withTypedLineBreaks(toCp1252(form.text(number))));
    D_redraw::redrawAllViews();
    return 0;
}

} // namespace

int D_title_block_dialog::execute(int, const char *)
{
    return editTitleBlock<SchriftkopfDialog>(59);
}

int D_title_block_dialog_DXR::execute(int, const char *)
{
    return editTitleBlock<SchriftkopfDialog_DXR>(69);
}

/*
 * Two entry forms for a title block are built here from layout tables on one common base. The base
 * creates the numbered input fields, turns each table into a grid of labels, inputs and date
 * buttons, and stacks the grids in the dialog. The same field numbers carry texts in and out, so a
 * number in a table ties a place on the screen to a text of the caller. A form's constructor
 * builds its grids first and calls setGrids last, which gives every field its owner.
 */
#include "ui/title_block_dialogs.h"

#include "foundation/format_ring.h"
#include "settings/messages.h"
#include "surfaces/qt_strings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Catalogue numbers of the button texts in SchriftkopfDialog; SchriftkopfDialog_DXR passes
// captions of its own instead.
constexpr int messageDateButton = 1296;
constexpr int messageConfirm = 1297;
constexpr int messageCancel = 1295;

// The catalogue's bytes are read as code page 1252, unlike the UTF-8 literals in the layout
// tables. The temporary C_message lives until the conversion has produced the QString.
QString catalogueText(int message)
{
    return fromCp1252(C_message(message).getText());
}

} // namespace

C_string titleBlockDate(const std::tm &date)
{
    // std::tm counts months from 0 and years from 1900: March 2014 is tm_mon 2 and tm_year 114,
    // which give 03 and 14.
    return ringSprintf("%02d.%02d.%02d", date.tm_mday, date.tm_mon + 1, date.tm_year + 1900 - 2000);
}

// ---- C_title_block_form

C_title_block_form::C_title_block_form(QWidget *parent, int firstDateField, QString dateCaption,
                                       C_sheet_fields sheetFields)
    : C_shell_dialog(parent), firstDateField(firstDateField), dateCaption(std::move(dateCaption)),
      sheetFields(sheetFields)
{
    // Entry 0 stays null so that field numbers index the array directly. The inputs have no parent
    // yet; setGrids relies on that to find those no grid has taken.
    for (size_t number = 1; number < fields.size(); ++number)
        fields[number] = new QLineEdit;
}

QString C_title_block_form::text(int index) const
{
    return fields[size_t(index)]->text();
}

void C_title_block_form::setText(int index, const QString &text)
{
    fields[size_t(index)]->setText(text);
}

void C_title_block_form::selectAll(int index)
{
    fields[size_t(index)]->selectAll();
}

// The clock is read at each call, so a date button clicked after midnight gives the new day.
// localtime_r fills the local struct instead of the library's shared one.
C_string C_title_block_form::currentDateText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return titleBlockDate(local);
}

// This overwrites whatever the field holds, so texts loaded with setText afterwards replace the
// date again. The constructors do not call it.
void C_title_block_form::setCurrentDate()
{
    putDate(firstDateField);
}

// Call it after the drawing's own texts are in the fields: those win, and only gaps are filled. A
// field with nothing but blanks counts as empty.
void C_title_block_form::prefillSheet(const C_sheet_texts &sheet)
{
    const std::pair<int, const QString &> given[] = {
        {sheetFields.format, sheet.format}, {sheetFields.sheet, sheet.sheet},
        {sheetFields.scale, sheet.scale}};
    for (const auto &[number, value] : given)
        if (text(number).trimmed().isEmpty())
            setText(number, value);
}

void C_title_block_form::putDate(int index)
{
    setText(index, fromCp1252(currentDateText().c_str()));
}

// The meaning of a cell's number depends on its kind: a catalogue message for labels and headings,
// an input for a field, the input to fill for a date button. A literal uses only its text. Cells
// are added in table order, which also decides the Tab order, so moving an entry within a table
// changes it.
QGridLayout *C_title_block_form::grid(T_sizes columns, T_sizes rows,
                                      std::initializer_list<C_cell> cells)
{
    auto *grid = new QGridLayout;
    setMinimumSizes(*grid, columns, rows);
    for (const C_cell &cell : cells) {
        switch (cell.kind) {
        case T_cell::label:
            grid->addWidget(new QLabel(catalogueText(cell.number) + QLatin1Char(' ')), cell.row,
                            cell.column, Qt::AlignRight);
            break;
        case T_cell::leftLabel:
            grid->addWidget(new QLabel(catalogueText(cell.number) + QLatin1Char(' ')), cell.row,
                            cell.column, Qt::AlignLeft);
            break;
        case T_cell::literal:
            grid->addWidget(new QLabel(QString::fromUtf8(cell.text)), cell.row, cell.column,
                            Qt::AlignRight);
            break;
        case T_cell::heading:
            grid->addWidget(new QLabel(QLatin1Char(' ') + catalogueText(cell.number) +
                                       QLatin1Char(' ')),
                            cell.row, cell.column, Qt::AlignLeft);
            break;
        case T_cell::field:
            grid->addWidget(fields[size_t(cell.number)], cell.row, cell.column);
            break;
        case T_cell::dateButton: {
            auto *button = new QPushButton(dateCaption);
            // The lambda keeps a copy of the number, because the cell belongs to an initializer
            // list that is gone by the time of the click.
            const int target = cell.number;
            connect(button, &QPushButton::clicked, this, [this, target] { putDate(target); });
            grid->addWidget(button, cell.row, cell.column, 1, 2, Qt::AlignLeft);
            break;
        }
        }
    }
    return grid;
}

QGridLayout *C_title_block_form::buttonGrid(const QString &confirm, const QString &cancel)
{
    auto *grid = new QGridLayout;
    // The wide empty column 0 pushes both buttons to the right; the empty rows 0 and 2 leave space
    // above and below them.
    setMinimumSizes(*grid, {{0, 750}, {1, 100}, {2, 5}, {3, 100}, {4, 10}}, {{0, 20}, {2, 20}});
    auto *confirmButton = new QPushButton(confirm);
    auto *cancelButton = new QPushButton(cancel);
    confirmButton->setDefault(true);
    connect(confirmButton, &QPushButton::clicked, this, &C_shell_dialog::verify);
    connect(cancelButton, &QPushButton::clicked, this, &C_shell_dialog::no_verify);
    grid->addWidget(confirmButton, 1, 1);
    grid->addWidget(cancelButton, 1, 3);
    return grid;
}

void C_title_block_form::setGrids(std::initializer_list<QGridLayout *> grids)
{
    auto *frame = new QVBoxLayout;
    for (QGridLayout *grid : grids)
        frame->addLayout(grid, 0);
    // Installing the layout makes the form the parent of every widget in the nested grids. It must
    // precede the loop, which would otherwise take the shown fields for unused ones and hide them.
    setLayout(frame);
    for (QLineEdit *field : fields)
        if (field && !field->parent()) {
            // A field in no grid is owned by the form from here on, so it is deleted with it and
            // still answers text and setText.
            field->setParent(this);
            field->hide();
        }
}

// ---- SchriftkopfDialog

SchriftkopfDialog::SchriftkopfDialog(QWidget *parent)
    : C_title_block_form(parent, 3, catalogueText(messageDateButton), {14, 12, 50})
{
    using enum T_cell;
    QGridLayout *head = grid(
        {{0, 10}, {1, 120}, {2, 280}, {3, 50}, {5, 90}, {6, 70}, {7, 90}, {8, 5}, {9, 90},
         {10, 60}, {11, 10}},
        {{0, 15}, {4, 20}, {8, 30}, {11, 30}},
        {{1, 1, label, 1225}, {1, 2, field, 1}, {1, 4, label, 1226}, {1, 5, field, 2},
         {1, 7, leftLabel, 1236}, {1, 9, field, 14},
         {2, 7, leftLabel, 1234}, {2, 9, field, 12},
         {3, 1, label, 1240}, {3, 2, field, 47}, {3, 4, label, 1643}, {3, 5, field, 54},
         {3, 7, leftLabel, 1235}, {3, 9, field, 13},
         {5, 1, label, 1231}, {5, 2, field, 9}, {5, 4, label, 1227}, {5, 5, field, 4},
         {5, 6, label, 1228}, {5, 7, field, 3}, {5, 9, dateButton, 3},
         {6, 1, label, 1232}, {6, 2, field, 10}, {6, 4, label, 1230}, {6, 5, field, 8},
         {6, 6, label, 1228}, {6, 7, field, 7}, {6, 9, dateButton, 7},
         {7, 1, label, 1241}, {7, 2, field, 48}, {7, 4, label, 1229}, {7, 5, field, 6},
         {7, 6, label, 1228}, {7, 7, field, 5}, {7, 9, dateButton, 5},
         {9, 1, label, 1242}, {9, 2, field, 49}, {9, 4, label, 1243}, {9, 5, field, 50},
         {9, 6, label, 1245}, {9, 7, field, 52},
         {10, 1, label, 1244}, {10, 2, field, 51}, {10, 4, label, 1642}, {10, 5, field, 53},
         {10, 6, label, 1233}, {10, 7, field, 11}});
    // The revision lines row by row: index, change, date and name of line k are 15 + 4k on.
    QGridLayout *revisions = grid(
        {{0, 10}, {1, 20}, {2, 5}, {3, 700}, {4, 5}, {5, 80}, {6, 5}, {7, 80}, {8, 10}}, {{0, 20}},
        {{1, 1, heading, 1237}, {1, 3, heading, 1238}, {1, 5, heading, 1228},
         {1, 7, heading, 1239}});
    // Line k = 0 stands in grid row 2 with fields 15 to 18, line k = 7 in row 9 with fields 43 to
    // 46. The inputs take the odd columns 1, 3, 5 and 7 under their headings; the even ones are
    // gaps.
    for (int k = 0; k < 8; ++k)
        for (int column = 0; column < 4; ++column)
            revisions->addWidget(fieldWidget(15 + 4 * k + column), 2 + k, 1 + 2 * column);
    setGrids({head, revisions,
              buttonGrid(catalogueText(messageConfirm), catalogueText(messageCancel))});
}

// ---- SchriftkopfDialog_DXR

SchriftkopfDialog_DXR::SchriftkopfDialog_DXR(QWidget *parent)
    : C_title_block_form(parent, 12, QStringLiteral("aktuelles Datum eintragen"), {8, 9, 7})
{
    using enum T_cell;
    // Field numbers are this form's own and do not match SchriftkopfDialog: 7 is the scale here
    // but a date there. Grids do not align their columns with one another, so head, numbers and
    // freeTexts repeat the same minimum widths for columns 0 to 2.
    QGridLayout *head = grid(
        {{0, 10}, {1, 130}, {2, 280}, {3, 30}, {5, 90}, {6, 70}, {7, 90}, {8, 5}, {9, 90},
         {10, 60}, {11, 10}},
        {{0, 15}, {4, 10}},
        {{1, 1, label, 1225}, {1, 2, field, 3}, {1, 4, label, 1226}, {1, 5, field, 2},
         {1, 7, leftLabel, 1236}, {1, 9, field, 8},
         {2, 1, literal, 0, "Typ Zeile 1 "}, {2, 2, field, 4}, {2, 7, leftLabel, 1234},
         {2, 9, field, 9},
         {3, 1, literal, 0, "Typ Zeile 2 "}, {3, 2, field, 5}, {3, 7, leftLabel, 1235},
         {3, 9, field, 10},
         {5, 1, literal, 0, "Halbzeug "}, {5, 2, field, 19}, {5, 4, label, 1230},
         {5, 5, field, 13}, {5, 6, label, 1228}, {5, 7, field, 14}, {5, 9, dateButton, 14},
         {6, 1, literal, 0, "Werkstoff "}, {6, 2, field, 20}, {6, 4, label, 1229},
         {6, 5, field, 11}, {6, 6, label, 1228}, {6, 7, field, 12}, {6, 9, dateButton, 12},
         {7, 1, literal, 0, "Norm, Kennzahl "}, {7, 2, field, 21}});
    QGridLayout *numbers = grid(
        {{0, 10}, {1, 130}, {2, 280}, {3, 80}, {5, 90}, {6, 70}, {7, 80}, {8, 15}, {9, 50},
         {10, 100}, {11, 10}},
        {{2, 20}},
        {{0, 1, literal, 0, "Modell-Nummer "}, {0, 2, field, 22}, {0, 4, label, 1243},
         {0, 5, field, 7}, {0, 6, label, 1245}, {0, 7, field, 17}, {0, 9, literal, 0, "AZ-E "},
         {0, 10, field, 25},
         {1, 1, label, 1241}, {1, 2, field, 23}, {1, 4, literal, 0, "Maßstab 2 "},
         {1, 5, field, 24}, {1, 6, label, 1233}, {1, 7, field, 18},
         {1, 9, literal, 0, "Ident-Nr. "}, {1, 10, field, 30}});
    QGridLayout *freeTexts = grid(
        {{0, 10}, {1, 130}, {2, 280}, {3, 140}, {4, 290}, {5, 190}}, {},
        {{1, 1, literal, 0, "freier Text 1 "}, {1, 2, field, 26},
         {1, 3, literal, 0, "freier Text 2 "}, {1, 4, field, 27}});
    // The revision lines column by column, the highest numbers at the top: row r holds the
    // fields 40 - r, 50 - r, 60 - r and 70 - r.
    QGridLayout *revisions = grid(
        {{0, 10}, {1, 20}, {2, 5}, {3, 700}, {4, 5}, {5, 80}, {6, 5}, {7, 80}, {8, 10}}, {{0, 40}},
        {{1, 1, heading, 1237}, {1, 3, heading, 1238}, {1, 5, heading, 1228},
         {1, 7, heading, 1239}});
    // Row 2 holds the fields 38, 48, 58 and 68, row 9 the fields 31, 41, 51 and 61. The grid row
    // is part of the number, so shifting the rows would change which fields appear.
    for (int row = 2; row <= 9; ++row)
        for (int column = 0; column < 4; ++column)
            revisions->addWidget(fieldWidget(40 + 10 * column - row), row, 1 + 2 * column);
    setGrids({head, numbers, freeTexts, revisions,
              buttonGrid(QStringLiteral(" Werte eintragen "), QStringLiteral("   Abbruch   "))});
}

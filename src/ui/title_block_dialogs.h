#pragma once

#include "foundation/strings.h"
#include "ui/dialogs.h"

#include <array>
#include <ctime>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QLineEdit;

// The two forms in which the user fills in the title block of the drawing sheet: numbered
// one-line fields with their labels, a revision table of eight lines, buttons that put today's
// date into a date field, and confirm and cancel. The forms hold no drawing data: the caller
// puts the texts of the drawing's field texts into the fields by number, runs the form and, when
// it is confirmed, reads them back.
//
// The fields 1 to 69 all exist, whether the layout shows them or not; one that is not shown keeps
// the text it was given, so that it comes back unchanged. Any text is accepted. Tab runs through
// the inputs in the order of the layout tables, grid by grid, row by row, left to right.

// A date as the title block shows it: day, month and the year less 2000, two digits each with
// leading zeros: 5 March 2014 gives "05.03.14".
C_string titleBlockDate(const std::tm &date);

// What the sheet says of itself in a title block: its format ("A3"), the sheet's number and the
// scale ("1:2").
struct C_sheet_texts
{
    QString format;
    QString sheet;
    QString scale;
};

class C_title_block_form : public C_shell_dialog
{
public:
    // Field numbers 1 to 69; the accessors do not check them.
    QString text(int index) const;
    void setText(int index, const QString &text);
    void selectAll(int index);
    // Today's date in the local time zone, as titleBlockDate writes it.
    static C_string currentDateText();
    // Today's date replaces the text of the form's first date field.
    void setCurrentDate();
    // The sheet's texts go into the form's fields for format, sheet and scale that are empty, so
    // that the form opens with them and the user may change them.
    void prefillSheet(const C_sheet_texts &sheet);

protected:
    // What a cell of a layout table holds. A label is a catalogue text followed by a blank, a
    // literal one a text of its own (UTF-8, ending in its blank); labels stand at the right of
    // their cell unless they are left labels. A heading is a blank, a catalogue text and a blank
    // at the left. A date button fills the field of its number and spans two columns.
    enum class T_cell
    {
        label,
        leftLabel,
        literal,
        heading,
        field,
        dateButton,
    };
    struct C_cell
    {
        int row;
        int column;
        T_cell kind;
        int number;
        const char *text = nullptr;
    };
    using T_sizes = std::initializer_list<std::pair<int, int>>;
    // The numbers of the fields for the sheet's format, number and scale.
    struct C_sheet_fields
    {
        int format;
        int sheet;
        int scale;
    };

    C_title_block_form(QWidget *parent, int firstDateField, QString dateCaption,
                       C_sheet_fields sheetFields);

    // The grid of the cells, its columns and rows at least the sizes given.
    QGridLayout *grid(T_sizes columns, T_sizes rows, std::initializer_list<C_cell> cells);
    // The grid of the confirm button (the default) and the cancel button.
    QGridLayout *buttonGrid(const QString &confirm, const QString &cancel);
    // The grids one below the other as the form's layout; the fields no grid shows stay hidden.
    void setGrids(std::initializer_list<QGridLayout *> grids);
    // Today's date replaces the field's text.
    void putDate(int index);
    QLineEdit *fieldWidget(int index) const { return fields[size_t(index)]; }

private:
    std::array<QLineEdit *, 70> fields{};
    int firstDateField;
    QString dateCaption;
    C_sheet_fields sheetFields;
};

// The standard form. Its date buttons fill the fields 3, 7 and 5, the first of which opens with
// today's date; format, sheet and scale are the fields 14, 12 and 50, the part number is field
// 53, the owner of the drawing field 54, and the fields 55 to 69 are not shown.
class SchriftkopfDialog : public C_title_block_form
{
public:
    explicit SchriftkopfDialog(QWidget *parent);

    void date_1() { putDate(3); }
    void date_2() { putDate(7); }
    void date_3() { putDate(5); }
};

// The form for a customer's own title-block layout. Its date buttons fill the fields 12 and 14,
// the first of which opens with today's date; format, sheet and scale are the fields 8, 9 and
// 7; the fields 1, 6, 15, 16, 28, 29, 39, 40, 49, 50,
// 59, 60 and 69 are not shown.
class SchriftkopfDialog_DXR : public C_title_block_form
{
public:
    explicit SchriftkopfDialog_DXR(QWidget *parent);

    void date_1() { putDate(12); }
    void date_2() { putDate(14); }
};

#pragma once

#include "foundation/geometry_records.h"
#include "foundation/strings.h"
#include "ui/dialogs.h"

#include <QItemDelegate>

#include <array>

class QCheckBox;
class QTableWidget;

// The text-style window: the current text style (font name, height, width factor, slant,
// character advance, line advance) in a one-row table, and a list of up to 20 stored styles in a
// 20-row table of the same columns, one of which a check box may mark to become the current
// style. The caller fills the list (readRow), runs the window (exec) and, when it is confirmed,
// reads every row and the marked row back; edits reach only the window's own fields.
//
// Slants: the current style keeps its slant in radians (the table shows and edits it in the
// settings' angle unit); the list rows keep theirs in the angle unit, as the stored styles do.
class C_font_document : public C_shell_dialog
{
public:
    static constexpr int rowCount = 20;
    static constexpr int columnCount = 6;
    // The marked row when no box is checked.
    static constexpr int noMarkedRow = 100;

    // Builds the window with a copy of the settings' current text style and places it at (x, y);
    // exec shows it. The list rows are empty, their values 0.
    C_font_document(short x, short y);

    // Puts the style's font name, height, width factor, slant (in the angle unit), character
    // advance and line advance into list row `row` (0 to 19) and its cells.
    void readRow(short row, const C_text_params &style);

    // The name of list row `index` when fromList is set, else the current style's font name.
    C_string fontName(int fromList, int index) const;
    // With fromList set, list row `index`'s value of column 1 to 5 (height, width factor, slant
    // in the angle unit, character advance, line advance); else the current style's value of the
    // column, its slant in radians. 0 for any other column.
    double value(int fromList, int index, int column) const;

    // Keeps at most one row box checked, a newly checked one winning over the one before, and
    // remembers its row as the marked row (noMarkedRow when none is checked).
    void checkState();
    int markedRow() const { return marked; }
    QCheckBox *rowBox(int row) const { return rowBoxes[size_t(row)]; }
    QTableWidget *currentTable() const { return current; }
    QTableWidget *listTable() const { return list; }

    // Where the delegates write committed edits: a value of column 1 to 5 or the font name, of
    // the current style (the slant given in the angle unit) or of a list row.
    void setCurrentValue(int column, double value);
    void setCurrentName(const C_string &name);
    void setRowValue(int row, int column, double value);
    void setRowName(int row, const C_string &name);

private:
    void buildCurrentTable();
    void buildListTable();
    QWidget *currentGroup();
    QWidget *listGroup();
    QLayout *buttonGrid();

    QTableWidget *current;
    QTableWidget *list;
    int marked = noMarkedRow;
    C_text_params currentStyle;
    std::array<QCheckBox *, rowCount> rowBoxes{};
    std::array<C_string, rowCount> rowNames;
    // Per column 1 to 5 (index column - 1) and row.
    std::array<std::array<double, rowCount>, columnCount - 1> rowValues{};
};

// The cell editors of both tables: a line edit for the font name (column 0), a double spin box
// with the column's range and step for the numbers. A committed edit is written into the cell,
// formatted as the table shows it, and into the window's fields through store and storeName.
class C_font_delegate : public QItemDelegate
{
public:
    explicit C_font_delegate(C_font_document *window);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    virtual void store(int row, int column, double value) const = 0;
    virtual void storeName(int row, const C_string &name) const = 0;

    C_font_document *window;
};

// The current style's table: edits go into the window's current style.
class F1_ImageDelegate : public C_font_delegate
{
public:
    using C_font_delegate::C_font_delegate;

protected:
    void store(int row, int column, double value) const override;
    void storeName(int row, const C_string &name) const override;
};

// The list's table: edits go into the row's name and values.
class F2_ImageDelegate : public C_font_delegate
{
public:
    using C_font_delegate::C_font_delegate;

protected:
    void store(int row, int column, double value) const override;
    void storeName(int row, const C_string &name) const override;
};

// The settings' angle unit per radian (360 / 2 pi for degrees).
double angleUnitsPerRadian();
// Whether the number editor of column 1 to 5 (height, width factor, slant in the angle unit,
// character advance, line advance) takes the value: finite and inside the column's range.
bool isInEditorRange(int column, double value);

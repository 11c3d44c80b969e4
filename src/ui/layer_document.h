#pragma once

#include "database/geometric.h"
#include "ui/dialogs.h"

#include <QDialog>
#include <QItemDelegate>

class C_layer_rows;
class QCheckBox;
class QMouseEvent;
class QTableWidget;

// The layer table window: one row per layer (row r shows layer r + 1) with the layer's number,
// state, colour, number of elements and name. The state, the colour and the name are edited in
// place; each committed edit goes at once to the layer table or the settings. A right or middle
// click on a state, colour or name cell goes to the owner as a click on the layer's row: the name
// then opens in the outside text editor, the colour cell opens its editor, and with the layer
// management by list the button sets the state. The window is built hidden at its place; exec
// shows it modal (a window shown before exec would stay modeless). Its owner keeps a pointer to
// it while it lives.
class C_layer_document : public QDialog
{
public:
    static constexpr int columnCount = 5;
    static constexpr int numberColumn = 0;
    static constexpr int stateColumn = 1;
    static constexpr int colourColumn = 2;
    static constexpr int countColumn = 3;
    static constexpr int nameColumn = 4;

    // Layer states of fillRow.
    static constexpr short stateOff = 0;
    static constexpr short stateDisplayOnly = 1;
    static constexpr short stateEditable = 2;

    C_layer_document(short x, short y, short rows, C_layer_rows *owner);
    ~C_layer_document() override;
    C_layer_document(const C_layer_document &) = delete;
    C_layer_document &operator=(const C_layer_document &) = delete;

    // Replaces the five cells of the layer's row: the number, the state text, the colour index,
    // the number of the current drawing's elements on the layer and the name. The elements are
    // counted for all layers in one walk when the window is built: nothing the window edits
    // adds or removes any.
    void fillRow(short layer, short state, short colour, const char *name);

    // Opens the editor of the layer's colour cell.
    void offerColourCell(short layer);

    QTableWidget *table() const { return layers; }
    C_layer_rows *getOwner() const { return owner; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool clickRow(const QMouseEvent &press);

    C_layer_rows *owner;
    QTableWidget *layers;
    C_layer_counts elementCounts{};
};

// The cell editors of the layer table: a combo box of the three states, a spin box of the
// colours 0 to 15 and a line edit for the name. A state commits as soon as it is chosen, the
// colour and the name when their editor closes. Only the rows of the layers 1 to 254 are edited;
// the number and the element count are no values to edit.
class ImageDelegate : public QItemDelegate
{
public:
    explicit ImageDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    // Hands the editor that sent the signal to the table, so that it takes its value at once.
    void emitCommitData();
};

// The texts of the state column: "-" off, message 180 display only, message 181 editable.
QString layerStateText(short state);

// Sets the state of every layer at once: editable, display only or off, chosen by three boxes
// of which at most one is checked. Nothing changes before the dialog is confirmed; it does not
// redraw.
class C_change_all_layers : public C_shell_dialog
{
public:
    explicit C_change_all_layers(QWidget *parent);

    // Each unchecks the other two boxes when its own box is checked.
    void checkState_0();
    void checkState_1();
    void checkState_2();
    // Closes the dialog and applies the checked choice to all layers; none checked, none
    // changes.
    void verify();

    QCheckBox *editableBox() const { return boxes[0]; }
    QCheckBox *displayOnlyBox() const { return boxes[1]; }
    QCheckBox *offBox() const { return boxes[2]; }

private:
    QLayout *choiceGrid();
    QLayout *buttonGrid();
    void keepOnlyChecked(int box);

    QCheckBox *boxes[3] = {};
};

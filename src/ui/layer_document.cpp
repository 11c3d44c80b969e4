/*
 * Shows the drawing's layers as an editable table and lets one choice set the state of all layers.
 * Rows are filled by the owner, a C_layer_rows, through fillRow. A double click opens an editor
 * made by the delegate, whose setModelData writes state and name straight to the layer table but
 * hands a colour to the owner's cellEdited. Right and middle clicks are caught on the table's
 * viewport and passed to the owner's rowClicked. Window and owner point at one another: the
 * constructor registers the window and the destructor takes it back, so the owner must outlive the
 * window.
 */
#include "ui/layer_document.h"

#include "controller/window_functions.h"
#include "database/database.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "surfaces/qt_input_codes.h"
#include "surfaces/qt_strings.h"
#include "ui/layer_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

namespace {

constexpr int messageTitle = 1270;
constexpr int messageDisplayOnly = 180;
constexpr int messageEditable = 181;
constexpr int messageAllTitle = 1300;
constexpr int messageAllLabel = 1298;
constexpr int messageAllOff = 1299;
constexpr int messageConfirm = 1294;

// Rows can exist beyond this layer: C_layer_module builds the window with 259 rows, and clicks and
// editors refuse those from layer 255 on.
constexpr int lastEditedLayer = 254;
constexpr int highestColour = 15;

// Header message and width of each column. The colour and name columns take the catalogue's
// plain "Farbe" and "Name": its fill-colour and drawing-name texts would mislabel a layer's pen
// colour and name.
struct C_layer_column
{
    int header;
    int width;
};

constexpr C_layer_column layerColumns[C_layer_document::columnCount] = {
    {323, 50}, {1271, 60}, {305, 50}, {1272, 60}, {797, 540},
};

// The item comes back without an owner; setItem hands it to the table, which then deletes it.
QTableWidgetItem *cellItem(const QString &text, bool centred)
{
    auto *item = new QTableWidgetItem(text);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// An invalid index has row -1 and so gives layer 0, which is no row of the table.
int layerOfRow(const QModelIndex &index)
{
    return index.row() + 1;
}

void redrawDrawing()
{
    D_redraw::redrawAllViews();
}

// The column of a layer row that the owner's click and edits take for a column of the table;
// -1 for the number and the element count, which are nothing to edit.
short rowColumn(int column)
{
    switch (column) {
    case C_layer_document::stateColumn:
        return C_layer_rows::lastStateColumn;
    case C_layer_document::colourColumn:
        return C_layer_rows::firstColourColumn;
    case C_layer_document::nameColumn:
        return C_layer_rows::firstNameColumn;
    default:
        return -1;
    }
}

// The state chosen by its text; a text that is none of the three switches the layer off and
// keeps its defined mark. The layer takes the state as chosen even while all layers are
// unlocked: a layer switched off is no longer drawn.
void applyStateText(int layer, const QString &text)
{
    C_layer_table &table = settings().getLayerTable();
    table.relock(layer);
    if (text == layerStateText(C_layer_document::stateEditable))
        table.setEditable(layer);
    else if (text == layerStateText(C_layer_document::stateDisplayOnly))
        table.setDisplayOnly(layer);
    else
        table.setOffKeepDefined(layer);
}

} // namespace

QString layerStateText(short state)
{
    switch (state) {
    case C_layer_document::stateEditable:
        return catalogueQString(messageEditable);
    case C_layer_document::stateDisplayOnly:
        return catalogueQString(messageDisplayOnly);
    default:
        return QStringLiteral("-");
    }
}

// ---- the window ----

C_layer_document::C_layer_document(short x, short y, short rows, C_layer_rows *owner)
    : owner(owner), layers(new QTableWidget(rows, columnCount))
{
    // The owner needs this pointer before it can fill rows: C_layer_module::fillLayerRow returns
    // at once without a window.
    owner->setLayerWindow(this);
    // Without a current drawing the counts keep their zero initial values and the rows show 0
    // elements.
    if (C_database *drawing = currentDatabase())
        elementCounts = drawing->countPerLayer();
    setWindowTitle(catalogueQString(messageTitle));
    layers->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layers->setSelectionMode(QAbstractItemView::NoSelection);
    QStringList headers;
    for (const C_layer_column &column : layerColumns)
        headers << catalogueQString(column.header);
    layers->setHorizontalHeaderLabels(headers);
    // setItemDelegate takes no ownership, so the window as parent deletes the delegate.
    // setModelData also relies on this parent to reach the owner.
    layers->setItemDelegate(new ImageDelegate(this));
    for (int column = 0; column < columnCount; ++column)
        layers->setColumnWidth(column, layerColumns[column].width);
    layers->verticalHeader()->hide();
    // In an item view the mouse presses arrive at the viewport, so a filter on the table itself
    // would miss them.
    layers->viewport()->installEventFilter(this);
    auto *grid = new QGridLayout;
    grid->addWidget(layers, 0, 0);
    // The table was made without a parent; setting the layout makes it a child of the window,
    // which then deletes it.
    setLayout(grid);
    resize(800, 650);
    move(x, y);
}

C_layer_document::~C_layer_document()
{
    owner->setLayerWindow(nullptr);
}

void C_layer_document::fillRow(short layer, short state, short colour, const char *name)
{
    // The mask keeps the index within 0 to 255, whatever short is passed.
    const int count = elementCounts[size_t(layer & 0xff)];
    const int row = layer - 1;
    // setItem deletes the item it replaces, so a row can be filled again at will, but item
    // pointers must not be kept across a call. It bypasses the delegate, so filling a row applies
    // no edit.
    layers->setItem(row, numberColumn, cellItem(QString::number(layer), true));
    layers->setItem(row, stateColumn, cellItem(layerStateText(state), true));
    layers->setItem(row, colourColumn, cellItem(QString::number(colour), true));
    layers->setItem(row, countColumn, cellItem(QString::number(count), true));
    layers->setItem(row, nameColumn, cellItem(fromCp1252(name), false));
}

// A row that has not been filled has no item, and the call then does nothing.
void C_layer_document::offerColourCell(short layer)
{
    if (QTableWidgetItem *item = layers->item(layer - 1, colourColumn))
        layers->editItem(item);
}

// The left button stays the table's own: a double click opens a cell's editor.
bool C_layer_document::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == layers->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto &press = static_cast<const QMouseEvent &>(*event);
        // The result of clickRow decides the event's fate: true swallows the press, false lets the
        // table handle it as usual.
        if (press.button() == Qt::RightButton || press.button() == Qt::MiddleButton)
            return clickRow(press);
    }
    return QDialog::eventFilter(watched, event);
}

bool C_layer_document::clickRow(const QMouseEvent &press)
{
    // The press position is relative to the viewport, which is what indexAt expects. A press
    // beside the cells gives an invalid index with column -1.
    const QModelIndex index = layers->indexAt(press.position().toPoint());
    const short column = rowColumn(index.column());
    const int layer = layerOfRow(index);
    if (!index.isValid() || column < 0 || layer > lastEditedLayer)
        return false;
    // The owner gets its own row number instead of the table's, and undoes rowOfLayer to find the
    // layer.
    owner->rowClicked(buttonInputCode(press.button()), column,
                      C_layer_rows::rowOfLayer(static_cast<short>(layer)));
    return true;
}

// ---- the cell editors ----

ImageDelegate::ImageDelegate(QObject *parent) : QItemDelegate(parent)
{
    // The override applies to the whole application and outlasts the delegate;
    // C_layer_module::dialogClosed calls clearOverrideCursors once the window is gone.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

// Rows past the last layer have no layer to edit.
QWidget *ImageDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &index) const
{
    if (layerOfRow(index) > lastEditedLayer)
        return nullptr;
    switch (index.column()) {
    case C_layer_document::stateColumn: {
        auto *combo = new QComboBox(parent);
        for (short state : {C_layer_document::stateEditable, C_layer_document::stateDisplayOnly,
                            C_layer_document::stateOff})
            combo->addItem(layerStateText(state));
        // The signal activated comes from a choice by the user, not from setCurrentIndex, so
        // loading the editor in setEditorData commits nothing.
        connect(combo, &QComboBox::activated, this, &ImageDelegate::emitCommitData);
        return combo;
    }
    case C_layer_document::colourColumn: {
        auto *spin = new QSpinBox(parent);
        // The range already meets the limit that C_layer_module::applyEdit checks, so a colour
        // from this editor is not refused there.
        spin->setRange(0, highestColour);
        return spin;
    }
    case C_layer_document::nameColumn:
        return new QLineEdit(parent);
    default:
        // With no editor the view leaves the cell as it is; this is what makes number and count
        // read-only, since their items are editable by default.
        return nullptr;
    }
}

// Loads the editor from the text shown in the cell. A state text that is not in the list gives
// index -1, an empty combo box.
void ImageDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    else if (auto *spin = qobject_cast<QSpinBox *>(editor))
        spin->setValue(text.toInt());
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
}

// The editor's type tells which column is edited. State and name are written to the cell here,
// while the colour cell is left to the owner, which refills the row; interpretText first turns
// text still being typed into the spin box's value.
void ImageDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    const int layer = layerOfRow(index);
    if (layer > lastEditedLayer)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QString text = combo->currentText();
        model->setData(index, text, Qt::EditRole);
        applyStateText(layer, text);
        redrawDrawing();
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // The owner takes the colour and fills the row again.
        spin->interpretText();
        if (auto *window = dynamic_cast<C_layer_document *>(parent()))
            window->getOwner()->cellEdited(
                C_layer_rows::firstColourColumn,
                C_layer_rows::rowOfLayer(static_cast<short>(layer)),
                std::to_string(spin->value()).c_str());
        redrawDrawing();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
        settings().getLayerTable().setName(layer, toCp1252(line->text()).c_str());
    }
}

void ImageDelegate::emitCommitData()
{
    // The sender is the combo box just used. On commitData the view calls setModelData and leaves
    // the editor open.
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        emit commitData(editor);
}

// ---- all layers at once ----

C_change_all_layers::C_change_all_layers(QWidget *parent) : C_shell_dialog(parent)
{
    setWindowTitle(catalogueQString(messageAllTitle));
    auto *frame = new QVBoxLayout;
    frame->addLayout(choiceGrid());
    frame->addLayout(buttonGrid());
    setLayout(frame);
}

QLayout *C_change_all_layers::choiceGrid()
{
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(catalogueQString(messageAllLabel)), 1, 1, Qt::AlignLeft);
    // The order must match the accessors in the class: box 0 editable, 1 display only, 2 off.
    // Labels, slots and verify all depend on it.
    const int labels[3] = {messageEditable, messageDisplayOnly, messageAllOff};
    void (C_change_all_layers::*checkSlots[3])() = {&C_change_all_layers::checkState_0,
                                               &C_change_all_layers::checkState_1,
                                               &C_change_all_layers::checkState_2};
    for (int box = 0; box < 3; ++box) {
        boxes[box] = new QCheckBox(catalogueQString(labels[box]));
        grid->addWidget(boxes[box], box + 2, 1);
        // The signal clicked is not sent by setChecked, so unchecking the other boxes does not
        // call their slots.
        connect(boxes[box], &QCheckBox::clicked, this, checkSlots[box]);
    }
    // Row 0 and columns 0 and 2 hold nothing and serve as margins around the label and the boxes.
    grid->setRowMinimumHeight(0, 10);
    grid->setRowMinimumHeight(1, 25);
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnMinimumWidth(1, 80);
    grid->setColumnMinimumWidth(2, 20);
    return grid;
}

QLayout *C_change_all_layers::buttonGrid()
{
    auto *confirm = new QPushButton(catalogueQString(messageConfirm));
    connect(confirm, &QPushButton::clicked, this, &C_change_all_layers::verify);
    return confirmButtonGrid(confirm, {10, 20, 5, 20, 20});
}

// Unchecking a box leaves the others alone, so it is possible to confirm with none checked.
void C_change_all_layers::keepOnlyChecked(int box)
{
    if (!boxes[box]->isChecked())
        return;
    for (int other = 0; other < 3; ++other)
        if (other != box)
            boxes[other]->setChecked(false);
}

void C_change_all_layers::checkState_0()
{
    keepOnlyChecked(0);
}

void C_change_all_layers::checkState_1()
{
    keepOnlyChecked(1);
}

void C_change_all_layers::checkState_2()
{
    keepOnlyChecked(2);
}

void C_change_all_layers::verify()
{
    C_shell_dialog::verify();
    C_layer_table &table = settings().getLayerTable();
    if (editableBox()->isChecked()) {
        table.unlockAndEditAll();
    } else if (displayOnlyBox()->isChecked()) {
        // As in applyStateText, the relock comes before the state, so that the choice also holds
        // if all layers were unlocked.
        table.relockAll();
        table.setAllDisplayOnly();
    } else if (offBox()->isChecked()) {
        table.relockAll();
        table.resetStatesKeepDefined();
    }
}

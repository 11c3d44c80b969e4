/*
 * Builds the modal forms in which an element's attributes, values, fill or dimension settings are
 * shown and changed. C_window_info_dialogs constructs a form, places it on the window and hands it
 * out; the form is filled by index before run() and read through the same indices after it. During
 * construction the labels and inputs are gathered in grids without a parent, and setDialogLayout
 * then gives them to the dialog. Numbers are kept as the text of their fields, written with six
 * decimals and read back through the formula evaluator. Texts are converted between Cp1252 and
 * Qt's strings at each access.
 */
#include "ui/info_dialogs.h"

#include "foundation/format_ring.h"
#include "foundation/formula_evaluator.h"
#include "settings/line_style_names.h"
#include "settings/messages.h"
#include "surfaces/qt_strings.h"
#include "surfaces/surface_host.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int messageConfirm = 1294;
constexpr int messageCancel = 1295;
constexpr int lineTypeLabel = 307, colourLabel = 305, penLabel = 309, layerLabel = 323;
constexpr int scaleLabel = 311, reciprocalScaleLabel = 382;
// Places in the spins array, not grid rows. Places 3 and 5 to 8 stay null in the forms with an
// attribute block, so they must not be addressed.
constexpr int lineTypeBox = 0, colourBox = 1, penBox = 2, layerBox = 4, textModeBox = 9;
constexpr int textModeRow = 9, scaleField = 23;
// With at most 20 labels the value rows reach field 19 at most. A limit above 23 would let a value
// row claim field 23, which the scale uses.
constexpr int maxLabels = 20;
constexpr int labelsWithoutScale = 3;
constexpr int attributeLabelColumn = 4, splineLabelColumn = 1;
constexpr int splineHeading = 604, splineScaleField = 3;
constexpr int formX = 90, formBelowMenu = 50, elementFormWidth = 340, splineFormWidth = 170;
constexpr int dimensionTitle = 955;
constexpr int dimensionHeading = 1250, heightLabel = 325, advanceLabel = 328, fontLabel = 620;
constexpr int decimalsLabel = 1267, formLabel = 1251, fillLabel = 1258, openingLabel = 1262;
// The items of the dimension dialog's choice lists: end form, filling, opening.
const std::vector<int> dimensionChoices[3] = {
    {1252, 1253, 1254, 1255, 1256, 1257}, {1259, 1260, 1261}, {1263, 1264, 1265, 1266}};
// A block of labelled rows from row 1 down: a label of 0 leaves its place empty, as does a null
// input.
using T_labelled_rows = std::pair<int, QWidget *>[5];

// The label has no parent yet; it gets one when the grid that holds it becomes part of a dialog's
// layout.
QLabel *catalogueLabel(int message)
{
    return new QLabel(fromCp1252(C_message(message).getText()) + QStringLiteral(": "));
}

// A value field wide enough to show a coordinate with its six decimals whole, in the window font
// the dialog takes when it is placed.
QLineEdit *valueField()
{
    auto *field = new QLineEdit;
    field->setMinimumWidth(
        field->fontMetrics().horizontalAdvance(QStringLiteral("-000000.000000")) + 16);
    return field;
}

QSpinBox *spinBox(int lowest, int highest)
{
    auto *box = new QSpinBox;
    box->setRange(lowest, highest);
    return box;
}

// A typed value evaluated as a formula, a decimal comma taken as the point.
double typedNumber(const C_string &text)
{
    std::string typed = text.c_str();
    // Every comma is replaced, not just the first, so "2,5+1,5" is evaluated as "2.5+1.5".
    std::replace(typed.begin(), typed.end(), ',', '.');
    return C_formula_evaluator().evaluate(typed.c_str());
}

QString sixDecimals(double value)
{
    // fromLatin1 copies the characters, so the result does not depend on the buffer ringSprintf
    // answers with. Digits past the sixth decimal are lost: 0.0000004 becomes "0.000000" and reads
    // back as 0.
    return QString::fromLatin1(ringSprintf("%.6lf", value));
}

void addRightAligned(QGridLayout &grid, QWidget *label, int row, int column)
{
    grid.addWidget(label, row, column, Qt::AlignRight);
}

// The heading at row 1, column 2, left-aligned, over rows of value labels and inputs.
QGridLayout *valueGrid(QLabel *heading, std::initializer_list<std::pair<int, int>> columns)
{
    auto *grid = new QGridLayout;
    setMinimumSizes(*grid, columns, {{0, 10}, {1, 25}});
    // The heading takes up row 1, which is why the value rows and the attribute block start at row
    // 2.
    grid->addWidget(heading, 1, 2, Qt::AlignLeft);
    return grid;
}

// The grid value rows above a grid of the confirm (default) and cancel buttons, as the dialog's
// layout.
void setDialogLayout(C_shell_dialog &dialog, QGridLayout *values, QPushButton *confirm,
                     QPushButton *cancel, std::initializer_list<std::pair<int, int>> buttonColumns,
                     std::initializer_list<std::pair<int, int>> buttonRows)
{
    auto *buttons = new QGridLayout;
    setMinimumSizes(*buttons, buttonColumns, buttonRows);
    // The default button is the one the Enter key presses.
    confirm->setDefault(true);
    buttons->addWidget(confirm, 1, 1);
    buttons->addWidget(cancel, 1, 3);
    auto *frame = new QVBoxLayout;
    frame->addLayout(values, 0);
    frame->addLayout(buttons, 0);
    // Setting the outer layout makes the dialog the parent of the widgets in both nested grids, in
    // the order they were added. From here on the dialog owns them and deletes them with itself.
    dialog.setLayout(frame);
}

// The boxes of the attribute block: line type 0 to 61, colour and pen 1 to 20, layer 1 to 254.
void makeAttributeBoxes(std::span<QSpinBox *> spins)
{
    // The span must reach at least to place 4. The ranges also limit what setSpinValue can do: 300
    // given to the layer box becomes 254.
    spins[lineTypeBox] = spinBox(0, 61);
    spins[colourBox] = spinBox(1, 20);
    spins[penBox] = spinBox(1, 20);
    spins[layerBox] = spinBox(1, 254);
}

// A label that names the box's value, kept up to date while the value changes.
QLabel *nameOfValue(QSpinBox *box, C_string (*name)(int))
{
    auto *shown = new QLabel;
    const auto show = [shown, name](int value) { shown->setText(fromCp1252(name(value).c_str())); };
    // valueChanged comes only with a change, so the name of the starting value has to be set by
    // hand.
    show(box->value());
    // The label is the context object of the connection, so the connection ends with the label and
    // the captured pointer is not used after it.
    QObject::connect(box, &QSpinBox::valueChanged, shown, show);
    return shown;
}

// The attribute block from row 2 down, the labels right-aligned in their column and the inputs
// in the next: line type, colour, pen, the scale field when there is one (labelled for a scale
// of 1 or more, else for its reciprocal) and the layer. The line type and the pen are named
// beside their boxes.
void placeAttributeBlock(QGridLayout &grid, std::span<QSpinBox *const> spins,
                         QLineEdit *scaleInput, double scale, int labelColumn)
{
    // A null name means that no name is shown beside the box, as for the colour.
    const struct
    {
        int label;
        QSpinBox *input;
        C_string (*name)(int);
    } rows[] = {{lineTypeLabel, spins[lineTypeBox], lineTypeName},
                {colourLabel, spins[colourBox], nullptr},
                {penLabel, spins[penBox], penName}};
    int row = 2;
    for (const auto &[label, input, name] : rows) {
        addRightAligned(grid, catalogueLabel(label), row, labelColumn);
        grid.addWidget(input, row, labelColumn + 1);
        if (name)
            grid.addWidget(nameOfValue(input, name), row, labelColumn + 2);
        ++row;
    }
    if (scaleInput) {
        // The scale only chooses the label here, 1.0 giving message 311 and 0.5 message 382; the
        // field itself stays empty until setNumber fills it.
        addRightAligned(grid, catalogueLabel(scale >= 1.0 ? scaleLabel : reciprocalScaleLabel),
                        row, labelColumn);
        grid.addWidget(scaleInput, row++, labelColumn + 1);
    }
    // The layer closes the gap when there is no scale: it stands in row 6 below a scale field,
    // otherwise in row 5.
    addRightAligned(grid, catalogueLabel(layerLabel), row, labelColumn);
    grid.addWidget(spins[layerBox], row, labelColumn + 1);
}

// The fill colours the window defines, entry 0 (the background) left out; at least one.
int fillColourCount()
{
    // The size becomes an int before 1 is subtracted, as an unsigned size of 0 would wrap round. 9
    // colours give 8; 0 or 1 give 1, which keeps the spin box range 1 to 1 valid.
    const auto count = static_cast<int>(surfaceHost().colours().fillColours.size());
    return std::max(count - 1, 1);
}

} // namespace

// ---- the attribute forms

template <class Form> C_string C_attribute_dialog<Form>::text(int index) const
{
    // at() refuses an index outside the array, but a place inside it may be null, so the index
    // must be one the form really has.
    return toCp1252(fields.at(index)->text());
}

template <class Form> double C_attribute_dialog<Form>::number(int index) const
{
    return typedNumber(text(index));
}

template <class Form> void C_attribute_dialog<Form>::setNumber(int index, double value)
{
    fields.at(index)->setText(sixDecimals(value));
}

template <class Form> int C_attribute_dialog<Form>::spinValue(int index) const
{
    return spins.at(index)->value();
}

template <class Form> void C_attribute_dialog<Form>::setSpinValue(int index, int value)
{
    spins.at(index)->setValue(value);
}

template <class Form> bool C_attribute_dialog<Form>::run()
{
    // exec() blocks until the dialog is closed. The widgets live on after it, so the values can
    // still be read until the form is destroyed.
    return this->exec() == QDialog::Accepted;
}

// The member templates are defined in this source file, so they have to be instantiated here for
// other sources to link to them. A further Form type needs its own line.
template class C_attribute_dialog<C_element_info_form>;
template class C_attribute_dialog<C_attribute_form>;

// ---- ElementInfoDialog

ElementInfoDialog::ElementInfoDialog(QWidget *parent, int count, const int16_t *labels,
                                     double scale)
    : C_attribute_dialog(parent)
{
    // The clamped count also decides about the scale field below. Even a count of 0 becomes 1, so
    // labels must hold at least the heading.
    count = std::clamp(count, 1, maxLabels);
    // Place 0 stays null, because label 0 is the heading and has no field. All the others are made
    // whatever the count, so that each can be addressed.
    for (size_t i = 1; i < fields.size(); ++i)
        fields[i] = valueField();
    makeAttributeBoxes(spins);
    auto *grid = valueGrid(catalogueLabel(labels[0]),
                           {{0, 20}, {1, 80}, {2, 30}, {3, 70}, {4, 80}, {5, 30}, {6, 30}});
    // Qt's Tab order follows the order in which the widgets join the dialog, so the value rows go
    // in before the attribute block.
    placeValueRows(*grid, count, labels);
    placeAttributeBlock(*grid, spins, count != labelsWithoutScale ? fields[scaleField] : nullptr,
                        scale, attributeLabelColumn);
    setDialogLayout(*this, grid, makeButton(messageConfirm, &C_shell_dialog::verify),
                    makeButton(messageCancel, &C_shell_dialog::no_verify),
                    {{0, 265}, {1, 20}, {2, 5}, {3, 20}, {4, 30}}, {{0, 20}, {2, 20}});
    // This must come after setDialogLayout: until then the placed fields have no parent either,
    // and all of them would be taken for unplaced and hidden.
    keepUnplacedFields();
}

void ElementInfoDialog::placeValueRows(QGridLayout &grid, int count, const int16_t *labels)
{
    // Label m stands in grid row m + 1, below the heading, so the first value row is level with
    // the line type.
    for (int m = 1; m < count; ++m) {
        addRightAligned(grid, catalogueLabel(labels[m]), m + 1, 1);
        if (m == textModeRow) {
            // Box 9 exists only from 10 labels on; with fewer its place stays null. Field 9 is
            // then left without a row and ends up hidden.
            spins[textModeBox] = spinBox(0, 2);
            grid.addWidget(spins[textModeBox], m + 1, 2);
        } else {
            grid.addWidget(fields[m], m + 1, 2);
        }
    }
}

void ElementInfoDialog::keepUnplacedFields()
{
    // With 12 labels, for example, fields 1 to 8, 10, 11 and 23 are placed, while 9, 12 to 22 and
    // 24 are kept here. They still take and give values, and having a parent they are deleted with
    // the dialog.
    for (QLineEdit *field : fields)
        if (field && !field->parent()) {
            field->setParent(this);
            // Without this the field would appear over the form, since showing a dialog also shows
            // the children that were not hidden explicitly.
            field->hide();
        }
}

void ElementInfoDialog::setText(int index, const C_string &text)
{
    fields.at(index)->setText(fromCp1252(text.c_str()));
}

// ---- SplineInfoDialog

SplineInfoDialog::SplineInfoDialog(QWidget *parent, double scale) : C_attribute_dialog(parent)
{
    // The only field of this form, and always placed, so nothing has to be hidden afterwards.
    fields[splineScaleField] = valueField();
    makeAttributeBoxes(spins);
    auto *grid = valueGrid(catalogueLabel(splineHeading), {{0, 30}, {1, 90}, {2, 20}, {3, 30}});
    placeAttributeBlock(*grid, spins, fields[splineScaleField], scale, splineLabelColumn);
    setDialogLayout(*this, grid, makeButton(messageConfirm, &C_shell_dialog::verify),
                    makeButton(messageCancel, &C_shell_dialog::no_verify),
                    {{0, 95}, {1, 20}, {2, 5}, {3, 20}, {4, 30}}, {{0, 20}, {2, 20}});
}

// ---- ContourInfoDialog

ContourInfoDialog::ContourInfoDialog(QWidget *parent, const int16_t (&labels)[3])
    : C_shell_dialog(parent)
{
    // The upper limit is read once, when the form is made. Place 0 stays null, so that the index
    // of a box equals that of its label.
    spins[1] = spinBox(1, fillColourCount());
    spins[2] = spinBox(1, 254);
    auto *grid = valueGrid(catalogueLabel(labels[0]), {{0, 20}, {1, 80}, {2, 30}, {3, 30}});
    for (int row : {1, 2}) {
        addRightAligned(*grid, catalogueLabel(labels[row]), row + 1, 1);
        grid->addWidget(spins[row], row + 1, 2);
    }
    setDialogLayout(*this, grid, makeButton(messageConfirm, &C_shell_dialog::verify),
                    makeButton(messageCancel, &C_shell_dialog::no_verify),
                    {{0, 10}, {1, 20}, {2, 5}, {3, 20}, {4, 20}}, {{0, 10}, {2, 20}});
}

int ContourInfoDialog::spinValue(int index) const
{
    return spins.at(index)->value();
}

void ContourInfoDialog::setSpinValue(int index, int value)
{
    spins.at(index)->setValue(value);
}

bool ContourInfoDialog::run()
{
    return exec() == QDialog::Accepted;
}

// ---- DimensionInfoDialog

namespace {

void placeRows(QGridLayout &grid, const T_labelled_rows &rows, int labelColumn)
{
    int row = 1;
    // The row advances for empty places too, which keeps the two blocks level: the 0 and null pair
    // on the right leaves row 4 free and puts the layer in row 5, beside the decimals.
    for (const auto &[label, input] : rows) {
        if (label != 0)
            addRightAligned(grid, catalogueLabel(label), row, labelColumn);
        if (input)
            grid.addWidget(input, row, labelColumn + 1, Qt::AlignLeft);
        ++row;
    }
}

} // namespace

DimensionInfoDialog::DimensionInfoDialog(QWidget *parent) : C_shell_dialog(parent)
{
    for (size_t i = 0; i < combos.size(); ++i) {
        combos[i] = new QComboBox;
        // An item's position is the index comboIndex answers: in the first box, index 2 is message
        // 1254. Reordering a list therefore changes the meaning of the indices.
        for (int item : dimensionChoices[i])
            combos[i]->addItem(fromCp1252(C_message(item).getText()));
    }
    spins[0] = spinBox(0, 10);
    spins[1] = spinBox(1, 254);
    for (QLineEdit *&field : fields)
        field = valueField();
    auto *grid = new QGridLayout;
    setMinimumSizes(*grid, {{0, 20}, {1, 80}, {2, 30}, {3, 70}, {4, 80}, {5, 30}, {6, 30}},
                    {{0, 30}});
    const T_labelled_rows left = {{dimensionHeading, nullptr},
                                              {heightLabel, fields[0]},
                                              {advanceLabel, fields[1]},
                                              {fontLabel, fields[2]},
                                              {decimalsLabel, spins[0]}};
    const T_labelled_rows right = {
        {formLabel, combos[0]}, {fillLabel, combos[1]}, {openingLabel, combos[2]},
        {0, nullptr},           {layerLabel, spins[1]}};
    // The left block is placed first because the order of placing sets the Tab order.
    placeRows(*grid, left, 1);
    placeRows(*grid, right, attributeLabelColumn);
    setDialogLayout(*this, grid, makeButton(messageConfirm, &C_shell_dialog::verify),
                    makeButton(messageCancel, &C_shell_dialog::no_verify),
                    {{0, 300}, {1, 20}, {2, 5}, {3, 20}, {4, 30}}, {{0, 20}, {2, 20}});
}

double DimensionInfoDialog::number(int index) const
{
    // The font field is meant for text(); this evaluates whatever the field holds as a formula.
    return typedNumber(text(index));
}

void DimensionInfoDialog::setNumber(int index, double value)
{
    fields.at(index)->setText(sixDecimals(value));
}

C_string DimensionInfoDialog::text(int index) const
{
    return toCp1252(fields.at(index)->text());
}

void DimensionInfoDialog::setText(int index, const C_string &text)
{
    fields.at(index)->setText(fromCp1252(text.c_str()));
}

int DimensionInfoDialog::spinValue(int index) const
{
    return spins.at(index)->value();
}

void DimensionInfoDialog::setSpinValue(int index, int value)
{
    spins.at(index)->setValue(value);
}

int DimensionInfoDialog::comboIndex(int index) const
{
    // Qt selects the first item when a list is filled, so the answer is 0 until another choice is
    // made.
    return combos.at(index)->currentIndex();
}

void DimensionInfoDialog::setComboIndex(int index, int value)
{
    combos.at(index)->setCurrentIndex(value);
}

void DimensionInfoDialog::selectAll(int index)
{
    fields.at(index)->selectAll();
}

bool DimensionInfoDialog::run()
{
    return exec() == QDialog::Accepted;
}

// ---- the window's dialogs

void C_window_info_dialogs::place(QDialog &dialog)
{
    // With a panel thickness of 40, for example, the dialog stands at (90, 90).
    dialog.move(formX, window.getGeometry().panelThickness + formBelowMenu);
    // The font passes on to the labels and inputs because they are already children of the dialog
    // by now.
    dialog.setFont(window.windowFont());
    dialog.setWindowTitle(QStringLiteral("Info"));
}

std::unique_ptr<C_element_info_form> C_window_info_dialogs::elementForm(int count,
                                                                        const int16_t *labels,
                                                                        double scale)
{
    // labels is read only during construction and need not outlive the call. The window is given
    // as parent while the caller owns the form, so the form should be released before the window
    // goes.
    auto dialog = std::make_unique<ElementInfoDialog>(&window, count, labels, scale);
    dialog->setMaximumWidth(elementFormWidth);
    place(*dialog);
    return dialog;
}

std::unique_ptr<C_dimension_form> C_window_info_dialogs::dimensionForm()
{
    auto dialog = std::make_unique<DimensionInfoDialog>(&window);
    dialog->setMaximumWidth(elementFormWidth);
    place(*dialog);
    // Set after place(), which would otherwise overwrite it with "Info".
    dialog->setWindowTitle(fromCp1252(C_message(dimensionTitle).getText()));
    return dialog;
}

std::unique_ptr<C_attribute_form> C_window_info_dialogs::splineForm(double scale)
{
    auto dialog = std::make_unique<SplineInfoDialog>(&window, scale);
    dialog->setMaximumWidth(splineFormWidth);
    place(*dialog);
    return dialog;
}

std::unique_ptr<C_info_form> C_window_info_dialogs::contourForm(const int16_t (&labels)[3])
{
    auto dialog = std::make_unique<ContourInfoDialog>(&window, labels);
    place(*dialog);
    return dialog;
}

#pragma once

#include "inputs/info_forms.h"
#include "ui/dialogs.h"

#include <array>

class C_mainwindow;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;

// The modal information dialogs in which the information step shows one element's values. Every
// label is a catalogue text followed by ": "; confirm and cancel are the catalogue's buttons 1294
// and 1295. Tab runs through the value rows from the top, then through the attribute block.

// A form with the attribute block, its value fields and spin boxes numbered as the step addresses
// them; the numbers a form does not have stay null.
template <class Form> class C_attribute_dialog : public C_shell_dialog, public Form
{
public:
    // The field's text as the drawing keeps texts.
    C_string text(int index) const override;
    // The field's text evaluated as a formula, a decimal comma taken as the point: "2,5" gives
    // 2.5. A text the evaluator cannot read gives what the evaluator makes of it.
    double number(int index) const override;
    // The value with six decimals: one third gives "0.333333".
    void setNumber(int index, double value) override;
    int spinValue(int index) const override;
    void setSpinValue(int index, int value) override;
    bool run() override;

protected:
    explicit C_attribute_dialog(QWidget *parent) : C_shell_dialog(parent) {}

    std::array<QLineEdit *, 25> fields{};
    std::array<QSpinBox *, 10> spins{};
};

// The general form: label 0 heads a column of value rows (labels 1 to count - 1 beside fields 1
// to count - 1; row 9 holds spin box 9, 0 to 2, instead of field 9), beside the attribute block
// of line type (spin box 0, 0 to 61), colour (box 1, 1 to 20), pen (box 2, 1 to 20), the scale
// (field 23, labelled 311 for a scale of 1 or more, else 382; left out with 3 labels) and layer
// (box 4, 1 to 254). Fields 1 to 24 exist; those not placed stay hidden.
class ElementInfoDialog : public C_attribute_dialog<C_element_info_form>
{
public:
    // count 1 to 20 catalogue numbers in labels.
    ElementInfoDialog(QWidget *parent, int count, const int16_t *labels, double scale);

    void setText(int index, const C_string &text) override;

private:
    void placeValueRows(QGridLayout &grid, int count, const int16_t *labels);
    // The fields that no row shows become hidden children of the dialog.
    void keepUnplacedFields();
};

// The spline form: under the heading of message 604 the attribute block alone, with the scale in
// field 3; the spin boxes are 0, 1, 2 and 4.
class SplineInfoDialog : public C_attribute_dialog<C_attribute_form>
{
public:
    SplineInfoDialog(QWidget *parent, double scale);
};

// The fill colour (spin box 1, 1 to the number of fill colours of the window) and layer (box 2, 1
// to 254) form of filled areas and colour areas, headed by labels[0].
class ContourInfoDialog : public C_shell_dialog, public C_info_form
{
public:
    ContourInfoDialog(QWidget *parent, const int16_t (&labels)[3]);

    int spinValue(int index) const override;
    void setSpinValue(int index, int value) override;
    bool run() override;

private:
    std::array<QSpinBox *, 3> spins{};
};

// The dimension dialog: text height (field 0), character advance (field 1) and font (field 2),
// decimals (spin box 0, 0 to 10) and layer (box 1, 1 to 254) on the left, under the heading of
// message 1250; the arrow end's form, filling and opening (combo boxes 0 to 2) on the right. Tab
// runs down the left block, then down the right one.
class DimensionInfoDialog : public C_shell_dialog, public C_dimension_form
{
public:
    explicit DimensionInfoDialog(QWidget *parent);

    double number(int index) const override;
    // The value with six decimals: 3.5 gives "3.500000".
    void setNumber(int index, double value) override;
    C_string text(int index) const override;
    void setText(int index, const C_string &text) override;
    int spinValue(int index) const override;
    void setSpinValue(int index, int value) override;
    int comboIndex(int index) const override;
    void setComboIndex(int index, int value) override;
    // Selects the whole text of field `index`.
    void selectAll(int index);
    bool run() override;

private:
    std::array<QLineEdit *, 3> fields{};
    std::array<QSpinBox *, 2> spins{};
    std::array<QComboBox *, 3> combos{};
};

// The dialogs on the program's window, titled "Info", at x 90 and 50 below the menu strip, in the
// window's font; the general form at most 340 wide.
class C_window_info_dialogs : public C_info_dialogs
{
public:
    explicit C_window_info_dialogs(C_mainwindow &window) : window(window) {}

    std::unique_ptr<C_element_info_form> elementForm(int count, const int16_t *labels,
                                                     double scale) override;
    // At most 170 wide.
    std::unique_ptr<C_attribute_form> splineForm(double scale) override;
    std::unique_ptr<C_info_form> contourForm(const int16_t (&labels)[3]) override;
    // Titled by message 955, at most 340 wide.
    std::unique_ptr<C_dimension_form> dimensionForm() override;

private:
    void place(QDialog &dialog);

    C_mainwindow &window;
};

#pragma once

#include "foundation/strings.h"

#include <cstdint>
#include <memory>

// The information dialogs as the information step sees them: forms of numbered value fields and
// spin boxes that the step fills, runs and reads back. The window installs dialogs that show
// them; without any (batch runs) there is no form and the step changes nothing.

// A form of spin boxes: the fill colour and layer form of filled areas and colour areas.
class C_info_form
{
public:
    virtual ~C_info_form() = default;

    // The value of spin box `index`.
    virtual int spinValue(int index) const = 0;
    // Sets spin box `index`; a value outside the box's range is clamped into it.
    virtual void setSpinValue(int index, int value) = 0;
    // Shows the form until the user closes it: true when confirmed, false when cancelled.
    virtual bool run() = 0;
};

// A form with the attribute block: spin boxes 0 (line type), 1 (colour), 2 (pen), 4 (layer) and
// a value field for the scale.
class C_attribute_form : public C_info_form
{
public:
    // Field `index` evaluated as a formula; a decimal comma counts as the point.
    virtual double number(int index) const = 0;
    // Writes the value with six decimals into field `index`.
    virtual void setNumber(int index, double value) = 0;
    // The text of field `index`, as the drawing keeps texts.
    virtual C_string text(int index) const = 0;
};

// The general form: value fields 1 to 24 beside the attribute block, the scale in field 23 and,
// with more than 9 labels, spin box 9.
class C_element_info_form : public C_attribute_form
{
public:
    virtual void setText(int index, const C_string &text) = 0;
};

// The dimension dialog: value fields 0 (text height), 1 (character advance) and 2 (font), spin
// boxes 0 (decimals, 0 to 10) and 1 (layer, 1 to 254), and three choice lists (indices from 0).
class C_dimension_form
{
public:
    virtual ~C_dimension_form() = default;

    // Field `index` evaluated as a formula; a decimal comma counts as the point.
    virtual double number(int index) const = 0;
    // Writes the value with six decimals into field `index`.
    virtual void setNumber(int index, double value) = 0;
    virtual C_string text(int index) const = 0;
    virtual void setText(int index, const C_string &text) = 0;
    virtual int spinValue(int index) const = 0;
    // A value outside the box's range is clamped into it.
    virtual void setSpinValue(int index, int value) = 0;
    virtual int comboIndex(int index) const = 0;
    virtual void setComboIndex(int index, int value) = 0;
    // Shows the form until the user closes it: true when confirmed, false when cancelled.
    virtual bool run() = 0;
};

// Makes the forms, each headed by the catalogue message labels[0].
class C_info_dialogs
{
public:
    virtual ~C_info_dialogs() = default;

    // The general form with `count` labels (1 to 20): labels 1 to count - 1 name the value rows.
    // The scale row is labelled for a scale of 1 or more, else for its reciprocal; a form of 3
    // labels has no scale row.
    virtual std::unique_ptr<C_element_info_form> elementForm(int count, const int16_t *labels,
                                                             double scale) = 0;
    // The spline form: the attribute block alone, the scale in field 3, its row labelled as in
    // the general form.
    virtual std::unique_ptr<C_attribute_form> splineForm(double scale) = 0;
    // The form of spin box 1 (fill colour) and spin box 2 (layer), named by labels 1 and 2.
    virtual std::unique_ptr<C_info_form> contourForm(const int16_t (&labels)[3]) = 0;
    // The dimension dialog; none where the dialogs have no such form.
    virtual std::unique_ptr<C_dimension_form> dimensionForm() { return nullptr; }
};

// The installed dialogs; null when none are. Not owned.
C_info_dialogs *infoDialogs();
void setInfoDialogs(C_info_dialogs *dialogs);

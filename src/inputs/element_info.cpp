#include "inputs/element_info.h"

#include "inputs/flash_steps.h"
#include "inputs/info_forms.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "database/text_gaps.h"
#include "annotation/hatch.h"
#include "annotation/text.h"
#include "controller/asm_data.h"
#include "controller/window_functions.h"
#include "database/plane.h"
#include "database/update_list.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/spline.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

C_info_dialogs *installed = nullptr;

constexpr short resultNoForm = 1;
constexpr int messageNoInformation = 296;
constexpr int messageInvalidValue = 211;
constexpr int lineTypeField = 0, colourField = 1, penField = 2, layerField = 4;
constexpr int textModeField = 9, fontField = 10, scaleField = 23, splineScaleField = 3;
constexpr int fillColourField = 1, planeLayerField = 2;
// A line type that only lines and texts draw; other elements take the solid line instead.
constexpr int lineAndTextLineType = 3;
constexpr double defaultHatchDistance = 10.0;

// ---- units

double shownAngle(double radians)
{
    return radians / fullTurn * settings().getAngleUnit();
}

double storedAngle(double shown)
{
    return shown / settings().getAngleUnit() * fullTurn;
}

double drawingScale()
{
    return settings().getScale();
}

// The factor of the change test: 10 to the power of the dimension style's decimals, at least 10.
double roundingFactor()
{
    const int decimals = settings().getDimStyle()->decimals & 0x7F;
    return std::pow(10.0, std::max(decimals, 1));
}

// A typed value counts as changed when it differs from the shown one once both are rounded to
// the decimals of the dimension style: values the form derives (an angle, a length) then stay
// exact unless the user changed them.
bool changedValue(double typed, double shown)
{
    const double k = roundingFactor();
    return std::trunc(k * typed + 0.5) != std::trunc(k * shown + 0.5);
}

// ---- the typed fields

// The value fields of a confirmed form. A field counts as typed only when its text differs from
// the text it showed: the fields show six decimals, so reading back an untouched one would round
// the value it stands for.
class C_typed_fields
{
public:
    // Keeps the texts of value rows 1 to rows - 1 and of the scale field as the form shows them.
    C_typed_fields(const C_attribute_form &form, int rows, int scaleField)
        : form(form), scaleField(scaleField)
    {
        for (int index = 1; index < rows; ++index)
            shown[index] = form.text(index).c_str();
        shown[scaleField] = form.text(scaleField).c_str();
    }

    bool typed(int index) const { return shown.at(index) != form.text(index).c_str(); }
    double number(int index) const { return form.number(index); }
    // The typed number, else the value the field stands for.
    double numberOr(int index, double kept) const { return typed(index) ? number(index) : kept; }

    const C_attribute_form &form;
    const int scaleField;

private:
    std::map<int, std::string> shown;
};

// A text's factors are floats: a typed value beyond their range is refused.
bool fitsFloat(double value)
{
    return std::fabs(value) <= std::numeric_limits<float>::max();
}

// ---- the attribute block

// What the attribute block shows: the scale as its reciprocal below 1.
struct C_attribute_block
{
    int lineType = 0;
    int colour = 0;
    int pen = 1;
    int layer = 1;
    double scale = 1.0;

    bool reciprocal() const { return scale < 1.0; }
    double shownScale() const { return reciprocal() ? 1.0 / scale : scale; }
};

C_attribute_block attributesOf(C_attr_geometric &element)
{
    C_attribute_block block{element.getLineType(), element.getColor(), element.getPen(),
                            element.getLayer(), element.getScale()};
    // With pens coupled to text heights a text's pen is the one of its height.
    if (element.type() == typeText && settings().getPenByTextHeight())
        block.pen = penForHeight(static_cast<C_text &>(element).getParams().height, block.pen);
    return block;
}

void showAttributes(C_attribute_form &form, const C_attribute_block &block, int scaleField)
{
    form.setSpinValue(lineTypeField, block.lineType);
    form.setSpinValue(colourField, block.colour + 1);
    form.setSpinValue(penField, block.pen);
    form.setSpinValue(layerField, block.layer);
    form.setNumber(scaleField, block.shownScale());
}

// A scale typed as 0 or less, or one whose reciprocal is no number, becomes 1; an untouched one
// stays.
double takenScale(const C_typed_fields &fields, const C_attribute_block &shown)
{
    if (!fields.typed(fields.scaleField))
        return shown.scale;
    const double typed = fields.number(fields.scaleField);
    if (!(typed > 0.0))
        return 1.0;
    const double scale = shown.reciprocal() ? 1.0 / typed : typed;
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

C_attribute_block takenAttributes(const C_typed_fields &fields, const C_attribute_block &shown,
                                  int type)
{
    const C_attribute_form &form = fields.form;
    C_attribute_block block{form.spinValue(lineTypeField), form.spinValue(colourField) - 1,
                            form.spinValue(penField), form.spinValue(layerField),
                            takenScale(fields, shown)};
    const bool drawsLineType3 = type == typeLine || type == typeText || type == typeFieldText;
    if (block.lineType == lineAndTextLineType && !drawsLineType3)
        block.lineType = 0;
    return block;
}

void assignAttributes(C_attr_geometric &element, const C_attribute_block &block)
{
    element.assignLineType(block.lineType);
    element.assignPen(block.pen);
    element.setColor(block.colour);
    element.setScale(block.scale);
    element.setLayer(block.layer);
}

// ---- writing back

// Runs a form of the element's attributes, its value rows 1 to rows - 1 filled already. Once the
// user confirmed, `take` reads them into new values and answers whether the element can keep
// them; values it refuses are said and the form shows again. `write` then gives the element the
// values taken, before the attributes are set.
void runAttributeForm(C_attr_geometric &element, C_attribute_form &form, int rows,
                      int scaleField, const std::function<bool(const C_typed_fields &)> &take,
                      const std::function<void()> &write)
{
    const C_attribute_block shown = attributesOf(element);
    showAttributes(form, shown, scaleField);
    const C_typed_fields fields(form, rows, scaleField);
    for (;;) {
        if (!form.run())
            return;
        if (take(fields))
            break;
        C_message(messageInvalidValue).show();
    }
    const C_attribute_block taken = takenAttributes(fields, shown, element.type());
    rewriteElement(&element, [&] {
        write();
        assignAttributes(element, taken);
    });
}

// Runs the general form of an element with attributes: `show` fills the value rows; `take` and
// `write` as for runAttributeForm.
void runElementForm(C_attr_geometric &element, const std::vector<int16_t> &labels,
                    const std::function<void(C_element_info_form &)> &show,
                    const std::function<bool(const C_typed_fields &)> &take,
                    const std::function<void()> &write)
{
    const int rows = static_cast<int>(labels.size());
    std::unique_ptr<C_element_info_form> form =
        installed->elementForm(rows, labels.data(), element.getScale());
    show(*form);
    runAttributeForm(element, *form, rows, scaleField, take, write);
}

// ---- element kinds

void showLine(CLINE &line)
{
    const C_line_geometry g = line.getGeometry();
    // A damaged file may leave a scale of 0: the length then shows as it is drawn.
    const double scale = line.getScale() > 0.0 ? line.getScale() : 1.0;
    const C_point d = g.p1 - g.p2;
    C_line_geometry taken = g;
    runElementForm(
        line, {294, 301, 302, 303, 304, 134, 133},
        [&](C_element_info_form &form) {
            form.setNumber(1, g.p2.x);
            form.setNumber(2, g.p2.y);
            form.setNumber(3, g.p1.x);
            form.setNumber(4, g.p1.y);
            form.setNumber(5, shownAngle(std::atan2(d.y, d.x)));
            form.setNumber(6, std::hypot(d.x, d.y) * scale);
        },
        [&](const C_typed_fields &fields) {
            taken.p1 = C_point(fields.numberOr(3, g.p1.x), fields.numberOr(4, g.p1.y));
            taken.p2 = C_point(fields.numberOr(1, g.p2.x), fields.numberOr(2, g.p2.y));
            // The end point p1 turns about p2 to a changed direction, then moves along the
            // direction to a changed length.
            if (fields.typed(5) &&
                changedValue(fields.number(5), shownAngle(std::atan2(d.y, d.x)))) {
                const C_point v = taken.p1 - taken.p2;
                const double a = storedAngle(fields.number(5));
                taken.p1 = taken.p2 + C_point(std::cos(a), std::sin(a)) * std::hypot(v.x, v.y);
            }
            if (fields.typed(6) && changedValue(fields.number(6), std::hypot(d.x, d.y) * scale)) {
                const C_point v = taken.p1 - taken.p2;
                const double a = std::atan2(v.y, v.x);
                taken.p1 =
                    taken.p2 + C_point(std::cos(a), std::sin(a)) * (fields.number(6) / scale);
            }
            // A line whose ends meet has no direction and is no element a drawing keeps.
            return !(taken.p1 == taken.p2);
        },
        [&] { line.setGeometry(taken); });
}

// An arc, a circle with or without axes, or a fillet.
void showArc(CARC &arc)
{
    const C_arc_geometry g = arc.getGeometry();
    const bool full = isFullSpan(g.span);
    const bool withAxes = arc.type() == typeAxisCircle;
    std::vector<int16_t> labels{static_cast<int16_t>(full ? 295 : 297), 313, 314, 315, 317, 318};
    if (withAxes)
        labels.push_back(316);
    C_arc_geometry taken = g;
    runElementForm(
        arc, labels,
        [&](C_element_info_form &form) {
            form.setNumber(1, g.cp.x);
            form.setNumber(2, g.cp.y);
            form.setNumber(3, g.rad * drawingScale());
            form.setNumber(4, full ? 0.0 : shownAngle(g.start));
            form.setNumber(5, full ? settings().getAngleUnit() : shownAngle(g.span));
            if (withAxes)
                form.setNumber(6, shownAngle(arc.getAxisValue()));
        },
        [&](const C_typed_fields &fields) {
            taken = g;
            taken.cp = C_point(fields.numberOr(1, g.cp.x), fields.numberOr(2, g.cp.y));
            if (fields.typed(3))
                taken.rad = std::fabs(fields.number(3)) / drawingScale();
            if (fields.typed(4))
                taken.start = storedAngle(fields.number(4));
            if (fields.typed(5))
                taken.span = storedAngle(fields.number(5));
            // The axis row only shows the axes' angle: the circle keeps its axes. A span of 0
            // leaves no arc; a negative one runs clockwise.
            return !(fields.typed(5) && taken.span == 0.0);
        },
        [&] { arc.setGeometry(taken); });
}

// An ellipse with or without axes.
void showEllipse(CELLIPSE &ellipse)
{
    const C_ellipse_geometry g = ellipse.getGeometry();
    const bool full = isFullSpan(g.span);
    C_ellipse_geometry taken = g;
    runElementForm(
        ellipse, {static_cast<int16_t>(full ? 298 : 299), 313, 314, 320, 321, 317, 318, 322},
        [&](C_element_info_form &form) {
            form.setNumber(1, g.cp.x);
            form.setNumber(2, g.cp.y);
            form.setNumber(3, g.a * drawingScale());
            form.setNumber(4, g.b * drawingScale());
            form.setNumber(5, full ? 0.0 : shownAngle(g.start));
            form.setNumber(6, full ? settings().getAngleUnit() : shownAngle(g.span));
            form.setNumber(7, shownAngle(g.ang));
        },
        [&](const C_typed_fields &fields) {
            taken = g;
            taken.cp = C_point(fields.numberOr(1, g.cp.x), fields.numberOr(2, g.cp.y));
            if (fields.typed(3))
                taken.a = fields.number(3) / drawingScale();
            if (fields.typed(4))
                taken.b = fields.number(4) / drawingScale();
            if (fields.typed(5))
                taken.start = storedAngle(fields.number(5));
            if (fields.typed(6))
                taken.span = storedAngle(fields.number(6));
            if (fields.typed(7))
                taken.ang = storedAngle(fields.number(7));
            // Typed half axes must be positive and a typed opening must open the ellipse.
            return !(fields.typed(3) && !(taken.a > 0.0)) &&
                   !(fields.typed(4) && !(taken.b > 0.0)) &&
                   !(fields.typed(6) && !(taken.span > 0.0));
        },
        [&] { ellipse.setGeometry(taken); });
}

// A text or a field text; a field text keeps its text parameters and takes only attributes.
void showText(C_text &text)
{
    const C_text_params p = text.getParams();
    C_text_params taken = p;
    runElementForm(
        text, {300, 301, 302, 322, 325, 326, 327, 328, 331, 329, 620},
        [&](C_element_info_form &form) {
            form.setNumber(1, p.position.x);
            form.setNumber(2, p.position.y);
            form.setNumber(3, shownAngle(p.angle));
            form.setNumber(4, p.height);
            form.setNumber(5, p.widthFactor);
            form.setNumber(6, p.lineAdvance);
            form.setNumber(7, p.charAdvance);
            form.setNumber(8, shownAngle(p.slant));
            form.setSpinValue(textModeField, p.option);
            form.setText(fontField, p.font);
        },
        [&](const C_typed_fields &fields) {
            if (text.type() != typeText)
                return true;
            const double slant = storedAngle(fields.number(8));
            // The factors are floats: a typed value beyond their range is refused.
            for (const double factor : {fields.number(4), fields.number(5), fields.number(6),
                                        fields.number(7), slant})
                if (!fitsFloat(factor))
                    return false;
            const C_attribute_form &form = fields.form;
            taken = p;
            taken.position =
                C_point(fields.numberOr(1, p.position.x), fields.numberOr(2, p.position.y));
            if (fields.typed(3))
                taken.angle = storedAngle(fields.number(3));
            if (fields.typed(4))
                taken.height = static_cast<float>(fields.number(4));
            if (fields.typed(5))
                taken.widthFactor = static_cast<float>(fields.number(5));
            if (fields.typed(6))
                taken.lineAdvance = static_cast<float>(fields.number(6));
            if (fields.typed(7))
                taken.charAdvance = static_cast<float>(fields.number(7));
            if (fields.typed(8))
                taken.slant = static_cast<float>(slant);
            taken.option = static_cast<uint8_t>(form.spinValue(textModeField));
            taken.font = form.text(fontField);
            if (settings().getPenByTextHeight())
                taken.height = heightForPen(form.spinValue(penField), taken.height);
            return true;
        },
        [&] {
            if (text.type() == typeText)
                *static_cast<C_text_params *>(text.getDataPoi()) = taken;
        });
}

// A spline: its attributes alone.
void showSpline(C_spline &spline)
{
    std::unique_ptr<C_attribute_form> form = installed->splineForm(spline.getScale());
    runAttributeForm(
        spline, *form, 1, splineScaleField, [](const C_typed_fields &) { return true; }, [] {});
}

// A filled area: its fill colour and the layer of the area and its members.
void showPlane(C_plane &plane)
{
    std::unique_ptr<C_info_form> form = installed->contourForm({1249, 1116, 323});
    form->setSpinValue(fillColourField, plane.getFillColor());
    form->setSpinValue(planeLayerField, plane.getLayer());
    if (!form->run())
        return;
    plane.setFillColor(form->spinValue(fillColourField));
    plane.setLayer(form->spinValue(planeLayerField));
    drawOnCanvas(&plane);
}

// A record of a colour area: the area's colour and the record's layer. The whole drawing is
// drawn again, as the areas beneath show through where the colour changed.
void showColourAreaRecord(C_hatch &hatch, size_t record)
{
    auto &records = *static_cast<std::vector<C_hatch_params> *>(hatch.getDataPoi());
    std::unique_ptr<C_info_form> form = installed->contourForm({359, 1116, 323});
    form->setSpinValue(fillColourField, hatch.getAreaColor());
    form->setSpinValue(planeLayerField, records[record].flag3);
    if (!form->run())
        return;
    C_update_list dependants(&hatch);
    eraseFromCanvas(&hatch);
    dependants.drawAll(mainDisplay(), 1);
    hatch.setAreaColor(form->spinValue(fillColourField));
    records[record].flag3 = static_cast<uint8_t>(form->spinValue(planeLayerField));
    dependants.actualize();
    D_redraw::redrawAllViews();
}

// A record of a line hatch: its angle, distance, line type, pen and layer, and the hatch colour
// that all records share. The lines are laid anew.
void showHatchRecord(C_hatch &hatch, size_t record)
{
    auto &records = *static_cast<std::vector<C_hatch_params> *>(hatch.getDataPoi());
    const C_hatch_params shown = records[record];
    const int16_t labels[] = {359, 360, 361};
    std::unique_ptr<C_element_info_form> form = installed->elementForm(3, labels, 1.0);
    form->setNumber(1, shownAngle(shown.angle));
    form->setNumber(2, shown.distance);
    form->setSpinValue(lineTypeField, shown.flag1);
    form->setSpinValue(colourField, hatch.getAreaColor() + 1);
    form->setSpinValue(penField, shown.flag2);
    form->setSpinValue(layerField, shown.flag3);
    const C_typed_fields fields(*form, static_cast<int>(std::size(labels)), scaleField);
    if (!form->run())
        return;
    rewriteElement(&hatch, [&] {
        C_hatch_params &taken = records[record];
        if (fields.typed(1))
            taken.angle = storedAngle(fields.number(1));
        if (fields.typed(2)) {
            const double distance = fields.number(2);
            taken.distance = distance > 0.0 ? distance : defaultHatchDistance;
        }
        taken.flag1 = static_cast<uint8_t>(form->spinValue(lineTypeField));
        taken.flag2 = static_cast<uint8_t>(form->spinValue(penField));
        taken.flag3 = static_cast<uint8_t>(form->spinValue(layerField));
        // The hatch colour is every record's first byte; the pens stay as the user left them.
        const auto colour = static_cast<uint8_t>(form->spinValue(colourField) - 1);
        for (C_hatch_params &each : records)
            each.fillColour = colour;
        hatch.clearContours();
        hatch.clearBoundary();
    });
}

void showHatch(C_hatch &hatch)
{
    const size_t count = hatch.getFamilies().size();
    for (size_t record = 0; record < count; ++record) {
        if (hatch.isColourArea())
            showColourAreaRecord(hatch, record);
        else
            showHatchRecord(hatch, record);
    }
}

// The element's form when it is of the class its type code promises.
template <class Element> bool showAs(C_geometric *element, void (*show)(Element &))
{
    auto *typed = dynamic_cast<Element *>(element);
    if (!typed)
        return false;
    show(*typed);
    return true;
}

// Shows the element's form; false when its kind has none.
bool showElement(C_geometric *element)
{
    switch (element->type()) {
    case typeLine:
        return showAs<CLINE>(element, showLine);
    case typeArc:
    case typeFillet:
    case typeAxisCircle:
        return showAs<CARC>(element, showArc);
    case typeEllipse:
    case typeAxisEllipse:
        return showAs<CELLIPSE>(element, showEllipse);
    case typeText:
    case typeFieldText:
        return showAs<C_text>(element, showText);
    case typeSpline:
        return showAs<C_spline>(element, showSpline);
    case typeHatch:
        return showAs<C_hatch>(element, showHatch);
    case typeFilledArea:
        return showAs<C_plane>(element, showPlane);
    default:
        return false;
    }
}

} // namespace

void rewriteElement(C_geometric *element, const std::function<void()> &change)
{
    C_update_list dependants(element);
    const C_box text = textGapOf(*element);
    eraseFromCanvas(element);
    dependants.drawAll(mainDisplay(), 1);
    noteElementChange();
    change();
    element->growGroupBox();
    drawOnCanvas(element);
    dependants.actualize();
    dependants.drawAll(mainDisplay(), 0);
    redrawTextArea(text);
    redrawTextArea(textGapOf(*element));
}

C_info_dialogs *infoDialogs()
{
    return installed;
}

void setInfoDialogs(C_info_dialogs *dialogs)
{
    installed = dialogs;
}

short A_element_info::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return resultNoForm;
    flashOnCanvas(element);
    if (!installed)
        return 0;
    if (!showElement(element)) {
        C_message(messageNoInformation).show();
        return resultNoForm;
    }
    return 0;
}

short A_print_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return 0;
    element->print();
    std::fflush(stdout);
    return 0;
}

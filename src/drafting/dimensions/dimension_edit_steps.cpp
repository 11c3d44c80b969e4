#include "drafting/dimensions/dimension_edit_steps.h"

#include "drafting/dimensions/dimension_checks.h"
#include "inputs/element_info.h"
#include "inputs/info_forms.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/text_gaps.h"
#include "database/type_codes.h"
#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "foundation/numeric.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int messageLayerLocked = 23;
constexpr int messageInvalidValue = 211;
constexpr int messageScalesDiffer = 199;
constexpr int messageMeasuredValue = 202;
constexpr int questionDeleteGroupStart = 948;
constexpr int messageVariableDimension = 817;
constexpr short resultNothingPicked = 1;

// ps bits of a text that is not rebuilt from the measurement.
constexpr int fixedTextBits = 0x50;
constexpr int keptPsBit = 0x80;
constexpr int noTextBit = 0x10;
// The radius symbol in front of the value text.
constexpr int radiusSymbolBit = 0x08;

constexpr int heightField = 0, advanceField = 1, fontField = 2;
constexpr int decimalsBox = 0, layerBox = 1;
constexpr int formList = 0, fillList = 1, openingList = 2;

// The picked dimension when the user may change it; else null, after message 23 for a dimension
// on a layer that cannot be edited.
CDIMENSION *pickedEditableDimension(C_asm_data *data)
{
    auto *dimension = dynamic_cast<CDIMENSION *>(data->takeElement());
    if (dimension && !dimension->isOnEditableLayer()) {
        C_message(messageLayerLocked).show();
        return nullptr;
    }
    return dimension;
}

// A variable dimension shows its variable's name: the steps that rebuild the value text refuse
// it with message 817.
bool refusedAsVariable(CDIMENSION &dimension)
{
    if (dimension.type() != typeVariableDimension)
        return false;
    C_message(messageVariableDimension).show();
    return true;
}

bool isAngleKind(int kind)
{
    return kind == 1 || kind == 16;
}

// A driving angle keeps its text where it stands.
bool isDrivingAngle(const CDIMENSION &dimension)
{
    return dimension.getNc() & 0x40;
}

bool isBaseline(const CDIMENSION &dimension)
{
    return dimension.getNc() & 0x04;
}

// The side whose extension line a baseline dimension's text hangs from: 1 when exactly one of
// the nc bits 8 and 16 is set.
short baselineSide(const CDIMENSION &dimension)
{
    const int bits = dimension.getNc() & 0x18;
    return bits == 0x08 || bits == 0x10 ? 1 : 2;
}

// The text on the dimension line, or on the arc of an arc-length dimension.
void placeTextAlongLine(CDIMENSION &dimension, C_point p, double w)
{
    if (dimension.getHv() & 0x10)
        dimension.placeTextOnArcLength(p, w);
    else
        dimension.placeTextOnDimLine(p, dimension.getLinePoint(1), w);
}

// nc bit 1 marks the members of a baseline group or of driving angle dimensions; the group's
// first dimension, which the others measure from, has it clear.
constexpr int groupBits = 0x44;
constexpr int memberBit = 0x01;

bool leadsGroup(const CDIMENSION &dimension)
{
    const uint8_t nc = dimension.getNc();
    return (nc & groupBits) && !(nc & memberBit);
}

bool continuesGroup(const CDIMENSION &dimension)
{
    const uint8_t nc = dimension.getNc();
    return (nc & groupBits) && (nc & memberBit);
}

CDIMENSION *groupStart(const CDIMENSION &member)
{
    return dynamic_cast<CDIMENSION *>(member.referenceDimension());
}

// A baseline member ending at the far point the group's first dimension records goes only when
// the user confirms; the first dimension then forgets that point. False: the member stays.
bool releaseFarPoint(const CDIMENSION &member)
{
    CDIMENSION *first = groupStart(member);
    if (!(member.getNc() & 0x10) || !first)
        return true;
    const C_dim_record &m = member.getRecord();
    const C_point farPoint = first->getRecord().intersection;
    if (!(farPoint == m.p1) && !(farPoint == m.p2))
        return true;
    if (!C_message(questionDeleteGroupStart).askYesNo())
        return false;
    redrawChanged(*first, [&] { first->setNc(first->getNc() & ~0x20); });
    return true;
}

// A driving angle at an end of the first one's arc: the arc shrinks back to the others.
void shrinkDrivingArc(CDIMENSION &member)
{
    CDIMENSION *first = groupStart(member);
    if (!first)
        return;
    constexpr double twoPi = 2.0 * std::numbers::pi;
    const C_dim_record &m = member.getRecord();
    const C_dim_record &f = first->getRecord();
    double end = f.arcStart + f.arcSpan;
    if (end > twoPi)
        end -= twoPi;
    const double legEnd = (m.nc & 0x10) ? f.arcStart : end;
    if (std::abs(legEnd - lineAngle(m.intersection, m.p2)) < 0.001)
        redrawChanged(*first, [&] { first->updateArcAngles(&member); });
}

void takeScale(C_asm_data *data, short which)
{
    auto *dimension = dynamic_cast<CDIMENSION *>(data->takeElement());
    if (dimension && !refusedAsVariable(*dimension))
        redrawChanged(*dimension, [&] {
            dimension->takeScaleSetting(which);
            dimension->updateValueText();
        });
}

// The own texts gone: no value text, tolerances or suffix, and an empty text that a new
// measurement keeps.
void clearOwnTexts(CDIMENSION &dimension)
{
    C_dim_record &record = *dimension.getDimRecord();
    record.text = C_string();
    record.note = C_string();
    record.prefix = 0;
    record.suffix = C_string();
    record.upper = C_string();
    record.lower = C_string();
    record.toleranced = 0;
    record.ps = static_cast<int8_t>((record.ps & keptPsBit) | noTextBit);
}

void takeStyleText(CDIMENSION &dimension)
{
    const C_dim_record &style = *settings().getDimStyle();
    C_dim_record &record = *dimension.getDimRecord();
    record.ps = static_cast<int8_t>(record.ps | style.ps);
    if (dimension.kind() == 2) {
        if (style.ps & fixedTextBits)
            dimension.clearPsBits(radiusSymbolBit);
        else
            dimension.setPsBits(radiusSymbolBit);
    }
    record.toleranced = style.toleranced;
    record.decimals = style.decimals;
    record.frameKind = style.frameKind;
    record.height = style.height;
    dimension.takeScaleSetting(1);
    dimension.buildValueText();
}

// A fit outlives a new text: its class and how its deviations show.
struct C_kept_fit
{
    C_string suffix;
    int8_t toleranced = 0;
};

C_kept_fit keptFit(const CDIMENSION &dimension)
{
    if (!dimension.hasFit())
        return {};
    return {dimension.getRecord().suffix, dimension.getRecord().toleranced};
}

// The kept fit on the new text, its deviations those of the new nominal size.
void giveFitBack(CDIMENSION &dimension, const C_kept_fit &fit)
{
    if (fit.suffix.length() == 0)
        return;
    dimension.setSuffix(fit.suffix);
    dimension.setToleranced(static_cast<uint8_t>(fit.toleranced));
    dimension.reapplyFit();
}

// The text placed again around its anchor with its new width; baseline dimensions keep theirs.
void placeTextAgain(CDIMENSION &dimension)
{
    C_point anchor;
    dimension.getTextPoint(anchor);
    const double w = dimension.getTextWidth() / 2;
    const int kind = dimension.kind();
    if (isAngleKind(kind))
        dimension.placeTextOnAngleArc(anchor, w);
    else if (kind == 2)
        dimension.placeTextBetweenPoints(anchor, w);
    else if (dimension.getHv() & 0x10)
        dimension.placeTextOnArcLength(anchor, w);
    else if (!isBaseline(dimension))
        dimension.placeTextOnDimLine(anchor, dimension.getLinePoint(1), w);
}

// The leg points of a three-point angle pulled onto its arc, at the line distance from the
// vertex; sh bit 1 keeps p1 where it is, bit 2 keeps p2.
void pullLegsOntoArc(CDIMENSION &dimension)
{
    C_dim_record &record = *dimension.getDimRecord();
    const C_point &vertex = record.intersection;
    auto pull = [&](C_point &leg) {
        leg = C_point().setPolar(vertex, record.lld, vertex.angleTo(leg));
    };
    if (record.sh & 1)
        pull(record.p2);
    else if (record.sh & 2)
        pull(record.p1);
    else {
        pull(record.p1);
        pull(record.p2);
    }
}

// ---- the dimension dialog

void showInForm(C_dimension_form &form, CDIMENSION &dimension)
{
    const C_dim_record &record = dimension.getRecord();
    form.setNumber(heightField, record.height);
    form.setNumber(advanceField, record.charAdvance);
    form.setText(fontField, record.font);
    form.setSpinValue(decimalsBox, record.decimals & 0x7F);
    form.setSpinValue(layerBox, dimension.getLayer());
    const C_arrow_choice choice = arrowChoiceOf(record.arrowType);
    form.setComboIndex(formList, choice.form);
    form.setComboIndex(fillList, choice.fill);
    form.setComboIndex(openingList, choice.opening);
}

// A text size the dimension can draw: a finite positive number.
bool isTextSize(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// Runs the form until it is cancelled (false) or confirmed with text sizes the dimension can
// draw; other values are said and the form shows again.
bool confirmedForm(C_dimension_form &form)
{
    while (form.run()) {
        if (isTextSize(form.number(heightField)) && isTextSize(form.number(advanceField)))
            return true;
        C_message(messageInvalidValue).show();
    }
    return false;
}

void takeFromForm(CDIMENSION &dimension, const C_dimension_form &form)
{
    C_dim_record &record = *dimension.getDimRecord();
    record.height = static_cast<float>(form.number(heightField));
    record.charAdvance = static_cast<float>(form.number(advanceField));
    record.font = form.text(fontField);
    record.decimals =
        static_cast<uint8_t>((record.decimals & 0x80) | (form.spinValue(decimalsBox) & 0x7F));
    const C_arrow_choice choice{form.comboIndex(formList), form.comboIndex(fillList),
                                form.comboIndex(openingList)};
    record.arrowType = arrowTypeOf(choice, record.arrowType);
    dimension.setLayer(form.spinValue(layerBox));
    dimension.updateValueText();
}

} // namespace

void placeMovedText(CDIMENSION &dimension, C_point p)
{
    dimension.setTextDistance(p);
    const double w = dimension.getTextWidth() / 2;
    const int kind = dimension.kind();
    if (isAngleKind(kind)) {
        if (!isDrivingAngle(dimension))
            dimension.placeTextOnAngleArc(p, w);
    } else if (kind == 2) {
        dimension.placeTextBetweenPoints(p, w);
    } else if (isBaseline(dimension)) {
        const short side = baselineSide(dimension);
        dimension.setPct(side - 1);
        C_point end;
        dimension.getExtensionEnd(end, side);
        dimension.setTextDirection(end.angleTo(p));
        dimension.setTextOffset(end.distance(p));
    } else {
        placeTextAlongLine(dimension, p, w);
    }
}

void placeMovedLine(CDIMENSION &dimension, C_point p)
{
    dimension.setLineDistance(p);
    const double w = dimension.getTextWidth() / 2;
    switch (dimension.kind()) {
    case 1:
        if (!isDrivingAngle(dimension))
            dimension.placeTextOnAngleArc(p, w);
        break;
    case 2:
        if (C_geometric *measured = dimension.getElement(1))
            measured->dimension(*dimension.getDimRecord(), p, 0);
        dimension.placeTextBetweenPoints(p, w);
        break;
    case 16:
        pullLegsOntoArc(dimension);
        dimension.placeTextOnAngleArc(p, w);
        break;
    default:
        if (isBaseline(dimension))
            dimension.setPctRaw(baselineSide(dimension) == 1 ? 0.0 : 1.0);
        else
            placeTextAlongLine(dimension, p, w);
        break;
    }
}

C_arrow_choice arrowChoiceOf(uint8_t arrowType)
{
    C_arrow_choice choice;
    if (arrowType & 0x80)
        choice.form = 5;
    else if (arrowType & 0x10)
        choice.form = 4;
    else if ((arrowType & 3) == 3)
        choice.form = 3;
    else if ((arrowType & 0x0C) == 4)
        choice.form = 1;
    else if ((arrowType & 0x0C) == 8)
        choice.form = 2;
    else if ((arrowType & 0x0C) == 0) {
        choice.fill = arrowType & 3;
        choice.opening = (arrowType & 0x60) >> 5;
    }
    return choice;
}

uint8_t arrowTypeOf(const C_arrow_choice &choice, uint8_t old)
{
    switch (choice.form) {
    case 1:
        return 4;
    case 2:
        return 8;
    case 3:
        return 3;
    case 4:
        return static_cast<uint8_t>((old & 0x6F) | 0x10);
    case 5:
        return static_cast<uint8_t>((old & 0x6F) | 0x80);
    default:
        return static_cast<uint8_t>((choice.fill == 1 ? 1 : choice.fill == 2 ? 2 : 0) |
                                    ((choice.opening & 3) << 5));
    }
}

short A_delete_dimension::DoIt(C_asm_data *data, C_point, int)
{
    CDIMENSION *dimension = pickedEditableDimension(data);
    if (!dimension)
        return 0;
    if (leadsGroup(*dimension) && !C_message(questionDeleteGroupStart).askYesNo())
        return 0;
    if (continuesGroup(*dimension)) {
        if (isBaseline(*dimension) && !releaseFarPoint(*dimension))
            return 0;
        if (isDrivingAngle(*dimension))
            shrinkDrivingArc(*dimension);
    }
    const C_box text = textGapOf(*dimension);
    eraseFromCanvas(dimension);
    currentDatabase()->erase(dimension);
    fitTable().removeDimension(dimension);
    redrawTextArea(text);
    return 0;
}

short A_dimension_take_scale::DoIt(C_asm_data *data, C_point, int)
{
    takeScale(data, 1);
    return 0;
}

short A_dimension_take_second_scale::DoIt(C_asm_data *data, C_point, int)
{
    takeScale(data, 2);
    return 0;
}

short A_measure_distance::DoIt(C_asm_data *data, C_point, int)
{
    if (!listedScalesAgree(data)) {
        C_message(messageScalesDiffer).show();
        return 0;
    }
    C_geometric *first = listedElement(data, 0);
    const double scale = first ? first->getScale() : settings().getScale();
    CDIMENSION probe;
    probe.setMeasuredPoints(*data->getPoint(0), *data->getPoint(1));
    probe.setLineDistance(*data->getPoint(1));
    double value = probe.measure(0) * settings().getUnitFactor() * scale;
    C_message(messageMeasuredValue).askDoubleDecimals(value, settings().getDimStyle()->decimals & 0x7F);
    return 0;
}

short A_reset_dimension_style::DoIt(C_asm_data *data, C_point, int)
{
    CDIMENSION *dimension = pickedEditableDimension(data);
    if (!dimension || refusedAsVariable(*dimension))
        return 0;
    redrawChanged(*dimension, [&] {
        const C_kept_fit fit = keptFit(*dimension);
        clearOwnTexts(*dimension);
        takeStyleText(*dimension);
        giveFitBack(*dimension, fit);
        placeTextAgain(*dimension);
    });
    return 0;
}

short A_clear_dimension_texts::DoIt(C_asm_data *data, C_point, int)
{
    CDIMENSION *dimension = pickedEditableDimension(data);
    if (dimension && !refusedAsVariable(*dimension))
        redrawChanged(*dimension, [&] { clearOwnTexts(*dimension); });
    return 0;
}

short A_dimension_take_arrows::DoIt(C_asm_data *data, C_point, int)
{
    if (CDIMENSION *dimension = pickedEditableDimension(data))
        dimension->adoptArrowType();
    return 0;
}

short A_move_dimension_text::DoIt(C_asm_data *data, C_point, int)
{
    const C_point p = *data->getPoint(0);
    if (CDIMENSION *dimension = pickedEditableDimension(data))
        redrawChanged(*dimension, [&] { placeMovedText(*dimension, p); });
    return 0;
}

short A_move_dimension_line::DoIt(C_asm_data *data, C_point, int)
{
    const C_point p = *data->getPoint(0);
    if (CDIMENSION *dimension = pickedEditableDimension(data))
        rewriteElement(dimension, [&] { placeMovedLine(*dimension, p); });
    return 0;
}

short A_edit_dimension_dialog::DoIt(C_asm_data *data, C_point, int)
{
    auto *dimension = dynamic_cast<CDIMENSION *>(data->takeElement());
    if (!dimension)
        return resultNothingPicked;
    flashOnCanvas(dimension);
    C_info_dialogs *dialogs = infoDialogs();
    std::unique_ptr<C_dimension_form> form = dialogs ? dialogs->dimensionForm() : nullptr;
    if (!form)
        return 0;
    showInForm(*form, *dimension);
    if (confirmedForm(*form))
        rewriteElement(dimension, [&] { takeFromForm(*dimension, *form); });
    return 0;
}

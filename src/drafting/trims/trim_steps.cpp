#include "drafting/trims/trim_steps.h"

#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "inputs/redraw_scope.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/type_codes.h"
#include "devices/key_codes.h"
#include "elements/arc.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "foundation/error_hook.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int messageChangeValue = 127;
constexpr int messageTargetOutside = 553;
constexpr int messageInvalidValue = 211;
constexpr int messageEndPastOtherEnd = 1494;
constexpr const char *actionLocation = "C_action";
constexpr int codeNoElement = 38;
constexpr double startChangeValue = 10.0;
constexpr int degreesPerTurn = 360;
// How far beyond the drawing area a trim target may lie, as a multiple of its upper corner.
constexpr double targetRange = 1.5;

double lastChangeValue = startChangeValue;

struct C_length_unit
{
    double factor;
    const char *suffix;
};

// The drawing units the question names; the factors are compared exactly.
constexpr C_length_unit lengthUnits[] = {
    {1.0, " mm"}, {0.001, " m"}, {1e-6, " km"}, {1.0 / 25.4, " in"}};

const char *unitSuffix(bool angle)
{
    const C_defaults &s = settings();
    if (angle)
        return s.getAngleUnit() == degreesPerTurn ? " Grad" : " Gon";
    for (const C_length_unit &unit : lengthUnits)
        if (unit.factor == s.getUnitFactor())
            return unit.suffix;
    return " [freie Masseinheit]";
}

// The element the trim and the length change work on: the first of the list, which stays there.
// The states' pick checks always put one there.
C_geometric *elementToChange(C_asm_data *data)
{
    C_geometric *element = data->newElementIterator()->next();
    if (!isElement(element))
        fatalError(actionLocation, codeNoElement);
    return element;
}

bool asksAngle(C_geometric *element)
{
    const int type = element->type();
    return type == typeArc || type == typeEllipse || type == typeAxisCircle ||
           type == typeAxisEllipse;
}

// The drawing area's upper corner taken 1.5 times in each direction about the origin.
C_box targetLimit()
{
    const C_point corner = settings().getDrawingArea()->max * targetRange;
    return C_box(-corner.x, -corner.y, corner.x, corner.y);
}

// Whether an arc's span after the length change is one the drawing keeps: an arc keeps its
// sense, and a span of a whole turn is the full circle; one past the whole turn would draw as the
// circle yet keep the typed angle.
bool keepsArcSpan(double span, double before)
{
    if (isFullSpan(span))
        return span == CARC::fullCircleSpan;
    return span * before > 0.0;
}

// Whether the length change leaves a line or an arc some extent: a line whose ends it brings
// together is no element a drawing keeps (a negative length reverses the line, which is kept), and
// an arc whose opening it closes or turns against its sense is refused too. The change is tried
// on a copy outside the drawing.
bool keepsExtent(C_geometric *element, const C_point &pick, double value)
{
    const C_defaults &s = settings();
    if (auto *line = dynamic_cast<CLINE *>(element)) {
        CLINE trial(line->getGeometry().p1, line->getGeometry().p2);
        trial.setScale(line->getScale());
        trial.changeLength(pick, value, s.getResizeAbsolute(), s.getResizeSymmetric());
        return !(trial.getGeometry().p1 == trial.getGeometry().p2);
    }
    if (auto *arc = dynamic_cast<CARC *>(element)) {
        CARC trial(arc->getGeometry());
        trial.changeLength(pick, value, s.getResizeAbsolute(), s.getResizeSymmetric());
        return keepsArcSpan(trial.getGeometry().span, arc->getGeometry().span);
    }
    // Other kinds (a text's box) must keep numbers the drawing can hold: a length of 1e300 left
    // a text of no finite size.
    T_trial_copy trial = trialCopy(*element);
    if (!trial)
        return true;
    trial->changeLength(pick, value, s.getResizeAbsolute(), s.getResizeSymmetric());
    return isKeepable(*trial);
}

} // namespace

double askChangeValue(bool angle)
{
    const C_message question(1, messageChangeValue, 2, unitSuffix(angle), 0);
    double value = lastChangeValue;
    if (question.askDouble(value) == 1 && std::isfinite(value))
        lastChangeValue = value;
    return angle ? lastChangeValue : lastChangeValue / settings().getUnitFactor();
}

void resetChangeValue()
{
    lastChangeValue = startChangeValue;
}

short C_trim_target_input::check(C_asm_data *data, C_point *cursor, short code)
{
    if (code != inputCodeElement)
        return C_point_input::check(data, cursor, code);
    C_database *drawing = currentDatabase();
    C_geometric *trimmed = data->newElementIterator()->next();
    if (!drawing || !isElement(trimmed))
        return 1;
    C_geometric *limit = drawing->pick(*cursor, allDepths, drawing->getHotGroup(), typeSetAll);
    if (!limit)
        return 1;
    const std::vector<C_point> points = crossings(trimmed, limit);
    const auto nearest = std::min_element(
        points.begin(), points.end(), [&](const C_point &a, const C_point &b) {
            return a.squaredDistance(*cursor) < b.squaredDistance(*cursor);
        });
    if (nearest == points.end())
        return 1;
    data->pushPoint(*nearest);
    return 0;
}

short A_trim_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = elementToChange(data);
    const C_point pick = *data->getPoint(1), target = *data->getPoint(0);
    // An element left as it is comes back on the screen, which the trim's first step cleared
    // for the preview.
    if (element->type() == typeFillet) {
        drawOnCanvas(element);
        return 0;
    }
    if (!targetLimit().containsPoint(target)) {
        drawOnCanvas(element);
        C_message(messageTargetOutside).show();
        return 1;
    }
    if (!element->isOnEditableLayer()) {
        drawOnCanvas(element);
        return 0;
    }
    if (auto *line = dynamic_cast<CLINE *>(element);
        line && !trimKeepsLine(line->getGeometry(), pick, target)) {
        drawOnCanvas(element);
        C_message(messageEndPastOtherEnd).show();
        return 1;
    }
    element->setName(C_string(trimmedMark));
    {
        const C_redraw_scope redraw{element};
        element->trimTo(pick, target);
    }
    currentDatabase()->markChanged(element);
    return 0;
}

short A_change_length::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = elementToChange(data);
    const C_point pick = *data->getPoint(0);
    if (!element->isOnEditableLayer()) {
        data->clear();
        return 1;
    }
    flashOnCanvas(element);
    const double value = askChangeValue(asksAngle(element));
    if (!std::isfinite(value))
        return 0;
    if (!keepsExtent(element, pick, value)) {
        C_message(messageInvalidValue).show();
        return 0;
    }
    const C_defaults &s = settings();
    {
        const C_redraw_scope redraw{element};
        element->changeLength(pick, value, s.getResizeAbsolute(), s.getResizeSymmetric());
    }
    currentDatabase()->markChanged(element);
    return 0;
}

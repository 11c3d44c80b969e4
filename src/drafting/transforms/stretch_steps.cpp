#include "drafting/transforms/stretch_steps.h"

#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "inputs/selection_checks.h"
#include "inputs/transformation.h"
#include "inputs/variable_value.h"
#include "controller/asm_data.h"
#include "database/geometric.h"
#include "database/update_list.h"
#include "dimension/dimension.h"
#include "dimension/variable_dimension.h"
#include "devices/key_codes.h"
#include "elements/line.h"
#include "foundation/geometry.h"
#include "foundation/numeric.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int messageInvalidValue = 211;
constexpr int messageDimensionValue = 520;
constexpr int messagePointsCoincide = 292;
constexpr int messageNotKeepable = 1490;
constexpr int messageBelowShownDecimals = 1655;

// The point the mouse buttons point at in a rotated coordinate system: the cursor on the rotated
// axes through the base point.
C_point onRotatedAxes(const C_point &base, const C_point &cursor)
{
    return projectOnRightAngle(base, cursor, settings().getCoordRotation());
}

// The right button's target: the boundary, the first picked element, leaves the element list
// (every entry of it, so that it is not stretched) and stops the path from the base point.
C_point targetAtBoundary(C_asm_data *data, const C_point &base, const C_point &pointed)
{
    C_geometric *boundary = data->takeElement();
    while (data->getElementList()->remove(boundary)) {
    }
    if (!isElement(boundary))
        return pointed;
    CLINE path(base, pointed);
    C_point crossing;
    return path.nearestIntersectionToEnd(boundary, crossing) ? crossing : pointed;
}

C_point stretchTarget(C_asm_data *data, const C_point &cursor, int inputCode)
{
    const C_point base = *data->getPoint(1);
    const bool rotated = settings().isCoordRotated();
    if (inputCode == inputCodeElement)
        return targetAtBoundary(data, base,
                                rotated ? onRotatedAxes(base, cursor) : *data->getPoint(0));
    if (inputCode == inputCodeGridPoint && rotated)
        return onRotatedAxes(base, cursor);
    return *data->getPoint(0);
}

// The picked elements, each once: a point taken with the right button may have put an element
// of the selection in front of the list a second time, and a second stretch would move it
// twice.
void pickedOnce(C_asm_data *data, C_element_list &picked)
{
    std::vector<C_geometric *> seen;
    std::unique_ptr<C_tlist_iterator<C_geometric>> walk = data->newElementIterator();
    while (C_geometric *element = walk->next()) {
        if (!isElement(element) || std::ranges::find(seen, element) != seen.end())
            continue;
        seen.push_back(element);
        picked.append(element);
    }
}

// The message that refuses the stretch, 0 when the drawing keeps every element it changes; the
// stretch is tried on copies outside the drawing. A line whose end the stretch puts on its other
// end is refused as the line command refuses it (292); any other element the drawing cannot keep
// (one carried beyond the drawing's coordinates) with message 1490.
template <class Stretch>
int refusalOfStretch(const C_element_list &picked, C_point displacement, Stretch stretch)
{
    C_tlist_iterator<C_geometric> walk(picked);
    while (C_geometric *element = walk.next()) {
        if (!element->isOnEditableLayer())
            continue;
        const T_trial_copy trial = trialCopy(*element);
        if (!trial)
            continue;
        stretch(trial.get(), displacement);
        if (trial->isInvalid())
            return messagePointsCoincide;
        if (!isKeepable(*trial))
            return messageNotKeepable;
    }
    return 0;
}

// The picked elements stretched by the edit; a stretch that would leave an element the drawing
// cannot keep changes nothing and says why.
template <class Stretch>
void stretchPicked(C_asm_data *data, C_point displacement, Stretch stretch)
{
    C_element_list picked;
    pickedOnce(data, picked);
    if (const int refusal = refusalOfStretch(picked, displacement, stretch)) {
        picked.clear();
        C_message(refusal).show();
        return;
    }
    changeListed(picked, [&](C_geometric *element) { stretch(element, displacement); });
    picked.clear();
}

// The polygon's points inside the outline moved by the shift that makes the kept dimension read
// the kept value.
void stretchToDimensionValue(C_asm_data *data, const C_fence_polygon &outline)
{
    C_point shift(0.0, 0.0);
    auto *dimension = dynamic_cast<CDIMENSION *>(data->getKeptElement());
    double d[2] = {0.0, 0.0};
    if (dimension && dimension->getValueShift(outline.get(), data->getValue(), d))
        shift = C_point(d[0], d[1]);
    stretchPicked(data, shift, [&outline](C_geometric *element, C_point by) {
                      element->movePoint(outline.get(), by);
                  });
}

// Whether the value may read "0" with the decimals the dimension shows: it is not above half a
// unit of the last decimal. Half a unit itself rounds up when typed, but the stretch that gives
// the dimension the value leaves a rounding rest of its coordinates, often below it.
bool mayReadZero(double value, int decimals)
{
    return !(value > 0.5 * std::pow(10.0, -decimals));
}

// The value the dimension shall read, asked with the value it reads now as default until the
// answer is one the dimension can take and surely shows as more than 0 at its decimals; a refused
// answer is said and asked again. An unchanged or cancelled answer keeps the present value.
template <class Takes>
double askedDimensionValue(const CDIMENSION &dimension, double present, Takes takes)
{
    const int decimals = dimension.getDecimals() & 0x7f;
    const auto ask = [decimals](double &v) {
        return C_message(messageDimensionValue).askDoubleDecimals(v, decimals);
    };
    double value = present;
    while (askUntilValid(value, ask, takes, C_message(messageInvalidValue))) {
        if (!mayReadZero(value, decimals))
            return value;
        C_message(messageBelowShownDecimals).show();
        value = present;
    }
    return present;
}

// A value a plain dimension can be stretched to read: a length the drawing holds, so that no
// shift turns the measured part inside out or carries it beyond the drawing's coordinates.
bool isReachableValue(double value, double factor)
{
    return value > 0.0 && std::fabs(value / factor) <= largestCoordinate;
}

} // namespace

short A_stretch_window::DoIt(C_asm_data *data, C_point cursor, int inputCode)
{
    const C_box window(*data->getPoint(3), *data->getPoint(2));
    const C_point displacement = stretchTarget(data, cursor, inputCode) - *data->getPoint(1);
    stretchPicked(data, displacement, [&window](C_geometric *element, C_point d) {
                      element->stretchInWindow(window, d);
                  });
    return 0;
}

short A_stretch_polygon::DoIt(C_asm_data *data, C_point cursor, int inputCode)
{
    const C_point displacement = stretchTarget(data, cursor, inputCode) - *data->getPoint(1);
    std::vector<C_point> corners{*data->getPoint(2)};
    for (int i = data->getPointCount() - 1; i >= 3; --i)
        corners.push_back(*data->getPoint(i));
    corners.push_back(*data->getPoint(2));
    const C_fence_polygon fence(std::move(corners));
    stretchPicked(data, displacement, [&fence](C_geometric *element, C_point d) {
                      element->movePoint(fence.get(), d);
                  });
    return 0;
}

short A_ask_dim_value::DoIt(C_asm_data *data, C_point, int)
{
    auto *dimension = dynamic_cast<CDIMENSION *>(data->takeElement());
    if (auto *variable = dynamic_cast<CVARDIM *>(dimension)) {
        const double value =
            askedDimensionValue(*variable, variable->measuredValue(),
                                [variable](double v) { return variable->takesValue(v); });
        applyVariableValue(*variable, value);
        return 1;
    }
    data->setKeptElement(dimension);
    if (!dimension)
        return 0;
    const double factor = dimension->getScaleFactor() * dimension->getReferenceScale();
    data->setValue(askedDimensionValue(*dimension, dimension->measure(0) * factor,
                                       [factor](double v) { return isReachableValue(v, factor); }));
    return 0;
}

short A_dim_value_window::DoIt(C_asm_data *data, C_point, int)
{
    const C_box window(*data->getPoint(1), *data->getPoint(0));
    const C_fence_polygon outline({window.min, C_point(window.min.x, window.max.y), window.max,
                                   C_point(window.max.x, window.min.y), window.min});
    stretchToDimensionValue(data, outline);
    return 0;
}

short A_dim_value_polygon::DoIt(C_asm_data *data, C_point, int)
{
    stretchToDimensionValue(data, C_fence_polygon(data));
    return 0;
}

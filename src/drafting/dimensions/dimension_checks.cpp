/*
 * Judges what a dimensioning command has gathered so far, from its element list, its points and
 * the current dimension style, and answers whether the command may go on. The handlers read
 * elements through listedElement, so a point taken without an element arrives as null and can be
 * compared by the drawing scale instead. Two flags outlive a call: snappedPointFlag is read and
 * cleared here, and CDIMENSION::suppressAssociativeWarning is left for the dimension made next.
 */
#include "drafting/dimensions/dimension_checks.h"

#include "controller/asm_data.h"
#include "database/geometric.h"
#include "dimension/dimension.h"
#include "elements/fillet_constructions.h"
#include "elements/line.h"
#include "inputs/input_checks.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

constexpr int messageParallelLines = 191;
constexpr int messageScalesDiffer = 199;
constexpr int messageArcLengthStyle = 647;
constexpr int messagePointWithoutElement = 959;
constexpr int messageApproximateIntersection = 1029;

constexpr int hvArcLength = 0x10;

bool scalesAgree(C_geometric *a, C_geometric *b)
{
    const double drawingScale = settings().getScale();
    if (a && b)
        return a == b || isRatioNearOne(a->getScale(), b->getScale());
    // Just one element is left at this point, since the case of two has already returned.
    if (a || b)
        return isRatioNearOne(drawingScale, (a ? a : b)->getScale());
    return true;
}

bool styleMeasuresArcLength()
{
    return settings().getDimStyle()->hv & hvArcLength;
}

short refuseArcLengthStyle()
{
    C_message(messageArcLengthStyle).show();
    return 1;
}

} // namespace

C_geometric *listedEntry(C_asm_data *data, int index)
{
    // Each call walks from the start of the list, so an index past the end runs into null and
    // becomes the marker.
    auto walk = data->newElementIterator();
    C_geometric *entry = walk->next();
    for (int i = 0; entry && i < index; ++i)
        entry = walk->next();
    return entry ? entry : noElementMarker();
}

C_geometric *listedElement(C_asm_data *data, int index)
{
    C_geometric *entry = listedEntry(data, index);
    return isElement(entry) ? entry : nullptr;
}

bool listedScalesAgree(C_asm_data *data)
{
    return scalesAgree(listedElement(data, 0), listedElement(data, 1));
}

bool referenceScalesAgree(C_asm_data *data)
{
    // Reset before the scale test, so that a suppression left by an earlier check does not
    // survive, even when this one refuses.
    CDIMENSION::suppressAssociativeWarning = 0;
    if (!listedScalesAgree(data)) {
        C_message(messageScalesDiffer).show();
        return false;
    }
    // Told beside the prompt: a box would take the clicks meant for the next points.
    if (snappedPointFlag && settings().getWarnDimensionMtRt()) {
        C_message(messagePointWithoutElement).showNote();
        CDIMENSION::suppressAssociativeWarning = 1;
        // Cleared once told, so the same free point does not warn again; with the setting off the
        // flag stays set.
        snappedPointFlag = 0;
    }
    return true;
}

short A_check_reference_scales::DoIt(C_asm_data *data, C_point, int)
{
    return referenceScalesAgree(data) ? 0 : 1;
}

short A_check_linear_dimension_start::DoIt(C_asm_data *data, C_point, int)
{
    if (data->getValue() != 0.0) {
        C_message(messageApproximateIntersection).show();
        // The approximate intersection only warns and the checks go on; clearing the value keeps a
        // later run from repeating the message.
        data->setValue(0.0);
    }
    if (styleMeasuresArcLength())
        return refuseArcLengthStyle();
    return referenceScalesAgree(data) ? 0 : 1;
}

short A_check_element_scale::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *dimension = listedElement(data, 0);
    if (dimension && isRatioNearOne(settings().getScale(), dimension->getScale()))
        return 0;
    C_message(messageScalesDiffer).show();
    return 1;
}

short A_check_three_point_style::DoIt(C_asm_data *data, C_point, int)
{
    // Only bits 1, 2 and 16 count: hv 0x21 gives 1 and takes the horizontal path, while 0x20 gives
    // 0 and falls through to answer 1 without a message.
    const int h = settings().getDimStyle()->hv & 0x13;
    if (h == 1 || h == 2) {
        data->pushPoint(*data->getPoint(0));
        return 0;
    }
    if (h == hvArcLength)
        return refuseArcLengthStyle();
    return 1;
}

short A_check_lines_intersect::DoIt(C_asm_data *data, C_point, int)
{
    if (styleMeasuresArcLength()) {
        data->clear();
        return refuseArcLengthStyle();
    }
    auto *second = dynamic_cast<CLINE *>(listedElement(data, 0));
    auto *first = dynamic_cast<CLINE *>(listedElement(data, 1));
    C_point endA, endB, vertex;
    // An entry that is missing or is not a line leaves a null here, and the input is then cleared
    // without a message.
    if (first && second) {
        if (lineIntersectionVertex(first->getGeometry(), second->getGeometry(), endA, endB,
                                   vertex, *data->getPoint(0)))
            return 0;
        C_message(messageParallelLines).show();
    }
    data->clear();
    return 1;
}

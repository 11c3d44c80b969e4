#include "modules/screws/screw_steps.h"

#include "modules/screws/screw_joint.h"
#include "controller/asm_data.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "foundation/numeric.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int messageNominalSize = 427;
constexpr int messageLength = 428;
constexpr int messageSecondPoint = 441;
constexpr int messageHoleDiameter = 470;
constexpr int messageNothingChosen = 1530;
constexpr double tolerance = 0.00001;
// Three quarters of a turn: the bolt axis straight down is the joint unturned.
constexpr double downward = 4.71238898;
constexpr int sideViewCommand = 87;
constexpr int topViewCommand = 250;

// The parts whose size lists hold the sizes a joint can have: the bolt, whose size the other
// parts then take; without a bolt each part that is drawn.
std::vector<C_string> sizingParts()
{
    C_screw_joint &joint = screwJoint();
    C_string name;
    if (joint.getBoltName(name) == 0)
        return {name};
    std::vector<C_string> parts;
    short upperCount = 0, lowerCount = 0;
    joint.getCounts(upperCount, lowerCount);
    for (int i = 0; i < upperCount; ++i) {
        joint.getUpperName(i, name);
        parts.push_back(name);
    }
    if (joint.getViewVariant() == 0)
        for (int i = 0; i < lowerCount; ++i) {
            joint.getLowerName(i, name);
            parts.push_back(name);
        }
    return parts;
}

// Whether every part lists the size; the first that does not shows its size list.
bool everyPartOffers(const std::vector<C_string> &parts, double size)
{
    for (const C_string &name : parts) {
        C_screw_part part;
        part.setCatalogueName(name);
        if (!part.offersSize(size))
            return false;
    }
    return true;
}

// The joint's bolt as a part; false for a joint without a bolt.
bool boltPart(C_screw_part &part)
{
    C_string bolt;
    if (screwJoint().getBoltName(bolt) != 0)
        return false;
    part.setCatalogueName(bolt);
    return true;
}

// Whether the bolt has a size for the hole; without a bolt the hole only gives parameter 0.
bool boltFitsHole(double holeDiameter)
{
    C_screw_part bolt;
    return !boltPart(bolt) || bolt.fitsHole(holeDiameter);
}

// Asks the number with the remembered answer offered; an answer the check refuses is not
// remembered, so the last one taken is offered again.
template <typename T_check>
bool askRemembered(int message, double &remembered, T_check accepts)
{
    double answer = remembered;
    C_message(message).askDouble(answer);
    if (!accepts(answer))
        return false;
    remembered = answer;
    return true;
}

bool isNone(double answer)
{
    return std::fabs(answer) < tolerance;
}

// The hole diameter asked in place of the size, as parameter 0: false when it is 0 or no size
// of the bolt fits it (the size list shown, the last diameter taken kept).
bool askHoleDiameter()
{
    C_screw_answers &answers = screwAnswers();
    if (!askRemembered(messageHoleDiameter, answers.holeDiameter,
                       [](double hole) { return isNone(hole) || boltFitsHole(hole); }) ||
        isNone(answers.holeDiameter))
        return false;
    screwJoint().setHoleDiameter(answers.holeDiameter);
    return true;
}

// The nominal size, or the hole diameter in its place, as parameter 0. False when the joint has
// no part to draw (said before anything is asked), when a part does not have the size (its size
// list shown, the last size taken kept) or when the hole diameter is refused.
bool askSizes()
{
    const std::vector<C_string> parts = sizingParts();
    if (parts.empty()) {
        C_message(messageNothingChosen).show();
        return false;
    }
    C_screw_answers &answers = screwAnswers();
    if (!askRemembered(messageNominalSize, answers.nominalSize, [&parts](double size) {
            return isNone(size) || everyPartOffers(parts, size);
        }))
        return false;
    if (isNone(answers.nominalSize))
        return askHoleDiameter();
    screwJoint().setHoleDiameter(1.1 * answers.nominalSize);
    return true;
}

// Whether the bolt comes in the length at the size the hole gives it; a joint without a bolt
// has no length to check.
bool boltOffersLength(double length)
{
    C_screw_part bolt;
    return !boltPart(bolt) || bolt.offersLength(length);
}

// The screw length: 0 leaves the choice to the clamp length, any other must be a length of the
// bolt (its length list shown otherwise, the last length taken kept).
bool askLength()
{
    return askRemembered(messageLength, screwAnswers().requestedLength,
                         [](double length) { return isNone(length) || boltOffersLength(length); });
}

// The parts of the configured joint drawn, placed and put into the drawing. The answers of a
// failing part: -3 for the bolt's record, -1 for a head-side part, -2 for a nut-side part or
// the bolt itself.
short buildJoint(C_screw_part &part, const C_screw_placement &placement)
{
    C_screw_joint &joint = screwJoint();
    joint.clearBoxes();
    joint.setClampLength(placement.clampLength);
    part.setInsertion(placement.insertion, placement.rotation);
    screwAnswers().rotation = placement.rotation;
    C_string bolt;
    const bool hasBolt = joint.getBoltName(bolt) == 0;
    // Without a bolt of its own the parts take the asked size until a bolt has set one.
    if (!hasBolt && part.getNominalSize() == 0.0)
        part.setNominalSize(screwAnswers().nominalSize);
    const auto failed = [&part](short answer) {
        part.discardAll();
        return answer;
    };
    if (hasBolt) {
        part.setCatalogueName(bolt);
        if (part.drawBolt(boltRecord) != 0)
            return failed(-3);
    }
    short upperCount = 0, lowerCount = 0;
    joint.getCounts(upperCount, lowerCount);
    C_string name;
    for (int i = upperCount - 1; i >= 0; --i) {
        joint.getUpperName(i, name);
        part.setCatalogueName(name);
        if (part.drawSimplePart(headSide) != 0)
            return failed(-1);
    }
    if (joint.getViewVariant() == 0)
        for (int i = 0; i < lowerCount; ++i) {
            joint.getLowerName(i, name);
            part.setCatalogueName(name);
            if (part.drawSimplePart(nutSide) != 0)
                return failed(-2);
        }
    if (hasBolt) {
        part.setCatalogueName(bolt);
        if (part.drawBolt(boltDrawing) != 0)
            return failed(-2);
        part.finishBolt();
        if (part.drawBlindHole() != 0)
            return failed(-2);
    }
    part.insertJoint();
    part.releasePlaced();
    return 0;
}

C_point squareToSystem(const C_point &base, const C_point &point)
{
    return settings().isCoordRotated()
               ? projectOnRightAngle(base, point, settings().getCoordRotation())
               : point;
}

} // namespace

C_screw_placement screwPlacement(const C_point &p3, const C_point &p2, const C_point &p1,
                                 const C_point &p0)
{
    C_screw_placement placement;
    placement.clampLength = p3.distance(squareToSystem(p3, p2)) * settings().getScale();
    const C_point axis = squareToSystem(p1, p0);
    placement.rotation = axis == p1 ? 0.0 : lineAngle(p1, axis) - downward;
    placement.insertion = p1;
    return placement;
}

void topViewLengths(double size, double &requestedLength, double &clampLength)
{
    struct C_row
    {
        double below;
        double length;
        double clamp;
    };
    static constexpr C_row rows[] = {{1.6, 12, 10}, {3, 16, 12}, {8, 30, 20},
                                     {20, 60, 40},  {36, 100, 70}};
    for (const C_row &row : rows)
        if (size < row.below) {
            requestedLength = row.length;
            clampLength = row.clamp;
            return;
        }
    requestedLength = 200;
    clampLength = 150;
}

short A_screw_sizes::DoIt(C_asm_data *, C_point, int)
{
    if (!askSizes() || !askLength())
        return -1;
    C_message(messageSecondPoint).showPrompt();
    return 0;
}

short A_screw_joint::DoIt(C_asm_data *data, C_point, int)
{
    if (data->getPointCount() < 4)
        return -1;
    return buildJoint(part, screwPlacement(*data->getPoint(3), *data->getPoint(2),
                                           *data->getPoint(1), *data->getPoint(0)));
}

short A_screw_top_view::DoIt(C_asm_data *data, C_point, int)
{
    const C_point picked = *data->getPoint(0);
    C_screw_placement placement =
        screwPlacement(C_point(0, 50), C_point(0, 0), picked, C_point(picked.x, 0));
    if (!askSizes())
        return -1;
    C_screw_answers &answers = screwAnswers();
    const double size = isNone(answers.nominalSize) ? 0.0 : answers.nominalSize;
    topViewLengths(size, answers.requestedLength, placement.clampLength);
    return buildJoint(part, placement);
}

int D_screw_options::execute(int code, const char *text)
{
    const std::string copy = text ? text : "";
    const char first = copy.empty() ? '\0' : copy.front();
    const char *rest = copy.empty() ? "" : copy.c_str() + 1;
    C_screw_joint &joint = screwJoint();
    switch (code) {
    case 1:
        if (first == '1')
            joint.addLower(C_string(rest));
        else if (first == '0')
            joint.removeLower(rest);
        return 0;
    case 2:
        if (first == '1')
            joint.addUpper(C_string(rest));
        else if (first == '0')
            joint.removeUpper(rest);
        return 0;
    case 3:
        joint.setBoltName(C_string(copy.c_str()));
        return 0;
    case 4:
        joint.setView(copy.c_str());
        joint.setViewVariant(0);
        return 0;
    case 5:
        if (first == '1' || first == '0')
            joint.setCentreLineFlag(first == '1' ? 1 : 0);
        return 0;
    case 6:
        joint.setView("SACKLOCH");
        joint.setViewVariant(1);
        return 0;
    case 7:
        joint.reset();
        return 0;
    case 8:
        return startCommand(getContext(), joint.isTopView() ? topViewCommand : sideViewCommand,
                            "arg");
    default:
        return -1;
    }
}

void registerScrewFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(55, makeSystemFunction<D_screw_options>);
}

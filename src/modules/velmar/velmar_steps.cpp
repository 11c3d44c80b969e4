#include "modules/velmar/velmar_steps.h"

#include "controller/asm_data.h"
#include "database/attr_geometric.h"
#include "elements/arc.h"
#include "modules/velmar/velmar_import.h"
#include "foundation/numeric.h"
#include "inputs/feedbacks.h"
#include "inputs/input_checks.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The symbol and its previews live for the whole run, not for one command.
struct C_velmar_placement_state
{
    std::unique_ptr<C_velmar_import> import;
    // 0 until the first preview after start-up or a placement, which only sets it to 1.
    int echoCounter = 0;
};

C_velmar_placement_state &placementState()
{
    static C_velmar_placement_state state;
    return state;
}

std::function<void(const std::string &)> &linkReceiver()
{
    static std::function<void(const std::string &)> receiver;
    return receiver;
}

void handOver(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    velmarLinkHook(text);
}

// The cursor, held to the nearest axis direction through the origin while the coordinate
// system is rotated.
C_point directionPoint(const C_point &origin, const C_point &cursor)
{
    const C_defaults &s = settings();
    return s.isCoordRotated() ? projectOnRightAngle(origin, cursor, s.getCoordRotation()) : cursor;
}

// The symbol's origin goes to the origin, then the symbol turns about it towards the direction
// point.
C_matrix turnTowards(const C_point &origin, const C_point &direction)
{
    C_matrix rotation, translation;
    rotation.setRotationAbout(origin, origin.angleTo(direction));
    translation.setTranslation(origin);
    return rotation * translation;
}

// Reads the symbol the link delivers; false, after showing why, when there is none.
bool loadSymbol()
{
    std::string path;
    const int status = requestVelmarExchangeFile(path);
    if (status != 1) {
        velmarShowError(status);
        return false;
    }
    auto import = C_velmar_import::read(path.c_str());
    if (!import->isLoaded())
        return false;
    placementState().import = std::move(import);
    return true;
}

// The scale of a measurement between two snapped points: that of the two elements they lie on
// when both have the same, else the current one.
double measuringScale(C_asm_data *data)
{
    C_geometric *first = data->takeElement();
    C_geometric *second = data->takeElement();
    if (isElement(first) && isElement(second) && first->getScale() == second->getScale())
        return first->getScale();
    return settings().getScale();
}

} // namespace

C_velmar_import *velmarImport()
{
    return placementState().import.get();
}

void resetVelmarPlacement()
{
    placementState() = C_velmar_placement_state();
}

int requestVelmarExchangeFile(std::string &path)
{
    const char *meta = std::getenv("VELMAR_META");
    if (!meta || !*meta)
        return 0;
    path = std::string(meta) + "t";
    return 1;
}

void velmarLinkHook(const std::string &value)
{
    if (linkReceiver())
        linkReceiver()(value);
}

void setVelmarLinkReceiver(std::function<void(const std::string &)> receiver)
{
    linkReceiver() = std::move(receiver);
}

void velmarCommandHook() {}

void C_velmar_symbol_place_feedback::feedback(C_asm_data *, C_point cursor, unsigned char mode)
{
    C_velmar_placement_state &state = placementState();
    if (state.echoCounter == 0) {
        state.echoCounter = 1;
        return;
    }
    if (!startPreview(mode))
        return;
    // A missing link or file is shown once, not at every move of the pointer.
    if (!state.import) {
        if (reported)
            return;
        if (!loadSymbol()) {
            reported = true;
            return;
        }
    }
    state.import->placeRecords(cursor, nullptr);
}

void C_velmar_symbol_turn_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    C_velmar_placement_state &state = placementState();
    if (!state.import || !startPreview(mode))
        return;
    const C_point origin = *data->getPoint(0);
    const C_matrix m = turnTowards(origin, directionPoint(origin, cursor));
    state.import->placeRecords(origin, &m);
}

short A_velmar_place::DoIt(C_asm_data *data, C_point, int)
{
    C_velmar_placement_state &state = placementState();
    if (!state.import)
        return 0;
    if (!state.import->getGroups().empty()) {
        const C_point origin = *data->getPoint(1);
        const C_matrix m = turnTowards(origin, directionPoint(origin, *data->getPoint(0)));
        state.import->insert(origin, &m);
    }
    state.import.reset();
    state.echoCounter = 0;
    return 0;
}

short A_velmar_horizontal::DoIt(C_asm_data *data, C_point, int)
{
    const C_point p1 = *data->getPoint(1), p0 = *data->getPoint(0);
    handOver(p0.distance(C_point(p1.x, p0.y)) * measuringScale(data));
    return 0;
}

short A_velmar_vertical::DoIt(C_asm_data *data, C_point, int)
{
    const C_point p1 = *data->getPoint(1), p0 = *data->getPoint(0);
    handOver(p0.distance(C_point(p0.x, p1.y)) * measuringScale(data));
    return 0;
}

short A_velmar_distance::DoIt(C_asm_data *data, C_point, int)
{
    const C_point p1 = *data->getPoint(1), p0 = *data->getPoint(0);
    handOver(p0.distance(p1) * measuringScale(data));
    return 0;
}

short A_velmar_length::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *line = data->takeElement();
    handOver(line->getLength() * line->getScale());
    return 0;
}

short A_velmar_diameter::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (element->type() != CARC::typeCode)
        return 1;
    handOver(2 * static_cast<CARC *>(element)->getGeometry().rad * element->getScale());
    return 0;
}

short A_velmar_tag::DoIt(C_asm_data *data, C_point, int)
{
    const std::string tag = data->takeElement()->getTag(velmarTagName).c_str();
    velmarLinkHook(tag.substr(std::min(tag.size(), std::string(velmarTagPrefix).size())));
    return 0;
}

/*
 * Binds the fillet, chamfer and corner command numbers to tables of input states and to the
 * builders that start them. A builder first asks for the values its command needs and writes them
 * to the settings, then wraps the table in a C_table_asm. The fillet steps read the radius back
 * from the settings, so the question has to come before the first pick.
 */
#include "drafting/fillets_offsets/fillet_commands.h"

#include "drafting/fillets_offsets/fillet_steps.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/special_inputs.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "controller/selection_functions.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>

namespace {

constexpr int messageFilletRadius = 91;
constexpr int messageValueTooSmall = 136;
constexpr int messageChamferLength = 839;
constexpr int messageChamferAngle = 864;

// 22, 26: each corner pointed at gets a fillet.
constexpr C_state_row cornerFilletStates[] = {
    {0, 0, catalogueMessage<20>, checkOf<C_corner_point_input>, noFeedback,
     handlerOf<A_create_fillet>},
};

// 306: the same, the elements left as they are.
constexpr C_state_row untrimmedFilletStates[] = {
    {0, 0, catalogueMessage<20>, checkOf<C_corner_point_input>, noFeedback,
     handlerOf<A_create_fillet_marked>},
};

// 55: a line or an arc, then the second element; the picks choose the sides.
constexpr C_state_row pairFilletStates[] = {
    {1, 0, catalogueMessage<20>, checkOf<C_pick_any>, noFeedback,
     handlerOf<A_check_fillet_element>},
    {0, 1, catalogueMessage<20>, checkOf<C_pick_any>, noFeedback,
     handlerOf<A_fillet_element_pair>},
};

// 184: each picked fillet takes the radius just given.
constexpr C_state_row filletRadiusStates[] = {
    {0, 0, catalogueMessage<20>, checkOf<C_pick_fillet>, noFeedback,
     handlerOf<A_change_fillet_radius>},
};

// 214: each picked fillet becomes a plain arc.
constexpr C_state_row dissolveStates[] = {
    {0, 0, catalogueMessage<20>, checkOf<C_pick_fillet>, noFeedback,
     handlerOf<A_dissolve_fillet>},
};

// 278: two lines, trimmed or extended to their crossing.
constexpr C_state_row cornerTrimStates[] = {
    {1, 0, catalogueMessage<1105>, checkOf<C_pick_line>, noFeedback,
     handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<1105>, checkOf<C_pick_line>, noFeedback, handlerOf<A_trim_to_corner>},
};

// 25: two lines and the chamfer between them.
constexpr C_state_row chamferStates[] = {
    {1, 0, catalogueMessage<166>, checkOf<C_pick_line>, noFeedback, handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<835>, checkOf<C_pick_line>, noFeedback, handlerOf<A_chamfer_lines>},
};

// 286: two circular elements, then the buttons step through the fillet circles and take one.
constexpr C_state_row filletCircleStates[] = {
    {1, 1, catalogueMessage<1139>, checkOf<C_pick_arc>, noFeedback, handlerOf<A_flash_element>},
    {2, 0, catalogueMessage<1139>, checkOf<C_pick_arc>, noFeedback,
     handlerOf<A_radius_circle_candidates>},
    {0, 2, catalogueMessage<909>, checkOf<C_button_input>, noFeedback,
     handlerOf<A_accept_radius_circle>},
};

// Gives the clearing function object the plain function form that a command table can hold. Only
// the table of 286 carries it, the one command here whose steps put candidate circles into the
// settings.
void clearCandidates()
{
    C_clear_candidates().execute(0, "");
}

constexpr C_command_table cornerFilletCommand{replacesRunning, cornerFilletStates};
constexpr C_command_table untrimmedFilletCommand{replacesRunning, untrimmedFilletStates};
constexpr C_command_table pairFilletCommand{replacesRunning, pairFilletStates};
constexpr C_command_table filletRadiusCommand{replacesRunning, filletRadiusStates};
constexpr C_command_table dissolveCommand{replacesRunning, dissolveStates};
constexpr C_command_table cornerTrimCommand{replacesRunning, cornerTrimStates};
constexpr C_command_table chamferCommand{replacesRunning, chamferStates};
constexpr C_command_table filletCircleCommand{replacesRunning, filletCircleStates, nullptr,
                                              clearCandidates};

// The stored radius is offered until a positive one is given; false when the question was
// cancelled.
bool askFilletRadius()
{
    C_defaults &s = settings();
    for (;;) {
        // Read anew in each round, so a rejected entry is not offered again.
        double value = s.getFilletRadiusValue();
        if (C_message(messageFilletRadius).askDouble(value) == C_message::answerCancelled)
            return false;
        // Zero, negative values and not-a-number all fail this test: after -5 the message appears
        // and the question returns, while 2.5 is stored and ends the loop.
        if (value > 0.0) {
            s.setFilletRadius(value);
            return true;
        }
        C_message(messageValueTooSmall).show();
    }
}

// Neither question is checked for cancelling, so the chamfer command starts in either case with
// the values they leave.
void askChamfer()
{
    C_defaults &s = settings();
    double length = s.getChamferLength();
    C_message(messageChamferLength).askDouble(length);
    // The sign is dropped: -5 is stored as 5.
    s.setChamferLength(std::fabs(length));
    const double unit = s.getAngleUnit();
    const double stored = s.getChamferAngle();
    double angle = stored;
    C_message(messageChamferAngle).askDouble(angle);
    s.setChamferAngle(chamferAngleInTurn(angle, unit, stored));
}

// The table is a template argument, so each instantiation is a function without parameters that
// can be registered directly. A null result means that the radius question was cancelled.
template <const C_command_table &table> c_asm *buildAfterRadius()
{
    return askFilletRadius() ? new C_table_asm(table) : nullptr;
}

c_asm *buildChamferCommand()
{
    askChamfer();
    return new C_table_asm(chamferCommand);
}

} // namespace

double chamferAngleInTurn(double angle, double unit, double stored)
{
    // Infinity is caught here as well; fmod would turn it into not-a-number.
    if (!std::isfinite(angle))
        return stored;
    // With unit 360, 725 becomes 5, while 720 leaves the remainder 0 and becomes 360. An angle of
    // exactly 360 does not enter the branch and stays.
    if (angle > unit) {
        angle = std::fmod(angle, unit);
        if (angle == 0.0)
            angle = unit;
    }
    // The remainder keeps the sign of the angle, so one unit is added: with unit 360, -450 gives
    // -90 and then 270. For -720 the remainder is negative zero, which is not below 0 and gets
    // nothing added.
    if (angle < 0.0) {
        angle = std::fmod(angle, unit);
        if (angle < 0.0)
            angle += unit;
    }
    // Negative zero compares equal to 0.0, so this returns it as plain zero.
    return angle == 0.0 ? 0.0 : angle;
}

// 22 and 26 share one builder and behave alike. 214 and 278 use the plain buildCommand because
// their steps need no radius.
void registerFilletCommands(C_command_registry &registry)
{
    registry.registerCommand(22, buildAfterRadius<cornerFilletCommand>);
    registry.registerCommand(25, buildChamferCommand);
    registry.registerCommand(26, buildAfterRadius<cornerFilletCommand>);
    registry.registerCommand(55, buildAfterRadius<pairFilletCommand>);
    registry.registerCommand(184, buildAfterRadius<filletRadiusCommand>);
    registry.registerCommand(214, buildCommand<dissolveCommand>);
    registry.registerCommand(278, buildCommand<cornerTrimCommand>);
    registry.registerCommand(286, buildAfterRadius<filletCircleCommand>);
    registry.registerCommand(306, buildAfterRadius<untrimmedFilletCommand>);
}

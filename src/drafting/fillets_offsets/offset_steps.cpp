#include "drafting/fillets_offsets/offset_steps.h"

#include "controller/asm_data.h"
#include "database/geometric.h"
#include "database/type_codes.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <memory>

namespace {

constexpr int messageNoOffset = 289;

short refuseOffset()
{
    C_message(messageNoOffset).show();
    return 1;
}

bool isText(C_geometric *element)
{
    return element->type() == typeText || element->type() == typeVarText;
}

// Ellipses and circles with axes show message 289 themselves when they have no offset.
bool tellsNoOffset(C_geometric *element)
{
    const int type = element->type();
    return type == typeEllipse || type == typeAxisEllipse || type == typeAxisCircle;
}

// The copy of the element at the settings' offset distance on the side of the point, inserted
// and drawn; message 289 when there is none. A side point on the element chooses no side.
short insertOffset(C_geometric *element, C_point side)
{
    if (element->type() == typeSpline)
        return refuseOffset();
    C_point foot;
    element->lotPoint(foot, side);
    if (foot == side)
        return refuseOffset();
    // A text is placed at the distance from its foot point, towards the side point.
    if (isText(element))
        side.setPolar(foot, settings().getOffsetDistance(), foot.angleTo(side));
    std::unique_ptr<C_geometric> copy(element->compute_parallele(side));
    if (!copy)
        return tellsNoOffset(element) ? 1 : refuseOffset();
    insertAndDraw(copy.release());
    return 0;
}

} // namespace

short A_parallel::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return 1;
    return insertOffset(element, cursor);
}

short A_parallel_through_point::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return 1;
    data->appendElement(element);
    const C_point through = *data->getPoint(0);
    C_point foot;
    element->lotPoint(foot, through);
    C_defaults &s = settings();
    const double kept = s.getOffsetDistanceValue();
    s.setOffsetDistance(through.distance(foot) * s.getUnitFactor() * s.getScale());
    const short answer = insertOffset(element, through);
    s.setOffsetDistance(kept);
    return answer;
}

#include "inputs/new_elements.h"

#include "database/database.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "settings/messages.h"

#include <algorithm>

namespace {

constexpr int messagePointsCoincide = 292;
constexpr int messageNotKeepable = 1490;
constexpr int messageConstructionLinesHidden = 1450;

// The element's box lies within the drawing's coordinates; an element of no points (an empty
// group) has the empty box, which holds no coordinate at all.
bool liesWithinDrawingRange(C_geometric &element)
{
    C_box box;
    element.getBox(box);
    return box == C_box('i') || (isWithinDrawingRange(box.min) && isWithinDrawingRange(box.max));
}

} // namespace

bool isKeepable(C_geometric &element)
{
    return !element.isInvalid() && liesWithinDrawingRange(element);
}

std::unique_ptr<C_geometric> trialCopy(C_geometric &element)
{
    std::unique_ptr<C_geometric> trial(element.copy());
    if (trial)
        trial->forgetGroup();
    return trial;
}

void drawOnCanvas(C_geometric *element)
{
    if (C_display *display = mainDisplay())
        element->draw(display, 0);
}

void eraseFromCanvas(C_geometric *element)
{
    if (C_display *display = mainDisplay())
        element->draw(display, 1);
}

bool keepsAll(const C_tlist<C_geometric> &elements)
{
    C_tlist_iterator<C_geometric> it(elements);
    while (C_geometric *element = it.next())
        if (!isKeepable(*element)) {
            C_message(messageNotKeepable).show();
            return false;
        }
    return true;
}

bool insertAndDraw(C_geometric *element)
{
    std::vector<std::unique_ptr<C_geometric>> one;
    one.emplace_back(element);
    return insertAndDraw(std::move(one));
}

bool insertAndDraw(std::vector<std::unique_ptr<C_geometric>> elements)
{
    if (!std::all_of(elements.begin(), elements.end(),
                     [](const auto &element) { return isKeepable(*element); })) {
        C_message(messageNotKeepable).show();
        return false;
    }
    bool hidden = false;
    for (std::unique_ptr<C_geometric> &element : elements) {
        hidden = hidden || (element->type() == typeConstructionLine && !element->isVisible());
        currentDatabase()->add(element.get());
        drawOnCanvas(element.release());
    }
    // A new construction line that does not show says why.
    if (hidden)
        C_message(messageConstructionLinesHidden).showNote();
    return true;
}

short refuseCoincidentPoints()
{
    C_message(messagePointsCoincide).show();
    return 1;
}

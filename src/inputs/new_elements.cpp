#include "inputs/new_elements.h"

#include "database/database.h"
#include "devices/display.h"
#include "settings/messages.h"

namespace {

constexpr int messagePointsCoincide = 292;

} // namespace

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

void insertAndDraw(C_geometric *element)
{
    currentDatabase()->add(element);
    drawOnCanvas(element);
}

short refuseCoincidentPoints()
{
    C_message(messagePointsCoincide).show();
    return 1;
}

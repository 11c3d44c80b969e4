/*
 * Turns a mouse button into an input code, reading the pick-button setting anew at each call.
 */
#include "surfaces/qt_input_codes.h"

#include "settings/settings.h"

short buttonInputCode(Qt::MouseButton button)
{
    const bool leftIsPointButton = settings().getPickButton() != 0;
    switch (button) {
    case Qt::LeftButton:
        return leftIsPointButton ? inputCodeGridPoint : inputCodeNearestPoint;
    case Qt::RightButton:
        // The setting does not affect the right button.
        return inputCodeElement;
    case Qt::MiddleButton:
        return leftIsPointButton ? inputCodeNearestPoint : inputCodeGridPoint;
    default:
        return inputCodeGridPoint;
    }
}

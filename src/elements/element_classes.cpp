/*
 * Enters the geometric element classes into the element factory by calling the registration
 * function of each in turn.
 */
#include "elements/element_classes.h"

#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/axis_ellipse.h"
#include "elements/construction_line.h"
#include "elements/coord_point.h"
#include "elements/drawing_ref.h"
#include "elements/ellipse.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "elements/tangent_line.h"

// An element class added to this family needs its own call here, or reading a file cannot create
// it through this registration.
void registerGeometricElements()
{
    registerLineElement();
    registerConstructionLineElement();
    registerTangentLineElement();
    registerArcElement();
    registerFilletElement();
    registerAxisCircleElement();
    registerEllipseElement();
    registerAxisEllipseElement();
    registerPointMarkerElement();
    registerCoordPointElement();
    registerDrawingRefElements();
    registerSplineElement();
}

#include "settings/coord_display.h"

#include "foundation/format_ring.h"
#include "foundation/geometry_records.h"
#include "foundation/numeric.h"
#include "foundation/shell.h"
#include "settings/axonometry.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

namespace {

// The formats of one kind for one unit: one line, two lines, and the unit word.
struct C_unit_formats
{
    const char *oneLine;
    const char *twoLines;
    const char *word;
};

// Millimetre, metre, kilometre, inch; the factors are compared exactly.
constexpr double unitFactors[] = {1.0, 0.001, 1e-6, 1.0 / 25.4};
constexpr int unitCount = 4;

// Arguments: label, x, unit word, label, y, unit word.
constexpr C_unit_formats cartesianFormats[unitCount] = {
    {" %3s%6.2f %2s   %3s%6.2f %2s", " %3s%6.2f %2s\n %3s%6.2f %2s", "mm"},
    {" %3s%8.5f %2s   %3s%8.5f %2s", " %3s%8.5f %2s\n %3s%8.5f %2s", "m"},
    {" %3s%9.7f %2s   %3s%9.7f %2s", " %3s%9.7f %2s\n %3s%9.7f %2s", "km"},
    {" %3s%6.2f %2s   %3s%6.2f %2s", " %3s%6.2f %2s\n %3s%6.2f %2s", "in"},
};
// Arguments: label, x, label, y.
constexpr const char *cartesianFreeUnitFormat = " %3s%6.2f \n %3s%6.2f";

// Arguments: label, length, unit word, label, angle.
constexpr C_unit_formats polarFormats[unitCount] = {
    {" %3s%6.2f %2s   %3s%6.2f ", " %3s%6.2f %2s\n %3s%6.2f ", "mm"},
    {" %3s%8.5f %2s   %3s%6.2f ", " %3s%8.5f %2s\n %3s%6.2f ", "m"},
    {" %3s%9.7f %2s   %3s%6.2f", " %3s%9.7f %2s\n %3s%6.2f", "km"},
    {" %3s%6.2f %2s   %3s%6.2f", " %3s%6.2f %2s\n %3s%6.2f", "in"},
};

// Arguments: label, first coordinate, unit word, label, second coordinate, unit word.
constexpr C_unit_formats axonometricFormats[unitCount] = {
    {" %3s%6.2f %4s   %3s%6.2f %4s", " %3s%6.2f %4s\n %3s%6.2f %4s", "mm"},
    {" %3s%8.5f %4s   %3s%8.5f %4s", " %3s%8.5f %4s\n %3s%8.5f %4s", "m"},
    {" %3s%9.7f %4s   %3s%9.7f %4s", " %3s%9.7f %4s\n %3s%9.7f %4s", "km"},
    {" %3s%6.2f %4s   %3s%6.2f %4s", " %3s%6.2f %4s\n %3s%6.2f %4s", "inch"},
};

// The index of the unit in the format tables; unitCount for a free unit factor.
int unitIndex()
{
    const double factor = settings().getUnitFactor();
    int index = 0;
    while (index < unitCount && unitFactors[index] != factor)
        ++index;
    return index;
}

bool isRelative()
{
    return settings().getRelativeCoordinates() != 0;
}

// The format of the layout: the one-line form while the menu bar is not at the top.
const char *layoutFormat(const C_unit_formats &formats)
{
    return settings().getMenuBarPosition() != 0 ? formats.oneLine : formats.twoLines;
}

// Where the values are measured from.
C_point reference()
{
    const C_point origin = settings().getOrigin();
    return isRelative() ? origin + relativeReferencePoint() : origin;
}

// A drawing length in the user's unit at the drawing's scale.
double shownLength(double length)
{
    return length * settings().getUnitFactor() * settings().getScale();
}

// The two labels: upper case from the origin, lower case from the last point.
struct C_labels
{
    const char *first;
    const char *second;
};

C_labels labels(C_labels absolute, C_labels relative)
{
    return isRelative() ? relative : absolute;
}

// The labels of the axonometric plane's two coordinates.
C_labels planeLabels(int plane)
{
    switch (plane) {
    case 5:
        return labels({"I= ", "K= "}, {"i= ", "k= "});
    case 6:
        return labels({"K= ", "J= "}, {"k= ", "j= "});
    default:
        return labels({"J= ", "I= "}, {"j= ", "i= "});
    }
}

void showInField(const char *text)
{
    shell().setCoordinateField(text);
}

} // namespace

void C_coord_display::show(C_point cursor) const
{
    const C_point p = cursor - reference();
    const C_labels names = labels({"X= ", "Y= "}, {"x= ", "y= "});
    const double x = shownLength(p.x);
    const double y = shownLength(p.y);
    const int unit = unitIndex();
    if (unit == unitCount) {
        showInField(ringSprintf(cartesianFreeUnitFormat, names.first, x, names.second, y));
        return;
    }
    const C_unit_formats &formats = cartesianFormats[unit];
    showInField(ringSprintf(layoutFormat(formats), names.first, x, formats.word, names.second, y,
                            formats.word));
}

void C_polar_coord_display::show(C_point cursor) const
{
    const int unit = unitIndex();
    if (unit == unitCount)
        return;
    const C_point v = cursor - reference();
    const double length = shownLength(v.length());
    const double angle = vectorAngle(v.x, v.y) * settings().getAngleUnit() / fullTurn;
    const C_labels names = labels({"L= ", "W= "}, {"l= ", "w= "});
    const C_unit_formats &formats = polarFormats[unit];
    showInField(ringSprintf(layoutFormat(formats), names.first, length, formats.word,
                            names.second, angle));
}

void C_axo_coord_display::show(C_point cursor) const
{
    const int unit = unitIndex();
    if (unit == unitCount)
        return;
    const int plane = axonometry().getPlane();
    const C_point s = axonometry().planeVector(reference(), cursor, plane);
    const C_labels names = planeLabels(plane);
    const C_unit_formats &formats = axonometricFormats[unit];
    showInField(ringSprintf(layoutFormat(formats), names.first, shownLength(s.x), formats.word,
                            names.second, shownLength(s.y), formats.word));
}

C_point relativeReferencePoint()
{
    return pointerModifier().latestPoint;
}

void setRelativeReferencePoint(const C_point &point)
{
    pointerModifier().latestPoint = point;
}

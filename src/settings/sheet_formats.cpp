#include "settings/sheet_formats.h"

#include "foundation/format_ring.h"
#include "foundation/shell.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "settings/view_hooks.h"

#include <cmath>

namespace {

struct SheetSize
{
    double width;
    double height;
};

constexpr SheetSize dinSizes[sheetFormatCount] = {
    {1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}, {210, 148}, {148, 105},
};

constexpr int formatA3 = 3;
// The name of a free format.
constexpr int messageFreeFormat = 931;

bool isSheetFormat(int index)
{
    return index >= 0 && index < sheetFormatCount;
}

// Half away from zero: 0.5 added to a non-negative value, subtracted from a negative one, then
// truncated.
double roundHalfAway(double value)
{
    return std::trunc(value >= 0.0 ? value + 0.5 : value - 0.5);
}

// The value kept to three decimals when it has more.
double toThousandths(double value)
{
    const double exact = value * 1000;
    const double thousandths = roundHalfAway(exact);
    return exact != thousandths ? thousandths / 1000 : value;
}

} // namespace

double roundScale(double scale)
{
    return scale >= 1.0 ? toThousandths(scale) : 1.0 / toThousandths(1.0 / scale);
}

int findSheetFormat(C_box box)
{
    double xmin, ymin, xmax, ymax;
    box.getCorners(xmin, ymin, xmax, ymax);
    const double width = std::fabs(xmax - xmin);
    const double height = std::fabs(ymax - ymin);
    for (int index = 0; index < sheetFormatCount; ++index)
        if (dinSizes[index].width == width && dinSizes[index].height == height)
            return index;
    return -1;
}

void sheetFormatBox(int index, C_box &box)
{
    const SheetSize &size = dinSizes[isSheetFormat(index) ? index : formatA3];
    box = C_box(0.0, 0.0, size.width, size.height);
}

const char *sheetFormatText(bool menuBarLeft, int index, const char *freeName, double x, double y)
{
    if (menuBarLeft)
        return index < 0 ? ringSprintf(" Format:  %s  (X=%6.2lf   Y=%6.2lf)", freeName, x, y)
                         : ringSprintf(" Format:  DIN A%d  (X=%6.2lf   Y=%6.2lf)", index, x, y);
    return index < 0 ? ringSprintf(" Format :  %s\n X=%6.2lf\n Y=%6.2lf", freeName, x, y)
                     : ringSprintf(" Format :  DIN A%d\n X=%6.2lf\n Y=%6.2lf", index, x, y);
}

const char *sheetFormatFieldText(C_defaults &s)
{
    const char *freeName = C_message(messageFreeFormat).getText();
    const C_box &area = *s.getDrawingArea();
    return sheetFormatText(s.getMenuBarPosition() != 0, s.getSheetFormat(),
                           freeName ? freeName : "", area.max.x, area.max.y);
}

// The status field follows the area, whoever sets it: an opened drawing brings its own.
int C_defaults::setDrawingArea(const C_box &box)
{
    drawingArea = box;
    sheetFormat = static_cast<int16_t>(findSheetFormat(box));
    viewHooks().showSheetFormat();
    return sheetFormat;
}

void C_defaults::setSheetFormat(int16_t index)
{
    if (!isSheetFormat(index))
        return;
    C_box box;
    sheetFormatBox(index, box);
    setDrawingArea(box);
}

// A scale of 1 or more is kept to three decimals and shown as 1:n; an enlargement keeps its
// reciprocal to three decimals and is shown as n:1.
void C_defaults::setScale(double n)
{
    // A scale too small to have a rounded value (its reciprocal overflows) is refused as well,
    // and so is any below 1e-300: a drawing writes its scale with six digits, and a scale near
    // that edge could read back beyond it. From 1e-300 on, the written form reads back at or
    // above 1e-300.
    const double scale = n >= 1e-300 ? roundScale(n) : 0.0;
    if (!(scale > 0.0))
        return;
    currentAttributes.scale = scale;
    shell().setScaleField("");
    const char *label = C_message(603).getText();
    if (!label)
        label = "";
    const char *text = n >= 1.0 ? ringSprintf(" %s 1:%6.2f", label, scale)
                                : ringSprintf(" %s %6.2f:1", label, 1.0 / scale);
    shell().setScaleField(text);
}

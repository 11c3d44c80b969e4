// Writes the sample drawing that the pictures of the README show: a flange plate of 120 x 80 with
// rounded corners, a bore with its fit and four holes on a pattern, dimensioned, on an A4 sheet
// with its frame and a filled title block.
//
//     make_sample_drawing OUT.kvd
//
// The title block comes from the installation ($TOLVIX, else the lib/ found beside the program).
// The settings and the user folder of the run are those of a fresh installation in a temporary
// folder.

#include "annotation/annotation_classes.h"
#include "annotation/field_text.h"
#include "controller/sheet_frame.h"
#include "dimension/dimension.h"
#include "dimension/dimension_classes.h"
#include "drawing_generator.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/element_classes.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr double pi = std::numbers::pi;

// A4 across; the plate's lower-left corner sits where the plate and its dimensions clear the
// title block.
const C_box sheet(0, 0, 297, 210);
constexpr double left = 75, bottom = 100, width = 120, height = 80, cornerRadius = 8;
const C_point bore(left + 60, bottom + 40);
constexpr double boreRadius = 20, holeRadius = 4.5;
constexpr double holeInsetX = 10, holeInsetY = 10;

template <class T_element> T_element *added(C_database &drawing, T_element *element)
{
    drawing.add(element);
    return element;
}

// A horizontal or vertical dimension from a to b, its line through the position. The style gives
// the direction for the time of the constructor; the diameters that follow take its own again.
void addLinear(C_database &drawing, C_geometric *from, C_geometric *to, C_point a, C_point b,
               C_point position, bool vertical)
{
    C_dim_record &style = *settings().getDimStyle();
    const C_dim_record kept = style;
    style.hv = vertical ? 0x02 : 0x01;
    style.angle = vertical ? pi / 2 : 0.0;
    added(drawing, new CDIMENSION(from, to, a, b, position));
    style.hv = kept.hv;
    style.angle = kept.angle;
}

// The dimension a circle or arc makes of itself (a full circle its diameter, an arc its radius),
// picked on it in the direction of the angle from the centre and placed at reach from the centre.
CDIMENSION *addCircleDimension(C_database &drawing, CARC *arc, C_point centre, double radius,
                               double angle, double reach)
{
    const C_point direction(std::cos(angle), std::sin(angle));
    C_point position(centre.x + reach * direction.x, centre.y + reach * direction.y);
    C_point pick(centre.x + radius * direction.x, centre.y + radius * direction.y);
    C_tlist<C_point> picks;
    picks.append(&position);
    picks.append(&pick);
    auto *dimension = added(drawing, new CDIMENSION(arc, picks, 3));
    // The list only lends the points; a list must be empty when it goes.
    picks.clear();
    return dimension;
}

struct C_outline
{
    CLINE *bottom, *right, *top, *left;
    CARC *upperRightCorner;
};

// The outline: four edges and four quarter arcs between them.
C_outline addOutline(C_database &drawing)
{
    const double r = cornerRadius, x0 = left, y0 = bottom, x1 = left + width, y1 = bottom + height;
    C_outline outline{};
    outline.bottom = added(drawing, new CLINE(C_point(x0 + r, y0), C_point(x1 - r, y0)));
    added(drawing, new CARC(C_arc_geometry(C_point(x1 - r, y0 + r), r, -pi / 2, pi / 2)));
    outline.right = added(drawing, new CLINE(C_point(x1, y0 + r), C_point(x1, y1 - r)));
    outline.upperRightCorner =
        added(drawing, new CARC(C_arc_geometry(C_point(x1 - r, y1 - r), r, 0, pi / 2)));
    outline.top = added(drawing, new CLINE(C_point(x1 - r, y1), C_point(x0 + r, y1)));
    added(drawing, new CARC(C_arc_geometry(C_point(x0 + r, y1 - r), r, pi / 2, pi / 2)));
    outline.left = added(drawing, new CLINE(C_point(x0, y1 - r), C_point(x0, y0 + r)));
    added(drawing, new CARC(C_arc_geometry(C_point(x0 + r, y0 + r), r, pi, pi / 2)));
    return outline;
}

void addPart(C_database &drawing)
{
    // Circles are measured by their diameter.
    settings().setRadiusForCircles(0);
    const C_outline outline = addOutline(drawing);
    auto *boreCircle = added(drawing, new C_axis_circle(bore, boreRadius));
    const double x0 = left + holeInsetX, x1 = left + width - holeInsetX;
    const double y0 = bottom + holeInsetY, y1 = bottom + height - holeInsetY;
    auto *lowerLeft = added(drawing, new C_axis_circle(C_point(x0, y0), holeRadius));
    auto *lowerRight = added(drawing, new C_axis_circle(C_point(x1, y0), holeRadius));
    auto *upperLeft = added(drawing, new C_axis_circle(C_point(x0, y1), holeRadius));
    added(drawing, new C_axis_circle(C_point(x1, y1), holeRadius));

    addLinear(drawing, outline.left, outline.right, C_point(left, bottom),
              C_point(left + width, bottom), C_point(left + width / 2, bottom - 14), false);
    addLinear(drawing, outline.bottom, outline.top, C_point(left + width, bottom),
              C_point(left + width, bottom + height), C_point(left + width + 16, bottom + height / 2),
              true);
    addLinear(drawing, lowerLeft, lowerRight, C_point(x0, y0), C_point(x1, y0),
              C_point(left + width / 2, bottom - 6), false);
    addLinear(drawing, lowerLeft, upperLeft, C_point(x0, y0), C_point(x0, y1),
              C_point(left - 10, bottom + height / 2), true);

    CDIMENSION *boreDiameter = addCircleDimension(drawing, boreCircle, bore, boreRadius, pi / 4, 36);
    boreDiameter->setPsBits(1);
    boreDiameter->setToleranced(8);
    boreDiameter->setSuffix("H7");
    addCircleDimension(drawing, upperLeft, C_point(x0, y1), holeRadius, 3 * pi / 4, 24)->setPsBits(1);
    addCircleDimension(drawing, outline.upperRightCorner,
                       C_point(left + width - cornerRadius, bottom + height - cornerRadius),
                       cornerRadius, pi / 4, cornerRadius + 14);
}

// The title block's fields as a designer fills them in the form (Windows-1252 texts).
void fillTitleBlock(C_group &frame)
{
    struct C_field
    {
        int number;
        const char *text;
    };
    static constexpr C_field fields[] = {
        {1, "Flanschplatte"}, {2, "TX-100-001"}, {4, "Tolvix"},  {9, "S235JR"},
        {10, "Blech 10"},     {14, "A4"},        {50, "1:1"},     {12, "1"},
        {13, "1"},            {54, "Tolvix"},
    };
    const std::vector<C_field_text *> byNumber = fieldTextsByNumber(frame, 70);
    for (const C_field &field : fields)
        if (C_field_text *text = byNumber[size_t(field.number)])
            replaceFieldTextKeepingCentre(*text, field.text);
}

bool writeSampleDrawing(const fs::path &path)
{
    bool framed = false;
    const bool written = generator::writeDrawing(path, [&framed](C_database &drawing) {
        settings().setDrawingArea(sheet);
        addPart(drawing);
        if (C_group *frame = placeSheetFrame(drawing, sheet)) {
            fillTitleBlock(*frame);
            framed = true;
        }
    });
    if (!framed)
        std::fprintf(stderr, "make_sample_drawing: the sheet has no title block\n");
    return written && framed;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.kvd\n", argv[0]);
        return 2;
    }
    const fs::path path = fs::absolute(argv[1]);
    if (!generator::useTemporaryFolders("tolvix-sample-drawing-XXXXXX")) {
        std::perror("make_sample_drawing: no temporary folder");
        return 1;
    }
    registerGeometricElements();
    registerAnnotationElements();
    registerDimensionElements();
    const bool ok = writeSampleDrawing(path);
    resetSettings();
    if (!ok)
        std::fprintf(stderr, "%s: the sample drawing could not be written\n", argv[0]);
    return ok ? 0 : 1;
}

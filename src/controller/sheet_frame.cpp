/*
 * Builds the sheet's border and title block as one named group and puts it into the drawing.
 * placeSheetFrame reads the field texts of an earlier frame before erasing it, joins the border
 * lines and the loaded block, writes the texts back by field number and then adds the group.
 * titleBlockBox finds the block again through the same two group names.
 */
#include "controller/sheet_frame.h"

#include "annotation/field_text.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/paths.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int messageTitleBlockMissing = 1640;
constexpr double filingMargin = 20.0;
constexpr double edgeMargin = 10.0;
// Below this size the margins shrink with the sheet.
constexpr double smallestFullWidth = 90.0;
constexpr double smallestFullHeight = 60.0;
// Field numbers 0 to 69: every number a title-block form fills.
constexpr int fieldSlots = 70;

// An inverted or empty box fails as well as an infinite one, and a NaN size fails too.
bool hasFiniteSize(const C_box &box)
{
    const C_point size = box.max - box.min;
    return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0 && size.y > 0.0;
}

void addBorderLines(C_group &frame, const C_box &border)
{
    const C_point corners[] = {border.min, {border.max.x, border.min.y}, border.max,
                               {border.min.x, border.max.y}};
    // The remainder closes the border: for i = 3 the line runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        (new CLINE(corners[i], corners[(i + 1) % 4]))->link(&frame);
}

// The title block of the installation, its lower-right corner at the corner, scaled down to fit
// the border; null when the drawing cannot be read.
std::unique_ptr<C_group> titleBlockAt(const C_box &border)
{
    C_layer_table fileLayers;
    std::unique_ptr<C_group> block = loadSymbol(titleBlockDrawing, fileLayers);
    if (!block) {
        C_message(1, messageTitleBlockMissing, 2, " ", 2, expandPath(titleBlockDrawing).c_str(),
                  0)
            .show();
        return nullptr;
    }
    convertFieldMarkers(*block);
    block->setName(C_string(titleBlockName));
    // Recomputed after the markers have become fields, because the scale below is derived from
    // this box.
    block->recomputeBox();
    C_box box;
    block->getBox(box);
    const C_point room = border.max - border.min;
    double s = 1.0;
    // The block's zero point is its lower-right corner, so it reaches -min.x to the left and max.y
    // upwards. A block of 180 x 55 in a room of 90 x 277 gives 0.5 and about 5.04, so s is 0.5;
    // the 1.0 keeps a small block from being enlarged.
    if (hasFiniteSize(box))
        s = std::min({1.0, room.x / -box.min.x, room.y / box.max.y});
    // A block with no part left of its zero point, or lying below it, gives a negative quotient;
    // it is placed at full size.
    if (!(s > 0.0))
        s = 1.0;
    C_matrix toCorner, scaling;
    toCorner.setTranslation(C_point(border.max.x, border.min.y));
    scaling.setScale(s, s);
    // The scaling has to act before the shift, or the corner position would be scaled too.
    placeOnAllLayers(*block, toCorner * scaling, s, 1.0);
    block->recomputeBox();
    return block;
}

// The texts of the frame's fields by field number; empty where it has no field.
std::vector<C_string> fieldTexts(C_group *frame)
{
    std::vector<C_string> texts(fieldSlots);
    if (!frame)
        return texts;
    const std::vector<C_field_text *> fields = fieldTextsByNumber(*frame, fieldSlots);
    for (size_t number = 1; number < fields.size(); ++number)
        if (fields[number])
            texts[number] = fields[number]->getText();
    return texts;
}

void fillFields(C_group &frame, const std::vector<C_string> &texts)
{
    const std::vector<C_field_text *> fields = fieldTextsByNumber(frame, fieldSlots);
    // A field without a kept text keeps what the title-block drawing gave it.
    for (size_t number = 1; number < fields.size(); ++number)
        if (fields[number] && texts[number].length() > 0)
            replaceFieldTextKeepingCentre(*fields[number], texts[number]);
}

} // namespace

C_box frameBorder(const C_box &sheet)
{
    const C_point size = sheet.max - sheet.min;
    // A sheet of 45 x 60 gives k = 0.5, so margins of 10 on the left and 5 elsewhere, and a border
    // of 30 x 50.
    const double k = std::min({1.0, size.x / smallestFullWidth, size.y / smallestFullHeight});
    return C_box(sheet.min.x + k * filingMargin, sheet.min.y + k * edgeMargin,
                 sheet.max.x - k * edgeMargin, sheet.max.y - k * edgeMargin);
}

C_group *placeSheetFrame(C_database &database, const C_box &sheet)
{
    if (!hasFiniteSize(sheet))
        return nullptr;
    C_group *old = database.getRootGroup()->firstNamedGroup(sheetFrameName);
    const std::vector<C_string> kept = fieldTexts(old);
    if (old)
        database.erase(old);

    const C_box border = frameBorder(sheet);
    auto frame = std::make_unique<C_group>();
    frame->setName(C_string(sheetFrameName));
    addBorderLines(*frame, border);
    if (std::unique_ptr<C_group> block = titleBlockAt(border))
        block.release()->link(frame.get());
    fillFields(*frame, kept);
    frame->recomputeBox();
    C_group *placed = frame.release();
    database.add(placed);
    return placed;
}

bool titleBlockBox(C_database &database, C_box &box)
{
    C_group *frame = database.getRootGroup()->firstNamedGroup(sheetFrameName);
    if (!frame)
        return false;
    // Searched inside the frame, so a group of this name elsewhere in the drawing is not taken.
    C_group *block = frame->firstNamedGroup(titleBlockName);
    if (!block)
        return false;
    block->getBox(box);
    return true;
}

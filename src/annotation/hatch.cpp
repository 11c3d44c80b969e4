/*
 * Implements a hatch as a group whose members bound an area that is filled either with line
 * families or, for a colour area, with planes. The segments in lines and the planes in fills are
 * caches: drawing builds them when they are empty, and code that changes the families' colour or
 * pattern drops them through forgetFilling. The entries of lines run parallel to families, so the
 * same index picks a family and its segments. Layer changes go to the families and to the group
 * members alike, because each family carries its own layer in flag3. Transformed copies and splits
 * build new hatches around members produced by C_group.
 */
#include "annotation/hatch.h"

#include "database/element_lists.h"
#include "database/plane.h"
#include "database/update_list.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "settings/palette.h"
#include "settings/settings.h"

#include <limits>

namespace {

// Shared by all hatches. While it is nonzero, drawSegments and drawFills drop their cache on every
// call, and drawing does not reset it, so the caller has to set it back to 0.
short regenerationRequest = 0;

// Moves every member of the group, oldest first, into the receiver.
void moveMembers(C_group &from, C_group &receiver)
{
    while (C_geometric *member = from.takeFirst())
        member->link(&receiver);
}

// Runs a transformed copy with lists of related elements that nobody else looks at.
template <class F> C_geometric *withScratchLists(F transformedCopy)
{
    C_element_list sources, copies;
    C_geometric *result = transformedCopy(sources, copies);
    sources.clear();
    copies.clear();
    return result;
}

} // namespace

short hatchRegenerationRequest()
{
    return regenerationRequest;
}

void setHatchRegenerationRequest(short on)
{
    regenerationRequest = on;
}

// ---- construction ----

C_hatch::C_hatch(const C_hatch_params &params, const C_element_list &elements, bool colourArea)
    : C_hatch_boundary(elements), colourArea(colourArea)
{
    // The caller's layer in flag3 is replaced: the hatch layer counts when it is nonzero, else the
    // writing layer. A colour area also uses its fill colour as pen number.
    C_hatch_params family = params;
    const C_defaults &s = settings();
    family.flag3 = static_cast<uint8_t>(s.getHatchLayer() != 0 ? s.getHatchLayer()
                                                                : s.getWritingLayer());
    if (colourArea) {
        family.flag2 = family.fillColour;
        family.distance = s.getAreaHatchDistance();
        // An automatic layer wins over the writing layer only, since autoLayerOfColour answers 0
        // as soon as a hatch layer is set.
        if (const int autoLayer = autoLayerOfColour(family.fillColour); autoLayer != 0)
            family.flag3 = static_cast<uint8_t>(autoLayer);
    }
    families.push_back(family);
    // This must follow push_back, because setLayer writes the layer into the families already
    // stored as well as into the boundary members.
    setLayer(family.flag3);
}

// Leaves the hatch without a family; getLayer and getAreaColor answer 0 until appendFamily adds
// one.
C_hatch::C_hatch(const C_element_list &elements) : C_hatch_boundary(elements) {}

C_hatch::C_hatch(const C_hatch &source)
    : C_hatch_boundary(source), families(source.families), colourArea(source.colourArea)
{
}

C_hatch::C_hatch(C_hatch &source, C_address_map &map)
    : C_hatch_boundary(source, map), families(source.families), colourArea(source.colourArea)
{
}

C_hatch::~C_hatch() = default;

void C_hatch::relink()
{
    noteChange();
    C_group *group = getGroup();
    if (!colourArea || !isLinked() || !group)
        return;
    // The group was read beforehand because unlink takes the hatch out of it. After linking again,
    // the element that follows the hatch in the ring becomes the group's first.
    unlink();
    link(group);
    group->setFirst(getNext());
}

void C_hatch::appendFamily(const C_hatch_params &family)
{
    // The cached lines have no entry for the new family, so they are dropped and built again for
    // all families at the next draw.
    families.push_back(family);
    forgetFilling();
}

void C_hatch::clearContours()
{
    noteChange();
    // Only the generated hatch segments go; the boundary members stay in the group.
    lines.clear();
    segmentCount = 0;
}

void C_hatch::clearBoundary()
{
    noteChange();
    // Only the generated planes go, not the boundary members they are built from.
    fills.clear();
}

void C_hatch::forgetFilling()
{
    clearContours();
    clearBoundary();
}

void C_hatch::refresh()
{
    noteChange();
    forgetFilling();
}

// ---- colours ----

void C_hatch::setAreaColor(int colour)
{
    noteChange();
    if (isEmpty())
        return;
    // Both fields are set so that the colour modes agree: with colour 5, the default mode of
    // chooseColor gives 5 and mode 1 gives pen 5 less one, 4.
    for (C_hatch_params &family : families) {
        family.fillColour = static_cast<uint8_t>(colour);
        family.flag2 = static_cast<uint8_t>(colour);
    }
    forgetFilling();
}

int C_hatch::getAreaColor() const
{
    return families.empty() ? 0 : families.front().fillColour;
}

uint8_t C_hatch::chooseColor(const C_hatch_params &family) const
{
    // The first rule that applies wins: marking, then the passive colour outside the hot group,
    // then a fixed hatch colour, and only then the colour mode.
    const C_defaults &s = settings();
    if (marked)
        return s.getListColor();
    if (s.getMarkOutsideHotGroup() && !isInsideHotGroup())
        return namedColours().passiv;
    // The setting is stored one too high so that 0 can mean "no fixed colour"; a setting of 8
    // gives colour 7.
    if (s.getHatchColor() != 0)
        return static_cast<uint8_t>(s.getHatchColor() - 1);
    switch (s.getColorMode()) {
    case 1:
        return static_cast<uint8_t>(family.flag2 - 1);
    case 2:
        return s.getLayerColor(family.flag3);
    default:
        return family.fillColour;
    }
}

C_pen_record C_hatch::penRecord(const C_hatch_params &family) const
{
    C_pen_record pen;
    pen.colour = chooseColor(family);
    pen.lineType = family.flag1;
    pen.pen = family.flag2;
    pen.layer = family.flag3;
    return pen;
}

// ---- drawing ----

void C_hatch::drawSegments(C_display *display, T_drawmode mode, int pen, bool layerTest)
{
    if (regenerationRequest)
        clearContours();
    if (lines.empty())
        generateLines();
    const C_layer_table &layers = settings().getLayerTable();
    // Both sizes bound the loop, as there may be fewer line entries than families.
    for (size_t i = 0; i < families.size() && i < lines.size(); ++i) {
        const C_hatch_params &family = families[i];
        // A family on a hidden layer is still drawn while the layer table is unlocked.
        if (layerTest && !layers.isShown(family.flag3) && !layers.isUnlocked())
            continue;
        // Pen 0 selects every family; another value selects the families with that pen in flag2.
        if (pen != 0 && family.flag2 != pen)
            continue;
        const C_pen_record record = penRecord(family);
        for (const C_line_geometry &segment : lines[i])
            display->segment(segment, record, mode);
    }
}

void C_hatch::drawFills(C_display *display, T_drawmode mode, int pen, bool byPen)
{
    if (regenerationRequest)
        clearBoundary();
    if (fills.empty())
        generateFills();
    for (const std::unique_ptr<C_plane> &fill : fills) {
        if (byPen)
            fill->drawPen(display, mode, pen);
        else
            fill->draw(display, mode);
    }
}

void C_hatch::draw(C_display *display, T_drawmode mode)
{
    if (isEmpty())
        return;
    // The filling comes before the members, so the boundary is drawn over it. Only the line
    // families get a layer test here; the planes are handed the mode alone.
    if (colourArea)
        drawFills(display, mode, 0, false);
    else
        drawSegments(display, mode, 0, true);
    C_group::draw(display, mode);
}

void C_hatch::drawPen(C_display *display, T_drawmode mode, int pen)
{
    if (isEmpty())
        return;
    // Here the members come first and the filling after them, the reverse of draw.
    C_group::drawPen(display, mode, pen);
    drawHatchByPen(display, mode, pen);
}

// While a raster output converts hatches, a colour area is plotted as its lines at the
// colour-area distance.
void C_hatch::drawHatchByPen(C_display *display, T_drawmode mode, int pen)
{
    // The pen path passes no layer test, so families on hidden layers are drawn too.
    if (!colourArea || hatchConversion())
        drawSegments(display, mode, pen, false);
    else
        drawFills(display, mode, pen, true);
}

// ---- queries ----

double C_hatch::distanceSquared(const C_point &p)
{
    C_box box;
    getBox(box);
    // A point outside the box is infinitely far away, so the hatch can only be found from inside
    // its box.
    if (!box.containsPoint(p))
        return std::numeric_limits<double>::infinity();
    // The measure is the nearer of the box's min and max corners, not the nearest hatch line. In a
    // box from (0,0) to (10,10) the point (3,4) gives 25 to min and 85 to max, so 25.
    const double toMin = p.squaredDistance(box.min);
    const double toMax = p.squaredDistance(box.max);
    return toMin < toMax ? toMin : toMax;
}

// An empty hatch is a copy only of another empty one.
bool C_hatch::isaCopyOf(C_geometric *other)
{
    if (other->type() != typeCode)
        return false;
    auto *hatch = static_cast<C_hatch *>(other);
    if (isEmpty() || hatch->isEmpty())
        return isEmpty() && hatch->isEmpty();
    // Line type, distance and angle must agree exactly; colour, pen and layer do not count.
    for (size_t i = 0; i < families.size() && i < hatch->families.size(); ++i) {
        const C_hatch_params &a = families[i];
        const C_hatch_params &b = hatch->families[i];
        if (a.flag1 != b.flag1 || a.distance != b.distance || a.angle != b.angle)
            return false;
    }
    // Segments are compared only as far as both hatches have them generated. When either has none
    // yet, the families and the boxes decide.
    for (size_t i = 0; i < lines.size() && i < hatch->lines.size(); ++i)
        for (size_t j = 0; j < lines[i].size() && j < hatch->lines[i].size(); ++j)
            if (!(lines[i][j].p1 == hatch->lines[i][j].p1) ||
                !(lines[i][j].p2 == hatch->lines[i][j].p2))
                return false;
    C_box mine, theirs;
    getBoxForDisplay(mine);
    hatch->getBoxForDisplay(theirs);
    return mine == theirs;
}

void C_hatch::appendPieces(C_element_list &cutters, C_element_list &pieces)
{
    if (colourArea)
        return;
    if (lines.empty())
        generateLines();
    for (size_t i = 0; i < families.size() && i < lines.size(); ++i) {
        const C_hatch_params &family = families[i];
        const C_attributes attributes{family.fillColour, family.flag1, family.flag2,
                                      family.flag3, 1.0};
        // Each segment becomes a temporary line with its family's attributes, so the cutting is
        // left to CLINE. Its pieces are collected in a list of their own and handed on until that
        // list is exhausted.
        for (const C_line_geometry &segment : lines[i]) {
            CLINE line(attributes, segment);
            C_element_list own;
            line.appendPieces(cutters, own);
            while (C_geometric *piece = own.get())
                pieces.append(piece);
        }
    }
}

// ---- layers ----

int C_hatch::autoLayerOfColour(int colour) const
{
    C_defaults &s = settings();
    // 0 means that no automatic layer applies. Colours count from 1 and table entries from 0, so
    // colour 1 reads entry 0; the test for colour < 1 keeps the index from going negative.
    if (s.getHatchLayer() != 0 || !s.getAutoLayerOn() || s.getAutoLayerByPen() || colour < 1)
        return 0;
    return s.getAutoLayerTable().getEntry(0, colour - 1);
}

bool C_hatch::isDrawable()
{
    if (isEmpty() || families.empty())
        return false;
    // The first family's layer decides for the whole hatch, although drawSegments tests each
    // family by itself.
    return settings().getLayerTable().isShown(families.front().flag3);
}

bool C_hatch::isOnEditableLayer()
{
    if (isEmpty() || families.empty())
        return false;
    return settings().getLayerTable().isEditable(families.front().flag3);
}

bool C_hatch::isOnLayer(int layer)
{
    if (isEmpty())
        return false;
    // Any family counts here, whereas liesOnLayer looks at the first one alone: with families on
    // layers 3 and 5, isOnLayer(5) is true and liesOnLayer(5) is 0.
    for (const C_hatch_params &family : families)
        if (family.flag3 == layer)
            return true;
    return false;
}

int C_hatch::getLayer()
{
    return families.empty() ? 0 : families.front().flag3;
}

int C_hatch::liesOnLayer(int layer)
{
    return !families.empty() && families.front().flag3 == layer ? 1 : 0;
}

void C_hatch::countOnLayers(C_layer_counts &counts)
{
    if (!families.empty())
        countOnLayer(counts, families.front().flag3);
}

void C_hatch::objectToLayer(int code, int layer)
{
    noteChange();
    // Layer 0 stands for "leave as it is", and a request for another element type is ignored.
    if (code == typeCode && layer != 0)
        setLayer(layer);
}

void C_hatch::moveLayer(int from, int to)
{
    noteChange();
    // Only families on the old layer move, so a hatch with families on several layers can keep the
    // others where they are.
    for (C_hatch_params &family : families)
        if (family.flag3 == from)
            family.flag3 = static_cast<uint8_t>(to);
    C_group::moveLayer(from, to);
}

void C_hatch::setLayer(int layer)
{
    noteChange();
    // A family holds its layer in eight bits, so the layer number has to stay within 0 to 255.
    for (C_hatch_params &family : families)
        family.flag3 = static_cast<uint8_t>(layer);
    C_group::setLayer(layer);
}

void C_hatch::setLayerToWriteLayer()
{
    noteChange();
    int layer = settings().getHatchLayer();
    // The order is hatch layer, then the automatic layer for a colour area, then the writing
    // layer.
    if (layer == 0 && colourArea)
        layer = autoLayerOfColour(getAreaColor());
    setLayer(layer != 0 ? layer : settings().getWritingLayer());
}

void C_hatch::applyAutoLayer()
{
    noteChange();
    if (!colourArea)
        return;
    if (const int layer = autoLayerOfColour(getAreaColor()); layer != 0)
        setLayer(layer);
}

void C_hatch::adoptHatchStyle()
{
    noteChange();
    C_display *canvas = mainDisplay();
    // The related elements are collected before anything changes, so the same set is drawn with
    // mode 1 in the old state and with mode 0 in the new one.
    C_update_list related(this);
    for (C_hatch_params &family : families) {
        if (canvas) {
            draw(canvas, 1);
            related.drawAll(canvas, 1);
        }
        // The cache must go after the mode 1 drawing, which still needs the old lines, and before
        // the mode 0 drawing, which would otherwise repeat them.
        forgetFilling();
        // The whole record is replaced, layer and pen included, so all families end up with the
        // same settings.
        family = settings().getHatchParams();
        family.fillColour = static_cast<uint8_t>(settings().getFillColor());
        related.actualize();
        if (canvas) {
            draw(canvas, 0);
            related.drawAll(canvas, 0);
        }
    }
}

// ---- transformations ----

void C_hatch::transformBy(const C_matrix &m)
{
    noteChange();
    transform(m);
}

void C_hatch::transform(C_matrix m)
{
    noteChange();
    C_hatch_boundary::transform(m);
    // With the setting off, the boundary turns but the families keep their angles.
    if (settings().getHatchFollowsRotation())
        for (C_hatch_params &family : families)
            family.angle += m.rotationAngle();
}

// The new hatch is a copy of this one with its members' places taken by the transformed ones.
C_hatch *C_hatch::moveTransformedMembers(C_group *transformed)
{
    noteChange();
    // The copy supplies the families and the colour-area flag; its own untransformed members are
    // deleted to make room.
    auto *result = new C_hatch(*this);
    while (C_geometric *member = result->takeFirst())
        delete member;
    // This takes over the group passed in: its members are moved out first, then the emptied shell
    // is deleted, so the caller must not use it afterwards.
    moveMembers(*transformed, *result);
    delete transformed;
    if (C_group *owner = result->getGroup())
        owner->growBox(result);
    return result;
}

C_geometric *C_hatch::transformedCopy(const C_matrix &m)
{
    return withScratchLists(
        [&](C_element_list &sources, C_element_list &copies) {
            return transformedCopyBy(m, sources, copies);
        });
}

C_geometric *C_hatch::transformedCopy2(const C_matrix &m)
{
    return withScratchLists(
        [&](C_element_list &sources, C_element_list &copies) {
            return transformedCopy2By(m, sources, copies);
        });
}

C_geometric *C_hatch::transformedCopyBy(const C_matrix &m, C_element_list &sources,
                                        C_element_list &copies)
{
    return moveTransformedMembers(
        static_cast<C_group *>(C_group::transformedCopyBy(m, sources, copies)));
}

C_geometric *C_hatch::transformedCopy2By(const C_matrix &m, C_element_list &sources,
                                         C_element_list &copies)
{
    return moveTransformedMembers(
        static_cast<C_group *>(C_group::transformedCopy2By(m, sources, copies)));
}

C_geometric *C_hatch::copy()
{
    return new C_hatch(*this);
}

C_geometric *C_hatch::copyWithMap(C_address_map &map)
{
    return new C_hatch(*this, map);
}

// The boundary pieces inside the contour and the contour's pieces inside this hatch bound the
// inside hatch; the pieces outside and copies of the contour's inner pieces bound the outside
// one. Only the first family goes to the new hatches.
void C_hatch::splitByContour(C_group *contour, C_mglist &inside, C_mglist &outside)
{
    if (families.empty())
        return;
    C_box mine, theirs;
    getBox(mine);
    contour->getBox(theirs);
    // Without overlapping boxes nothing can be cut, and a full copy with all its families counts
    // as outside.
    if (!mine.overlaps(theirs)) {
        outside.append(copy());
        return;
    }
    // a and b take this hatch's boundary pieces inside and outside the contour, c and d the
    // contour's pieces inside and outside this hatch.
    C_mglist a(500), b(500), c(500), d(500);
    C_group::splitByContour(contour, a, b);
    contour->splitByContour(this, c, d);
    C_element_list in, out;
    for (C_geometric *piece : elementsOf(a))
        in.append(piece);
    // The contour's inner pieces border both new hatches. The original goes to the inside one and
    // a copy to the outside one, and the copies must be in b before b is read below.
    for (C_geometric *piece : elementsOf(c)) {
        in.append(piece);
        if (C_geometric *copied = piece->copy())
            b.append(copied);
    }
    for (C_geometric *piece : elementsOf(b))
        out.append(piece);
    // The constructor picks the layer from the current settings, so the new hatches do not
    // necessarily stay on this hatch's layer.
    inside.append(new C_hatch(families.front(), in, colourArea));
    outside.append(new C_hatch(families.front(), out, colourArea));
    in.clear();
    out.clear();
    // The contour's pieces outside this hatch bound neither result, so they are deleted here.
    deleteElements(d);
}

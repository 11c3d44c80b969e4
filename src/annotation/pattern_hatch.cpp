/*
 * Fills a closed boundary with copies of a pattern group, laid as tiles and cut at the boundary.
 * The pieces are a cache: getPieces lays them on demand through tileGrid and generatePieces, and
 * forgetFilling empties them so that the next request lays them anew. Pattern and pieces are owned
 * in fields of their own, not as group members, so listing, drawing, layer changes and
 * transforming handle them beside the group's own call. The record holds the layer, the pattern
 * and the boundary, and the pieces are laid again after reading.
 */
#include "annotation/pattern_hatch.h"

#include "database/address_map.h"
#include "database/element_factory.h"
#include "database/element_lists.h"
#include "database/translator_file.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <cmath>

namespace {

// Patterns narrower than this in either direction are not laid.
constexpr double leastPatternSize = 0.1;

// A hatch layer of 0 counts as not set, and the writing layer takes its place.
int16_t hatchLayerOfSettings()
{
    const C_defaults &s = settings();
    return static_cast<int16_t>(s.getHatchLayer() != 0 ? s.getHatchLayer() : s.getWritingLayer());
}

C_matrix translation(const C_point &by)
{
    C_matrix m;
    m.setTranslation(by);
    return m;
}

// Closes the pattern's block; retrieve rejects a record whose block does not end with this end
// record.
void writeEndRecord(C_outstream &out)
{
    for (int i = 0; i < 4; ++i)
        out.writeByte(0xCC);
    out.writeByte(groupEndRecord);
}

} // namespace

C_shatch::C_shatch() : layer(hatchLayerOfSettings()) {}

C_shatch::C_shatch(const C_element_list &elements, C_group *source)
    : C_hatch_boundary(elements), layer(hatchLayerOfSettings())
{
    // A linked source still belongs to its group, so the hatch takes a copy. An unlinked one
    // passes into the hatch's ownership, and the caller must not delete it. Null leaves the hatch
    // without a pattern.
    if (source && source->isLinked())
        takePattern(static_cast<C_group *>(source->copy()));
    else
        takePattern(source);
}

C_shatch::C_shatch(const C_shatch &source) : C_hatch_boundary(source), layer(source.layer)
{
    // The pieces are not copied; the new hatch lays its own when they are needed.
    if (source.pattern)
        takePattern(static_cast<C_group *>(source.pattern->copy()));
}

C_shatch::C_shatch(C_shatch &source, C_address_map &map)
    : C_hatch_boundary(source, map), layer(source.layer)
{
    if (source.pattern)
        takePattern(static_cast<C_group *>(source.pattern->copy()));
}

C_shatch::~C_shatch() = default;

void C_shatch::takePattern(C_group *source)
{
    pattern.reset(source);
    if (pattern)
        pattern->forgetGroup();
}

// ---- the pieces ----

const std::vector<std::unique_ptr<C_geometric>> &C_shatch::getPieces()
{
    // An empty list also stands for "not laid yet", so a hatch whose pattern gives no pieces tries
    // again at each call.
    if (pattern && pieces.empty())
        generatePieces();
    return pieces;
}

void C_shatch::forgetFilling()
{
    pieces.clear();
}

// With a pattern, shift and size are set even when the result is false; without one they stay
// untouched.
bool C_shatch::tileGrid(C_point &shift, C_point &size)
{
    if (!pattern)
        return false;
    C_box h, p;
    getBoxForDisplay(h);
    pattern->getBoxForDisplay(p);
    size = p.max - p.min;
    shift = h.min - p.min;
    // The least size also keeps generatePieces from dividing by zero.
    return !h.isEmpty() && size.x >= leastPatternSize && size.y >= leastPatternSize;
}

// Tiles from the lower left corner of the boundary's box, row by row; each is cut at the
// boundary and only what lies inside stays.
void C_shatch::generatePieces()
{
    C_point shift, size;
    if (!tileGrid(shift, size))
        return;
    C_box h;
    getBoxForDisplay(h);
    // Partly covered tiles count as whole: a box 10 by 4 with a pattern 3 by 2 gives nx = 4 and ny
    // = 2, so 8 tiles.
    const double nx = std::ceil((h.max.x - h.min.x) / size.x);
    const double ny = std::ceil((h.max.y - h.min.y) / size.y);
    // Every element of every tile is cut at every boundary member.
    const double cuts = nx * ny * (pattern->countElements() - 1) * (countElements() - 1);
    // The negated comparisons also turn away NaN, which would pass the plain opposite tests.
    if (!(nx >= 1) || !(ny >= 1) || !(cuts <= maxCuts))
        return;
    C_mglist inside(100), outside(100);
    for (int i = 0; i < static_cast<int>(ny); ++i)
        for (int j = 0; j < static_cast<int>(nx); ++j) {
            std::unique_ptr<C_geometric> tile(pattern->copy());
            // With shift (4, 3) and size (3, 2), the second tile of the first row moves by (7, 3).
            tile->transform(translation(shift + C_point(j * size.x, i * size.y)));
            tile->splitByContour(this, inside, outside);
        }
    deleteElements(outside);
    // The pieces inside pass from the list into the hatch's ownership.
    for (C_geometric *piece : elementsOf(inside)) {
        piece->setLayer(layer);
        pieces.emplace_back(piece);
    }
}

void C_shatch::releaseParts()
{
    noteChange();
    getPieces();
    C_group *owner = getGroup();
    // Each piece is released before it is linked, so the group alone owns it. Without an owner the
    // pieces are destroyed by the clear below.
    for (std::unique_ptr<C_geometric> &piece : pieces)
        if (owner)
            piece.release()->link(owner);
    pieces.clear();
}

void C_shatch::putInList()
{
    for (const auto &piece : getPieces())
        piece->putInList();
    if (pattern)
        pattern->putInList();
    C_group::putInList();
}

void C_shatch::putOutList()
{
    for (const auto &piece : getPieces())
        piece->putOutList();
    if (pattern)
        pattern->putOutList();
    C_group::putOutList();
}

// ---- drawing ----

void C_shatch::draw(C_display *display, T_drawmode mode)
{
    // The pieces must be laid first, since the loop below reads the field directly. The pattern
    // itself is not drawn.
    getPieces();
    C_group::draw(display, mode);
    for (const auto &piece : pieces)
        piece->draw(display, mode);
}

void C_shatch::drawPen(C_display *display, T_drawmode mode, int pen)
{
    getPieces();
    C_group::drawPen(display, mode, pen);
    for (const auto &piece : pieces)
        piece->drawPen(display, mode, pen);
}

void C_shatch::appendPieces(C_element_list &cutters, C_element_list &out)
{
    for (const auto &piece : pieces) {
        piece->setLayer(layer);
        piece->appendPieces(cutters, out);
    }
}

bool C_shatch::isaCopyOf(C_geometric *other)
{
    if (other->type() != typeCode)
        return false;
    auto *hatch = static_cast<C_shatch *>(other);
    // A hatch without a pattern equals no other, not even another without one. The pieces are
    // compared pair by pair, so their order counts.
    if (layer != hatch->layer || !pattern || !hatch->pattern ||
        !hatch->pattern->isaCopyOf(pattern.get()) || pieces.size() != hatch->pieces.size())
        return false;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i]->isaCopyOf(hatch->pieces[i].get()))
            return false;
    return true;
}

// ---- layers ----

bool C_shatch::isDrawable()
{
    return settings().getLayerTable().isShown(layer);
}

bool C_shatch::isOnEditableLayer()
{
    return settings().getLayerTable().isEditable(layer);
}

void C_shatch::objectToLayer(int code, int layerNumber)
{
    noteChange();
    if (code == typeCode && layerNumber != 0)
        setLayer(layerNumber);
}

void C_shatch::moveLayer(int from, int to)
{
    noteChange();
    if (layer == from)
        setLayer(to);
}

void C_shatch::setLayer(int layerNumber)
{
    noteChange();
    layer = static_cast<int16_t>(layerNumber);
    // Pieces laid later take the layer in generatePieces; those already laid must be changed here.
    for (const auto &piece : pieces)
        piece->setLayer(layerNumber);
}

// ---- transformations ----

C_geometric *C_shatch::transformedCopy(const C_matrix &m)
{
    auto *result = new C_shatch(*this);
    // The fresh copy has no pieces yet, so its filling is laid from the transformed boundary and
    // pattern. The pattern is no member and needs its own call.
    result->transform(m);
    if (result->pattern)
        result->pattern->transform(m);
    return result;
}

C_geometric *C_shatch::transformedCopy2(const C_matrix &m)
{
    return transformedCopy(m);
}

C_geometric *C_shatch::copy()
{
    return new C_shatch(*this);
}

C_geometric *C_shatch::copyWithMap(C_address_map &map)
{
    return new C_shatch(*this, map);
}

// ---- records ----

void C_shatch::store(C_outstream &out)
{
    if (isEmpty() || !pattern)
        return;
    const T_output_mode mode = settings().getOutputMode();
    if (isThreeDOutputMode(mode))
        return;
    // The DXF export (mode 2) reads the whole record, to write the pattern hatch as a hatch.
    if (mode == T_output_mode::iges || isTranslatorOutputMode(mode)) {
        // The group receives copies, so the pieces stay with the hatch.
        C_group group;
        group.setName("HATCH");
        for (const auto &piece : getPieces())
            if (C_geometric *copied = piece->copy())
                copied->link(&group);
        group.store(out);
        return;
    }
    // The order is fixed by retrieve: header, layer, pattern, end record, then the boundary
    // members.
    storeHeader(out, typeCode);
    out.writeInt16(layer);
    pattern->store(out);
    writeEndRecord(out);
    storeMembers(out);
}

// The pattern is the oldest element of its block, which has an end record of its own.
bool C_shatch::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    short layerNumber = 0;
    if (!in.readInt16(layerNumber) || layerNumber < 0 ||
        layerNumber >= C_layer_table::drawingLayerCount)
        return false;
    layer = layerNumber;
    {
        C_group block;
        C_address_map blockMap;
        const T_list_end end = readMemberList(block, in, blockMap);
        // The block is read with a map of its own, so its dropped elements are added to the
        // caller's count here.
        map.noteDropped(blockMap.droppedCount());
        if (end != T_list_end::endRecord)
            return false;
        C_geometric *first = block.takeFirst();
        // Only a plain group may become the pattern, which makes the cast below valid. takeFirst
        // hands over the element, so a wrong one must be deleted here.
        if (!first || first->type() != C_group::typeCode) {
            delete first;
            return false;
        }
        takePattern(static_cast<C_group *>(first));
    }
    return restoreMembers(in, map);
}

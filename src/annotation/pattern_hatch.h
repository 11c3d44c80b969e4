#pragma once

#include "annotation/hatch_boundary.h"
#include "database/type_codes.h"

#include <memory>
#include <vector>

class C_address_map;
class C_instream;
class C_outstream;

// A pattern hatch: an area bounded by the closed contours of its members and filled with copies
// of a pattern, a group of drawing elements. The pattern is laid in tiles over the box of the
// boundary, starting at its lower left corner, and every tile is cut at the boundary; the pieces
// inside are the filling. Like the lines of a line hatch, the pieces are made when something
// needs them and thrown away when the boundary changes. The pattern hatch has a layer of its
// own, which its pieces take; the boundary keeps its layers.
class C_shatch : public C_hatch_boundary
{
public:
    static constexpr int typeCode = typeSecondHatch;

    // On the settings' hatch layer, else the writing layer.
    C_shatch();
    // The listed elements as boundary; the pattern as given when it belongs to no group, else a
    // copy of it.
    C_shatch(const C_element_list &elements, C_group *pattern);
    C_shatch(const C_shatch &source);
    C_shatch(C_shatch &source, C_address_map &map);
    ~C_shatch() override;

    C_group *getPattern() const { return pattern.get(); }
    // The grid of the tiles: the first tile is the pattern moved by shift, to the lower left
    // corner of the boundary's box, and the tiles repeat at size across and up. False when no
    // tiles are laid: without a pattern or a boundary, or with a pattern too narrow.
    bool tileGrid(C_point &shift, C_point &size);
    // The pieces, made first when there are none.
    const std::vector<std::unique_ptr<C_geometric>> &getPieces();

    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    bool isaCopyOf(C_geometric *other) override;
    // The pieces become members of the group that holds the pattern hatch.
    void releaseParts() override;
    void putInList() override;
    void putOutList() override;

    void draw(C_display *display, T_drawmode mode) override;
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    void appendCopy(C_mglist &, C_mglist &) override {}
    void appendPieces(C_element_list &cutters, C_element_list &pieces) override;

    bool isDrawable() override;
    bool isOnEditableLayer() override;
    bool isOnLayer(int layerNumber) override { return layerNumber == layer; }
    int getLayer() override { return layer; }
    int liesOnLayer(int layerNumber) override { return layerNumber == layer ? 1 : 0; }
    void countOnLayers(C_layer_counts &counts) override { countOnLayer(counts, layer); }
    void objectToLayer(int typeCode, int layerNumber) override;
    void moveLayer(int from, int to) override;
    void setLayer(int layerNumber) override;

    // A copy with the boundary and the pattern transformed.
    C_geometric *transformedCopy(const C_matrix &m) override;
    C_geometric *transformedCopy2(const C_matrix &m) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

    // The most cuts a pattern hatch makes to lay its pieces: tiles times the elements of the
    // pattern times the members of the boundary, about a second's work in the sanitizer build.
    // A pattern far too small or too rich for its boundary gives no pieces.
    static constexpr double maxCuts = 20000;

protected:
    void forgetFilling() override;

private:
    void generatePieces();
    void takePattern(C_group *source);

    int16_t layer;
    std::unique_ptr<C_group> pattern;
    std::vector<std::unique_ptr<C_geometric>> pieces;
};

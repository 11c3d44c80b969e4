#pragma once

#include "annotation/hatch_boundary.h"
#include "database/plane.h"
#include "database/type_codes.h"
#include "foundation/geometry_records.h"

#include <memory>
#include <vector>

class C_address_map;
class C_instream;
class C_outstream;
struct C_legacy_record;

// A hatch: an area bounded by the closed contours of its members (lines, arcs, circles,
// ellipses, fillets) and filled either with families of parallel lines or, as a colour area, with
// filled areas. The lines and the filled areas are not elements of the drawing: the hatch makes
// them from its families and its boundary when something needs them and throws them away when
// either changes, so a file never holds them.
//
// The first family speaks for the whole hatch: its layer, its colour as the colour area's colour
// and its pen in the exchange records.
class C_hatch : public C_hatch_boundary
{
public:
    static constexpr int typeCode = typeHatch;

    C_hatch() = default;
    // Links the listed elements as the boundary, with one family from the parameters, put on the
    // settings' hatch layer (else the writing layer); a colour area takes pen = colour and the
    // settings' colour-area line distance, and the automatic layer of its colour when no hatch
    // layer is set.
    C_hatch(const C_hatch_params &params, const C_element_list &elements, bool colourArea);
    // The boundary of a hatch of the oldest file format; its family comes with readLegacy.
    explicit C_hatch(const C_element_list &elements);
    C_hatch(const C_hatch &source);
    C_hatch(C_hatch &source, C_address_map &map);
    ~C_hatch() override;

    const std::vector<C_hatch_params> &getFamilies() const { return families; }
    void appendFamily(const C_hatch_params &family);
    bool isColourArea() const override { return colourArea != 0; }

    // The generated segments, one list per family; empty until generateLines.
    const std::vector<std::vector<C_line_geometry>> &getLines() const { return lines; }
    int getSegmentCount() const { return segmentCount; }
    // The generated filled areas of a colour area; empty until generateFills.
    const std::vector<std::unique_ptr<C_plane>> &getFills() const { return fills; }

    // Lays every family over the boundary; without members there are none.
    void generateLines();
    // Appends the segments of one family: lines on a grid anchored at the drawing origin, cut
    // where they cross the boundary, with the pieces over texts taken out.
    void generateFamily(std::vector<C_line_geometry> &out, const C_hatch_params &family);
    // The boundary split into nested contours, each a filled area: odd depths in the colour of
    // the first family, even depths (islands) and text cut-outs in fill colour 0 on top.
    void generateFills();
    // Forget the generated lines / filled areas; the next use makes them again.
    void clearContours();
    void clearBoundary();

    void setAreaColor(int colour);
    int getAreaColor() const;
    void drawHatchByPen(C_display *display, T_drawmode mode, int pen);

    // The family of a hatch of the oldest file format: six doubles, distance and angle in degrees
    // first, the attributes from the record header.
    bool readLegacy(C_instream &in, const C_legacy_record &record);

    // Element interface.
    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    void *getDataPoi() override { return &families; }
    // From within the member box: the nearer of its two corners; outside it infinity.
    double distanceSquared(const C_point &p) override;
    bool isaCopyOf(C_geometric *other) override;
    void splitByContour(C_group *contour, C_mglist &inside, C_mglist &outside) override;
    void putInList() override { marked = 1; }
    void putOutList() override { marked = 0; }
    bool isInList() override { return marked != 0; }
    void adoptHatchStyle() override;
    // A boundary member moved: the generated lines and areas are made anew.
    void refresh() override;
    // A colour area just added to its group moves to the start of the group's walk, so that it
    // is drawn beneath the other members; a line hatch stays where it is.
    void relink();

    void draw(C_display *display, T_drawmode mode) override;
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    int liesOnLayer(int layer) override;
    void countOnLayers(C_layer_counts &counts) override;
    int countElements() override { return 1; }
    void appendCopy(C_mglist &, C_mglist &) override {}
    void appendPieces(C_element_list &cutters, C_element_list &pieces) override;

    bool isDrawable() override;
    bool isOnEditableLayer() override;
    bool isOnLayer(int layer) override;
    int getLayer() override;
    void objectToLayer(int typeCode, int layer) override;
    void moveLayer(int from, int to) override;
    void setLayer(int layer) override;
    void setLayerToWriteLayer() override;
    void applyAutoLayer() override;

    void transformBy(const C_matrix &m) override;
    void transform(C_matrix m) override;
    // The transformed members move into a new hatch with this one's families; this hatch is left
    // without members for the caller to delete.
    C_geometric *transformedCopy(const C_matrix &m) override;
    C_geometric *transformedCopy2(const C_matrix &m) override;
    C_geometric *transformedCopyBy(const C_matrix &m, C_element_list &sources,
                                   C_element_list &copies) override;
    C_geometric *transformedCopy2By(const C_matrix &m, C_element_list &sources,
                                    C_element_list &copies) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

protected:
    void forgetFilling() override;

private:
    // The pen record's colour of a family: the list colour while marked, the passive colour
    // outside the hot group, the settings' hatch colour, else by the colour mode.
    uint8_t chooseColor(const C_hatch_params &family) const;
    C_pen_record penRecord(const C_hatch_params &family) const;
    void drawSegments(C_display *display, T_drawmode mode, int pen, bool layerTest);
    void drawFills(C_display *display, T_drawmode mode, int pen, bool byPen);
    // The layer of the automatic layer table for a colour area of this colour; 0 for none.
    int autoLayerOfColour(int colour) const;
    void storeBinary(C_outstream &out);
    void storeExchangeGroup(C_outstream &out);
    void storeTranslator(C_outstream &out);
    C_hatch *moveTransformedMembers(C_group *transformed);

    std::vector<C_hatch_params> families;
    std::vector<std::vector<C_line_geometry>> lines;
    std::vector<std::unique_ptr<C_plane>> fills;
    uint8_t marked = 0;
    int segmentCount = 0;
    bool colourArea = false;
};

// Set for one redraw of the drawing: every hatch drawn then makes its lines and areas anew.
short hatchRegenerationRequest();
void setHatchRegenerationRequest(short on);

// The most lines one family lays over its boundary; a family that would need more (a spacing
// far too small for the boundary) gets none.
inline constexpr int maxHatchLines = 100000;

// The outline of a dimension's text, or of its frame, as new lines and arcs on the layer, linked
// into the group and appended to both lists. The dimension element registers it; from then on a
// hatch leaves the texts of dimensions free as it does those of texts.
using T_dimension_text_outline = void (*)(C_geometric *dimension, C_element_list &first,
                                          C_element_list &second, C_group &group, uint8_t layer);
void registerDimensionTextOutline(T_dimension_text_outline outline);

#pragma once

#include "database/group.h"
#include "database/type_codes.h"

class C_address_map;
class C_instream;
class C_outstream;

// A filled area: a closed contour of curve pieces (lines, arcs, ellipses, fillets), the plane's
// members in contour order, drawn as one polygon filled with the fill colour. The plane has its
// own layer; its members follow it when the layer is set. It owns its members.
class C_plane : public C_group
{
public:
    static constexpr int typeCode = typeFilledArea;

    // Empty; the settings' fill colour and write layer, then the automatic layer.
    C_plane();
    // Orders the listed elements into a chain (a single element is taken as it is) and links
    // the chained pieces with line type 0 and pen 1. Pieces that do not attach stay in the list.
    explicit C_plane(C_element_list &elements);
    // Copies of the members, the same fill colour and layer, then the automatic layer.
    explicit C_plane(const C_plane &source);
    // The same with an address map that leads from every source to its copy.
    C_plane(C_plane &source, C_address_map &map);
    // Deletes every member, also those with the display flag.
    ~C_plane() override;

    int getFillColor() const { return fillColour; }
    // The plane's own layer. Other groups answer 0 here and are asked through liesOnLayer and
    // isOnLayer; a filled area has a layer of its own, so every caller that asks an element for
    // its layer gets it, through the base class too.
    int getLayer() override { return layer; }

    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    // The other element must be a plane.
    bool isaCopyOf(C_geometric *other) override;
    void putInList() override {}
    void putOutList() override {}

    void draw(C_display *display, T_drawmode mode) override;
    // Fills the outline in the fill colour while an HP-GL/2 plot with area fill is made, whatever
    // the pen; otherwise, for pen 0 or 1, on a device that fills in any plot (a PDF page, a
    // printer).
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    int liesOnLayer(int layerNumber) override { return layerNumber == layer; }
    void countOnLayers(C_layer_counts &counts) override { countOnLayer(counts, layer); }
    // The members are not counted.
    int countElements() override { return 1; }
    void liesInside(C_geometric *) override {}

    bool isVisible() override;
    bool isDrawable() override;
    bool isOnEditableLayer() override;
    void objectToLayer(int typeCode, int layerNumber) override;
    void moveLayer(int from, int to) override;
    void setLayer(int layerNumber) override;
    void setLayerToWriteLayer() override;
    // With the automatic layer chosen by colour: the layer of row 0 in the fill colour's column,
    // when that cell is set. The members keep their layers.
    void applyAutoLayer() override;
    bool isOnLayer(int layerNumber) override { return (layerNumber & 0xFF) == layer; }
    void setFillColor(int colour) override { fillColour = colour; }

    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

private:
    bool isLayerShown() const;
    // The members draw their outlines onto a point collector with the display's resolution.
    void collectOutline(C_display *display, C_mplist &points);

    int fillColour;
    int layer;
};

// Enters the filled area into the element factory; run by the database's registration.
void registerPlaneElement();

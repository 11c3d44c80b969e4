#include "database/plane.h"

#include "database/element_factory.h"
#include "database/element_lists.h"
#include "database/translator_file.h"
#include "devices/surface_state.h"
#include "foundation/chunked_lists.h"
#include "foundation/streams.h"
#include "settings/settings.h"

namespace {

// An output device that only collects the points its lineTo calls reach: the members of a plane
// draw their outlines into it, flattened with the resolution of the real device, and the points
// become the polygon that is filled.
//
// Every outline is taken solid: the points of a dash pattern or a zigzag lie on the same path
// and would only multiply the polygon's corners, without bound for a long enough member.
class C_point_collector : public C_display
{
public:
    explicit C_point_collector(C_mplist &points) : points(points) {}

    void setResolution(double value) { step = value; }
    double resolution() override { return step; }
    void lineTo(const C_point &p) override { points.append(p); }
    void segment(const C_line_geometry &line, const C_pen_record &pen, T_drawmode mode) override
    {
        C_display::segment(line, solid(pen), mode);
    }
    void ellipticArc(const C_matrix *matrix, C_ellipse_geometry &ellipse, const C_pen_record &pen,
                     T_drawmode mode) override
    {
        C_display::ellipticArc(matrix, ellipse, solid(pen), mode);
    }

private:
    static C_pen_record solid(C_pen_record pen)
    {
        pen.lineType = 0;
        return pen;
    }

    C_mplist &points;
    double step = 0.5;
};


C_geometric *makePlane()
{
    return new C_plane();
}

} // namespace

C_plane::C_plane() : fillColour(settings().getFillColor()), layer(settings().getWritingLayer())
{
    applyAutoLayer();
}

C_plane::C_plane(C_element_list &elements) : C_plane()
{
    C_element_list chain;
    if (elements.count() == 1) {
        chain.append(elements.get());
    } else {
        bool error = false;
        chainElements(elements, chain, error);
    }
    while (C_geometric *piece = chain.get()) {
        piece->setLineType(0);
        piece->setPen(1);
        piece->link(this);
    }
}

C_plane::C_plane(const C_plane &source)
    : C_group(source), fillColour(source.fillColour), layer(source.layer)
{
    applyAutoLayer();
}

C_plane::C_plane(C_plane &source, C_address_map &map)
    : C_group(source, map), fillColour(source.fillColour), layer(source.layer)
{
    applyAutoLayer();
}

C_plane::~C_plane()
{
    while (C_geometric *member = takeFirst())
        delete member;
}

// ---- records ----

void C_plane::store(C_outstream &out)
{
    // The DXF export (mode 2) takes the area as it is: its converter writes it as a solid hatch.
    const T_output_mode mode = settings().getOutputMode();
    if (isTranslatorOutputMode(mode)) {
        writeTranslatorPlane(out, *this);
        return;
    }
    storeHeader(out, typeCode);
    out.writeInt32(fillColour);
    out.writeInt32(layer);
    storeMembers(out);
}

bool C_plane::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    int colour = 0;
    int layerNumber = 0;
    if (!in.readInt32(colour) || !in.readInt32(layerNumber))
        return false;
    if (layerNumber < 0 || layerNumber >= C_layer_table::drawingLayerCount)
        return false;
    fillColour = colour;
    layer = layerNumber;
    return restoreMembers(in, map);
}

bool C_plane::isaCopyOf(C_geometric *other)
{
    if (other->type() != typeCode)
        return false;
    const auto *plane = static_cast<C_plane *>(other);
    if (plane->fillColour != fillColour || plane->layer != layer)
        return false;
    return C_group::isaCopyOf(other);
}

// ---- drawing ----

void C_plane::collectOutline(C_display *display, C_mplist &points)
{
    C_point_collector collector(points);
    collector.setResolution(display->resolution());
    C_group_iterator members(this);
    while (C_geometric *member = members.next())
        member->draw(&collector, 0);
}

void C_plane::draw(C_display *display, T_drawmode mode)
{
    // While a command shows its preview, the area is shown by its outline as an echo: a fill
    // would cover what the preview is placed over.
    if (surfaceState().echoMode != 0) {
        C_group_iterator members(this);
        while (C_geometric *member = members.next())
            member->draw(display, 2);
        return;
    }
    int colour = fillColour;
    if (settings().getMarkOutsideHotGroup() && !isInsideHotGroup())
        colour = 0;
    C_mplist points;
    collectOutline(display, points);
    display->fillPolygon(points, static_cast<uint8_t>(colour), mode);
}

// An HP-GL/2 plot with its area fill on fills the area in its one pass for all pens. Other plots
// go pen by pen: the area is filled once, in the pass of the first pen, on a device that lays
// down filled areas in any plot; a pen plot has no contour to draw.
void C_plane::drawPen(C_display *display, T_drawmode mode, int pen)
{
    const bool hpgl2Fill = hpgl2Mode() && settings().getHpglFillMode() != 0;
    if (!hpgl2Fill && pen > 1)
        return;
    C_mplist points;
    collectOutline(display, points);
    if (hpgl2Fill)
        display->fillPolygon(points, static_cast<uint8_t>(fillColour), mode);
    else
        display->fillInColour(points, static_cast<uint8_t>(fillColour));
}

// ---- layers ----

bool C_plane::isLayerShown() const
{
    return settings().getLayerTable().isShown(layer);
}

bool C_plane::isVisible()
{
    return isLayerShown() && C_group::isVisible();
}

bool C_plane::isDrawable()
{
    return isLayerShown() && C_group::isDrawable();
}

bool C_plane::isOnEditableLayer()
{
    return settings().getLayerTable().isEditable(layer);
}

void C_plane::objectToLayer(int code, int layerNumber)
{
    noteChange();
    if (code == typeCode && layerNumber != 0)
        setLayer(layerNumber);
}

void C_plane::moveLayer(int from, int to)
{
    noteChange();
    if (layer == from)
        setLayer(to);
}

void C_plane::setLayer(int layerNumber)
{
    noteChange();
    layer = layerNumber;
    C_group_iterator members(this);
    while (C_geometric *member = members.next())
        member->setLayer(layerNumber);
}

void C_plane::setLayerToWriteLayer()
{
    noteChange();
    const C_defaults &s = settings();
    if (!s.getAutoLayerOn() || s.getAutoLayerByPen())
        setLayer(s.getWritingLayer());
    else
        applyAutoLayer();
}

// With the automatic layer chosen by colour, row 0 in the fill colour's column gives the layer;
// a cell of 0 (and a fill colour of 0, which has no column) leaves it alone.
void C_plane::applyAutoLayer()
{
    noteChange();
    C_defaults &s = settings();
    if (!s.getAutoLayerOn() || s.getAutoLayerByPen())
        return;
    const int autoLayer = s.getAutoLayerTable().getEntry(0, fillColour - 1);
    if (autoLayer != 0)
        layer = autoLayer;
}

// ---- copies ----

C_geometric *C_plane::copy()
{
    return new C_plane(*this);
}

C_geometric *C_plane::copyWithMap(C_address_map &map)
{
    return new C_plane(*this, map);
}

void registerPlaneElement()
{
    registerElementType(C_plane::typeCode, makePlane);
}

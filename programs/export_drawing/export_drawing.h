#pragma once

// What the converters of the export share: the drawing file written for an export read into a
// drawing of its own, and the walk over the elements it draws.

#include "annotation/coord_table_point.h"
#include "annotation/hatch.h"
#include "annotation/pattern_hatch.h"
#include "annotation/text.h"
#include "annotation/var_text.h"
#include "database/database.h"
#include "database/group.h"
#include "database/plane.h"
#include "dimension/dimension.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "foundation/geometry_records.h"
#include "settings/output_mode.h"

#include <vector>

// Reads the drawing file written for an export in the output mode (in which a dimension, for
// one, comes in a short form) into a drawing of its own, which is the current drawing while
// this object lives. A drawing as the program saves it is read as the program's export would
// hand it on.
class C_export_drawing
{
public:
    C_export_drawing(const char *drawingFile, T_output_mode outputMode);
    ~C_export_drawing();
    C_export_drawing(const C_export_drawing &) = delete;
    C_export_drawing &operator=(const C_export_drawing &) = delete;

    // False when the file could not be read, or its copy for the export not written.
    bool isLoaded() const { return loaded; }
    // The system's reason (errno) when a saved drawing was read but its copy for the export could
    // not be written into the temporary folder (a full disk, the file-size limit); else 0.
    int copyError() const { return copyFailure; }
    const C_group &root() { return *database.getRootGroup(); }

private:
    bool readSavedDrawing(const char *drawingFile, T_output_mode outputMode);

    C_database database;
    C_database *previous;
    bool loaded = false;
    int copyFailure = 0;
};

// The control points of the spline as a chain of cubic Bezier pieces: the first point, then for
// each Hermite segment a third of each tangent from its ends, and its end. Piece i holds the
// points 3i to 3i + 3.
std::vector<C_point> bezierControlPoints(const C_spline_curve &curve);

// The same ellipse with its major semi-axis as `a`, as the exchange formats want it: with b the
// larger semi-axis, the axes swap and the parameters turn back by a quarter. The semi-axes come
// positive; a full ellipse keeps its span.
C_ellipse_geometry majorAxisFirst(const C_ellipse_geometry &ellipse);

// How a walk gives the hatches and filled areas: as the boundary curves they hold, or each as one
// element.
enum class T_area_walk
{
    boundaries,
    whole,
};

template <T_area_walk areas, class Visit>
void visitExportElement(C_geometric &element, const Visit &visit);

// Calls visit for every element below the group that is not a group itself, groups entered.
template <T_area_walk areas, class Visit>
void forEachExportElement(const C_group &group, const Visit &visit)
{
    C_group_iterator members(&group);
    while (C_geometric *member = members.next())
        visitExportElement<areas>(*member, visit);
}

// Auxiliary elements are left out, a group is entered; a dimension is visited as the lines, arcs
// and texts it draws, a variable text as its shown label and its symbol, a coordinate-table
// point as its label, leader and underline.
template <T_area_walk areas, class Visit>
void visitExportElement(C_geometric &element, const Visit &visit)
{
    // Construction lines and the other auxiliary elements help drawing; they are no part of it.
    // A named point marks a place that the receiver of the drawing may want as well.
    if (element.isAuxiliary() && !dynamic_cast<C_point_marker *>(&element))
        return;
    if constexpr (areas == T_area_walk::whole) {
        if (dynamic_cast<C_hatch *>(&element) || dynamic_cast<C_shatch *>(&element) ||
            dynamic_cast<C_plane *>(&element)) {
            visit(element);
            return;
        }
    }
    if (auto *group = dynamic_cast<C_group *>(&element)) {
        forEachExportElement<areas>(*group, visit);
    } else if (auto *dimension = dynamic_cast<CDIMENSION *>(&element)) {
        C_group pieces;
        dimension->explode(pieces);
        forEachExportElement<areas>(pieces, visit);
    } else if (auto *variable = dynamic_cast<C_var_text *>(&element)) {
        C_text label(variable->getAttributes(), variable->composedLabel());
        if (label.getText().length() > 0)
            visit(label);
        if (C_geometric *symbol = variable->getSymbol())
            visitExportElement<areas>(*symbol, visit);
    } else if (auto *point = dynamic_cast<C_coord_table_point *>(&element)) {
        const C_attributes attributes = point->getAttributes();
        C_text label(attributes, point->getLabel());
        CLINE leader(attributes, point->getPoint(), point->getLabelPoint());
        CLINE underline(attributes, point->getUnderline());
        visit(label);
        visit(leader);
        visit(underline);
    } else if (auto *attributed = dynamic_cast<C_attr_geometric *>(&element)) {
        visit(*attributed);
    }
}

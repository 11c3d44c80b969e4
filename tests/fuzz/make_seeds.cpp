// Writes the seed inputs that the program itself produces: small drawing files into
// <corpus>/drawing_file and a layer listing into <corpus>/layer_listing.
//
//     fuzz_make_seeds tests/fuzz/corpus
//
// The save dates in the drawings are the time of the run.

#include "annotation/coord_table_point.h"
#include "annotation/field_text.h"
#include "annotation/hatch.h"
#include "annotation/parts_entry.h"
#include "annotation/pattern_hatch.h"
#include "annotation/posnum.h"
#include "annotation/text.h"
#include "annotation/var_text.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "database/plane.h"
#include "dimension/dimension.h"
#include "dimension/variable_dimension.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/coord_point.h"
#include "elements/drawing_ref.h"
#include "elements/ellipse.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "foundation/streams.h"
#include "fuzz_support.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

C_attributes attributes(int lineType, int pen, int layer, int colour = 0)
{
    C_attributes a;
    a.colour = static_cast<uint8_t>(colour);
    a.lineType = static_cast<uint8_t>(lineType);
    a.pen = static_cast<uint8_t>(pen);
    a.layer = static_cast<uint8_t>(layer);
    return a;
}

template <class T> T *into(C_group *group, T *element)
{
    element->link(group);
    group->growBox(element);
    return element;
}

CLINE *line(C_group *group, C_point p1, C_point p2, int lineType = 0, int pen = 1, int layer = 1)
{
    return into(group, new CLINE(attributes(lineType, pen, layer), p1, p2));
}

CARC *arc(C_group *group, C_point centre, double radius, double start, double span,
          int lineType = 0, int pen = 1, int layer = 1)
{
    return into(group, new CARC(0, lineType, pen, layer,
                                C_arc_geometry(centre, radius, start, span)));
}

void nameLayers()
{
    C_layer_table &layers = settings().getLayerTable();
    layers.setName(1, "Kontur");
    layers.setName(2, "Mittellinien");
    layers.setDisplayOnly(2);
    layers.setName(7, "Bemassung");
    layers.setEditable(7);
}

// Every line type the device draws itself, two from the library.
void lines(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    double y = 20;
    for (int lineType : {0, 1, 2, 3, 61, 4, 30}) {
        line(root, {20, y}, {200, y + 15}, lineType, 1 + lineType % 4, lineType == 2 ? 2 : 1);
        y += 30;
    }
    line(root, {250, 20}, {250, 250}, 0, 2, 7);
}

// Full circles, both senses, dashed and in library line types with an arc variant.
void arcs(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    arc(root, {100, 100}, 40, 0, 2 * pi);
    arc(root, {100, 100}, 60, 0.25, 1.5 * pi, 1);
    arc(root, {250, 150}, 30, pi, -0.75 * pi, 2, 3);
    arc(root, {300, 80}, 20, 0.5, 3.0, 31, 2);
    arc(root, {350, 200}, 5, 0, 2 * pi, 61);
}

// A fillet as the fillet commands put it in: solved, related to its partners, the line partners'
// untrimmed copies in the reference records.
void fillet(C_database &drawing, C_geometric *a, C_geometric *b, C_point pick, double radius)
{
    auto *made = new CFILLET(a, b, pick, pick);
    if (!made->solve(radius)) {
        delete made;
        return;
    }
    into(drawing.getRootGroup(), made);
    for (C_geometric *partner : {a, b}) {
        drawing.addReferencedElement(partner->getAttached());
        made->relate(25, partner);
    }
}

// Fillets at a corner of two lines, between a line and an arc and between two circles, and one
// that leaves its lines untrimmed.
void fillets(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    fillet(drawing, line(root, {20, 20}, {200, 20}), line(root, {20, 150}, {20, 20}), {30, 30}, 10);
    fillet(drawing, line(root, {220, 20}, {400, 20}), arc(root, {300, 60}, 30, pi, pi), {330, 25},
           8);
    fillet(drawing, arc(root, {100, 250}, 40, 0, 2 * pi), arc(root, {200, 250}, 40, 0, 2 * pi),
           {150, 270}, 20);
}

// Splines: an open one interpolated through four points, a closed one, one with the zero
// tangents of point-by-point building, and one dash-dot on another layer.
void splines(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    const auto spline = [root](std::initializer_list<C_point> points, bool closed,
                               bool interpolated, int lineType, int layer) {
        auto *made = new C_spline;
        for (const C_point &p : points)
            made->appendPoint(p);
        if (closed)
            made->close();
        if (interpolated)
            made->interpolation();
        made->setAttributes(attributes(lineType, 1, layer));
        into(root, made);
    };
    spline({{20, 20}, {80, 90}, {140, 30}, {200, 100}}, false, true, 0, 1);
    spline({{250, 50}, {320, 50}, {320, 120}, {250, 120}}, true, true, 0, 1);
    spline({{20, 200}, {100, 260}, {180, 200}}, false, false, 0, 1);
    spline({{250, 200}, {300, 280}}, true, true, 2, 2);
}

// Circles with axes: plain, turned, reversed (no cross), an arc with a second point.
void axisCircles(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    into(root, new C_axis_circle(0, 0, 1, 1, C_arc_geometry({100, 100}, 40, 0, 8.0)));
    into(root, new C_axis_circle(0, 1, 2, 1, C_arc_geometry({200, 100}, 25, 0, 2 * pi)))
        ->setAxisValue(pi / 6);
    into(root, new C_axis_circle(0, 2, 3, 2, C_arc_geometry({300, 100}, 30, 8.0, -8.0)));
    C_arc_geometry arc({100, 220}, 20, 0.5, 2.0);
    arc.flags = 1;
    arc.markPoint = C_point(130, 240);
    into(root, new C_axis_circle(0, 0, 1, 1, arc))->setAxisValue(1.0);
}

// Position numbers on two parts, one without its circle and one naming no part, and parts-list
// entries with and without a leader, one of them inside a group.
void positionNumbers(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    auto *shaft = into(root, new CLINE({0, 0}, {100, 0}));
    auto *hub = into(root, new CARC(C_arc_geometry({150, 0}, 20, 0, 8.0)));
    into(root, new C_posnum({50, 0}, {50, 40}, shaft, 1, 1));
    into(root, new C_posnum({170, 0}, {200, 40}, hub, 123456, 0));
    into(root, new C_posnum({10, 10}, {0, 60}, nullptr, -7, 1));
    C_string first("1"), second("2");
    into(root, new C_parts_entry("Welle", "S235", "", "", 1.0, "Welle 40x100", first, {60, 0},
                                 {60, -30}));
    auto *group = into(root, new C_group);
    into(group, new C_parts_entry("", "", "", "", 2.5, "", second, {150, 0}, {150, 0}));
    group->recomputeBox();
    root->growBox(group);
}

// Named and nested groups, a filled half disc, a line holding an attached line, a relation
// with data and a tag.
void structure(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    auto *part = into(root, new C_group);
    part->setName("Welle");
    CLINE *axis = line(part, {10, 50}, {150, 50}, 2, 1, 2);
    CLINE *edge = line(part, {10, 30}, {150, 30});
    auto *inner = into(part, new C_group);
    inner->setName("Bohrung");
    arc(inner, {80, 50}, 8, 0, 2 * pi);
    inner->recomputeBox();
    part->recomputeBox();
    root->growBox(part);

    auto *area = new C_plane;
    line(area, {200, 100}, {240, 100});
    arc(area, {220, 100}, 20, 0, pi);
    area->recomputeBox();
    into(root, area);

    auto attached = std::make_unique<CLINE>(C_point(9, 9), C_point(12, 12));
    drawing.addReferencedElement(attached.get());
    edge->setAttached(std::move(attached));
    edge->relate(7, axis, std::make_shared<C_relation_data>(C_relation_data{1, 2, 3}));
    axis->setTag("Werkstoff", "St37");
}

// Named points: the file-name position, one with kind and size, one without a name, and one
// inside a group beside a line.
void markers(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    into(root, new C_point_marker({30, 15}, 0, 0.0, "pos_filename", 0));
    into(root, new C_point_marker({120, 80}, 2, 3.5, "Bezugspunkt", 1));
    into(root, new C_point_marker({0, 0}, 0, 0.0, C_string(), 0));
    auto *part = into(root, new C_group);
    line(part, {10, 10}, {60, 10});
    into(part, new C_point_marker({35, 10}, 1, 0.0, "Mitte", 0));
    part->recomputeBox();
    root->growBox(part);
}

// Zero points of two tables and the table points measured from them, one of them on a circle
// (negative number) and one in a group.
void coordinatePoints(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    into(root, new C_coord_point({20, 20}, 1));
    into(root, new C_coord_point({200, 20}, 2));
    arc(root, {80, 60}, 15, 0, 2 * pi);
    into(root, new C_coord_table_point({95, 60}, {110, 75}, -1, 1));
    into(root, new C_coord_table_point({40, 90}, {20, 110}, 2, 1));
    into(root, new C_coord_table_point({240, 50}, {260, 40}, 1, 2));
    auto *part = into(root, new C_group);
    into(part, new C_coord_table_point({60, 30}, {70, 20}, 3, 0));
    part->recomputeBox();
    root->growBox(part);
}

C_text_params textParams(C_point position, double angle, const char *text)
{
    C_text_params p;
    p.position = position;
    p.angle = angle;
    p.text = text;
    p.countLines();
    return p;
}

// Texts: one line, a block of lines with an empty one, a turned and slanted text in its own
// A line hatch of two families with a round island, a colour area with a square island and a
// pattern hatch.
void hatches(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    C_group outline;
    line(&outline, {0, 0}, {100, 0});
    line(&outline, {100, 0}, {100, 60});
    line(&outline, {100, 60}, {0, 60});
    line(&outline, {0, 60}, {0, 0});
    arc(&outline, {50, 30}, 15, 0, 2 * pi);
    C_element_list boundary;
    C_group_iterator sides(&outline);
    while (C_geometric *side = sides.next())
        boundary.append(side);
    C_hatch_params params(3, 0, 2, 1);
    params.distance = 4.0;
    auto *lined = into(root, new C_hatch(params, boundary, false));
    boundary.clear();
    C_hatch_params second(3, 1, 2, 1);
    second.distance = 6.0;
    second.angle = 3 * pi / 4;
    lined->appendFamily(second);

    C_group square;
    line(&square, {150, 0}, {200, 0});
    line(&square, {200, 0}, {200, 50});
    line(&square, {200, 50}, {150, 50});
    line(&square, {150, 50}, {150, 0});
    line(&square, {165, 15}, {185, 15});
    line(&square, {185, 15}, {185, 35});
    line(&square, {185, 35}, {165, 35});
    line(&square, {165, 35}, {165, 15});
    C_group_iterator edges(&square);
    while (C_geometric *edge = edges.next())
        boundary.append(edge);
    into(root, new C_hatch(C_hatch_params(5, 0, 5, 1), boundary, true));
    boundary.clear();

    auto *pattern = new C_group;
    line(pattern, {0, 0}, {10, 5});
    C_group frame;
    line(&frame, {250, 0}, {285, 0});
    line(&frame, {285, 0}, {285, 12});
    line(&frame, {285, 12}, {250, 12});
    line(&frame, {250, 12}, {250, 0});
    C_group_iterator corners(&frame);
    while (C_geometric *side = corners.next())
        boundary.append(side);
    into(root, new C_shatch(boundary, pattern));
    boundary.clear();
}

// font, and two title-block fields, one of them inside a group.
void texts(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    into(root, new C_text(attributes(0, 2, 1), textParams({10, 10}, 0.0, "Zeichnungsnummer")));
    C_text_params block = textParams({10, 40}, 0.0, "erste Zeile\n\ndritte \xe4\xf6\xfc\n");
    block.option = 1;
    block.lineAdvance = 0.5f;
    into(root, new C_text(attributes(0, 3, 2), block));
    C_text_params turned = textParams({80, 20}, pi / 6, "Ma\xdf 12");
    turned.slant = 0.2f;
    turned.height = 5.0f;
    turned.font = "DIN1";
    into(root, new C_text(attributes(0, 4, 1), turned));
    into(root, new C_field_text(C_text(attributes(0, 1, 1), textParams({150, 10}, 0.0, "nam1"))));
    auto *frame = into(root, new C_group);
    into(frame, new C_field_text(C_text(attributes(0, 1, 1), textParams({150, 20}, 0.0, "date2"))));
    frame->recomputeBox();
    root->growBox(frame);
}

// Labelled symbols: one names the lines seed as its symbol file (the fuzzer runs in the
// repository's folder, so reading it loads a drawing inside a drawing), one a missing file, one
// turned inside a group with the label alone.
void labelledSymbols(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    C_text_params label = textParams({30, 20}, 0.0, "M8@x12");
    into(root, new C_var_text({20, 10}, pi / 4, 3, "tests/fuzz/corpus/drawing_file/lines.kvd",
                              nullptr, label, 2.5, 1.0))
        ->reloadSymbol();
    into(root, new C_var_text({60, 10}, 0.0, 0, "symbols/none.kvd", nullptr,
                              textParams({70, 10}, 0.0, ""), 0.0, 2.0));
    auto *group = into(root, new C_group);
    into(group, new C_var_text({100, 50}, pi, 6, "", nullptr, textParams({90, 50}, pi, "d1"),
                               12.75, 0.5));
    group->recomputeBox();
    root->growBox(group);
}

// Drawing references of both kinds: one names the lines seed (read as a drawing inside the
// drawing), one this seed itself, one a missing file inside a group; a line with an attached
// element puts reference records around the nested reads.
void drawingReferences(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    into(root, new C_drawing_ref({20, 10}, pi / 4, "tests/fuzz/corpus/drawing_file/lines.kvd",
                                 nullptr, "docs/part.pdf", 1.0))
        ->loadDrawing();
    into(root, new C_drawing_ref2({-30, 5}, 0.0,
                                  "tests/fuzz/corpus/drawing_file/drawing-references.kvd",
                                  nullptr, "", 2.0));
    auto attached = std::make_unique<CLINE>(C_point(0, 0), C_point(5, 0));
    drawing.addReferencedElement(attached.get());
    line(root, {0, 0}, {10, 0})->setAttached(std::move(attached));
    auto *group = into(root, new C_group);
    into(group, new C_drawing_ref({100, 50}, pi, "refs/none.kvd", nullptr, "", 0.5));
    group->recomputeBox();
    root->growBox(group);
}

C_dim_record dimensionRecord(uint8_t type, int8_t hv, C_point p1, C_point p2)
{
    C_dim_record r;
    r.type = type;
    r.hv = hv;
    r.p1 = p1;
    r.p2 = p2;
    r.intersection = p1;
    r.lld = 15;
    r.pct = 0.5;
    r.text = "30";
    r.upper = "+0,1";
    r.lower = "-0,1";
    r.suffix = "H7";
    r.note = "1,18";
    r.frameKind = type == 2 ? 1 : 0;
    return r;
}

CDIMENSION *dimension(C_group *group, uint8_t type, int8_t hv, C_point p1, C_point p2)
{
    return into(group, new CDIMENSION(dimensionRecord(type, hv, p1, p2)));
}

// A dimension of every kind; the first measures two lines it refers to, one is chained, one
// an NC dimension with a polar text offset, one a fixed text with the zeros shown.
void dimensions(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    CLINE *a = line(root, {20, 20}, {20, 80});
    CLINE *b = line(root, {60, 20}, {60, 80});
    CDIMENSION *linear = dimension(root, 0, 0x01, {20, 20}, {60, 20});
    C_dim_record &r = *linear->getDimRecord();
    r.e1 = a;
    r.of1 = 1;
    r.e2 = b;
    r.of2 = 1;
    linear->relate(-1, a);
    linear->relate(-1, b);
    dimension(root, 0, 0, {100, 20}, {140, 50});
    dimension(root, 0, 0x10, {100, 100}, {140, 100})->getDimRecord()->arcSpan = pi / 3;
    dimension(root, 1, 0, {200, 20}, {240, 60});
    dimension(root, 2, 0, {300, 50}, {320, 50});
    dimension(root, 4, 0x20, {300, 100}, {340, 100});
    dimension(root, 8, 0, {20, 150}, {60, 150});
    dimension(root, 16, 0, {100, 150}, {140, 190});
    dimension(root, 32, 0, {200, 150}, {240, 150});
    dimension(root, 64, 0, {300, 150}, {300, 150});
    dimension(root, 0x80, 0x02, {20, 250}, {20, 290})->getDimRecord()->axoPlane = 2;
    dimension(root, 0, 0x01, {60, 250}, {100, 250})->getDimRecord()->nc = 2;
    C_dim_record &nc = *dimension(root, 0, 0, {120, 250}, {160, 250})->getDimRecord();
    nc.nc = 4;
    nc.textDirection = pi / 4;
    nc.textDistance = 8;
    C_dim_record &fixed = *dimension(root, 0, 0, {200, 250}, {240, 250})->getDimRecord();
    fixed.text = "ca. 40,0";
    fixed.ps = 0x10;
    fixed.decimals = 0x82;
}

CVARDIM *variableDimension(C_group *group, uint8_t type, C_point p1, C_point p2,
                           uint8_t fixPoint, double value)
{
    auto *v = new CVARDIM;
    *v->getDimRecord() = dimensionRecord(type, 0, p1, p2);
    v->getDimRecord()->intersection = C_point(p1.x, p2.y);
    v->setMarkName("L1");
    v->setFixPoint(fixPoint);
    v->setValue(value);
    return into(group, v);
}

// Variable dimensions of the linear, angle and radius kinds with the elements they drive, and
// one whose stored value is not a number.
void variableDimensions(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    CLINE *side = line(root, {60, 20}, {60, 80});
    CVARDIM *width = variableDimension(root, 0, {20, 20}, {60, 20}, 1, 50);
    width->relate(21, side);
    width->relate(22, side);
    CVARDIM *angle = variableDimension(root, 1, {120, 20}, {100, 60}, 4, 30);
    angle->relate(21, line(root, {100, 20}, {140, 60}));
    CVARDIM *radius = variableDimension(root, 2, {200, 50}, {220, 50}, 2, 25);
    radius->relate(21, into(root, new CARC(C_point(200, 50), 20)));
    variableDimension(root, 0, {20, 150}, {20, 150}, 3, std::nan(""));
}

// A sheet for the punching program: circles with axes carrying tools, one in a tagged group,
// a tagged line, texts, an outline of two pens crossing the sheet's border, an ellipse.
void punchSheet(C_database &drawing)
{
    C_group *root = drawing.getRootGroup();
    into(root, new C_axis_circle(0, 0, 1, 1, C_arc_geometry({20, 40}, 3, 0, 8.0)))
        ->setTag("PIK", "5");
    into(root, new C_axis_circle(0, 0, 1, 1, C_arc_geometry({100, 25}, 3, 0, 8.0)))
        ->setTag("PIK", "32");
    auto *group = into(root, new C_group);
    into(group, new C_axis_circle(0, 0, 1, 1, C_arc_geometry({60, 40}, 2, 0, 8.0)));
    line(group, {55, 40}, {65, 40});
    group->recomputeBox();
    root->growBox(group);
    group->setTag("PIK", "7");
    line(root, {10, 10}, {20, 10})->setTag("PIK", "3");
    into(root, new C_text(textParams({10, 20}, 0.0, "AB\nCD")));
    into(root, new C_text(textParams({50, 10}, 0.5, "WXYZ")));
    line(root, {-20, 5}, {30, 5});
    line(root, {30, 5}, {60, 5});
    arc(root, {60, 15}, 10, 3.5 * pi, pi / 2);
    line(root, {70, 15}, {90, 15}, 0, 3);
    into(root, new CELLIPSE(C_ellipse_geometry({100, 25}, 20, 10, 0.3, 0.0, 8.0)));
}

bool writeDrawing(const std::string &path, T_output_mode outputMode,
                  const std::function<void(C_database &)> &fill)
{
    resetSettings();
    C_database drawing;
    setCurrentDatabase(&drawing);
    nameLayers();
    if (fill)
        fill(drawing);
    const int result = saveDrawing(path.c_str(), outputMode, 0, 0);
    setCurrentDatabase(nullptr);
    return result == 0;
}

bool writeListing(const std::string &path)
{
    resetSettings();
    C_defaults &s = settings();
    nameLayers();
    s.setWritingLayer(7);
    s.getLayerTable().setDimensionLayer(7);
    s.getLayerTable().setHatchLayer(9);
    s.setLayerColor(1, 4);
    s.setLayerColor(2, 12);
    int status = 0;
    {
        C_outstream out(path.c_str(), status);
        if (status == 0)
            s.getLayerTable().writeListing(out, "welle.kvd");
    }
    return status == 0 && !streamWriteFailed();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fuzz::fs::path corpus = fuzz::fs::absolute(argv[1]);
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    fuzz::fs::create_directories(corpus / "drawing_file");
    fuzz::fs::create_directories(corpus / "layer_listing");
    fuzz::fs::create_directories(corpus / "punch_program");

    const std::string drawings = (corpus / "drawing_file").string() + "/";
    const T_output_mode drawingFile = T_output_mode::drawing;
    bool ok = writeDrawing(drawings + "empty.kvd", drawingFile, nullptr) &&
              writeDrawing(drawings + "lines.kvd", drawingFile, lines) &&
              writeDrawing(drawings + "arcs.kvd", drawingFile, arcs) &&
              writeDrawing(drawings + "axis-circles.kvd", drawingFile, axisCircles) &&
              writeDrawing(drawings + "groups.kvd", drawingFile, structure) &&
              writeDrawing(drawings + "markers.kvd", drawingFile, markers) &&
              writeDrawing(drawings + "coordinate-points.kvd", drawingFile, coordinatePoints) &&
              writeDrawing(drawings + "texts.kvd", drawingFile, texts) &&
              writeDrawing(drawings + "hatches.kvd", drawingFile, hatches) &&
              writeDrawing(drawings + "fillets.kvd", drawingFile, fillets) &&
              writeDrawing(drawings + "position-numbers.kvd", drawingFile, positionNumbers) &&
              writeDrawing(drawings + "splines.kvd", drawingFile, splines) &&
              writeDrawing(drawings + "dimensions.kvd", drawingFile, dimensions) &&
              writeDrawing(drawings + "labelled-symbols.kvd", drawingFile, labelledSymbols) &&
              writeDrawing(drawings + "drawing-references.kvd", drawingFile, drawingReferences) &&
              writeDrawing(drawings + "variable-dimensions.kvd", drawingFile, variableDimensions) &&
              writeDrawing(drawings + "version5-lines.kvd", T_output_mode::dxf, lines) &&
              writeDrawing((corpus / "punch_program" / "sheet.kvd").string(), drawingFile, punchSheet) &&
              writeListing((corpus / "layer_listing" / "written.txt").string());
    resetSettings();
    if (!ok)
        std::fprintf(stderr, "%s: a seed could not be written\n", argv[0]);
    return ok ? 0 : 1;
}

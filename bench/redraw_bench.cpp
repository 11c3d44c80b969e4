// Redrawing a drawing of 100 000 lines and arcs into a 1920 x 1080 drawing surface: the whole
// drawing, and a zoom into a corner that shows 1 % of it. And a drawing of 500 000 elements whose
// circles with centre lines each have the text of a dimension on an arm, drawn whole; and the area
// of one group of 100 amid 500 000 elements drawn again, as after an undo.

#include "bench_drawing.h"

#include "database/group.h"
#include "dimension/dimension.h"
#include "elements/axis_circle.h"
#include "surfaces/subscreen.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int elementCount = 100000;

C_box drawingBox(C_database &database)
{
    C_box box;
    database.getRootGroup()->recomputeBox();
    database.getRootGroup()->getBox(box);
    return box;
}

void redraw(benchmark::State &state, double shownFraction)
{
    C_current_drawing drawing;
    fillDrawing(drawing.database, elementCount);
    const C_box all = drawingBox(drawing.database);
    const C_point size = all.max - all.min;
    const C_box window(all.min, all.min + C_point(size.x * shownFraction, size.y * shownFraction));

    C_subscreen surface(nullptr, 0, 0, 1920, 1080);
    surface.setWindow(window, 1);
    const C_box shown = surface.getWindow();
    for (auto _ : state) {
        surface.clear();
        drawing.database.redrawRegion(&surface, shown);
    }
    state.SetItemsProcessed(state.iterations() * elementCount);
}

void BM_FullRedraw(benchmark::State &state)
{
    redraw(state, 1.0);
}

// A tenth of the width and of the height.
void BM_CornerRedraw(benchmark::State &state)
{
    redraw(state, 0.1);
}

constexpr int largeCount = 500000;
constexpr int crossCount = 10000;

// Each centre cross breaks at the text lying on its arm: the texts are looked up among all the
// drawing's dimensions for every cross drawn.
void BM_CentreLinesAmongDimensionTexts(benchmark::State &state)
{
    C_current_drawing drawing;
    fillDrawing(drawing.database, largeCount - 2 * crossCount);
    for (int i = 0; i < crossCount; ++i) {
        const C_point at(10.0 * (i % 100), 10.0 * (i / 100));
        C_geometric *none = nullptr;
        auto *dimension = new CDIMENSION(none, none, at, at + C_point(6, 0), at + C_point(0, 2));
        drawing.database.add(dimension);
        C_box text;
        dimension->getTextGap(text);
        drawing.database.add(new C_axis_circle((text.min + text.max) * 0.5, 3.0));
    }
    const C_box all = drawingBox(drawing.database);
    C_subscreen surface(nullptr, 0, 0, 1920, 1080);
    surface.setWindow(all, 1);
    const C_box shown = surface.getWindow();
    for (auto _ : state) {
        surface.clear();
        drawing.database.redrawRegion(&surface, shown);
    }
    state.SetItemsProcessed(state.iterations() * largeCount);
}

// What the canvas draws again after an undo or redo of an edit in one group of 100 amid 500 000
// elements, the whole drawing shown: the area of the group.
void BM_RedrawOneGroupArea(benchmark::State &state)
{
    C_current_drawing drawing;
    fillDrawing(drawing.database, largeCount);
    C_subscreen surface(nullptr, 0, 0, 1920, 1080);
    surface.setWindow(drawingBox(drawing.database), 1);
    C_group_iterator members(drawing.database.getRootGroup());
    C_geometric *group = members.next();
    for (int i = 0; i < largeCount / 200; ++i)
        group = members.next();
    C_box area;
    group->getBox(area);
    for (auto _ : state) {
        surface.eraseRect(area);
        drawing.database.redrawRegion(&surface, area);
    }
}

} // namespace

BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CornerRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CentreLinesAmongDimensionTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawOneGroupArea)->Unit(benchmark::kMillisecond);

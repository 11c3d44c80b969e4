// Redrawing a drawing of 100 000 lines and arcs into a 1920 x 1080 drawing surface: the whole
// drawing, and a zoom into a corner that shows 1 % of it.

#include "bench_drawing.h"

#include "database/group.h"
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

} // namespace

BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CornerRedraw)->Unit(benchmark::kMillisecond);

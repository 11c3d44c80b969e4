// Hatching: the lines of a 1000 x 1000 square with 20 round islands at spacing 1 and 45 degrees,
// and the closed-contour search around a point in a drawing of 100 000 elements.

#include "bench_drawing.h"

#include "inputs/contour_search.h"
#include "annotation/hatch.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"

#include <benchmark/benchmark.h>

#include <numbers>

namespace {

void addLine(C_element_list &list, C_point a, C_point b)
{
    list.append(new CLINE(a, b));
}

void BM_HatchSquareWithIslands(benchmark::State &state)
{
    C_current_drawing drawing;
    C_element_list boundary;
    addLine(boundary, {0, 0}, {1000, 0});
    addLine(boundary, {1000, 0}, {1000, 1000});
    addLine(boundary, {1000, 1000}, {0, 1000});
    addLine(boundary, {0, 1000}, {0, 0});
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            boundary.append(new CARC(C_point(100 + 200 * i, 125 + 250 * j), 60.0));
    C_hatch_params params;
    params.distance = 1.0;
    params.angle = std::numbers::pi / 4;
    C_hatch hatch(params, boundary, false);
    boundary.clear();
    for (auto _ : state) {
        hatch.clearContours();
        hatch.generateLines();
        benchmark::DoNotOptimize(hatch.getSegmentCount());
    }
    state.counters["segments"] = hatch.getSegmentCount();
}

// A rectangle beside the 100 000 elements (argument 0) or in the middle of them (1), where the
// walk follows the face of the crossing elements around the picked point.
void BM_ContourSearchAmongManyElements(benchmark::State &state)
{
    C_current_drawing drawing;
    fillDrawing(drawing.database, 100000);
    C_database &database = drawing.database;
    const double x0 = state.range(0) == 0 ? 1100 : 450;
    const double y0 = state.range(0) == 0 ? 100 : 450;
    auto *bottom = new CLINE(C_point(x0, y0), C_point(x0 + 200, y0));
    database.add(bottom);
    database.add(new CLINE(C_point(x0 + 200, y0), C_point(x0 + 200, y0 + 200)));
    database.add(new CLINE(C_point(x0 + 200, y0 + 200), C_point(x0, y0 + 200)));
    database.add(new CLINE(C_point(x0, y0 + 200), C_point(x0, y0)));
    database.getRootGroup()->recomputeBox();
    int found = 0;
    for (auto _ : state) {
        C_element_list area;
        int error = 0;
        C_string text;
        {
            C_contour_search search(&database, bottom, C_point(x0 + 100, y0), 1, &area, &error,
                                    &text, contourTypes());
        }
        found = area.count();
        area.deleteAll();
    }
    state.counters["pieces"] = found;
}

} // namespace

BENCHMARK(BM_HatchSquareWithIslands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourSearchAmongManyElements)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

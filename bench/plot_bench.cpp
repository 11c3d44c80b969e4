// Plotting into an HP-GL/2 plot file: 500 000 solid segments drawn straight into the device,
// and a drawing of 500 000 lines and arcs plotted through the element store's pen passes.

#include "bench_drawing.h"

#include "database/group.h"
#include "devices/hpgl2_plotter.h"
#include "foundation/geometry_records.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr int elementCount = 500000;

C_plot_params paramsFor(const C_box &window, const std::string &file)
{
    C_plot_params params;
    params.window = window;
    params.origin = window.min;
    params.fileName = file.c_str();
    return params;
}

void BM_PlotSegments(benchmark::State &state)
{
    const std::string file = std::string(std::getenv("TMPDIR")) + "/segments.plt";
    const C_pen_record pen{1, 0, 1, 1};
    for (auto _ : state) {
        // A device is made and destroyed in each pass, so its set-up and tear-down count in the
        // time along with the segments, and the passes share one path.
        C_hpgl2plotter device(paramsFor(C_box(0, 0, 1000, 1000), file));
        for (int i = 0; i < elementCount; ++i) {
            // The two coordinates wrap at 1000 separately, which spreads the starts over the
            // window: i = 3000 gives 1110 and 330, so the segment runs from (110, 330) to (113.5,
            // 332.25). Starts stay below 1000, but an end may pass the window's edge by less than
            // 3.5 in x and 2.25 in y.
            const C_point p(std::fmod(i * 0.37, 1000.0), std::fmod(i * 0.11, 1000.0));
            device.segment(C_line_geometry(p, p + C_point(3.5, 2.25)), pen, 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * elementCount);
}

void BM_PlotDrawing(benchmark::State &state)
{
    const std::string file = std::string(std::getenv("TMPDIR")) + "/drawing.plt";
    C_current_drawing drawing;
    fillDrawing(drawing.database, elementCount);
    C_box all;
    // The box is recomputed before it is read, since it becomes the plot window; both happen once,
    // outside the timed loop.
    drawing.database.getRootGroup()->recomputeBox();
    drawing.database.getRootGroup()->getBox(all);
    for (auto _ : state) {
        C_hpgl2plotter device(paramsFor(all, file));
        drawing.database.plotWindow(&device, all.min, all.max);
    }
    state.SetItemsProcessed(state.iterations() * elementCount);
}

} // namespace

BENCHMARK(BM_PlotSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotDrawing)->Unit(benchmark::kMillisecond);

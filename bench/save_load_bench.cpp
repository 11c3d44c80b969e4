// Saving and loading a drawing of 100 000 lines and arcs held in 1000 groups of 100.

#include "bench_drawing.h"

#include "database/drawing_file.h"
#include "elements/element_classes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int elementCount = 100000;

// Set by main while the benchmarks run, because a benchmark function receives nothing but its
// state; it points to main's local root and owns nothing.
C_temp_root *tempRoot = nullptr;

void reportFile(benchmark::State &state, const std::string &path)
{
    state.SetItemsProcessed(state.iterations() * elementCount);
    // The size is read from disk, so the file must have been written before this is called.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_SaveDrawing(benchmark::State &state)
{
    C_current_drawing drawing;
    fillDrawing(drawing.database, elementCount);
    const std::string path = tempRoot->file("save.kvd");
    for (auto _ : state) {
        if (saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0) != 0) {
            state.SkipWithError("saveDrawing failed");
            return;
        }
    }
    reportFile(state, path);
}

void BM_LoadDrawing(benchmark::State &state)
{
    const std::string path = tempRoot->file("load.kvd");
    {
        // The source drawing lives only in this block: it is gone before the loop makes the
        // drawings to load into, and its saving stays untimed.
        C_current_drawing source;
        fillDrawing(source.database, elementCount);
        if (saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0) != 0) {
            state.SkipWithError("saveDrawing failed");
            return;
        }
    }
    int loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass loads into a fresh drawing, made while the clock stands still.
        auto drawing = std::make_unique<C_current_drawing>();
        state.ResumeTiming();
        const int answer = loadDrawing(path.c_str(), nullptr);
        state.PauseTiming();
        if (answer != 0) {
            state.SkipWithError("loadDrawing failed");
            return;
        }
        loaded = drawing->database.countElements();
        // Destroyed by hand while the clock is paused; left to the end of the loop body, the
        // drawing would go after ResumeTiming and count as loading time.
        drawing.reset();
        state.ResumeTiming();
    }
    reportFile(state, path);
    // The elements, the groups and the root.
    state.counters["elements_loaded"] = loaded;
}

} // namespace

BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    registerGeometricElements();
    C_temp_root root;
    tempRoot = &root;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared while root still exists, so the pointer is not left dangling.
    tempRoot = nullptr;
    return 0;
}

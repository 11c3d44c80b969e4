// Selecting the whole of a drawing of 500 000 lines and arcs twice with a window, as the
// window selection command does: the second window adds its elements to the selection, which
// merges the two and keeps each element once.

#include "bench_drawing.h"

#include "inputs/selection_steps.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "inputs/selection_checks.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int elementCount = 500000;

// Every element of the sheet joins the selection.
void selectWholeSheet(C_database &database)
{
    C_element_list found;
    database.selectByWindow(C_box(-1e6, -1e6, 1e6, 1e6), found, 0, database.getRootGroup(),
                            typeSetAll);
    C_asm_data data;
    addFoundElements(&data, found);
    A_add_to_selection().DoIt(&data, C_point(0, 0), 1002);
    data.clear();
}

void BM_SelectAllTwice(benchmark::State &state)
{
    C_current_drawing drawing;
    fillDrawing(drawing.database, elementCount);
    drawing.database.setGroupsOpen();
    for (auto _ : state) {
        selectWholeSheet(drawing.database);
        selectWholeSheet(drawing.database);
        state.PauseTiming();
        if (drawing.database.getTmpList().count() != elementCount)
            state.SkipWithError("the selection does not hold every element once");
        drawing.database.clearTmpList();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * elementCount);
}

} // namespace

BENCHMARK(BM_SelectAllTwice)->Unit(benchmark::kMillisecond);

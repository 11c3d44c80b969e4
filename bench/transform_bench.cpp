// Moving a selection of 100 000 lines and arcs: one step of the move command, which transforms
// every element and brings dependants up to date, and that step with the state the drawing
// history records after it. The benchmarks give the time per step; "transform_bench once
// [COUNT]" times a single step, its state, the undo to the state before and the record after an
// input that changed nothing, then the record, memory, undo and redo of one element moved, of
// one element deleted and of one line put in, in a fresh process.

#include "drafting/transforms/selection_transform_steps.h"
#include "bench_drawing.h"
#include "controller/asm_data.h"
#include "controller/drawing_history.h"
#include "database/group.h"
#include "elements/element_classes.h"
#include "elements/line.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int elementCount = 100000;

// Every line and arc of the drawing becomes selected.
void selectAll(C_database &database)
{
    C_group_deep_iterator walk(database.getRootGroup());
    while (C_geometric *element = walk.next()) {
        if (element->type() == C_group::typeCode)
            continue;
        database.getTmpList().append(element);
        element->putInList();
    }
}

// One move of the selection by (dx, 0).
void moveOnce(double dx)
{
    C_asm_data data;
    data.pushPoint(C_point(0, 0));
    data.pushPoint(C_point(dx, 0));
    data.pushPoint(C_point(dx, 0));
    A_move_selection().DoIt(&data, C_point(dx, 0), 1002);
}

void BM_MoveSelection(benchmark::State &state)
{
    C_current_drawing drawing;
    fillDrawing(drawing.database, elementCount);
    selectAll(drawing.database);
    double dx = 1.0;
    for (auto _ : state) {
        moveOnce(dx);
        dx = -dx;
    }
    drawing.database.getTmpList().clear();
    state.SetItemsProcessed(state.iterations() * elementCount);
}

void BM_MoveSelectionAndRecordState(benchmark::State &state)
{
    C_current_drawing drawing;
    fillDrawing(drawing.database, elementCount);
    selectAll(drawing.database);
    drawingHistory().record();
    double dx = 1.0;
    for (auto _ : state) {
        moveOnce(dx);
        drawingHistory().record();
        dx = -dx;
    }
    drawing.database.getTmpList().clear();
    drawingHistory().clear();
    state.SetItemsProcessed(state.iterations() * elementCount);
}

double millisecondsSince(std::chrono::steady_clock::time_point &start)
{
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double, std::milli>(now - start).count();
    start = now;
    return elapsed;
}

// The line or arc in the middle of the drawing.
C_geometric *middleElement(C_database &database, int count)
{
    C_group_deep_iterator walk(database.getRootGroup());
    int seen = 0;
    while (C_geometric *element = walk.next())
        if (element->type() != C_group::typeCode && ++seen > count / 2)
            return element;
    return nullptr;
}

// The edit and its record, the memory the history takes for it, and the undo and redo of it,
// printed under the name.
template <class Edit> void timeEdit(const char *name, Edit edit)
{
    const size_t bytes = drawingHistory().getBytes();
    auto start = std::chrono::steady_clock::now();
    edit();
    drawingHistory().record();
    const double record = millisecondsSince(start);
    const size_t added = drawingHistory().getBytes() - bytes;
    drawingHistory().undo();
    const double undo = millisecondsSince(start);
    drawingHistory().redo();
    const double redo = millisecondsSince(start);
    std::printf(" %s_ms %.3f %s_bytes %zu %s_undo_ms %.3f %s_redo_ms %.3f", name, record, name,
                added, name, undo, name, redo);
}

// One element moved in place amid the drawing, one deleted there and one line put in, each with
// its record, memory, undo and redo; then how many undos and redos read the drawing whole.
void timeOneElementEdits(C_database &database, int count)
{
    // Back to the last state, so that the edit drops no redo state and the memory it adds is
    // its own.
    drawingHistory().redo();
    C_matrix shift;
    shift.setTranslation(C_point(1.0, 0.0));
    C_geometric *moved = middleElement(database, count);
    timeEdit("one_move", [&] { moved->transform(shift); });
    C_geometric *erased = middleElement(database, count);
    timeEdit("one_delete", [&] { database.erase(erased); });
    timeEdit("one_insert",
             [&] { database.add(new CLINE(C_point(-5.0, -5.0), C_point(-1.0, -2.0))); });
    std::printf(" whole_reads %zu", drawingHistory().getWholeReads());
}

int timeOnce(int count)
{
    {
        C_current_drawing drawing;
        fillDrawing(drawing.database, count);
        selectAll(drawing.database);
        drawingHistory().record();
        auto start = std::chrono::steady_clock::now();
        moveOnce(1.0);
        const double move = millisecondsSince(start);
        drawingHistory().record();
        const double record = millisecondsSince(start);
        drawingHistory().undo();
        const double undo = millisecondsSince(start);
        // An input that changed nothing, as most clicks and keys of a command are.
        drawingHistory().record();
        const double unchanged = millisecondsSince(start);
        std::printf("move_ms %.3f state_ms %.3f undo_ms %.3f unchanged_ms %.3f state_bytes %zu "
                    "history_bytes %zu",
                    move, record, undo, unchanged, drawingHistory().getStateSize(),
                    drawingHistory().getBytes());
        drawing.database.getTmpList().clear();
        timeOneElementEdits(drawing.database, count);
        std::printf("\n");
    }
    drawingHistory().clear();
    return 0;
}

} // namespace

BENCHMARK(BM_MoveSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSelectionAndRecordState)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    std::setlocale(LC_NUMERIC, "C");
    C_temp_root root;
    // The undo reads the drawing's state back.
    registerGeometricElements();
    if (argc > 1 && std::strcmp(argv[1], "once") == 0)
        return timeOnce(argc > 2 ? std::atoi(argv[2]) : elementCount);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

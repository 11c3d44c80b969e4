// The undo history of a large drawing walked as a user walks it, in a fresh process:
// "history_walk [COUNT [EDITS]]" fills COUNT (default 500 000) lines and arcs, makes EDITS
// (default 10) edits of each kind, each on 100 elements at random places (moved, deleted, 100
// lines added, put on another layer), records the drawing after each as the controller does
// after an input, then undoes all of them and redoes all of them. It prints for each kind the
// median and most time of the record and the history's memory per edit, the median and most
// time of an undo and of a redo, how many of them read the drawing whole, and whether both ends
// of the walk give their drawings back byte for byte.

#include "bench_drawing.h"
#include "controller/asm_data.h"
#include "controller/drawing_history.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "drafting/transforms/selection_transform_steps.h"
#include "elements/element_classes.h"
#include "elements/line.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int defaultCount = 500000;
constexpr int defaultEdits = 10;
constexpr int touched = 100;

// The milliseconds the work takes.
template <class Work> double millisecondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The drawing as the history writes it.
std::string stateOf(C_database &database)
{
    std::string bytes;
    C_outstream out(bytes);
    writeDrawingState(database, out);
    return bytes;
}

struct C_times
{
    std::vector<double> values;

    void add(double value) { values.push_back(value); }
    double median()
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }
    double most() const
    {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    }
};

class C_walk
{
public:
    C_walk(C_database &database, unsigned seed) : database(database), random(seed)
    {
        C_group_deep_iterator walk(database.getRootGroup());
        while (C_geometric *element = walk.next())
            if (element->type() != C_group::typeCode)
                elements.push_back(element);
    }

    // Edits of the kind, each recorded; prints the record times and the memory per edit.
    void edit(const char *kind, int count, const std::function<void()> &change)
    {
        C_times records;
        const size_t bytes = drawingHistory().getBytes();
        for (int i = 0; i < count; ++i)
            records.add(millisecondsOf([&] {
                change();
                drawingHistory().record();
            }));
        std::printf("%s_record_ms %.3f %s_record_most_ms %.3f %s_bytes_per_edit %zu\n", kind,
                    records.median(), kind, records.most(), kind,
                    (drawingHistory().getBytes() - bytes) / static_cast<size_t>(count));
    }

    // 100 elements at random places become the selection.
    void selectSome()
    {
        database.getTmpList().clear();
        for (int i = 0; i < touched; ++i) {
            C_geometric *element = elements[random() % elements.size()];
            if (!element->isInList()) {
                database.getTmpList().append(element);
                element->putInList();
            }
        }
    }
    void clearSelection()
    {
        while (C_geometric *element = database.getTmpList().get())
            element->putOutList();
    }

    void moveSome()
    {
        selectSome();
        C_asm_data data;
        const C_point by(0.5, 0.25);
        data.pushPoint(C_point(0, 0));
        data.pushPoint(by);
        data.pushPoint(by);
        A_move_selection().DoIt(&data, by, 1002);
        clearSelection();
    }
    void deleteSome()
    {
        for (int i = 0; i < touched && !elements.empty(); ++i) {
            const size_t at = random() % elements.size();
            database.erase(elements[at]);
            elements[at] = elements.back();
            elements.pop_back();
        }
    }
    void addSome()
    {
        for (int i = 0; i < touched; ++i) {
            const C_point from((random() % 10000) * 0.1, (random() % 10000) * 0.1);
            database.add(new CLINE(from, from + C_point(2.0, 1.0)));
        }
    }
    void layerOfSome()
    {
        selectSome();
        database.setLayerOfTmpList(static_cast<uint8_t>(2 + random() % 200));
        clearSelection();
    }

private:
    C_database &database;
    std::mt19937 random;
    std::vector<C_geometric *> elements;
};

// Every step one way, timed; the drawing at the end, byte for byte the one expected.
bool walkAll(const char *name, size_t steps, bool (C_drawing_history::*step)(),
             const std::string &expected, C_database &database)
{
    C_times times;
    for (size_t i = 0; i < steps; ++i)
        times.add(millisecondsOf([&] { (drawingHistory().*step)(); }));
    std::printf("%s_ms %.3f %s_most_ms %.3f\n", name, times.median(), name, times.most());
    return stateOf(database) == expected;
}

int walkOnce(int count, int edits)
{
    {
        C_current_drawing drawing;
        fillDrawing(drawing.database, count);
        drawingHistory().record();
        const std::string first = stateOf(drawing.database);
        C_walk walk(drawing.database, 1);
        walk.edit("move", edits, [&] { walk.moveSome(); });
        walk.edit("delete", edits, [&] { walk.deleteSome(); });
        walk.edit("add", edits, [&] { walk.addSome(); });
        walk.edit("layer", edits, [&] { walk.layerOfSome(); });
        const std::string last = stateOf(drawing.database);
        const size_t steps = drawingHistory().stateCount() - 1;
        const size_t wholeReads = drawingHistory().getWholeReads();
        const bool back = walkAll("undo", steps, &C_drawing_history::undo, first, drawing.database);
        const bool forth =
            walkAll("redo", steps, &C_drawing_history::redo, last, drawing.database);
        std::printf("steps %zu whole_reads %zu history_bytes %zu byte_for_byte %s\n", steps,
                    drawingHistory().getWholeReads() - wholeReads, drawingHistory().getBytes(),
                    back && forth ? "yes" : "no");
        drawing.database.getTmpList().clear();
    }
    drawingHistory().clear();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_NUMERIC, "C");
    C_temp_root root;
    // The undo reads the drawing's state back.
    registerGeometricElements();
    return walkOnce(argc > 1 ? std::atoi(argv[1]) : defaultCount,
                    argc > 2 ? std::max(1, std::atoi(argv[2])) : defaultEdits);
}

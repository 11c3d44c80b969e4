// Saving and loading a drawing of 100 000 lines and arcs held in 1000 groups of 100.

#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/settings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int groupCount = 1000;
constexpr int groupSize = 100;
constexpr int elementCount = groupCount * groupSize;

// The settings, the user folder and the drawing file live in a fresh temporary folder, removed
// at the end; the installation is the source tree.
class C_temp_root
{
public:
    C_temp_root()
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "tolvix-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        root = pattern;
        std::filesystem::create_directories(root / "home");
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("KVD_USERDIR", (root / "user").c_str(), 1);
        setenv("TMPDIR", root.c_str(), 1);
        setenv("TOLVIX", TOLVIX_SOURCE_DIR, 1);
    }
    ~C_temp_root()
    {
        resetSettings();
        // The settings made the user folder below root the current folder.
        std::filesystem::current_path(root.parent_path());
        std::filesystem::remove_all(root);
    }
    std::string file(const char *name) const { return (root / name).string(); }

private:
    std::filesystem::path root;
};

C_temp_root *tempRoot = nullptr;

// A fresh store, current while it lives.
class C_current_drawing
{
public:
    C_current_drawing()
    {
        setCurrentDatabase(nullptr);
        setCurrentDatabase(&database);
    }
    ~C_current_drawing() { setCurrentDatabase(nullptr); }
    C_current_drawing(const C_current_drawing &) = delete;
    C_current_drawing &operator=(const C_current_drawing &) = delete;

    C_database database;
};

void addMember(C_group *group, C_geometric *element)
{
    element->link(group);
    group->growBox(element);
}

// Half lines, half arcs, spread over a sheet of 1000 x 1000.
void fillDrawing(C_database &database)
{
    for (int g = 0; g < groupCount; ++g) {
        auto *group = new C_group;
        group->link(database.getRootGroup());
        const C_point corner((g % 40) * 25.0, (g / 40) * 40.0);
        for (int i = 0; i < groupSize; ++i) {
            const double t = i * 0.37;
            const C_point p = corner + C_point(std::fmod(t * 7.3, 20.0), std::fmod(t * 3.1, 30.0));
            if (i % 2 == 0)
                addMember(group, new CLINE(p, p + C_point(3.0 + std::cos(t), 2.0 + std::sin(t))));
            else
                addMember(group, new CARC(C_arc_geometry(p, 1.0 + i * 0.05, t, 1.0 + i * 0.04)));
        }
        database.getRootGroup()->growBox(group);
    }
}

void reportFile(benchmark::State &state, const std::string &path)
{
    state.SetItemsProcessed(state.iterations() * elementCount);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_SaveDrawing(benchmark::State &state)
{
    C_current_drawing drawing;
    fillDrawing(drawing.database);
    const std::string path = tempRoot->file("save.kvd");
    for (auto _ : state) {
        if (saveDrawing(path.c_str(), 1, 0, 0) != 0) {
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
        C_current_drawing source;
        fillDrawing(source.database);
        if (saveDrawing(path.c_str(), 1, 0, 0) != 0) {
            state.SkipWithError("saveDrawing failed");
            return;
        }
    }
    int loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<C_current_drawing>();
        state.ResumeTiming();
        const int answer = loadDrawing(path.c_str(), nullptr);
        state.PauseTiming();
        if (answer != 0) {
            state.SkipWithError("loadDrawing failed");
            return;
        }
        loaded = drawing->database.countElements();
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
    C_temp_root root;
    tempRoot = &root;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tempRoot = nullptr;
    return 0;
}

/*
 * Gives a benchmark its surroundings and its data. The constructor points HOME, KVD_USERDIR and
 * TMPDIR into a fresh folder, which affects only what reads them afterwards; the destructor resets
 * the settings, leaves the folder and deletes it. The fill computes positions from the indices,
 * without random numbers, so equal counts give equal geometry.
 */
#include "bench_drawing.h"

#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int groupSize = 100;

void addMember(C_group *group, C_geometric *element)
{
    element->link(group);
    group->growBox(element);
}

} // namespace

C_temp_root::C_temp_root()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // mkdtemp writes the final name over the six X's, so root is taken from the string only after
    // the call.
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

C_temp_root::~C_temp_root()
{
    resetSettings();
    // The settings made the user folder below root the current folder.
    std::filesystem::current_path(root.parent_path());
    std::filesystem::remove_all(root);
}

void fillDrawing(C_database &database, int elementCount)
{
    for (int g = 0; g * groupSize < elementCount; ++g) {
        auto *group = new C_group;
        group->link(database.getRootGroup());
        // Forty groups make a row: g = 41 is column 1, row 1, with its corner at (25, 40).
        const C_point corner((g % 40) * 25.0, (g / 40) * 40.0);
        // The last group takes the rest: 250 elements give 100, 100 and 50.
        const int size = std::min(groupSize, elementCount - g * groupSize);
        for (int i = 0; i < size; ++i) {
            const double t = i * 0.37;
            const C_point p = corner + C_point(std::fmod(t * 7.3, 20.0), std::fmod(t * 3.1, 30.0));
            if (i % 2 == 0)
                addMember(group, new CLINE(p, p + C_point(3.0 + std::cos(t), 2.0 + std::sin(t))));
            else
                addMember(group, new CARC(C_arc_geometry(p, 1.0 + i * 0.05, t, 1.0 + i * 0.04)));
        }
        // Only now have all the members grown the group's box.
        database.getRootGroup()->growBox(group);
    }
}

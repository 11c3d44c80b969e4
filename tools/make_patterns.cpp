// Writes the pattern drawings of the installation, which the pattern fill lays in tiles over a
// contour: each is a few lines whose box is one tile.
//
//     make_patterns lib/muster
//
// The settings and the user folder of the run are those of a fresh installation in a temporary
// folder; the save dates in the drawings are the time of the run.

#include "database/group.h"
#include "drawing_generator.h"
#include "elements/element_classes.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace {

namespace fs = std::filesystem;

struct C_segment
{
    C_point from, to;
};

bool writePattern(const fs::path &path, std::initializer_list<C_segment> segments)
{
    return generator::writeDrawing(path, [segments](C_database &drawing) {
        for (const C_segment &s : segments)
            drawing.add(new CLINE(s.from, s.to));
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <pattern folder>\n", argv[0]);
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    if (!generator::useTemporaryFolders("tolvix-patterns-XXXXXX")) {
        std::perror("make_patterns: no temporary folder");
        return 1;
    }
    fs::create_directories(folder);
    registerGeometricElements();
    // Brickwork of 20 x 5 bricks, every other row shifted by half a brick.
    const bool ok =
        writePattern(folder / "ziegel.kvd", {{{0, 0}, {20, 0}}, {{0, 5}, {20, 5}},
                                             {{0, 0}, {0, 5}}, {{10, 5}, {10, 10}}}) &&
        // Squares of 10.
        writePattern(folder / "karo.kvd", {{{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}}) &&
        // Diamonds of 10 across.
        writePattern(folder / "raute.kvd", {{{0, 5}, {5, 10}}, {{5, 10}, {10, 5}},
                                            {{10, 5}, {5, 0}}, {{5, 0}, {0, 5}}});
    resetSettings();
    if (!ok)
        std::fprintf(stderr, "%s: a pattern could not be written\n", argv[0]);
    return ok ? 0 : 1;
}

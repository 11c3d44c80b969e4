// Writes the pattern drawings of the installation, which the pattern fill lays in tiles over a
// contour: each is a few lines whose box is one tile.
//
//     make_patterns lib/muster
//
// The settings and the user folder of the run are those of a fresh installation in a temporary
// folder; the save dates in the drawings are the time of the run.

#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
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
    resetSettings();
    C_database drawing;
    setCurrentDatabase(&drawing);
    for (const C_segment &s : segments)
        drawing.add(new CLINE(s.from, s.to));
    const int result = saveDrawing(path.c_str(), 1, 0, 0);
    setCurrentDatabase(nullptr);
    return result == 0;
}

// A fresh user folder and home below the temporary folder, so the run leaves the user's alone;
// they go again when the run ends.
fs::path &runFolder()
{
    static fs::path folder;
    return folder;
}

void removeRunFolder()
{
    std::error_code ignored;
    fs::remove_all(runFolder(), ignored);
}

bool useTemporaryFolders()
{
    std::string pattern = (fs::temp_directory_path() / "tolvix-patterns-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return false;
    const fs::path &root = runFolder() = pattern;
    std::atexit(removeRunFolder);
    fs::create_directories(root / "user");
    setenv("HOME", root.c_str(), 1);
    setenv("KVD_USERDIR", (root / "user").c_str(), 1);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <pattern folder>\n", argv[0]);
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    if (!useTemporaryFolders()) {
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

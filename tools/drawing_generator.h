#pragma once

// What the generators of drawings in lib/ share: the run in a fresh installation, with a user
// folder and home below a new temporary folder, so the run leaves the user's alone (they go
// again when the run ends), and the drawing written with the program's own writer.

#include "database/database.h"
#include "database/drawing_file.h"
#include "settings/settings.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace generator {

inline std::filesystem::path &runFolder()
{
    static std::filesystem::path folder;
    return folder;
}

inline void removeRunFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(runFolder(), ignored);
}

// The folder is made from the pattern, whose name ends in "XXXXXX"; false when it cannot be.
inline bool useTemporaryFolders(const char *pattern)
{
    std::string name = (std::filesystem::temp_directory_path() / pattern).string();
    if (!mkdtemp(name.data()))
        return false;
    const std::filesystem::path &root = runFolder() = name;
    std::atexit(removeRunFolder);
    std::filesystem::create_directories(root / "user");
    setenv("HOME", root.c_str(), 1);
    setenv("KVD_USERDIR", (root / "user").c_str(), 1);
    return true;
}

// A new drawing filled by fill, saved under the settings of a fresh installation; false when it
// could not be written.
inline bool writeDrawing(const std::filesystem::path &path,
                         const std::function<void(C_database &)> &fill)
{
    resetSettings();
    C_database drawing;
    setCurrentDatabase(&drawing);
    fill(drawing);
    const int result = saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0);
    setCurrentDatabase(nullptr);
    return result == 0;
}

} // namespace generator

#include "settings/file_folders.h"

#include <filesystem>
#include <system_error>

namespace {
C_file_folders folders;
} // namespace

C_file_folders &fileFolders()
{
    return folders;
}

void resetFileFolders()
{
    folders = C_file_folders();
}

void deleteOwnLockFiles(C_file_folders &folders)
{
    C_string path = folders.ownLockFile;
    // Without a name there is no lock; ".$$$" alone would name a file in the working folder.
    if (path.length() == 0)
        return;
    for (int suffixes = 0; suffixes <= 3; ++suffixes) {
        std::error_code ignored;
        std::filesystem::remove(path.c_str(), ignored);
        path += ".$$$";
    }
    folders.ownLockFile = C_string();
}

#include "settings/file_folders.h"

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

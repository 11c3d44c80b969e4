/*
 * Locates the user, temporary and installation folders and answers questions about paths in the
 * file system. Failures come back as an empty string or false, mostly through error codes instead
 * of exceptions. The user and temporary folders follow environment variables when these hold a
 * value, else a default. Entering a folder changes the working folder of the whole process, on
 * which relative paths in the other functions depend.
 */
#include "platform/folders.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *homeFolder()
{
    if (const char *home = environmentValue("HOME"))
        return home;
    // The entry lies in storage that a later getpwuid may overwrite, so the result has to be
    // copied at once.
    const passwd *entry = getpwuid(getuid());
    return entry ? entry->pw_dir : "";
}

// The installation's library folder is recognised by its message catalogue, so that a system
// folder such as /usr/lib is never taken for it.
bool holdsLibFolder(const std::filesystem::path &folder)
{
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "lib" / "messages_qt", error);
}

} // namespace

// A variable set to nothing counts as unset. The pointer leads into the environment itself and
// holds only until the variable is changed.
const char *environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

C_string makeUniqueFile(const char *pattern)
{
    std::string name = pattern;
    // mkstemp replaces the XXXXXX that must end the pattern and creates the file, which reserves
    // the name. The empty file stays behind for the caller to use and delete.
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return C_string();
    close(descriptor);
    return name.c_str();
}

C_string tempFolder()
{
    const char *base = environmentValue("TMPDIR");
    C_string folder = C_string(base ? base : "/tmp") + "/tolvix-" + std::to_string(getuid()).c_str();
    // For user 1000 without TMPDIR this is /tmp/tolvix-1000, open to that user alone. A name that
    // already exists is accepted here and checked below.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return C_string();
    // lstat: a symbolic link planted under that name is refused like any other stranger.
    struct stat status;
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != getuid())
        return C_string();
    return folder;
}

C_string userFolderLocation()
{
    if (const char *folder = environmentValue("KVD_USERDIR"))
        return C_string(folder);
    return C_string(homeFolder()) + "/Tolvix";
}

C_string installationFolderLocation()
{
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Climbs from the program's own folder: /opt/x/bin/prog tries /opt/x/bin, /opt/x and /opt.
        // The root has no relative path and ends the loop, leaving the source folder set at build
        // time.
        for (std::filesystem::path folder = executable.parent_path();
             folder.has_relative_path(); folder = folder.parent_path()) {
            if (holdsLibFolder(folder))
                return C_string(folder.c_str());
        }
    }
    return C_string(TOLVIX_SOURCE_DIR);
}

C_string enterFolder(const C_string &folder)
{
    std::error_code error;
    std::filesystem::current_path(folder.c_str(), error);
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? folder : C_string(current.c_str());
}

C_string currentFolder()
{
    std::error_code error;
    return C_string(std::filesystem::current_path(error).c_str());
}

C_string fullFolderPath(const C_string &folder)
{
    if (!isFolder(folder))
        return C_string();
    const C_string working = currentFolder();
    // The full path is found by entering the folder and asking where the process then stands, so
    // the former working folder must be entered again afterwards.
    const C_string full = enterFolder(folder);
    enterFolder(working);
    return full;
}

bool pathExists(const C_string &path)
{
    std::error_code error;
    return std::filesystem::exists(path.c_str(), error);
}

bool isReadOnlyFile(const C_string &path)
{
    using std::filesystem::perms;
    std::error_code error;
    const perms permissions = std::filesystem::status(path.c_str(), error).permissions();
    const perms writable = perms::owner_write | perms::group_write | perms::others_write;
    // A file without a single write bit counts as read-only even for root, whom access would let
    // write. A missing file is not read-only.
    return !error && pathExists(path) &&
           ((permissions & writable) == perms::none || access(path.c_str(), W_OK) != 0);
}

bool isFolder(const C_string &path)
{
    std::error_code error;
    return std::filesystem::is_directory(path.c_str(), error);
}

bool makeFolder(const C_string &path)
{
    std::error_code error;
    std::filesystem::create_directories(path.c_str(), error);
    // The folder's existence decides, so one that was already there counts as success.
    return std::filesystem::is_directory(path.c_str(), error);
}

bool isPlainFileName(const C_string &name)
{
    const std::string_view text = name.c_str();
    return text.find('/') == std::string_view::npos && text != "." && text != "..";
}

bool filesBelow(const C_string &folder, std::vector<C_string> &files)
{
    std::vector<std::string> paths;
    std::error_code error;
    auto entry = std::filesystem::recursive_directory_iterator(
        folder.c_str(), std::filesystem::directory_options::skip_permission_denied, error);
    for (const auto end = std::filesystem::end(entry); !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error))
            paths.push_back(entry->path().string());
    }
    // Directory order is arbitrary; sorting makes the list repeatable. After an error the files
    // found so far are still delivered, with false.
    std::sort(paths.begin(), paths.end());
    files.clear();
    for (const std::string &path : paths)
        files.emplace_back(path.c_str());
    return !error;
}


/*
 * Turns path notations with a leading '~', '+' or '#' into real paths, and beside that matches
 * wildcards, reads whole files into memory and holds a hook that permits writing. The known
 * folders sit in static optionals that are filled on first request and emptied together by
 * fut_reset. fut_expand_path asks for these folders, while working out the library or program
 * folder goes back through the expansion, so the order of steps there is what prevents endless
 * recursion.
 */
#include "aql/files.h"

#include "aql/pool.h"
#include "aql/system.h"
#include "platform/folders.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty optional means not yet worked out. A stored folder ends with '/', which lets
// fut_expand_path append the rest of a path directly.
std::optional<std::string> workingFolder;
std::optional<std::string> homeFolder;
std::optional<std::string> libraryFolder;
std::optional<std::string> programFolder;
std::string programPath;

std::string asFolder(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// Automounted folders carry this prefix in the working folder but are reached without it.
std::string withoutAutomountPrefix(std::string folder)
{
    if (folder.rfind("/tmp_mnt", 0) == 0)
        folder.erase(0, 8);
    return folder;
}

std::string executableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? fut_working_folder() : asFolder(executable.parent_path().string());
}

} // namespace

// Looks only at the first character and drops the separators that follow it. With the home folder
// /home/u/ both "~/a" and "~a" give /home/u/a, and "~" alone gives /home/u/.
std::string fut_expand_path(const std::string &path)
{
    if (path.empty())
        return path;
    const std::string *folder = nullptr;
    switch (path[0]) {
    case '~': folder = &fut_home_folder(); break;
    case '+': folder = &fut_get_lib(); break;
    case '#': folder = &fut_program_folder(); break;
    default: return path;
    }
    const std::size_t rest = path.find_first_not_of("/\\", 1);
    return *folder + (rest == std::string::npos ? std::string() : path.substr(rest));
}

// Asks the system on every call and refreshes the stored folder, while fut_working_folder keeps
// answering with the stored one. After a failure the last known folder stays, or "./" if there is
// none.
const std::string &fut_getcwd()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        aql_diagnostic_print("ERROR: fut_getcwd() : Can't get to working dir (?]\n");
    else
        workingFolder = asFolder(withoutAutomountPrefix(current.string()));
    if (!workingFolder)
        workingFolder = "./";
    return *workingFolder;
}

const std::string &fut_working_folder()
{
    return workingFolder ? *workingFolder : fut_getcwd();
}

const std::string &fut_home_folder()
{
    if (!homeFolder) {
        const char *home = environmentValue("HOME");
        const char *drive = environmentValue("HOMEDRIVE");
        const char *homePath = environmentValue("HOMEPATH");
        if (home)
            homeFolder = asFolder(home);
        else if (drive && homePath)
            homeFolder = asFolder(std::string(drive) + homePath);
        else
            homeFolder = asFolder(".");
    }
    return *homeFolder;
}

void fut_set_lib(const std::string &path)
{
    // A leading '+' stands for this very folder, so expanding it would ask for the value being
    // set. A refused call leaves the earlier folder in place.
    if (path.empty() || path[0] == '+') {
        aql_diagnostic_print("Can't set empty or recursive standard library path \"" + path +
                             "\"\n");
        return;
    }
    libraryFolder = fut_expand_path(asFolder(path));
}

const std::string &fut_get_lib()
{
    if (!libraryFolder) {
        aql_diagnostic_print("ERROR (internal): fut_get_lib() called before std_lib was set.\n");
        aql_diagnostic_print("                  Using default: '#'\n");
        fut_set_lib("#");
    }
    return *libraryFolder;
}

void fut_set_program_path(const std::string &path)
{
    programPath = path;
    // Drops the folder derived from the earlier path; the next request works it out anew.
    programFolder.reset();
}

const std::string &fut_program_folder()
{
    if (!programFolder) {
        // Set first, so that a registered path that itself begins with '#' cannot recurse.
        programFolder = executableFolder();
        std::string folder, name, normalised;
        if (!programPath.empty() && fut_get_dirname_basename(programPath, folder, name) &&
            fut_normalize_dirname(folder, normalised, true))
            programFolder = asFolder(normalised);
    }
    return *programFolder;
}

bool fut_get_dirname_basename(const std::string &path, std::string &folder, std::string &name)
{
    if (path.empty()) {
        aql_diagnostic_print("ERROR: fut_get_dirname_basename(): input name has length null\n");
        return false;
    }
    std::string expanded = fut_expand_path(path);
    // One closing separator is dropped, so "a/b/" splits into "a" and "b" just as "a/b" does.
    if (!expanded.empty() && (expanded.back() == '/' || expanded.back() == '\\'))
        expanded.pop_back();
    const std::size_t split = expanded.find_last_of("/\\");
    if (split == std::string::npos) {
        folder = ".";
        name = expanded;
    } else {
        folder = expanded.substr(0, split);
        name = expanded.substr(split + 1);
    }
    return true;
}

// Gives an absolute path with links resolved. For a file only its folder is resolved, through one
// recursive call, so the folder must exist but the file need not.
bool fut_normalize_dirname(const std::string &path, std::string &result, bool is_folder)
{
    if (!is_folder) {
        std::string folder, name;
        if (!fut_get_dirname_basename(path, folder, name) ||
            !fut_normalize_dirname(folder, result, true))
            return false;
        result += '/' + name;
        return true;
    }
    // The folder is resolved by itself: the process's working folder never changes.
    std::string folder = fut_expand_path(path);
    if (folder.empty())
        folder = ".";
    if (folder[0] != '/')
        folder = fut_working_folder() + folder;
    // With a null buffer realpath allocates the answer, so it has to be freed whether or not it
    // names a folder.
    char *resolved = realpath(folder.c_str(), nullptr);
    if (!resolved)
        return false;
    struct stat status {};
    const bool isFolder = stat(resolved, &status) == 0 && S_ISDIR(status.st_mode);
    if (isFolder)
        result = withoutAutomountPrefix(resolved);
    std::free(resolved);
    return isFolder;
}

namespace {

// Answers which (name position, pattern position) states lead to a match; one bit per state.
// A match rests only on the two positions, so the table replaces the backtracking search.
class MatchTable
{
public:
    MatchTable(const std::string &name, const std::string &pattern)
        : columns(pattern.size() + 1), bits((name.size() + 1) * columns)
    {
        const std::size_t n = name.size();
        const std::size_t m = pattern.size();
        // At the end of the name only stars may remain.
        bool onlyStars = true;
        for (std::size_t j = m + 1; j-- > 0;) {
            if (j < m && pattern[j] != '*')
                onlyStars = false;
            set(n, j, onlyStars);
        }
        // Each state needs the row of the next character, so rows are filled from the end of the
        // name.
        for (std::size_t i = n; i-- > 0;) {
            for (std::size_t j = 0; j < m; ++j) {
                // A star takes the current character and then either stays or hands over, so
                // before other characters it needs at least one: "a*b" matches "axb" but not "ab".
                // At the end of the name stars may be left over, so "a*" matches "a".
                if (pattern[j] == '*')
                    set(i, j, at(i + 1, j) || at(i + 1, j + 1));
                else
                    set(i, j, pattern[j] == name[i] && at(i + 1, j + 1));
            }
            set(i, m, false);
        }
    }
    bool at(std::size_t i, std::size_t j) const { return bits[i * columns + j]; }

private:
    void set(std::size_t i, std::size_t j, bool value) { bits[i * columns + j] = value; }
    // Must stay declared before bits, whose size is computed from it in the initialiser list.
    std::size_t columns;
    std::vector<bool> bits;
};

// The table of a match grows with the product of the two lengths; beyond this many states
// (eight megabytes) the match is refused instead of exhausting memory.
constexpr std::size_t largestMatch = std::size_t(1) << 26;

} // namespace

bool aql_wildcard_match(const std::string &name, const std::string &pattern, std::string *capture)
{
    // Dividing the limit avoids multiplying the two lengths, which could overflow.
    if ((name.size() + 1) > largestMatch / (pattern.size() + 1))
        return false;
    const MatchTable table(name, pattern);
    if (!table.at(0, 0))
        return false;
    if (capture) {
        // Walk the matching path, a star taking one more character while that still matches.
        capture->clear();
        std::size_t j = 0;
        // The characters of all stars run together: "axbyc" against "a*b*c" captures "xy".
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (pattern[j] == '*') {
                *capture += name[i];
                if (!table.at(i + 1, j))
                    ++j;
            } else {
                ++j;
            }
        }
    }
    return true;
}

void fut_file::Release::operator()(char *p) const
{
    mem_free(p);
}

fut_file::fut_file(const std::string &path) : expandedPath(fut_expand_path(path))
{
    // Never waits for a writer: a pipe or device gives an empty text.
    const int descriptor = open(expandedPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return;
    struct stat status {};
    // The upper limit keeps the length within an int. Anything but a regular file skips the
    // reading loop and ends as an empty text.
    const bool sized = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                       status.st_size <= INT_MAX - 16;
    const std::size_t fileSize = sized ? static_cast<std::size_t>(status.st_size) : 0;
    // Zeroed, with 12 bytes more than the file: a 100-byte file gets 112. The text starts after
    // leadingZeros bytes, and what remains behind it stays zero.
    buffer.reset(static_cast<char *>(mem_calloc(fileSize + 12, 1)));
    std::size_t done = 0;
    while (sized && done < fileSize) {
        const ssize_t got = read(descriptor, buffer.get() + leadingZeros + done, fileSize - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    close(descriptor);
    // A file that ended early or failed while being read is not handed over in part; its buffer is
    // cleared.
    if (sized && done == fileSize)
        length = static_cast<int>(fileSize);
    else
        std::memset(buffer.get(), 0, fileSize + 12);
}

// Later requests work the folders out again. The write guard is not touched.
void fut_reset()
{
    workingFolder.reset();
    homeFolder.reset();
    libraryFolder.reset();
    programFolder.reset();
    programPath.clear();
}

namespace {

aql_write_guard writeGuard = nullptr;

} // namespace

// Gives back the guard that was set before, so that a caller can restore it later.
aql_write_guard aql_set_write_guard(aql_write_guard guard)
{
    return std::exchange(writeGuard, guard);
}

bool aql_may_write(const std::string &path)
{
    return !writeGuard || writeGuard(path);
}

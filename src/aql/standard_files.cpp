/*
 * Answers a program's questions about files and folders and changes them through POSIX calls. A
 * builtin checks that it got the exact number of strings, takes the path expanded or as written,
 * makes the call and turns the outcome into its result. The helpers carry the parts with an order
 * to keep: ProbeFile for tests of write access, copyFile for fcopy. The working folder belongs to
 * the whole process, so a cd changes what later relative paths mean.
 */
#include "aql/standard_files.h"

#include "aql/errors.h"
#include "aql/files.h"
#include "aql/system.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest folder text that wd can answer; its buffer has one more byte for the closing null.
constexpr std::size_t maxWorkingFolder = 1000;

// The count must match exactly before the records are looked at, so none beyond those passed is
// read.
bool stringArguments(const aql_value *arguments, std::int32_t count, std::int32_t wanted)
{
    if (count != wanted)
        return false;
    return std::all_of(arguments, arguments + count,
                       [](const aql_value &v) { return v.is(aql_type::string); });
}

std::string expandedPath(const aql_value &path)
{
    return fut_expand_path(aql_value_text(path));
}

// Wrong arguments of the builtins that tell only what they accept, without touching the
// program's return code.
void validArgumentsDiagnostic(std::string_view validArguments)
{
    aql_diagnostic(nullptr, 189, aql_severity, aql_error_text(189), validArguments);
}

// mkdir, rmdir and fremove: whether the system call succeeded on the path as written.
void pathOperation(const aql_value *arguments, std::int32_t count, aql_value &result,
                   std::string_view name, int (*operation)(const char *path))
{
    if (!stringArguments(arguments, count, 1)) {
        validArgumentsDiagnostic(std::string(name) + "(string)");
        return;
    }
    // The reason for a failure is not passed on: a missing path and a forbidden one both answer
    // false.
    result.set_boolean(operation(aql_value_text(arguments[0])) == 0);
}

// A file made for a test of write access where none was, removed again when the test ends.
class ProbeFile
{
public:
    explicit ProbeFile(const std::string &path) : path(path)
    {
        // O_EXCL makes the open fail when the path already exists, so an existing file is neither
        // opened nor changed, and created stays false for it.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        // 0 is a valid descriptor too; only a negative one means failure.
        if (descriptor >= 0) {
            ::close(descriptor);
            created = true;
        }
    }
    ~ProbeFile()
    {
        // Without this test the destructor would delete a file that was there before the probe.
        if (created)
            ::unlink(path.c_str());
    }
    // A copy would unlink the same path a second time, perhaps after another file has taken the
    // name.
    ProbeFile(const ProbeFile &) = delete;
    ProbeFile &operator=(const ProbeFile &) = delete;

private:
    std::string path;
    bool created = false;
};

// The access bits of the mode letters r, w and x; none for an empty mode or another letter.
std::optional<int> accessBits(std::string_view mode)
{
    // Zero bits would equal F_OK, and access would then test mere existence.
    if (mode.empty())
        return std::nullopt;
    // The letters add up in any order, and repeating one changes nothing: "rw" and "wrr" both give
    // R_OK | W_OK.
    int bits = 0;
    for (char letter : mode) {
        if (letter == 'r')
            bits |= R_OK;
        else if (letter == 'w')
            bits |= W_OK;
        else if (letter == 'x')
            bits |= X_OK;
        else
            return std::nullopt;
    }
    return bits;
}

// Drops the result of fclose, which is harmless for a file that was only read; copyFile closes its
// destination by hand to see that result. unique_ptr does not call this for a null file.
struct CloseFile
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

// Compares device and inode instead of names, so another spelling or a link to the source is
// recognised. A destination that does not exist yet fails in stat and counts as different.
bool sameFile(std::FILE *source, const std::string &to)
{
    struct stat from{};
    struct stat destination{};
    return ::fstat(::fileno(source), &from) == 0 && ::stat(to.c_str(), &destination) == 0 &&
           from.st_dev == destination.st_dev && from.st_ino == destination.st_ino;
}

// 0 when every byte went from the source to the destination, 5 when a read or write failed.
int copyBytes(std::FILE *source, std::FILE *destination)
{
    std::array<char, 4096> piece{};
    for (;;) {
        // A file of 10000 bytes arrives as 4096, 4096 and 1808, and the short piece ends the loop.
        // One of exactly 8192 needs a third read of 0 bytes, for which nothing is written.
        const std::size_t read = std::fread(piece.data(), 1, piece.size(), source);
        if (read > 0 && std::fwrite(piece.data(), 1, read, destination) != read)
            return 5;
        // A short read means either the end of the file or an error; only ferror tells them apart.
        if (read < piece.size())
            return std::ferror(source) ? 5 : 0;
    }
}

int copyFile(const std::string &from, const std::string &to)
{
    FileHandle source(std::fopen(from.c_str(), "rb"));
    if (!source) {
        // Whether the destination could be opened, without emptying it.
        const ProbeFile probe(to);
        // The answer is worked out before the probe's destructor runs, so access still finds the
        // file made for a missing destination.
        return ::access(to.c_str(), W_OK) == 0 ? 1 : 3;
    }
    // Opening the source itself as the destination would empty it before it is read.
    if (sameFile(source.get(), to))
        return 0;
    // From here on the old content of the destination is gone, even if the copy fails later.
    std::FILE *destination = std::fopen(to.c_str(), "wb");
    if (!destination)
        return 2;
    const int status = copyBytes(source.get(), destination);
    // fclose writes out the bytes still buffered, so a full disk may show only here; its failure
    // gives 5 even after a good copyBytes.
    return std::fclose(destination) == 0 ? status : 5;
}

} // namespace

void aql_builtin_existf(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result)
{
    if (!stringArguments(arguments, count, 1)) {
        aql_runtime_error(*context.state, 40);
        return;
    }
    struct stat entry{};
    // True for a folder as well as a file. stat follows symbolic links, so a link whose target is
    // missing answers false.
    result.set_boolean(::stat(expandedPath(arguments[0]).c_str(), &entry) == 0);
}

void aql_builtin_existd(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result)
{
    if (!stringArguments(arguments, count, 1)) {
        aql_runtime_error(*context.state, 40);
        return;
    }
    struct stat entry{};
    // The mode is looked at only after stat has succeeded, since entry is not filled otherwise.
    result.set_boolean(::stat(expandedPath(arguments[0]).c_str(), &entry) == 0 &&
                       S_ISDIR(entry.st_mode));
}

void aql_builtin_file_access(aql_builtin_context &context, aql_value *arguments,
                             std::int32_t count, aql_value &result)
{
    if (!stringArguments(arguments, count, 2)) {
        aql_runtime_error(*context.state, 42);
        return;
    }
    const std::string path = expandedPath(arguments[0]);
    // The mode is decoded before any probe is made, so a wrong letter creates no file.
    const std::optional<int> bits = accessBits(arguments[1].string().view());
    if (!bits) {
        aql_runtime_error(*context.state, 41);
        return;
    }
    // Declared outside the if so that the probe lives until after access. For a missing file in a
    // writable folder "w" thus answers true, while "r" alone makes no probe and answers false.
    std::optional<ProbeFile> probe;
    if (*bits & W_OK)
        probe.emplace(path);
    result.set_boolean(::access(path.c_str(), *bits) == 0);
}

void aql_builtin_file_extend(aql_builtin_context &context, aql_value *arguments,
                             std::int32_t count, aql_value &result)
{
    if (!stringArguments(arguments, count, 1)) {
        aql_runtime_error(*context.state, 60);
        return;
    }
    // Only the text is expanded; whether such a file exists is not tested.
    result.set_string(aql_string(expandedPath(arguments[0])));
}

void aql_builtin_cd(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                    aql_value &result)
{
    if (!stringArguments(arguments, count, 1)) {
        aql_runtime_error(*context.state, 43);
        return;
    }
    const bool changed = ::chdir(aql_value_text(arguments[0])) == 0;
    // Called for its effect alone, as its answer is dropped, and only once the folder has really
    // changed.
    if (changed)
        fut_getcwd();
    result.set_boolean(changed);
}

void aql_builtin_wd(aql_builtin_context &context, aql_value *, std::int32_t count,
                    aql_value &result)
{
    if (count != 0) {
        aql_runtime_error(*context.state, 45);
        return;
    }
    std::array<char, maxWorkingFolder + 1> folder{};
    // A failure, such as a folder text longer than the buffer, reports no error and leaves the
    // result unset.
    if (!::getcwd(folder.data(), folder.size()))
        return;
    std::string text(folder.data());
    std::replace(text.begin(), text.end(), '\\', '/');
    result.set_string(aql_string(text));
}

void aql_builtin_mkdir(aql_builtin_context &, aql_value *arguments, std::int32_t count,
                       aql_value &result)
{
    // The lambda supplies the mode that pathOperation has no parameter for. The process's umask
    // reduces it: 022 turns 0777 into 0755. Missing parent folders are not created, and an
    // existing folder answers false.
    pathOperation(arguments, count, result, "mkdir", [](const char *path) {
        return ::mkdir(path, 0777);
    });
}

void aql_builtin_rmdir(aql_builtin_context &, aql_value *arguments, std::int32_t count,
                       aql_value &result)
{
    // The system call removes only an empty folder; one with entries stays and answers false.
    pathOperation(arguments, count, result, "rmdir", ::rmdir);
}

void aql_builtin_fremove(aql_builtin_context &, aql_value *arguments, std::int32_t count,
                         aql_value &result)
{
    // unlink removes the name: a symbolic link goes and its target stays.
    pathOperation(arguments, count, result, "fremove", ::unlink);
}

void aql_builtin_fcopy(aql_builtin_context &, aql_value *arguments, std::int32_t count,
                       aql_value &result)
{
    if (!stringArguments(arguments, count, 2)) {
        validArgumentsDiagnostic("fcopy(string, string)");
        return;
    }
    // A status and not a boolean: here 0 means success.
    result.set_integer(copyFile(expandedPath(arguments[0]), expandedPath(arguments[1])));
}

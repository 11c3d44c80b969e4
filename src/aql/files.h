#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The interpreter's file utilities: the folder prefixes of aql file names, the folders they stand
// for, path splitting and normalising, '*' patterns and whole-file reading. Folder texts end
// with '/'.

// "~x" the home folder, "+x" the standard library folder, "#x" the program folder, each followed
// by x without its leading separators; any other path as it is, and "" for "".
std::string fut_expand_path(const std::string &path);

// Reads the working folder again and answers it; when it cannot be read, a message goes to
// standard output and the folder read before is kept.
const std::string &fut_getcwd();
// The working folder, read at the first call.
const std::string &fut_working_folder();

// HOME, else HOMEDRIVE followed by HOMEPATH, else "."; with '/' for '\'. Read once.
const std::string &fut_home_folder();

// Sets the standard library folder; an empty path or one beginning with '+' is refused with a
// message on standard output.
void fut_set_lib(const std::string &path);
// The expanded standard library folder; "#" (the program folder) when none was set, with a message.
const std::string &fut_get_lib();

// The path of the program file the host runs; the program folder is its folder. Without one the
// program folder is the folder of the running executable.
void fut_set_program_path(const std::string &path);
const std::string &fut_program_folder();

// Splits the expanded path at its last '/' or '\' (one final separator ignored); without a
// separator the folder is ".". False with a message for an empty path.
bool fut_get_dirname_basename(const std::string &path, std::string &folder, std::string &name);

// The absolute form of an existing folder (is_folder set), or of the folder of a file followed by
// '/' and the file's name. False when the folder does not exist. The working folder is not changed.
bool fut_normalize_dirname(const std::string &path, std::string &result, bool is_folder);

// True when the name matches the pattern: '*' stands for one or more characters, and for none
// only at the end of the name; every other character stands for itself. The characters the stars
// took are written to capture, when given, in order.
bool aql_wildcard_match(const std::string &name, const std::string &pattern,
                        std::string *capture = nullptr);

// A whole file in memory. The text is preceded by four zero bytes, so a scanner may look one
// character back, and followed by zero bytes.
class fut_file
{
public:
    explicit fut_file(const std::string &path);

    // Null when the file could not be opened; "" when it could not be read.
    const char *text() const { return buffer ? buffer.get() + leadingZeros : nullptr; }
    // The same text, for a reader that works on it in place (the parser decodes strings there).
    char *writable_text() { return buffer ? buffer.get() + leadingZeros : nullptr; }
    int size() const { return length; }
    const std::string &path() const { return expandedPath; }

private:
    static constexpr std::size_t leadingZeros = 4;
    struct Release
    {
        void operator()(char *p) const;
    };
    std::unique_ptr<char, Release> buffer;
    int length = 0;
    std::string expandedPath;
};

// Forgets every remembered folder (for tests).
void fut_reset();

// Whether a program may write the file of the expanded path. A host that confines its programs
// installs a guard; without one every path may be written. Answers the guard installed before.
using aql_write_guard = bool (*)(const std::string &path);
aql_write_guard aql_set_write_guard(aql_write_guard guard);
bool aql_may_write(const std::string &path);

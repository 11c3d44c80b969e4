// The macro language's file utilities: the input is a program file read whole, and its first line
// and the rest are a '*' pattern and a name to match; the first line is also a path to expand and
// split. The text read must be the file's bytes with zeros around them; a match must capture
// exactly the characters the pattern's letters leave.

#include "aql/files.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Every character of a matched name is a letter of the pattern or was taken by a star.
bool captureFitsName(const std::string &name, const std::string &pattern, const std::string &captured)
{
    std::size_t letters = 0;
    for (char c : pattern)
        letters += c != '*';
    return captured.size() + letters == name.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::fs::path file = fuzz::runFolder() / "program.aql";
    fuzz::writeFile(file, data, size);
    const fut_file read(file.string());
    if (!read.text() || read.size() != static_cast<int>(size) ||
        std::memcmp(read.text(), data, size) != 0)
        fuzz::finding("the text read differs from the file");
    for (int back = 1; back <= 4; ++back)
        if (read.text()[-back] != '\0')
            fuzz::finding("no zero byte before the text");
    if (read.text()[size] != '\0')
        fuzz::finding("no zero byte after the text");

    const std::string input(reinterpret_cast<const char *>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string pattern = input.substr(0, lineEnd);
    const std::string name = lineEnd == std::string::npos ? "" : input.substr(lineEnd + 1);
    std::string captured;
    if (aql_wildcard_match(name, pattern, &captured) && !captureFitsName(name, pattern, captured))
        fuzz::finding("the stars took more or fewer characters than the name has");

    std::string folder, base;
    fut_get_dirname_basename(pattern, folder, base);
    return 0;
}

// dxfin SOURCE TARGET [-sw] [-Z]: writes the DXF drawing SOURCE as the drawing file TARGET. The
// options are taken and have no effect. Exit status 0 when the drawing file was written, 1 when
// the source cannot be read or is no DXF drawing, 2 when the drawing file cannot be written, 3
// for a wrong command line, 4 for a binary DXF drawing, which is not read, 5 when the drawing
// file was written from the part of a source that ends before its end mark, and 6 when it was
// written without the elements beyond a bound of the translation (blocks nested too deep, too
// many elements), and 7 when it was written whole but for elements the program cannot make (a
// circle without radius, a text without height), counted on standard error, or with characters
// of its texts that the program's fonts have not, standing as '?', counted and named there. Any other option
// ends it with the usage on standard error and status 2. The converter ends itself after a bound
// of processor time.

#include "dxf_import.h"
#include "platform/command_line.h"
#include "platform/huge_pages.h"
#include "platform/programs.h"
#include "settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr C_usage usage = {
    "dxfin",
    "Usage: dxfin SOURCE.dxf DRAWING [-sw] [-Z]\n"
    "       dxfin --help|--version\n"
    "Writes the DXF drawing SOURCE.dxf as the drawing file DRAWING; -sw and -Z are taken and\n"
    "have no effect. Exit status 0 when it was written, 1 when the source cannot be read or is\n"
    "no DXF drawing, 2 when the drawing file cannot be written, 3 for a wrong command line, 4\n"
    "for a binary DXF drawing, 5 when only the part before a cut was read, 6 when only the part\n"
    "within the bounds of the translation was read, 7 when elements the program cannot make\n"
    "were left out or characters its fonts have not stand as '?'.\n"};

bool validCommandLine(int argc, char **argv)
{
    if (argc < 3 || argc > 5)
        return false;
    for (int i = 3; i < argc; ++i)
        if (!isOption(argv[i]))
            return false;
    return true;
}

// The bytes of a file, read at once into memory that is neither cleared first nor made of small
// pages: a drawing of 50 MB is in memory in a few hundredths of a second.
class C_file_bytes
{
public:
    C_file_bytes() = default;
    C_file_bytes(const C_file_bytes &) = delete;
    C_file_bytes &operator=(const C_file_bytes &) = delete;
    ~C_file_bytes()
    {
        if (data)
            allocator.deallocate(data, capacity);
    }

    // False when the file cannot be opened or read.
    bool read(const std::string &path)
    {
        const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return false;
        struct stat status{};
        const bool read = fstat(file, &status) == 0 && readAll(file, status.st_size);
        close(file);
        return read;
    }

    std::string_view bytes() const { return {data, size}; }

private:
    C_huge_page_allocator<char> allocator;
    char *data = nullptr;
    std::size_t capacity = 0;
    std::size_t size = 0;

    // The file's bytes up to its size when opened; a file that shrank meanwhile gives fewer.
    bool readAll(int file, off_t fileSize)
    {
        capacity = static_cast<std::size_t>(std::max<off_t>(fileSize, 1));
        data = allocator.allocate(capacity);
        while (size < capacity) {
            const ssize_t got = ::read(file, data + size, capacity - size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0)
                break;
            size += static_cast<std::size_t>(got);
        }
        return true;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (const int answered = answerOptions(usage, argc, argv, {"-sw", "-Z"}); answered >= 0)
        return answered;
    if (!validCommandLine(argc, argv)) {
        printUsageError(usage);
        return 3;
    }
    limitProcessorTime(converterSeconds);
    // The settings make the user folder the working folder; the files are named from the folder
    // the converter was started in.
    const std::string source = std::filesystem::absolute(argv[1]).string();
    const std::string target = std::filesystem::absolute(argv[2]).string();
    settings();
    C_file_bytes dxf;
    if (!dxf.read(source)) {
        std::fprintf(stderr, "dxfin: cannot read %s\n", argv[1]);
        return 1;
    }
    long leftOut = 0;
    T_missing_characters missing;
    const T_dxfin_result result =
        writeDxfAsDrawing(dxf.bytes(), target.c_str(), {}, &leftOut, &missing);
    showLeftOutElements(argv[1], leftOut);
    showMissingCharacters(argv[1], missing);
    switch (result) {
    case T_dxfin_result::written:
        return leftOut > 0 || !missing.empty() ? 7 : 0;
    case T_dxfin_result::notDxf:
        std::fprintf(stderr, "dxfin: %s is not a readable DXF drawing\n", argv[1]);
        return 1;
    case T_dxfin_result::binaryDxf:
        std::fprintf(stderr,
                     "dxfin: %s is a binary DXF drawing; only DXF drawings in text form are read\n",
                     argv[1]);
        return 4;
    case T_dxfin_result::writtenInPart:
        std::fprintf(stderr,
                     "dxfin: %s ends before its end mark: only the part before the cut was read\n",
                     argv[1]);
        return 5;
    case T_dxfin_result::boundReached:
        std::fprintf(stderr,
                     "dxfin: %s nests its blocks too deep or holds too many elements: only the "
                     "part within the bounds was read\n",
                     argv[1]);
        return 6;
    default:
        std::fprintf(stderr, "dxfin: cannot write %s\n", argv[2]);
        return 2;
    }
}

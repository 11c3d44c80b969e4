// The defaults file the user edits: the input is read as "~/defaults/Pdefaults" into a fresh
// settings object, which then writes the file again. A file the program wrote must read back
// to itself. The six decimals of the file cannot hold every value (a scale below 0.0000005
// writes as 0 and reads as none), so the first file written may change once; the second must
// not. The slants are kept as floats, so their lines may differ in the last decimals.

#include "foundation/strings.h"
#include "fuzz_support.h"
#include "settings/file_folders.h"
#include "settings/settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

fuzz::fs::path defaultsFile()
{
    return fuzz::runFolder() / "user" / "defaults" / "Pdefaults";
}

// A fresh settings object reads the file and writes it back; the file written.
std::string readAndWrite()
{
    resetSettings();
    resetSafeHost();
    resetFileFolders();
    C_defaults &s = settings();
    if (!s.readFile())
        fuzz::finding("cannot open the defaults file");
    if (!s.writeFile())
        fuzz::finding("cannot write the defaults file");
    return fileText(defaultsFile());
}

bool isSlantLine(const std::string &line)
{
    return line.rfind("9\t", 0) == 0 || line.rfind("14\t", 0) == 0;
}

bool sameSlant(const std::string &a, const std::string &b)
{
    const double x = std::atof(a.c_str() + a.find('\t'));
    const double y = std::atof(b.c_str() + b.find('\t'));
    return std::fabs(x - y) <= 1e-5 + 1e-6 * std::fabs(x);
}

bool sameFile(const std::string &first, const std::string &second)
{
    std::istringstream a(first);
    std::istringstream b(second);
    std::string lineA;
    std::string lineB;
    while (std::getline(a, lineA)) {
        if (!std::getline(b, lineB))
            return false;
        if (lineA != lineB &&
            !(isSlantLine(lineA) && isSlantLine(lineB) && sameSlant(lineA, lineB)))
            return false;
    }
    return !std::getline(b, lineB);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    settings();     // makes the user folder with its defaults folder
    fuzz::writeFile(defaultsFile(), data, size);

    readAndWrite();
    const std::string normalised = readAndWrite();
    if (!sameFile(readAndWrite(), normalised))
        fuzz::finding("a defaults file the program wrote reads back to another file");
    resetSettings();
    return 0;
}

// The answer file "qd_aus.dat" the PDM client leaves in the work folder: the input is the file,
// read into the number and index in hand. Each is "NULL" or one word: never empty, never
// holding a blank, a tab or a line end.

#include "modules/pdm/pdm_link.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void checkWord(const C_string &word)
{
    const std::string text = word.c_str();
    if (text.empty() || text.find_first_of(" \t\n") != std::string::npos)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    makePdmWorkFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const C_string answer = pdmState().workFolder + "/qd_aus.dat";
    std::ofstream(answer.c_str(), std::ios::binary)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
    if (!readPdmResultFile())
        std::abort();
    checkWord(pdmState().number);
    checkWord(pdmState().index);
    return 0;
}

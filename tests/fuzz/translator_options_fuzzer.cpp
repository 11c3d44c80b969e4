// The option file "dwgout.cfg" of the translator export, which the user edits. Reading the same
// file twice sets the same options, and the font map never grows past its 256 pairs.

#include "database/translator_file.h"
#include "exchange/translator_export.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    resetTranslatorExportSwitches();
    std::istringstream first(text);
    readTranslatorExportOptions(first);
    const C_translator_state once = translatorState();
    std::istringstream second(text);
    readTranslatorExportOptions(second);
    const C_translator_state &twice = translatorState();
    if (once.contourOption != twice.contourOption || once.groupOption != twice.groupOption ||
        once.auxiliaryOption != twice.auxiliaryOption || once.fontMap != twice.fontMap)
        fuzz::finding("reading the file again changes what it set");
    if (twice.fontMap.size() > 256)
        fuzz::finding("the font map grew past its 256 pairs");
    return 0;
}

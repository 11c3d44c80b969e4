/*
 * Keeps one table, shared by the whole program, that maps names to conversion functions, and picks
 * the name that belongs to an output mode. convertToDrawingFile ties this together: it looks the
 * name up, runs the function into a temporary file and tells the user when the converter is
 * missing. The table starts empty, so registerConverter has to run before a conversion can
 * succeed.
 */
#include "exchange/converters.h"

#include "settings/messages.h"

#include <map>
#include <string>
#include <utility>

namespace {

constexpr int messageConverterMissing = 49;

std::map<std::string, T_converter> converters;

void showMissing(const char *name)
{
    C_message(2, name, 2, ": ", 1, messageConverterMissing, 0).show();
}

} // namespace

const char *converterOfMode(T_output_mode outputMode)
{
    switch (outputMode) {
    case T_output_mode::dxf:
        return "dxfin";
    case T_output_mode::iges:
        return "igesin";
    case T_output_mode::curves:
        return "morvalin";
    case T_output_mode::padded:
        return "stones";
    case T_output_mode::titleBlock:
        return "kopfin";
    case T_output_mode::sheetMetal:
        return "dxfin";
    default:
        return nullptr;
    }
}

void registerConverter(const char *name, T_converter converter)
{
    if (converter)
        converters[name] = std::move(converter);
    else
        converters.erase(name);
}

bool hasConverter(const char *name)
{
    return converters.contains(name);
}

// Throws std::out_of_range for a name that is not registered, so hasConverter has to be asked
// first.
int runConverter(const char *name, const C_string &source, const C_string &target)
{
    return converters.at(name)(source, target);
}

const char *convertedFilePattern(const char *converter)
{
    const std::string name = converter;
    if (name == "morvalin")
        return "/tmp/morv-XXXXXX";
    if (name == "stones")
        return "/tmp/solid-XXXXXX";
    return "~conv-XXXXXX";
}

bool convertToDrawingFile(const char *name, const C_string &source,
                          const C_temporary_file &converted)
{
    if (!hasConverter(name)) {
        showMissing(name);
        return false;
    }
    if (converted.path.empty())
        return false;
    const int status = runConverter(name, source, converted.path.c_str());
    // A registered converter can still lack its program. Other failures get no message here, only
    // the false result.
    if (status == converterNotInstalled)
        showMissing(name);
    return status == 0;
}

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

const char *converterOfMode(int outputMode)
{
    switch (outputMode) {
    case 2:
        return "dxfin";
    case 3:
        return "igesin";
    case 5:
        return "morvalin";
    case 6:
        return "stones";
    case 7:
        return "kopfin";
    case 8:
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
    if (status == converterNotInstalled)
        showMissing(name);
    return status == 0;
}

#include "exchange/converters.h"

#include <map>
#include <string>
#include <utility>

namespace {

std::map<std::string, T_converter> converters;

} // namespace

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

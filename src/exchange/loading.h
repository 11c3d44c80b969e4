#pragma once

#include "foundation/strings.h"

#include <functional>

// What the loading of drawings needs from outside the module: the window that shows the
// drawing's name, and the converters that turn other formats into drawing files.


// A converter turns the file source into a drawing file target: 0 when it did, else its status.
using T_converter = std::function<int(const C_string &source, const C_string &target)>;
// The converters by name ("dxfin", "igesin", "morvalin", "stones", "kopfin", "datatrans"); a
// converter that is not registered is not available in this build. Null removes one.
void registerConverter(const char *name, T_converter converter);
bool hasConverter(const char *name);

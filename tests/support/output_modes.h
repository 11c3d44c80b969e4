#pragma once

#include "settings/output_mode.h"

#include <ostream>

// Failure messages and traces name an output mode by its number.
inline std::ostream &operator<<(std::ostream &out, T_output_mode mode)
{
    return out << static_cast<int>(mode);
}

// The modes 1 to 11, for the tests that go through every store form but the raster outputs.
inline constexpr T_output_mode modesOneToEleven[] = {
    T_output_mode::drawing,       T_output_mode::dxf,           T_output_mode::iges,
    T_output_mode::browser,       T_output_mode::curves,        T_output_mode::padded,
    T_output_mode::titleBlock,    T_output_mode::sheetMetal,    T_output_mode::dwgTranslator,
    T_output_mode::dxfTranslator, T_output_mode::igesTranslator,
};

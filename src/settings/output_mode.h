#pragma once

#include <optional>

// The form in which the next store writes the drawing: the element store routines, the drawing
// file writer and the file commands ask it. The numbers are those of the defaults functions
// and the menus that choose a mode.
enum class T_output_mode
{
    drawing = 1,    // the native drawing file
    dxf = 2,        // the drawing file for the DXF converter
    iges = 3,       // the drawing file for the IGES converter
    browser = 4,    // the product-data client's drawing file
    curves = 5,     // the 3D program's curve file
    padded = 6,     // the padded export of the 3D group
    titleBlock = 7, // the drawing file without ids and reference records
    sheetMetal = 8, // the developed sheet-metal blank
    dwgTranslator = 9,
    dxfTranslator = 10,
    igesTranslator = 11,
    tiff = 12,
    jpg = 13,
    pdf = 14,
    eps = 16,
};

inline constexpr T_output_mode allOutputModes[] = {
    T_output_mode::drawing,       T_output_mode::dxf,           T_output_mode::iges,
    T_output_mode::browser,       T_output_mode::curves,        T_output_mode::padded,
    T_output_mode::titleBlock,    T_output_mode::sheetMetal,    T_output_mode::dwgTranslator,
    T_output_mode::dxfTranslator, T_output_mode::igesTranslator, T_output_mode::tiff,
    T_output_mode::jpg,           T_output_mode::pdf,           T_output_mode::eps,
};

// The mode a number from a table or a menu names; none for a number that names no mode.
constexpr std::optional<T_output_mode> outputModeOf(int number)
{
    for (const T_output_mode mode : allOutputModes)
        if (static_cast<int>(mode) == number)
            return mode;
    return std::nullopt;
}

// The drawing file and the exchange files written in its form: modes 1 to 4.
constexpr bool isDrawingFormOutputMode(T_output_mode mode)
{
    return mode >= T_output_mode::drawing && mode <= T_output_mode::browser;
}

// The modes that write the translator file.
constexpr bool isTranslatorOutputMode(T_output_mode mode)
{
    return mode >= T_output_mode::dwgTranslator && mode <= T_output_mode::igesTranslator;
}

// The modes whose save writes a TIFF, JPG, PDF or EPS picture of the drawing.
constexpr bool isRasterOutputMode(T_output_mode mode)
{
    return mode == T_output_mode::tiff || mode == T_output_mode::jpg ||
           mode == T_output_mode::pdf || mode == T_output_mode::eps;
}

// The older exchange files for the DXF and IGES converters.
constexpr bool isDxfOrIgesOutputMode(T_output_mode mode)
{
    return mode == T_output_mode::dxf || mode == T_output_mode::iges;
}

// The 3D program's files, which take the 3D curves alone.
constexpr bool isThreeDOutputMode(T_output_mode mode)
{
    return mode == T_output_mode::curves || mode == T_output_mode::padded;
}

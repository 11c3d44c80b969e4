#pragma once

#include "dxf_translation.h"

#include <string_view>

// The DXF import: a DXF drawing becomes a drawing file of the program. The translator turns the
// DXF drawing into the calls of an import program, made at once into a new drawing (they call
// host functions and nothing else), and that drawing is saved. The elements keep the
// coordinates (in millimetres), layers and colours of the DXF file; the drawing area covers them
// and the extent the file gives, with a margin.

enum class T_dxfin_result
{
    written = 0,
    notDxf = 1,
    drawingNotSaved = 2,
    binaryDxf = 4,
    // The file ends before its end mark: the drawing holds what came before the cut.
    writtenInPart = 5,
    // A bound of the translation (the depth of nested blocks, the count of elements) left
    // elements out: the drawing holds those within it.
    boundReached = 6,
};

class C_group;

// Makes the elements of the DXF drawing in the group, the calls of its import program made as
// the translator reads the file; notDxf also when a call could not be made.
T_dxf_translation importDxf(std::string_view dxf, C_group &target, const C_dxf_bounds &bounds = {},
                            C_dxf_extent *extent = nullptr, long *leftOut = nullptr,
                            T_missing_characters *missing = nullptr);

// Writes the DXF drawing as the drawing file target. The current drawing of the process stays
// as it was; a DXF drawing that cannot be read leaves target untouched. The translation keeps
// within the bounds; the elements it left out because the program cannot make them are counted
// in leftOut, and the characters its texts cannot hold in missing, when they are given.
T_dxfin_result writeDxfAsDrawing(std::string_view dxf, const char *target,
                                 const C_dxf_bounds &bounds = {}, long *leftOut = nullptr,
                                 T_missing_characters *missing = nullptr);

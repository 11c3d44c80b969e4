#pragma once

// The start of the targets whose input is read as a drawing: the run's folders, the error hook
// and the quiet shell of every target, then every element class and the reader of the oldest
// file format, as the program knows them.

#include "annotation/annotation_classes.h"
#include "dimension/dimension_classes.h"
#include "dimension/legacy_reader.h"
#include "elements/element_classes.h"
#include "fuzz_support.h"

namespace fuzz {

inline void setUpDrawingReading()
{
    setUpFolders(false);
    installErrorHook();
    installQuietShell();
    registerGeometricElements();
    registerAnnotationElements();
    registerDimensionElements();
    setLegacyFileReader(readLegacyFile);
}

} // namespace fuzz

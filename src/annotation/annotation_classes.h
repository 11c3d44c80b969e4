#pragma once

// Registers the element classes of this subsystem (text, title-block field text, hatch,
// labelled symbol, position number, parts-list entry) with the element factory, so that drawing
// files holding them can be read. The program's start calls it once; so do the tests that read
// such files. Calling it again changes nothing.
void registerAnnotationElements();

#pragma once

// Registers the dimension elements (plain and variable) with the element factory, so that drawing files holding
// dimensions can be read, and the outline of its text with the hatches, which leave it free. The
// program's start calls it once; so do the tests that read such files. Calling it again changes
// nothing.
void registerDimensionElements();

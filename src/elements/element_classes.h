#pragma once

// Registers the element classes of this subsystem (line, construction line, tangent line, arc,
// fillet, circle with axes, ellipse, ellipse with axes, named point, spline) with the element factory, so that
// drawing files holding them can be read. The program's start calls it once; so do the tests that read such files.
// Calling it again changes nothing.
void registerGeometricElements();

#pragma once

#include <memory>
#include <string>
#include <vector>

class C_geometric;

// Turns the elements of an IGES file, as igesin reads them, into an aql import program: a layer
// change where the layer changes, then one host-function call for each line, circle, arc, ellipse
// and elliptic arc, and one for each cubic piece of a spline (the spline call takes a B-spline of
// uniform knots, which a chain of pieces is not). Each call gives the element's colour and line
// type as far as the calls carry them (pens 1 to 20, the line types the device draws). The calls
// make no named point: those are counted instead.
struct C_iges_program
{
    std::string text;
    int pointsLeftOut = 0;
};

C_iges_program igesImportProgram(const std::vector<std::unique_ptr<C_geometric>> &elements);

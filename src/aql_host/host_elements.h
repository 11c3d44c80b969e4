#pragma once

#include "aql/values.h"

#include <cstdint>

// The host functions that make drawing elements: layers, lines, arcs, circles, ellipses and
// elliptic arcs, groups, contours and hatched or filled areas. Every drawn element goes through
// the placement: it gets the import's attributes and is mapped from the current world into the
// drawing, then it is linked into the import target group and its reference is the result.

class C_geometric;

// Attributes from the settings, the import layer, the colour, the current line weight and line
// type; element scale 1, then the world mapping and the world tags; a hidden element loses its display flag.
void DTPlaceElement(double width, int colour, int hidden, C_geometric &element);

// Places the new element and links it into the import target group. An element whose geometry
// came out of the world mapping not finite, or made while no run is going on, is deleted and
// refused (false).
bool placeElement(C_geometric *element, int colour, int hidden, const char *name);
// placeElement, answering the element's reference.
void finishElement(C_geometric *element, int colour, int hidden, aql_value &result,
                   const char *name);

// The start every element call shares: enough arguments, a number not used here and the line
// type with its width, which the element does not take. False after the failure is reported.
bool readElementStart(aql_value *arguments, std::int32_t count, std::int32_t minimum,
                      const char *name);

void DTCreateLayer(aql_value &function, aql_value *arguments, std::int32_t count,
                   aql_value &result);
void DTCreateSubLayer(aql_value &function, aql_value *arguments, std::int32_t count,
                      aql_value &result);
// DTSetLineWeight(weight): the line weight of the elements made after it, in hundredths of a
// millimetre, chooses their pen: the pen the DXF export gives that weight. 0 or less leaves the
// pen to the colour, as it is when a run starts.
void DTSetLineWeight(aql_value &function, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void DTCreateLine(aql_value &function, aql_value *arguments, std::int32_t count,
                  aql_value &result);
// A named point without a name: 1 real (no effect), 2 line type, 3 the point, 4 hidden, 5 colour.
void DTCreateNamedPoint(aql_value &function, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void DTCreateArc(aql_value &function, aql_value *arguments, std::int32_t count, aql_value &result);
void DTCreateCircle(aql_value &function, aql_value *arguments, std::int32_t count,
                    aql_value &result);
void DTCreateEllipse(aql_value &function, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void DTCreateEllipseArc(aql_value &function, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void DTCreateGroup(aql_value &function, aql_value *arguments, std::int32_t count,
                   aql_value &result);
void DTCreateContourOfElements(aql_value &function, aql_value *arguments, std::int32_t count,
                               aql_value &result);
void DTCreateContourUnion(aql_value &function, aql_value *arguments, std::int32_t count,
                          aql_value &result);
void DTCreatePlaneOfContour(aql_value &function, aql_value *arguments, std::int32_t count,
                            aql_value &result);
void DTCreatePlane(aql_value &function, aql_value *arguments, std::int32_t count,
                   aql_value &result);

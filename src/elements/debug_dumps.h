#pragma once

#include "database/geometric.h"

class C_group;

// Geometry written to standard output in a short text form, for finding faults in the
// constructions: numbers with twelve significant digits, lines, arcs, ellipses and groups by
// their end points. The writers never change what they are given.

// Whether a developer asked for the dumps: the environment variable TOLVIX_DEBUG_DUMPS is 1.
// The constructions that dump ask once per run, so the dumps cost nothing when they are off.
bool debugDumpsWanted();

// "\n\n <text> : <value>"
void dumpLabelInt(const char *text, int value);
// "(<value>) "
void dumpValue(double value);
// "(<x>,<y>) "
void dumpPoint(const C_point &point);
// "(<x>,<y>)\n "
void dumpPointLine(const C_point &point);
// "\n\nPunkt: <text> : " and the point.
void dumpNamedPoint(const C_point &point, const char *text);
// A line "L:" with its two points, an arc, circle or fillet "K:" with its start and end point,
// an ellipse its five numbers and "E:" with its start and end point, a group "G:" and its
// members; any other element names its type code as one raw byte.
void dumpGeometry(C_geometric *element);
// "\n\nGeo: <text>:" and the geometry.
void dumpNamedGeometry(C_geometric *element, const char *text);
// The geometry of every member, oldest first.
void dumpGroupMembers(C_group *group);
// A heading with the text, then one line per point.
void dumpPointList(const C_point_list &points, const char *text);
// A heading with the text, then the geometry of every entry.
void dumpElementList(const C_element_list &elements, const char *text);
// A heading with the text, then the geometry of every member of the group.
void dumpDatabase(C_group *group, const char *text);

#pragma once

// The element type codes: one per element class, answered by the element's `type` and written
// at the start of its record in the drawing file.
inline constexpr int typeDimension = 7;
inline constexpr int typePointMarker = 8;
inline constexpr int typeVariableDimension = 9;
inline constexpr int typeLine = 11;
inline constexpr int typeArc = 12;
inline constexpr int typeEllipse = 13;
inline constexpr int typeText = 14;
inline constexpr int typeGroup = 15;
inline constexpr int typeAxisCircle = 16;
inline constexpr int typeAxisEllipse = 17;
inline constexpr int typeHatch = 18;
inline constexpr int typeSecondHatch = 19;
inline constexpr int typePartsEntry = 21;
inline constexpr int typeCoordTablePoint = 22;
inline constexpr int typeSpline = 23;
inline constexpr int typeConstructionLine = 24;
inline constexpr int typeFillet = 26;
inline constexpr int typeFilledArea = 27;
inline constexpr int typeVarText = 28;
// The tangent line answers typeLine; only its record in the drawing file carries this code.
inline constexpr int typeTangentLine = 31;
inline constexpr int typeDrawingRef = 32;
inline constexpr int typeCoordPoint = 33;
inline constexpr int typeDrawingRef2 = 34;
inline constexpr int typePosnum = 35;
inline constexpr int typeFieldText = 36;

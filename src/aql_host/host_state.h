#pragma once

#include "foundation/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// What the host functions share over the whole process: the current point, the current element
// handle, the counter of element references and the settings an import brings along. The
// handles of elements and the contours live only as long as one run: handles that a run gave
// out are refused after it, so a program never reaches an element the user has deleted since.

class C_geometric;
class C_group;

struct C_font_pair
{
    std::string importName;
    std::string drawingName;
};

struct C_font_factor
{
    std::string importName;
    double factor = 1.0;
};

// A report of a refused host call: the catalogue number, its text with the name of the reader
// or function that refused ("argument of the wrong type : DTCreateLine"), and the program file
// and line of the call (empty and 0 outside a run).
struct C_host_report
{
    int number = 0;
    std::string text;
    std::string file;
    int line = 0;
};

using C_host_report_sink = std::function<void(const C_host_report &)>;

struct C_host_state
{
    C_point currentPoint;
    std::int32_t currentHandle = 0;
    std::int32_t elementReferenceCounter = 0;
    // The layer given to new elements; without one they keep the settings' layer.
    std::optional<int> importLayer;
    int highestImportLayer = 0;
    // The line type of the next placement; every placement sets it back to "0".
    std::string lineTypeText;
    // The DXF line weight in hundredths of a millimetre that chooses the pen of the elements made,
    // as the DXF export gives the pens their weights; 0 leaves the pen to the colour.
    int lineWeight = 0;
    // The group that receives the created elements; null while no run is going on.
    C_group *targetGroup = nullptr;
    // The call being made is a statement whose result no variable keeps: the element
    // references it would answer are not made (their handles are).
    bool resultUnused = false;

    // From the translator's option file.
    std::vector<C_font_pair> fontMap;
    std::vector<C_font_factor> fontFactors;
    double othersFactor = 1.0;
    double dimensionHeightFactor = 1.0;
    // Splines come as chains of lines.
    bool splineOption = false;
    // Where the reports of refused calls go; without a sink they are dropped.
    C_host_report_sink reportSink;

    // The elements the running program can name: handle firstHandle + i names handles[i].
    std::vector<C_geometric *> handles;
    std::int32_t firstHandle = 1;
    // The contours the running program made: outside the drawing, deleted when the run ends.
    std::vector<std::unique_ptr<C_group>> contours;
    std::unordered_set<const C_geometric *> contourSet;
};

C_host_state &hostState();
// Everything back to its state at the start of the process (for tests).
void resetHostState();

// A new handle for the element.
std::int32_t handleOf(C_geometric *element);
// The element of a handle the running program was given; null for any other number.
C_geometric *elementOfHandle(std::int32_t handle);
bool isContour(const C_geometric *element);
// Keeps the contour until the run ends and answers it.
C_group *keepContour(std::unique_ptr<C_group> contour);
// Forgets the handles and deletes the contours of the run that ends.
void endHostRun();

// A host report: composed from the catalogue number and the name of the reader or function that
// refused, as in " DTCreateLine", and handed to the report sink. It is no error of the running
// program: the refused call gives no result and the program goes on with its next statement, so
// an imported drawing keeps every element after a bad one.
void hostReport(int number, const char *name);

inline constexpr int reportTooFewArguments = 1091;
inline constexpr int reportWrongType = 1092;
inline constexpr int reportEmptyGroup = 1093;

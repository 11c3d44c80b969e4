#include "inputs/pattern_fill.h"

#include "annotation/hatch.h"
#include "annotation/pattern_hatch.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "foundation/system_function.h"
#include "inputs/new_elements.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int patternFillFunction = 88;
constexpr int answerUnknownCode = 49;
constexpr int messageNothingSelected = 708;
constexpr int messageNoPattern = 709;

std::unique_ptr<C_group> &patternSlot()
{
    static std::unique_ptr<C_group> pattern;
    return pattern;
}

// The elements a fill takes from the selection: a selected element of the drawing is copied
// (the contour stays in the drawing), one outside the drawing is taken itself. The hatch lists
// them last selected first, the pattern fill in selection order.
enum class T_boundary_order { reversed, selection };

void buildBoundary(C_database &database, C_element_list &boundary, T_boundary_order order)
{
    for (C_geometric *element : elementsOf(database.getTmpList())) {
        C_geometric *taken = element;
        if (element->hasDisplayFlag()) {
            taken = element->copy();
            taken->setDisplayFlag(false);
        }
        if (order == T_boundary_order::reversed)
            boundary.insert(taken);
        else
            boundary.append(taken);
    }
}

// The usual hatch spacings, finest first, and the number of lines a new hatch lays at least
// across the shorter side of its contour's box.
constexpr double hatchSteps[] = {0.5, 1, 2, 2.5, 3, 5, 10};
constexpr double linesAcross = 5;

// The box of the selected contour; empty without a finite element box.
C_box contourBox(C_database &database)
{
    C_box box('i');
    for (C_geometric *element : elementsOf(database.getTmpList())) {
        C_box elementBox('i');
        if (hasFiniteBox(*element))
            element->getBox(elementBox);
        box.extend(elementBox);
    }
    return box;
}

// The spacing of a new line hatch: the user's once given in this run. Before that, the coarsest
// usual spacing that lays some five lines across the contour, so that a small section is not
// left with one or two lines; never coarser than the setting, which still holds for large areas.
double hatchDistanceFor(C_database &database)
{
    const double setting = settings().getHatchParams().distance;
    if (settings().isHatchDistanceChosen())
        return setting;
    const C_box box = contourBox(database);
    const double shorter = std::min(box.max.x - box.min.x, box.max.y - box.min.y);
    if (box.isEmpty() || !std::isfinite(shorter) || !(shorter > 0))
        return setting;
    double suited = hatchSteps[0];
    for (const double step : hatchSteps)
        if (step * linesAcross <= shorter)
            suited = step;
    return setting > 0 ? std::min(suited, setting) : suited;
}

// The loaded drawing as the new pattern, or none when the file cannot be read.
void loadPatternGroup(const char *text)
{
    const C_string path = expandPath(text ? text : "");
    auto group = std::make_unique<C_group>();
    C_group *loaded = group->loadDrawingFile(path.c_str(), &settings().getLayerTable(),
                                             settings().getSymbolFactor(), C_point());
    // The loader may answer the file's only group in place of the one it was given.
    if (loaded == group.get())
        group.release();
    patternSlot().reset(loaded);
}

int fillSelection()
{
    C_database *database = currentDatabase();
    if (!database || database->getTmpList().isEmpty())
        return messageNothingSelected;
    C_group *pattern = patternGroup();
    if (!pattern)
        return messageNoPattern;
    C_element_list boundary;
    buildBoundary(*database, boundary, T_boundary_order::selection);
    // Each fill owns its own copy: the pattern serves every fill until the next load.
    auto *fill = new C_shatch(boundary, static_cast<C_group *>(pattern->copy()));
    drawOnCanvas(fill);
    database->add(fill);
    boundary.clear();
    database->clearTmpList();
    return 0;
}

class C_shatch_module : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override
    {
        switch (code) {
        case 1:
            loadPatternGroup(text);
            return fillSelection();
        case 0:
            return fillSelection();
        default:
            return answerUnknownCode;
        }
    }
};

} // namespace

void hatchSelection(const C_hatch_params &params, bool fill)
{
    C_database *database = currentDatabase();
    if (!database || database->getTmpList().isEmpty())
        return;
    C_hatch_params family = params;
    if (!fill)
        family.distance = hatchDistanceFor(*database);
    C_element_list boundary;
    buildBoundary(*database, boundary, T_boundary_order::reversed);
    auto *hatch = new C_hatch(family, boundary, fill);
    boundary.clear();
    database->clearTmpList();
    database->add(hatch);
    hatch->relink();
    drawOnCanvas(hatch);
}

C_group *patternGroup()
{
    return patternSlot().get();
}

void resetPatternGroup()
{
    patternSlot().reset();
}

void registerPatternFill(C_system_function_registry &registry)
{
    registry.registerFunction(patternFillFunction, makeSystemFunction<C_shatch_module>);
}

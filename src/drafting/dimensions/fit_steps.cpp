#include "drafting/dimensions/fit_steps.h"

#include "annotation/text.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/fit_table_origin.h"
#include "database/group.h"
#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "dimension/tolerance_table.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "settings/messages.h"

namespace {

constexpr int messageSizeOutOfRange = 851;
constexpr int messageFitOnRadius = 1653;
constexpr int messageToleranceOfAFit = 1681;
// The largest measure a fit is given to.
constexpr double largestFittedMeasure = 3150.0;
// The tolerance display of a dimension with a fit; a dimension shows none with 0.
constexpr uint8_t fitTolerancesShown = 14;
constexpr uint8_t toleranceShownBits = 0x02 | 0x04;
constexpr uint8_t psBit20 = 0x20;

// What the user can click on in the drawn table: lines, arcs, texts, points and the like.
inline constexpr C_type_set tableElementTypes{8,  11, 12, 16, 26, 13, 17, 36,
                                              7,  14, 22, 23, 24, 31, 35, 0};

CDIMENSION *pickedDimension(C_asm_data *data)
{
    return dynamic_cast<CDIMENSION *>(data->takeElement());
}

bool hasSuffix(const CDIMENSION &dimension)
{
    return dimension.getRecord().suffix.length() > 0;
}

void showTolerances(CDIMENSION &dimension, bool shown)
{
    dimension.clearPsBits(psBit20);
    dimension.setToleranced(shown ? fitTolerancesShown : 0);
}

void clearFitTexts(CDIMENSION &dimension)
{
    dimension.setSuffix(C_string(""));
    dimension.setUpper(C_string(""));
    dimension.setLower(C_string(""));
}

// The tolerance table serves the dimension with the current fit: false when the fit's file
// cannot be read or the dimension's size lies in no size range (each said by the table).
bool lookUpFit(CDIMENSION &dimension)
{
    C_tolerance_table &tolerances = toleranceTable();
    tolerances.setDimension(&dimension);
    return tolerances.load() == 0 && tolerances.findSizeRange() == 0;
}

void writeFit(CDIMENSION &dimension)
{
    C_tolerance_table &tolerances = toleranceTable();
    tolerances.computeDeviations();
    tolerances.writeUpperTolerance();
    tolerances.writeLowerTolerance();
    dimension.setSuffix(C_string(" ") + tolerances.getFitName());
    showTolerances(dimension, fitTable().getDeviationSwitch() != 0);
}

// The tolerance table's dimension goes into its row; the first entry draws the table at the
// start position.
void enterIntoTable()
{
    C_fit_table &fits = fitTable();
    if (!fits.hasGraphic()) {
        fits.origin() = fitTableStart;
        fits.resetGraphic(fits.origin());
    }
    fits.addCurrentDimension();
}

// The row group of the table that the group of a clicked element belongs to: a row's texts
// lie in the group "rows", its lines one level further down in "row_lines"; from the table
// group itself its first row. Null for any other group.
C_group *rowGroupOf(C_group *group)
{
    if (!group)
        return nullptr;
    if (group->getName() == "row_lines")
        return group->getGroup();
    if (group->getName() == "rows")
        return group;
    if (!(group->getName() == fitTableGroupName))
        return nullptr;
    C_group_iterator members(group);
    while (C_geometric *member = members.next())
        if (member->getName() == "rows")
            return member->asGroup();
    return nullptr;
}

// The texts named "measure" and "fit_measure" of a row group; false when a member has no name.
bool rowTexts(const C_group &row, C_string &measure, C_string &fit)
{
    C_group_iterator members(&row);
    while (C_geometric *member = members.next()) {
        if (member->getName().length() == 0)
            return false;
        auto *text = dynamic_cast<C_text *>(member);
        if (text && member->getName() == "measure")
            measure = text->getText();
        else if (text && member->getName() == "fit_measure")
            fit = text->getText();
    }
    return true;
}

// The dimensions of the table rows whose texts, each with a line break, are these.
void flashRowDimensions(const C_string &measure, const C_string &fit)
{
    const C_fit_table &fits = fitTable();
    C_element_list shown;
    for (int row = 0; row < fits.getRowCount(); ++row) {
        if (!(fits.rowMeasure(row) + "\n" == measure) || !(fits.rowFitName(row) + "\n" == fit))
            continue;
        for (int i = 0; i < fits.rowEntryCount(row); ++i)
            shown.append(fits.rowEntry(row, i));
    }
    if (!shown.isEmpty())
        flashElements(shown);
    shown.clear();
}

} // namespace

short A_apply_fit::DoIt(C_asm_data *data, C_point, int)
{
    CDIMENSION *dimension = pickedDimension(data);
    if (!dimension)
        return 0;
    // The deviations of a fit belong to a diameter: those of the radius would be false limits.
    if (dimension->showsRadius()) {
        C_message(messageFitOnRadius).show();
        return 0;
    }
    if (dimension->measure(0) > largestFittedMeasure) {
        C_message(messageSizeOutOfRange).show();
        return 0;
    }
    // A fit of its own stays: taking it away first is the remove command's job.
    if (hasSuffix(*dimension) || !lookUpFit(*dimension))
        return 0;
    redrawChanged(*dimension, [&] {
        writeFit(*dimension);
        if (fitTable().getTableSwitch())
            enterIntoTable();
    });
    return 0;
}

short A_show_fit_row::DoIt(C_asm_data *, C_point cursor, int)
{
    C_database *database = currentDatabase();
    C_geometric *element =
        database ? database->pick(cursor, allDepths, database->getRootGroup(), tableElementTypes)
                 : nullptr;
    C_group *row = element ? rowGroupOf(element->getGroup()) : nullptr;
    if (!row)
        return 0;
    flashOnCanvas(row);
    C_string measure(""), fit("");
    if (rowTexts(*row, measure, fit))
        flashRowDimensions(measure, fit);
    return 0;
}

short A_show_dimension_row::DoIt(C_asm_data *data, C_point cursor, int)
{
    data->pushPoint(cursor);
    CDIMENSION *dimension = pickedDimension(data);
    C_fit_table &fits = fitTable();
    if (!dimension || !fits.hasGraphic())
        return 0;
    int row = 0, index = 0;
    fits.findDimension(dimension, row, index);
    if (row < C_fit_table::maxRows)
        if (C_group *shown = fits.rowGraphic(row))
            flashOnCanvas(shown);
    return 0;
}

short A_remove_fit::DoIt(C_asm_data *data, C_point, int)
{
    CDIMENSION *dimension = pickedDimension(data);
    if (!dimension)
        return 0;
    redrawChanged(*dimension, [&] {
        fitTable().removeDimension(dimension);
        clearFitTexts(*dimension);
    });
    return 0;
}

short A_toggle_tolerance::DoIt(C_asm_data *data, C_point, int)
{
    CDIMENSION *dimension = pickedDimension(data);
    if (!dimension)
        return 0;
    const bool shown = static_cast<uint8_t>(dimension->getToleranced()) & toleranceShownBits;
    redrawChanged(*dimension, [&] { showTolerances(*dimension, !shown); });
    return 0;
}

short A_give_tolerance::DoIt(C_asm_data *data, C_point, int)
{
    CDIMENSION *dimension = pickedDimension(data);
    if (!dimension)
        return 0;
    // The fit's deviations come back from its class whenever the dimension changes.
    if (dimension->hasFit()) {
        C_message(messageToleranceOfAFit).show();
        return 0;
    }
    redrawChanged(*dimension, [&] { dimension->askToleranceTexts(); });
    return 0;
}

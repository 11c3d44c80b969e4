#pragma once

#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "dimension/tolerance_table.h"
#include "database/fit_table_origin.h"

#include <filesystem>

// The small tolerance table files of tests/data/fit-tables, put where the program looks for
// them: the folder "pmt" of the installation's library below root.
inline void installFitTableFiles(const std::filesystem::path &root)
{
    std::filesystem::create_directories(root / "lib" / "pmt");
    std::filesystem::copy(TOLVIX_TEST_DATA "/fit-tables", root / "lib" / "pmt",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

// What the fit command does with the table switch on: the fit's deviations into the
// dimension's tolerance texts, its suffix, and its entry in the fit table (drawn when it was not).
// False when the lookup refused it.
inline bool applyFit(CDIMENSION &dimension, const char *fit)
{
    C_tolerance_table &tolerances = toleranceTable();
    tolerances.execute(0, fit);
    tolerances.setDimension(&dimension);
    if (tolerances.load() != 0 || tolerances.findSizeRange() != 0)
        return false;
    tolerances.computeDeviations();
    tolerances.writeLowerTolerance();
    tolerances.writeUpperTolerance();
    dimension.setSuffix(C_string(" ") + fit);
    if (!fitTable().hasGraphic())
        fitTable().resetGraphic(fitTableStart);
    fitTable().addCurrentDimension();
    return true;
}

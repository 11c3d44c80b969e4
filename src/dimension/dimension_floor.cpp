#include "dimension/dimension_floor.h"

#include "dimension/dimension.h"
#include "database/fit_table_origin.h"
#include "dimension/fit_table.h"
#include "dimension/tolerance_table.h"
#include "dimension/param_tables.h"

namespace {

int16_t chainCount = 0;

} // namespace

int16_t &tightChainCount()
{
    return chainCount;
}

void resetDimensionFloor()
{
    chainCount = 0;
    CDIMENSION::suppressAssociativeWarning = 0;
    fitTable().clearRows();
    fitTable().origin() = fitTableStart;
    fitTable().execute(0, "0");
    fitTable().execute(1, "1");
    toleranceTable().setDimension(nullptr);
    toleranceTable().setFitName("");
    resetParamRegistry();
}

#include "dimension/tolerance_table.h"

int C_tolerance_table::execute(int, const char *) { return 0; }
void C_tolerance_table::setFitName(const char *) {}
C_string C_tolerance_table::getFitName() const { return C_string(); }
void C_tolerance_table::setDimension(CDIMENSION *) {}
CDIMENSION *C_tolerance_table::getDimension() const { return nullptr; }
int C_tolerance_table::load() { return 0; }
int C_tolerance_table::findSizeRange() { return 0; }
void C_tolerance_table::computeDeviations() {}
void C_tolerance_table::writeLowerTolerance() {}
void C_tolerance_table::writeUpperTolerance() {}
double C_tolerance_table::getLowerDeviation() const { return 0; }
double C_tolerance_table::getUpperDeviation() const { return 0; }

C_tolerance_table &toleranceTable()
{
    static C_tolerance_table table;
    return table;
}

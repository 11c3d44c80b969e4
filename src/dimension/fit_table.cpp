#include "dimension/fit_table.h"

namespace {
const C_string noText;
C_point tableOrigin(25, 25);
} // namespace

int C_fit_table::execute(int, const char *) { return 0; }
short C_fit_table::getTableSwitch() const { return 0; }
short C_fit_table::getDeviationSwitch() const { return 0; }
short C_fit_table::getRowCount() const { return 0; }
void C_fit_table::setRowCount(short) {}
int C_fit_table::hasGraphic() const { return 0; }
C_group *C_fit_table::getGraphic() const { return nullptr; }
void C_fit_table::setGraphic(C_group *) {}
void C_fit_table::deleteGraphic() {}
void C_fit_table::findDimension(CDIMENSION *, int &row, int &index) { row = 151; index = 0; }
void C_fit_table::removeEntry(int, int) {}
void C_fit_table::addCurrentDimension() {}
void C_fit_table::rebuild() {}
void C_fit_table::rescanDrawing() {}
void C_fit_table::refreshTexts() {}
void C_fit_table::clearRows() {}
void C_fit_table::resetGraphic(const C_point &) {}
const C_string &C_fit_table::rowMeasure(int) const { return noText; }
const C_string &C_fit_table::rowFitName(int) const { return noText; }
int C_fit_table::rowEntryCount(int) const { return 0; }
CDIMENSION *C_fit_table::rowEntry(int, int) const { return nullptr; }
C_group *C_fit_table::rowGraphic(int) const { return nullptr; }
C_point &C_fit_table::origin() { return tableOrigin; }

C_fit_table &fitTable()
{
    static C_fit_table table;
    return table;
}

#pragma once

#include "foundation/geometry.h"
#include "foundation/strings.h"
#include "foundation/system_function.h"

class CDIMENSION;
class C_group;

// The fit table, system function 111, one instance: the drawn table (the group "pmt") of the
// dimensions that carry a fit, one row per measure and fit name with the deviations and the
// dimensions entered in it.
class C_fit_table : public C_system_function
{
public:
    // Code 0 toggles the table switch, code 1 the deviation switch.
    int execute(int code, const char *text) override;
    short getTableSwitch() const;
    short getDeviationSwitch() const;

    short getRowCount() const;
    void setRowCount(short n);

    int hasGraphic() const;
    C_group *getGraphic() const;
    void setGraphic(C_group *g);
    void deleteGraphic();

    // The row and index of the dimension's entry; row 151 when it is in none.
    void findDimension(CDIMENSION *d, int &row, int &index);
    void removeEntry(int row, int index);
    // Enters the tolerance lookup's dimension with its fit name and deviations.
    void addCurrentDimension();
    void rebuild();
    void rescanDrawing();
    void refreshTexts();
    void clearRows();
    void resetGraphic(const C_point &origin);

    // Flashing support for the fit commands: the row's measure and fit texts, its dimensions,
    // and the row group drawn last.
    const C_string &rowMeasure(int row) const;
    const C_string &rowFitName(int row) const;
    int rowEntryCount(int row) const;
    CDIMENSION *rowEntry(int row, int index) const;
    C_group *rowGraphic(int row) const;
    // The table origin, (25, 25) at start.
    C_point &origin();
};

C_fit_table &fitTable();

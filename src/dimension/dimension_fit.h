#pragma once

#include "foundation/strings.h"

class CDIMENSION;

// What a dimension whose measure changed asks of the fit table and of the ISO tolerance lookup:
// its entry taken out, the deviations of its fit computed again for the new size and written
// into its tolerance texts, and the entry put back. The fit commands own the tables and install
// them here; while none is installed, or the fit table is not drawn, a dimension asks nothing.
class C_fit_table
{
public:
    virtual ~C_fit_table() = default;
    // Whether the drawn table (the group "pmt") exists.
    virtual bool hasGraphic() = 0;
    // The dimension's entry; a row above 150 when it has none.
    virtual void findDimension(CDIMENSION *dimension, int &row, int &index) = 0;
    virtual void removeEntry(int row, int index) = 0;
    // Enters the tolerance lookup's dimension with its fit name and deviations.
    virtual void addCurrentDimension() = 0;
};

class C_tolerance_table
{
public:
    virtual ~C_tolerance_table() = default;
    virtual void setDimension(CDIMENSION *dimension) = 0;
    virtual void setFitName(const C_string &name) = 0;
    // 0 when the table of the fit was read.
    virtual int load() = 0;
    // 0 when the nominal size lies in a size range; 1 (message 851 shown) when outside 0..8000.
    virtual int findSizeRange() = 0;
    virtual void computeDeviations() = 0;
    virtual void writeUpperTolerance() = 0;
    virtual void writeLowerTolerance() = 0;
};

// The installed tables; null when none. The installer keeps them alive while installed.
C_fit_table *fitTable();
C_tolerance_table *toleranceTable();
void installFitTables(C_fit_table *fits, C_tolerance_table *tolerances);

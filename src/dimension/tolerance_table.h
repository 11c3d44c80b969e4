#pragma once

#include "foundation/strings.h"
#include "foundation/system_function.h"

class CDIMENSION;

// The ISO tolerance lookup, system function 110, one instance. Given a fit name (the tolerance
// class, e.g. "h6" or "H7") and a dimension, it reads the class's table file from the program's
// library, finds the size range of the dimension's measure, and writes the deviations of that
// range into the dimension's tolerance texts.
class C_tolerance_table : public C_system_function
{
public:
    // The text becomes the fit name.
    int execute(int code, const char *text) override;

    void setFitName(const char *name);
    C_string getFitName() const;
    void setDimension(CDIMENSION *d);
    CDIMENSION *getDimension() const;

    // 0 when the table file of the fit name was read; otherwise the number of the message shown.
    int load();
    // 0 when the dimension's measure lies in a size range of the table; otherwise the number of
    // the message shown (851).
    int findSizeRange();
    void computeDeviations();
    void writeLowerTolerance();
    void writeUpperTolerance();
    double getLowerDeviation() const;
    double getUpperDeviation() const;
};

C_tolerance_table &toleranceTable();

#pragma once

#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <array>

class CDIMENSION;

// The ISO tolerance lookup, system function 110, one instance. Given a fit name and a dimension,
// it reads the table file of the name from the library folder "$lib/pmt", finds the size range
// of the dimension's measure, and writes the two deviations of that range into the dimension's
// tolerance texts.
//
// A fit name is an ISO tolerance class of a shaft ("h6": file h6.tol) or of a hole ("H7": file
// HH7.tol), or a general tolerance class "f", "m", "g" or "sg", whose file depends on the kind of
// dimension (w.tol for angles, r.tol for radii, l.tol for the others). A table file holds one
// data line per size range, in micrometres; a line beginning with '*' is a comment. Fields are
// separated by '|' (runs of '|' count as one): a fit file gives "label|upper|lower", a general
// file pairs of "class|upper" (the lower deviation of a general class is minus the upper one).
class C_tolerance_table : public C_system_function
{
public:
    static constexpr int rangeCount = 31;

    // The text becomes the fit name; the code is not looked at. Answers 0.
    int execute(int code, const char *text) override;

    void setFitName(const char *name);
    C_string getFitName() const;
    void setDimension(CDIMENSION *d);
    CDIMENSION *getDimension() const;

    // Reads the table file of the fit name (for the dimension's kind with a general class) into
    // the deviation tables, emptied first. 0 when read; -1 after message 1531 when no fit is
    // chosen, after message 850 when the name is not letters and digits only or the file cannot
    // be opened (the tables then stay as they were).
    int load();
    // 0 when the number that begins the dimension's value text lies in a size range the file
    // read last gives deviations for (the range is then set): a line of its own, and for a
    // general class a line that names the class. 1 after message 851 otherwise.
    int findSizeRange();
    // The deviations of the range, in millimetres.
    void computeDeviations();
    // The deviations as "%6.4f" texts into the dimension's tolerances; nothing without one.
    void writeLowerTolerance();
    void writeUpperTolerance();
    double getLowerDeviation() const;
    double getUpperDeviation() const;

private:
    void clearTables();
    void readFitLine(int range, const char *line);
    void readGeneralLine(int range, const char *line);

    CDIMENSION *dimension = nullptr;
    C_string fitName{""};
    double lowerDeviation = 0.0;
    double upperDeviation = 0.0;
    int range = 0;
    int rangesRead = 0;
    bool general = false;
    std::array<double, rangeCount> lowerTable{};
    std::array<double, rangeCount> upperTable{};
    // Whether the file gave the range's deviations.
    std::array<bool, rangeCount> served{};
};

C_tolerance_table &toleranceTable();

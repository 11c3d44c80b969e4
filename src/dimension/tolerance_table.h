#pragma once

#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <array>

class CDIMENSION;

// The ISO tolerance lookup, system function 110, one instance. Given a fit name and a dimension,
// it finds the two limit deviations of the dimension's size and writes them into the dimension's
// tolerance texts.
//
// A fit name is an ISO tolerance class of a shaft ("h6") or of a hole ("H7"), or a general
// tolerance class "f", "m", "g" or "sg". A table file of the name in the library folder
// "$lib/pmt" gives the deviations (a shaft's class names its file, "h6.tol"; a hole's repeats its
// letter, "HH7.tol"); a class without a file has the deviations of the ISO system of limits and
// fits (dimension/iso_fits.h). A general class reads the file of the kind of dimension (w.tol for
// angles, graded by the length of the shorter leg; r.tol for radii; l.tol for the others).
//
// A table file holds one data line per size range (rangeUpTo in the source), in micrometres; a
// line beginning with '*' is a comment. Fields are separated by '|' (runs of '|' count as one): a
// fit file gives "label|upper|lower", a general file pairs of "class|upper" (the lower deviation
// of a general class is minus the upper one).
class C_tolerance_table : public C_system_function
{
public:
    static constexpr int rangeCount = 31;

    // The code that asks for the fit name to be typed.
    static constexpr int askCode = 100;

    // The text becomes the fit name, answer 0; with askCode the user types it instead, answer 1
    // when no name was taken (the menu entry then stays as it was).
    int execute(int code, const char *text) override;
    // Asks for a fit name until one the lookup serves is typed (message 1566 for any other) or
    // the question is cancelled or left empty; only a served name becomes the fit name (true).
    bool askFitName();
    // Whether the name is one the lookup serves: a general class, an ISO class, or a name with a
    // table file. Says nothing.
    static bool servesName(const C_string &name);

    void setFitName(const char *name);
    C_string getFitName() const;
    void setDimension(CDIMENSION *d);
    CDIMENSION *getDimension() const;

    // Reads the table file of the fit name (for the dimension's kind with a general class) into
    // the deviation tables, emptied first, or takes an ISO class without a file for computing.
    // 0 when read or taken; -1 after message 1531 when no fit is chosen, after message 850 when
    // the name is not letters and digits only, or has no file and is no ISO class (the tables
    // then stay as they were).
    int load();
    // 0 when the dimension's size (the nominal size of its value text, for a general class on
    // an angle the length of the shorter leg) has deviations: in a size range the file read
    // last gives a line of its own, for a general class a line that names the class, or where
    // the ISO system gives the computed class values. 1 after message 1654 for a value text
    // without a number, after message 851 otherwise; each said once in an input.
    int findSizeRange();
    // The deviations of the range, in millimetres.
    void computeDeviations();
    // The deviations in millimetres into the dimension's tolerance texts, with four decimals or
    // the five a deviation of the finest grades needs ("0.0250", "0.00125"); nothing without a
    // dimension.
    void writeLowerTolerance();
    void writeUpperTolerance();
    double getLowerDeviation() const;
    double getUpperDeviation() const;

private:
    // The range of the size in the file read last; false when it gives the size no deviations.
    bool findFileRange(double size);
    // The class's deviations at the size from the ISO system of limits and fits; false where it
    // gives none.
    bool computeIsoDeviations(double size);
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
    // The class has no file and is computed; its deviations at the size found, in micrometres.
    bool computed = false;
    double isoUpper = 0.0;
    double isoLower = 0.0;
    std::array<double, rangeCount> lowerTable{};
    std::array<double, rangeCount> upperTable{};
    // Whether the file gave the range's deviations.
    std::array<bool, rangeCount> served{};
};

C_tolerance_table &toleranceTable();

// The decimals in millimetres that keep every digit of a deviation: 3 for whole micrometres, 4
// for tenths, 5 for the half tenths of the finest grades (JS1 at 90 mm is 0.00125).
int deviationDecimals(double deviation);

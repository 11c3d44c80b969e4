#pragma once

#include "database/geometric.h"
#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <string_view>
#include <vector>

class C_system_function_registry;

// System function 53, the section properties of marked contours. The marking steps hand it
// groups named "CONTOUR_+" (outer contour), "CONTOUR_-" (hole) and a line "REFERENCE"; a
// computation writes them to "~Modul_in.math", runs the program "mathmodul" with a one-letter
// task and shows the values of its "~Modul_out.math" converted to the drawing unit and to
// centimetres. Codes 0, 1, 2, 3, 4, 5, 9 and 12 compute with the tasks "f", "b", "s", "g",
// "l", "r", "w" and "a"; 6 shows the last result again; 7 and 8 flash the outer and the inner
// contours; 10 clears the marks; 11 writes the results as a spreadsheet and opens it. Any
// other code checks and exports the marks and answers 593.
class C_math_module : public C_system_function
{
public:
    explicit C_math_module(C_function_table *controller = nullptr);
    ~C_math_module() override;

    int execute(int code, const char *text) override;

    // A marked group (or the reference line) joins the new marks, which the module owns.
    void markElement(C_geometric *element);
    // Empties the new marks without deleting them.
    void forgetMarks();
    // Takes the new marks (clearMarks) or the computed ones (clearMarks2) off the canvas and
    // deletes them.
    void clearMarks();
    void clearMarks2();
    // 0 when the new marks are empty or hold only one "REFERENCE", else 1.
    int hasNewContours() const;

    // The result lines as the text window shows them, also written to "~Modul_rslt.math";
    // point markers the program asks for join the drawing. 0, -1 when a file cannot be opened,
    // 593 for a line that lacks a part.
    int writeReport(C_string &text, short &lineCount);
    // The result lines as tab-separated text in "~rslt_math.xls(x)", opened in the spreadsheet
    // program. 0, -1 when a file cannot be opened, 593 for a line that lacks a part.
    int writeSpreadsheet();

    const C_element_list &getNewMarks() const { return newMarks; }
    const C_element_list &getComputedMarks() const { return computedMarks; }

private:
    int compute(int code);
    int checkMarks();
    int prepareContours();
    void flashContours(const char *name);
    void showAgain() const;

    C_element_list newMarks;
    C_element_list computedMarks;
    double elementScale = 0.0;
};

// The module of the running program; null while there is none.
C_math_module *mathModule();

// How the results are laid out: as the report's lines or as the spreadsheet's.
enum class T_result_layout
{
    report,
    spreadsheet
};

// What the lines of "~Modul_out.math" give: the formatted lines, the point markers the program
// asks for (in its own coordinates), the count of lines of the text window, and 593 when a
// recognised line lacks a part (the lines before it are kept).
struct C_math_results
{
    std::vector<std::string> lines;
    std::vector<C_point> markers;
    int windowLines = 0;
    int status = 0;
};

// Converts the program's result text. Values are printed with the decimals given, lengths in the
// unit of the unit factor (x and y of a point measured from origin times scale), moments in
// centimetres.
C_math_results convertMathResults(std::string_view input, T_result_layout layout,
                                  double unitFactor, int decimals, double scale,
                                  const C_point &origin);

// Registers function 53.
void registerSectionProperties(C_system_function_registry &registry);

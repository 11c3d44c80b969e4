#pragma once

#include "foundation/geometry.h"
#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <array>
#include <vector>

class CDIMENSION;
class C_group;

// The fit table, system function 111, one instance: the dimensions that carry an ISO fit, one
// row per nominal size and fit name with the limits of size, drawn into the drawing as the group
// "pmt" (a member of the root group) with a header and a row group per row. Every new or removed
// row builds the drawn table again; the group code keeps the table's origin (the top-left
// corner) with the group.
class C_fit_table : public C_system_function
{
public:
    static constexpr int maxRows = 150;
    static constexpr int maxEntries = 100;
    // The row findDimension gives for a dimension that is in none.
    static constexpr int noRow = 151;

    // Forgets the drawn table when it is destroyed, and refreshes its texts after dependants
    // followed a change.
    C_fit_table();

    // Code 0 sets the table switch, code 1 the deviation switch, to the number of the text.
    // Answers 0.
    int execute(int code, const char *text) override;
    // With the table switch on the fit command enters the dimensions it tolerances; the deviation
    // switch decides whether it marks them as toleranced.
    short getTableSwitch() const;
    short getDeviationSwitch() const;

    short getRowCount() const;
    void setRowCount(short n);

    int hasGraphic() const;
    C_group *getGraphic() const;
    void setGraphic(C_group *g);
    // Destroys the drawn table and forgets it; the caller unlinks it from its group first.
    void deleteGraphic();

    // The row and index of the dimension's entry; row noRow when it is in none.
    void findDimension(CDIMENSION *d, int &row, int &index);
    // Takes the entry out; a row left without entries goes, the rows after it move up and the
    // origin moves down by one row. Nothing is redrawn.
    void removeEntry(int row, int index);
    // Enters the tolerance lookup's dimension with its fit name and deviations: into the row of
    // its size and fit, or into a new row (the table is then built again and grows upwards).
    // Message 852 when the rows or the row's entries are full.
    void addCurrentDimension();
    // A dimension that was erased or lost its fit leaves its row; the table is built again, or
    // goes with its last row.
    void removeDimension(CDIMENSION *d);
    // Builds the drawn table again at the origin.
    void rebuild();
    // After a drawing was read: the rows are made again from the fitted dimensions of the drawing
    // when it holds a table, else the table starts empty.
    void rescanDrawing();
    // Sorts the rows and puts their texts into the drawn rows without moving anything.
    void refreshTexts();
    // Empties all rows and forgets the drawn table.
    void clearRows();
    // Empties the drawn table, or makes a new one in the root group, with its header at origin.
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

    // The graphic was destroyed: it is forgotten and the origin goes back to the start.
    void forgetGraphic();

private:
    struct C_fit_row
    {
        C_string measure{""};
        C_string fitName{""};
        C_string maximum{""};
        C_string minimum{""};
        std::vector<CDIMENSION *> entries;
    };

    bool isUsedRow(int row) const;
    int findRow(const C_string &measure, const C_string &fitName) const;
    void enterDimension(CDIMENSION *d, const C_string &fitName, double upper, double lower);
    void computeColumnOffset();
    void buildHeader(const C_point &at);
    void buildRows();
    void sortRows();
    void drawGraphic(int mode) const;

    C_group *graphic = nullptr;
    std::array<C_group *, maxRows> rowGroups{};
    C_point columnOffset;
    short tableSwitch = 0;
    // A fitted size shows its deviations unless the user switches them off.
    short deviationSwitch = 1;
    short rowCount = 0;
    std::array<C_fit_row, maxRows> rows;
};

C_fit_table &fitTable();

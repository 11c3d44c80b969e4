#pragma once

#include "dimension/param_tables.h"
#include "foundation/system_function.h"

#include <string>
#include <vector>

// The calculation check: a text list window that shows the lines of one rule set or variable
// table in three columns (the name from column 0, the description from 7, the value from 51)
// under a title line and a status line, and lets the user change them with the mouse and keys:
//
//   right button       deletes the line under the pointer and keeps it
//   u or U             puts the kept line in again at the line under the pointer
//   middle button      inserts an empty line there and starts typing its name
//   left button        starts retyping the description (left of column 51) or the value
//   Return, Escape     end the typing (also code 3); Backspace takes a character back
//
// Each finished change goes into the table: its entries become the window's lines, read as the
// lines of the table's file (a rule set computes its formulas again). A line not typed on keeps
// the table's whole line, however long its fields. Deleting and inserting show the name of the
// table and the number of its last line in the status line.
class C_calc_check : public C_system_module, public C_table_window
{
public:
    static constexpr int nameColumn = 0;
    static constexpr int descriptionColumn = 7;
    static constexpr int valueColumn = 51;
    static constexpr int firstTableLine = 2;

    C_calc_check() = default;
    explicit C_calc_check(C_rule_set *ruleSet) : ruleSet(ruleSet) {}
    explicit C_calc_check(C_var_table *varTable) : varTable(varTable) {}
    // Deletes the window.
    ~C_calc_check() override;

    // Opens the window at (570, 150) for code 1, (570, 400) for code 2, and (570, 650) titled
    // "Rechenkontrolle" for code 3; one open already is shown again. Other codes do nothing.
    // Answers 0.
    int execute(int code, const char *text) override;
    void closeDocument() override;
    void documentInput(int code, int column, int line) override;

    bool isEditing() const { return editing; }
    int cursorColumn() const { return cursor; }

private:
    std::string lineText(int line) const;
    void showLine(int line, const std::string &text);
    int lastUsedLine() const;
    void deleteLine(int line);
    bool insertLine(int line, const std::string &text, const std::string &source);
    void startTyping(int line, int column);
    void typeChar(int code);
    void takeBack();
    void showStatus();
    void storeTable();

    C_rule_set *ruleSet = nullptr;
    C_var_table *varTable = nullptr;
    bool editing = false;
    int cursor = 0;
    int editedLine = 0;
    std::string kept;
    std::string keptSource;
    // Per window line, the table's file line it shows; empty once it was typed on (or for a
    // line of the window's own).
    std::vector<std::string> sources;
};

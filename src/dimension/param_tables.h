#pragma once

#include "foundation/strings.h"

#include <memory>
#include <vector>

class C_instream;
class C_outstream;

// The named tables a parametric drawing keeps beside it: rule sets ("Regelwerk") and variable
// tables ("Variablentabelle"). Both are lists of lines "name description value", each stored as a
// small text file of its own: the table's name with ".rw" for a rule set, ".vt" for a variable
// table.
//
// Table file: one entry a line, written ending in LF; a line read ends at LF, CR LF or a lone CR,
// and at most 2047 characters of it are kept. Blank and TAB separate the fields: the name is the
// text before the first separator, the value the text after the last one, and the description
// everything between (it may hold blanks itself, and is empty when the two separators are
// adjacent). A line with fewer than two separators has no fields and is skipped. A value is
// written with six decimals ("P1 Abstand 12.500000").
//
// A relative name is a file in the table's folder (the drawing's folder; the current folder
// while it is empty); a name beginning with '~', '$' or '!' is expanded, an absolute one used as
// it is. Loading looks for the file in the table's folder, then in the user, administrator and
// installation folders; a missing or unreadable file gives an empty table without a word.

// A window that shows a table (the calculation check); the table owns it while it is open.
class C_table_window
{
public:
    virtual ~C_table_window() = default;
};

// One line of a variable table.
class C_var_entry
{
public:
    C_var_entry(const char *name, const char *description, double value);

    C_string getName() const { return name; }
    C_string getDescription() const { return description; }
    double getValue() const { return value; }
    void setName(const char *text) { name = text; }

    void print() const;   // to standard output, "%6s %50s %6.2f"

protected:
    C_string name;
    C_string description;
    double value;
};

// One line of a rule set. Its value is a number or a formula of the formula evaluator that may
// read the other entries of the set by their names ("P3 Tiefe P1*2+P2"); the set computes the
// formulas (C_rule_set::recalculate). A formula is stored without blanks, since the last blank
// of a line ends the description.
class C_rule_entry : public C_var_entry
{
public:
    using C_var_entry::C_var_entry;

    void setValue(double newValue);           // a number: the formula is dropped
    void setFormula(const char *text);        // computed by the set's next recalculation
    const C_string &getFormula() const { return formula; }   // empty for a number
    bool hasFormula() const { return formula.length() > 0; }

private:
    friend class C_rule_set;
    C_string formula;
};

// What the two kinds of table share: the entries in file order, the name, the folder and the
// check window, reading and writing the lines, and saving the file.
template <typename Entry>
class C_param_table
{
public:
    C_param_table(const C_param_table &) = delete;
    C_param_table &operator=(const C_param_table &) = delete;
    virtual ~C_param_table() = default;

    const C_string &getName() const { return name; }
    void setName(const char *text) { name = text; }
    // The folder of the drawing; a relative name is a file there.
    void setFolder(const char *path) { folder = path; }

    const std::vector<std::unique_ptr<Entry>> &getEntries() const { return entries; }
    Entry &append(const char *entryName, const char *description, double value);
    Entry *findEntry(const char *entryName) const;   // the last entry of that name, else null
    // The entries as the lines of the table's file, and back: the entries become one per line,
    // read as the file's lines are.
    std::vector<C_string> fileLines() const;
    void readText(const std::vector<C_string> &lines);

    void readLines(C_instream &in);     // one entry a line until the end of the stream
    bool writeLines(C_outstream &out) const;

    // Asks for a name when the table has none, then writes the file. false when nothing was
    // written: no name (cancelled, empty, or no dialogs in a batch run), or the file could not
    // be written, which the message says.
    bool save();

    C_table_window *getCheckWindow() const { return checkWindow.get(); }
    void setCheckWindow(std::unique_ptr<C_table_window> window) { checkWindow = std::move(window); }

protected:
    C_param_table(const char *tableName, const char *tableFolder);
    void load();
    virtual void readLine(const C_string &line);

    std::vector<std::unique_ptr<Entry>> entries;
    C_string name;
    C_string folder;
    std::unique_ptr<C_table_window> checkWindow;

private:
    virtual const char *extension() const = 0;   // ".rw" or ".vt"
    virtual int nameQuestion() const = 0;        // the message that asks for a name
    virtual int cannotCreate() const = 0;        // the message when the file cannot be made
    virtual C_string valueText(const Entry &entry) const;
    C_string lineOf(const Entry &entry) const;
};

class C_var_table : public C_param_table<C_var_entry>
{
public:
    // The table of the file "<name>.vt"; empty when there is none.
    explicit C_var_table(const char *name, const char *folder = "");

private:
    const char *extension() const override { return ".vt"; }
    int nameQuestion() const override { return 682; }
    int cannotCreate() const override { return 685; }
};

class C_rule_set : public C_param_table<C_rule_entry>
{
public:
    // The set of the file "<name>.rw", its formulas computed; empty when there is none.
    explicit C_rule_set(const char *name, const char *folder = "");
    // The entries copied in order (formulas too) and the name; no check window.
    C_rule_set(const C_rule_set &other);

    // Computes every formula from the values of the entries it names, each entry after those it
    // reads. A formula the evaluator rejects, one that divides by zero or overflows, and every
    // formula of a cycle (an entry that reads itself through others) gets the value 0. Answers
    // the errors, entry by entry (empty when there were none).
    C_string recalculate();
    // recalculate, with its errors shown in a message.
    void recalculateShowingErrors();

    short copyCounter = 0;   // raised by each attempt to name a copy of this set

private:
    void readLine(const C_string &line) override;
    const char *extension() const override { return ".rw"; }
    int nameQuestion() const override { return 683; }
    int cannotCreate() const override { return 684; }
    C_string valueText(const C_rule_entry &entry) const override;
};

// The tables of the current drawing: variable tables and rule sets, owned, in the order they
// were added. The drawing store saves them after a save of the drawing.
class C_param_registry
{
public:
    static constexpr int messageRuleSetExists = 805;

    // The last variable table of this name; one loaded from its file (and added) when none is.
    C_var_table *findOrLoadVarTable(const char *name);
    // A rule set loaded from its file and added, whatever sets of that name there are.
    C_rule_set *loadRuleSet(const char *name);
    // A new rule set added under a name no set and no file of the search list has; else message
    // 805 and null.
    C_rule_set *newRuleSet(const char *name);
    C_rule_set *findRuleSet(const char *name) const;   // the first of that name, else null
    void removeVarTable(const char *name);             // the last of that name, when there is one
    void removeRuleSet(const char *name);
    // A copy of the last set of this name under the first free name "<name><n>", counting on
    // from the source's copy counter; the set loaded from its file when none is registered.
    C_rule_set *copyRuleSet(const char *name);
    // Adds set in place of the registered sets of its name, which are deleted.
    void replaceRuleSet(std::unique_ptr<C_rule_set> set);

    // The drawing's folder: relative table names are files there.
    void setFolder(const char *path);
    // Every variable table, then every rule set writes its file.
    void save();

    const std::vector<std::unique_ptr<C_var_table>> &getVarTables() const { return varTables; }
    const std::vector<std::unique_ptr<C_rule_set>> &getRuleSets() const { return ruleSets; }

private:
    C_rule_set *lastRuleSet(const char *name) const;
    bool ruleSetNameTaken(const char *name) const;
    C_rule_set *add(std::unique_ptr<C_rule_set> set);

    std::vector<std::unique_ptr<C_var_table>> varTables;
    std::vector<std::unique_ptr<C_rule_set>> ruleSets;
    C_string folder;
};

// A formula as a rule set keeps it: without blanks, TABs and line ends, so that it stays the
// last field of its line.
C_string withoutBlanks(const char *text);

// The registry of the current drawing; null before the start-up made one.
C_param_registry *paramRegistry();
// A new, empty registry becomes the current one; the old one is deleted (a new drawing).
C_param_registry &renewParamRegistry();
// Relative table names of the current registry become files in the folder of the drawing file
// drawingPath (an opened or saved drawing). Nothing when there is no registry.
void placeParamTables(const char *drawingPath);
// The current registry's tables write their files beside the drawing file drawingPath.
void saveParamTables(const char *drawingPath);
// No registry (for tests).
void resetParamRegistry();

/*
 * Keeps named values in tables, either plain numbers or rule sets whose entries may be formulas
 * over other entries, and stores a table as text with one entry per line. Building a table by name
 * finds its file and turns the lines into entries; saving writes the entries back in the same
 * form. A rule set computes its formulas in an order worked out from what they read, so a changed
 * entry reaches its readers only with the next recalculation. One registry owns the loaded tables
 * and hands them a common folder, which decides where they are searched first and where they are
 * written.
 */
#include "dimension/param_tables.h"

#include "foundation/formula_evaluator.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/paths.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Owns the registry and through it the loaded tables; null until renewParamRegistry() and again
// after resetParamRegistry().
std::unique_ptr<C_param_registry> currentRegistry;

// ---- the file of a table ----

// The file a table writes: an expanded name that is absolute stands as it is, a relative one is
// a file in the folder (the current folder when it is empty).
C_string tableFile(const C_string &name, const char *extension, const C_string &folder)
{
    const C_string file = name + extension;
    const C_string expanded = expandPath(file.c_str());
    if (expanded.startsWith("/") || folder.length() == 0)
        return expanded;
    return folder + "/" + file;
}

bool isRegularFile(const C_string &path)
{
    // With the error code the check does not throw: a missing or unreachable path simply counts as
    // no regular file.
    std::error_code error;
    return std::filesystem::is_regular_file(path.c_str(), error);
}

// The file a table reads: a name that expands to an absolute path names it; else the file in
// the folder, else the first of the user, administrator and installation folders that has it.
// Only a regular file counts: a pipe would block the load.
std::optional<C_string> findTableFile(const C_string &name, const char *extension,
                                      const C_string &folder)
{
    const C_string file = name + extension;
    const C_string own = tableFile(name, extension, folder);
    if (isRegularFile(own))
        return own;
    C_string found;
    // The search is skipped for an absolute name, so such a name never falls back to a file
    // elsewhere.
    if (!expandPath(file.c_str()).startsWith("/") && searchPath(file.c_str(), "~,!,$", found) &&
        isRegularFile(found))
        return found;
    return std::nullopt;
}

// ---- one line of a table file ----

struct C_table_line
{
    std::string name;
    std::string description;
    std::string value;
};

bool isSeparator(char c)
{
    return c == ' ' || c == '\t';
}

// The three fields, or nothing for a line with fewer than two separators.
std::optional<C_table_line> splitTableLine(const C_string &line)
{
    // The name ends at the first separator and the value starts after the last, so only the
    // description may hold blanks: "B1 width of slab 2.5" gives "B1", "width of slab" and "2.5".
    // Two separators side by side give an empty description, which is also how lineOf() writes
    // one.
    const std::string_view text(line.c_str());
    const size_t first = text.find_first_of(" \t");
    const size_t last = text.find_last_of(" \t");
    if (first == std::string_view::npos || first == last)
        return std::nullopt;
    return C_table_line{std::string(text.substr(0, first)),
                        std::string(text.substr(first + 1, last - first - 1)),
                        std::string(text.substr(last + 1))};
}

// The number a text begins with, after leading white space; how many characters it took (0
// when there is none). A number too large for a double counts as none.
double leadingNumber(const std::string &text, size_t &used)
{
    // std::from_chars accepts neither leading white space nor a plus sign, so both are stepped
    // over first. They still count in used, which lets a caller compare it with the whole length:
    // "+2.5" gives 2.5 and 4, "12.5*B" gives 12.5 and 4 of 6 characters.
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    if (start < text.size() && text[start] == '+')
        ++start;
    double value = 0.0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + start, end, value);
    // std::from_chars also reads "inf" and "nan"; the finite check turns these into no number, so
    // they cannot enter a table as values.
    const bool number = error == std::errc() && std::isfinite(value);
    used = number ? size_t(stop - text.data()) : 0;
    return number ? value : 0.0;
}

C_string sixDecimals(double value)
{
    char text[400];   // "%f" of the largest double has 309 digits before the point
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}


// ---- the order in which the formulas of a rule set are computed ----

// The entries in an order that puts every entry after the entries it reads, found with Tarjan's
// strongly connected components (iteratively, so a long chain needs no deep recursion); cyclic
// marks the entries that read themselves through a cycle.
std::vector<int> calculationOrder(const std::vector<std::vector<int>> &reads,
                                  std::vector<bool> &cyclic)
{
    // Both index and low count from the order of first visit, with -1 for not yet visited. The
    // caller must pass cyclic with one element per entry, since it is written by index and not
    // resized. For the reads {1}, {2}, {} the walk goes 0, 1, 2 and the order comes out as 2, 1,
    // 0.
    const int count = int(reads.size());
    std::vector<int> index(count, -1), low(count, 0), stack, order;
    std::vector<bool> onStack(count, false);
    // Each frame holds an entry and the position of its next read, in place of a recursive call's
    // local variables.
    std::vector<std::pair<int, size_t>> frames;
    int counter = 0;
    auto enter = [&](int v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack[v] = true;
        frames.push_back({v, 0});
    };
    for (int start = 0; start < count; ++start) {
        if (index[start] >= 0)
            continue;
        enter(start);
        while (!frames.empty()) {
            // Both are copied out of the frame because enter() may grow the vector and move its
            // elements.
            const int v = frames.back().first;
            const size_t next = frames.back().second++;
            if (next < reads[v].size()) {
                const int w = reads[v][next];
                if (index[w] < 0)
                    enter(w);
                else if (onStack[w])
                    low[v] = std::min(low[v], index[w]);
                continue;
            }
            frames.pop_back();
            // Hands the finished entry's low value to the entry that reads it, as a return from
            // recursion would.
            if (!frames.empty())
                low[frames.back().first] = std::min(low[frames.back().first], low[v]);
            // A lower value means that the entry reaches one still on the stack, so its component
            // is not complete and it stays there.
            if (low[v] != index[v])
                continue;
            // Turns the reverse position into an index from the bottom: with 0, 1, 2 on the stack
            // and v = 1 it is 3 - 1 - 1 = 1. The component is everything from there to the top.
            const size_t first = size_t(stack.rend() - std::find(stack.rbegin(), stack.rend(), v)) - 1;
            // A component of several entries is a cycle by itself; a single entry is one only when
            // it reads itself directly.
            const bool cycle = stack.size() - first > 1 ||
                               std::find(reads[v].begin(), reads[v].end(), v) != reads[v].end();
            for (size_t i = first; i < stack.size(); ++i) {
                onStack[stack[i]] = false;
                cyclic[stack[i]] = cycle;
                order.push_back(stack[i]);
            }
            stack.resize(first);
        }
    }
    return order;
}

} // namespace

// Removes blanks, tabs and line ends anywhere in the text; null gives an empty string. A formula
// needs this to survive saving, because a blank inside it would move the start of the value when
// the line is split again.
C_string withoutBlanks(const char *text)
{
    std::string kept;
    for (const char *c = text ? text : ""; *c; ++c)
        if (!isSeparator(*c) && *c != '\n' && *c != '\r')
            kept += *c;
    return kept.c_str();
}

// ---- entries ----

C_var_entry::C_var_entry(const char *entryName, const char *entryDescription, double entryValue)
    : name(entryName), description(entryDescription), value(entryValue)
{
}

void C_var_entry::print() const
{
    std::printf("%6s %50s %6.2f\n", name.c_str(), description.c_str(), value);
}

void C_rule_entry::setValue(double newValue)
{
    // The formula has to go along with the new number; otherwise the next recalculation would
    // overwrite the number, and the file would get the formula.
    value = newValue;
    formula = "";
}

void C_rule_entry::setFormula(const char *text)
{
    // The value stays the old one until the rule set is recalculated.
    formula = withoutBlanks(text);
}

// ---- tables ----

template <typename Entry>
C_param_table<Entry>::C_param_table(const char *tableName, const char *tableFolder)
    : name(tableName), folder(tableFolder)
{
}

template <typename Entry>
void C_param_table<Entry>::load()
{
    // A table without a readable file stays empty, and no message is shown.
    const std::optional<C_string> file = findTableFile(name, extension(), folder);
    if (!file)
        return;
    int status = 0;
    C_instream in(file->c_str(), status);
    if (status == 0)
        readLines(in);
}

template <typename Entry>
Entry &C_param_table<Entry>::append(const char *entryName, const char *description, double value)
{
    // Each entry has its own allocation, so a returned reference stays valid while the table
    // grows. Names are not checked for duplicates.
    entries.push_back(std::make_unique<Entry>(entryName, description, value));
    return *entries.back();
}

template <typename Entry>
Entry *C_param_table<Entry>::findEntry(const char *entryName) const
{
    // Searching from the end makes the last entry of a name win, the same choice recalculate()
    // makes for formulas.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if ((*entry)->getName() == entryName)
            return entry->get();
    return nullptr;
}

template <typename Entry>
void C_param_table<Entry>::readLines(C_instream &in)
{
    C_string line;
    while (in.readLine(line, 1))
        readLine(line);
}

template <typename Entry>
void C_param_table<Entry>::readLine(const C_string &line)
{
    if (const std::optional<C_table_line> fields = splitTableLine(line)) {
        size_t used = 0;
        append(fields->name.c_str(), fields->description.c_str(),
               leadingNumber(fields->value, used));
    }
}

template <typename Entry>
C_string C_param_table<Entry>::valueText(const Entry &entry) const
{
    // Six decimals are all that the file keeps: 0.0000004 is written as 0.000000 and reads back as
    // zero.
    return sixDecimals(entry.getValue());
}

template <typename Entry>
C_string C_param_table<Entry>::lineOf(const Entry &entry) const
{
    return entry.getName() + " " + entry.getDescription() + " " + valueText(entry);
}

template <typename Entry>
bool C_param_table<Entry>::writeLines(C_outstream &out) const
{
    bool written = true;
    for (const auto &entry : entries)
        written = out.writeLine(lineOf(*entry).c_str(), 0) && written;
    return written;
}

template <typename Entry>
std::vector<C_string> C_param_table<Entry>::fileLines() const
{
    std::vector<C_string> lines;
    for (const auto &entry : entries)
        lines.push_back(lineOf(*entry));
    return lines;
}

template <typename Entry>
void C_param_table<Entry>::readText(const std::vector<C_string> &lines)
{
    // The old entries are destroyed, so pointers from findEntry() and references from append()
    // must not be used afterwards.
    entries.clear();
    for (const C_string &line : lines)
        readLine(line);
}

template <typename Entry>
bool C_param_table<Entry>::save()
{
    if (name.length() == 0) {
        C_string answer;
        // Without dialogs, or when the question is not answered with 1, an unnamed table is not
        // written.
        if (!C_message::showDialogs || C_message(nameQuestion()).askText(answer) != 1)
            return false;
        name = answer;
    }
    // A relative name is written to the table's own folder even when it was loaded from a search
    // folder. That file stays as it was, and the new one is found first from then on.
    const C_string file = tableFile(name, extension(), folder);
    const T_save_result result =
        saveReplacing(file.c_str(), [this](C_outstream &out) { return writeLines(out); });
    if (result == T_save_result::saved)
        return true;
    C_message(cannotCreate()).show();
    return false;
}

// The member templates are defined in this source file, so a table of another entry type needs its
// own instantiation here.
template class C_param_table<C_var_entry>;
template class C_param_table<C_rule_entry>;

C_var_table::C_var_table(const char *tableName, const char *tableFolder)
    : C_param_table(tableName, tableFolder)
{
    load();
}

C_rule_set::C_rule_set(const char *tableName, const char *tableFolder)
    : C_param_table(tableName, tableFolder)
{
    // Loading waits for this constructor because, while the base class is being built, readLine()
    // would not yet reach the version that recognises formulas.
    load();
    recalculateShowingErrors();
}

C_rule_set::C_rule_set(const C_rule_set &other)
    : C_param_table(other.name.c_str(), other.folder.c_str()), copyCounter(other.copyCounter)
{
    // The entries are copied one by one from memory, not loaded, so unsaved changes come along and
    // editing the copy leaves the source alone.
    for (const auto &entry : other.entries)
        entries.push_back(std::make_unique<C_rule_entry>(*entry));
}

// A value that is a number is taken as it is; any other text is a formula.
void C_rule_set::readLine(const C_string &line)
{
    const std::optional<C_table_line> fields = splitTableLine(line);
    if (!fields)
        return;
    size_t used = 0;
    const double number = leadingNumber(fields->value, used);
    C_rule_entry &entry = append(fields->name.c_str(), fields->description.c_str(), number);
    // A number that ends early marks a formula: for "2*B" one of three characters is used. The
    // entry then holds 2 only until recalculate() replaces it. An empty value uses 0 of 0
    // characters and stays the plain number 0.
    if (used != fields->value.size())
        entry.formula = fields->value.c_str();
}

C_string C_rule_set::valueText(const C_rule_entry &entry) const
{
    return entry.hasFormula() ? entry.formula : sixDecimals(entry.getValue());
}

// Computes every formula and returns the error texts, empty when there were none. One failing
// formula does not stop the others.
C_string C_rule_set::recalculate()
{
    const int count = int(entries.size());
    std::unordered_map<std::string, int> byName;
    for (int i = 0; i < count; ++i)
        byName[entries[i]->getName().c_str()] = i;   // the last entry of a name is the one read
    auto entryNamed = [&byName](const std::string &entryName) {
        const auto found = byName.find(entryName);
        return found == byName.end() ? -1 : found->second;
    };

    // Which entries each formula reads: a first evaluation notes the names it asks for.
    std::vector<std::vector<int>> reads(count);
    for (int i = 0; i < count; ++i) {
        if (!entries[i]->hasFormula())
            continue;
        C_formula_evaluator scout;
        scout.setLookup([&](const std::string &entryName, double &value) {
            const int read = entryNamed(entryName);
            // Only formulas are noted, since plain numbers are ready before any computation and
            // put no demand on the order.
            if (read >= 0 && entries[read]->hasFormula())
                reads[i].push_back(read);
            // Any number will do here, because the result and the errors of this first evaluation
            // are dropped.
            value = 1.0;
            return read >= 0;
        });
        scout.evaluate(entries[i]->formula.c_str());
    }

    std::vector<bool> cyclic(count, false);
    const std::vector<int> order = calculationOrder(reads, cyclic);
    std::string errors;
    for (int i : order)
        if (cyclic[i])
            entries[i]->value = 0.0;
    for (int i : order) {
        C_rule_entry &entry = *entries[i];
        if (!entry.hasFormula())
            continue;
        if (cyclic[i]) {
            errors += std::string(entry.getName().c_str()) + ": Zirkelbezug\n";
            continue;
        }
        C_formula_evaluator evaluator;
        evaluator.setLookup([&](const std::string &entryName, double &value) {
            const int read = entryNamed(entryName);
            // The order guarantees that a formula read here already has its new value.
            if (read >= 0)
                value = entries[read]->value;
            return read >= 0;
        });
        const double value = evaluator.evaluate(entry.formula.c_str());
        // A failed formula counts as 0 for the entries that read it, and these are still computed.
        entry.value = evaluator.hasErrors() ? 0.0 : value;
        if (evaluator.hasErrors())
            errors += std::string(entry.getName().c_str()) + ":\n" + evaluator.errorText().c_str();
    }
    return errors.c_str();
}

void C_rule_set::recalculateShowingErrors()
{
    const C_string errors = recalculate();
    if (errors.length() > 0) {
        const C_string text = C_string("Regelsatz ") + name + ":\n" + errors;
        C_message(text).showLong();
    }
}

// ---- the registry ----

C_var_table *C_param_registry::findOrLoadVarTable(const char *name)
{
    for (auto table = varTables.rbegin(); table != varTables.rend(); ++table)
        if ((*table)->getName() == name)
            return table->get();
    // A table is added even when no file is found, so the answer is never null; it is then an
    // empty table.
    varTables.push_back(std::make_unique<C_var_table>(name, folder.c_str()));
    return varTables.back().get();
}

C_rule_set *C_param_registry::add(std::unique_ptr<C_rule_set> set)
{
    // The registry's folder replaces the one the set came with, so it will be saved beside the
    // other tables.
    set->setFolder(folder.c_str());
    ruleSets.push_back(std::move(set));
    return ruleSets.back().get();
}

C_rule_set *C_param_registry::loadRuleSet(const char *name)
{
    // A set of the same name may already be present and stays. findRuleSet() then gives the
    // oldest, while lastRuleSet() and removeRuleSet() take the newest.
    return add(std::make_unique<C_rule_set>(name, folder.c_str()));
}

bool C_param_registry::ruleSetNameTaken(const char *name) const
{
    return findRuleSet(name) || findTableFile(name, ".rw", folder);
}

C_rule_set *C_param_registry::newRuleSet(const char *name)
{
    // Files count as well as loaded sets, so loadRuleSet() finds nothing to read afterwards and
    // the new set starts empty.
    if (ruleSetNameTaken(name)) {
        C_message(messageRuleSetExists).show();
        return nullptr;
    }
    return loadRuleSet(name);
}

C_rule_set *C_param_registry::findRuleSet(const char *name) const
{
    for (const auto &set : ruleSets)
        if (set->getName() == name)
            return set.get();
    return nullptr;
}

C_rule_set *C_param_registry::lastRuleSet(const char *name) const
{
    for (auto set = ruleSets.rbegin(); set != ruleSets.rend(); ++set)
        if ((*set)->getName() == name)
            return set->get();
    return nullptr;
}

namespace {

template <typename Table>
void removeLast(std::vector<std::unique_ptr<Table>> &tables, const char *name)
{
    for (auto table = tables.rbegin(); table != tables.rend(); ++table)
        if ((*table)->getName() == name) {
            // A reverse iterator's base lies one element behind the one it shows, hence the step
            // before base(): for a match at index 1, base() alone would give index 2. The erase
            // invalidates the iterators, so the loop must end here.
            tables.erase(std::next(table).base());
            return;
        }
}

} // namespace

void C_param_registry::removeVarTable(const char *name)
{
    removeLast(varTables, name);
}

void C_param_registry::removeRuleSet(const char *name)
{
    removeLast(ruleSets, name);
}

C_rule_set *C_param_registry::copyRuleSet(const char *name)
{
    C_rule_set *source = lastRuleSet(name);
    if (!source)
        return loadRuleSet(name);
    // Copied before the counter moves. The counting stays with the source: "slab" gives "slab1",
    // its next copy "slab2", and names already taken are passed over.
    auto copy = std::make_unique<C_rule_set>(*source);
    // The counter is a short: a name is found before it runs out, or there is no copy.
    while (source->copyCounter < SHRT_MAX) {
        ++source->copyCounter;
        char number[8];
        std::snprintf(number, sizeof number, "%d", source->copyCounter);
        const C_string candidate = source->getName() + number;
        if (!ruleSetNameTaken(candidate.c_str())) {
            copy->setName(candidate.c_str());
            return add(std::move(copy));
        }
    }
    return nullptr;
}

void C_param_registry::replaceRuleSet(std::unique_ptr<C_rule_set> set)
{
    const C_string name = set->getName();
    // Removes all sets of that name, not just the newest; pointers to them become invalid.
    std::erase_if(ruleSets, [&name](const auto &old) { return old->getName() == name; });
    add(std::move(set));
}

void C_param_registry::setFolder(const char *path)
{
    // Only later loading and saving is affected; nothing is reloaded or moved.
    folder = path;
    for (const auto &table : varTables)
        table->setFolder(path);
    for (const auto &set : ruleSets)
        set->setFolder(path);
}

void C_param_registry::save()
{
    // A table that fails to save does not keep the rest from being saved. Rule sets sharing a name
    // write to the same file, so the later one's content remains.
    for (const auto &table : varTables)
        table->save();
    for (const auto &set : ruleSets)
        set->save();
}

C_param_registry *paramRegistry()
{
    return currentRegistry.get();
}

C_param_registry &renewParamRegistry()
{
    // The previous registry is destroyed with its tables, so pointers into it must be given up
    // before this call.
    currentRegistry = std::make_unique<C_param_registry>();
    return *currentRegistry;
}

void placeParamTables(const char *drawingPath)
{
    // A drawing path without a directory gives an empty folder, which tableFile() treats as the
    // current one.
    const std::string folder = std::filesystem::path(drawingPath).parent_path().string();
    if (currentRegistry)
        currentRegistry->setFolder(folder.c_str());
}

void saveParamTables(const char *drawingPath)
{
    // The folder must be set first, or the tables would be written where the drawing was before.
    placeParamTables(drawingPath);
    if (currentRegistry)
        currentRegistry->save();
}

void resetParamRegistry()
{
    currentRegistry.reset();
}

// The table files of parametric drawings: the input is read as a rule set (its value fields may
// be formulas over the other entries) and as a variable table; both are saved and read again.
// Every value must stay a finite number.

#include "dimension/param_tables.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

fuzz::fs::path tableFolder()
{
    return fuzz::runFolder() / "drawings";
}

template <typename Table>
void checkFinite(const Table &table)
{
    for (const auto &entry : table.getEntries())
        if (!std::isfinite(entry->getValue()))
            fuzz::finding("a table value is not a finite number");
}

// Reads the table, writes it under another name and reads that again.
template <typename Table>
void readWriteRead(const char *name)
{
    Table table(name, tableFolder().c_str());
    checkFinite(table);
    table.setName("kopie");
    if (table.save())
        checkFinite(Table("kopie", tableFolder().c_str()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::fs::create_directories(tableFolder());
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    fuzz::writeFile(tableFolder() / "tabelle.rw", data, size);
    fuzz::writeFile(tableFolder() / "tabelle.vt", data, size);
    readWriteRead<C_rule_set>("tabelle");
    readWriteRead<C_var_table>("tabelle");
    return 0;
}

/*
 * Checks date codes and the chain of version records, which a record joins when constructed and
 * leaves when destroyed. The same chain is read directly, as a list value and as a table value.
 */
#include "aql/versions.h"
#include "aql/registries.h"
#include "aql/values.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(AqlVersions, TheDateCodeIsYearMonthAndDay)
{
    // A one-digit day is padded with a zero, and an unknown month name counts as 00: "Foo  3 2007"
    // gives 070003.
    struct Case {
        const char *date, *code;
    } cases[] = {
        {"Nov  8 1999", "991108"}, {"Jan 31 2026", "260131"}, {"Dec  1 2000", "001201"},
        {"Foo  3 2007", "070003"}, {"", "000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(aql_version_date_code(c.date), c.code) << c.date;
}

TEST(AqlVersions, RecordsAreListedLatestFirstWhileTheyExist)
{
    aql_register_builtin_tables();
    // Kept to compare with the head after the inner scope, when both local records are gone.
    const aql_version *before = aql_versions();
    std::set<std::string> modules;
    for (const aql_version *version = before; version; version = version->next())
        modules.insert(version->file());
    for (const char *module : {"parser", "aql", "aql_out", "aql_func"})
        EXPECT_EQ(modules.count(module), 1u) << module;
    {
        aql_version older("older.cpp", "Nov  8 1999", "10:11:12");
        aql_version newer("newer.cpp", "Feb 29 2024", "01:02:03");

        aql_value list, table;
        aql_version_list(list);
        aql_version_table(table);
        ASSERT_GE(aql_group_length(list), 3);
        aql_element *first = list.group().first();
        EXPECT_STREQ(aql_value_text(first->value), "newer.cpp:Feb 29 2024:01:02:03");
        EXPECT_STREQ(aql_value_text(first->next->value), "older.cpp:Nov  8 1999:10:11:12");

        // Second row of the table, so the older record: date code first, then file name.
        aql_element *row = table.group().first()->next;
        ASSERT_EQ(aql_group_length(row->value), 2);
        EXPECT_STREQ(aql_value_text(row->value.group().first()->value), "991108");
        EXPECT_STREQ(aql_value_text(row->value.group().first()->next->value), "older.cpp");
    }
    EXPECT_EQ(aql_versions(), before);
}

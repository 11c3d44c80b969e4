/*
 * Calls each built-in handler directly and checks two things: the value it answers and the error
 * numbers it reports. The fixture gives a test its own folder, context and report list. Its call()
 * hands the handler an argument array, a count and an empty result, then returns that result, and
 * texts() turns a group answer into strings that can be compared. An empty number list therefore
 * shows that a failure stayed silent. The working folder, the printer lister and the loaded
 * libraries reach beyond a single fixture, so the order of steps matters where a test touches
 * them.
 */
#include "aql/sys_functions.h"
#include "aql/value_makers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace {

// Walks the element chain in order. An element whose text pointer is null becomes "?", so it keeps
// its place and differs from an element holding an empty text.
std::vector<std::string> texts(const aql_value &group)
{
    std::vector<std::string> all;
    for (aql_element *element = group.group().first(); element; element = element->next)
        all.emplace_back(aql_value_text(element->value) ? aql_value_text(element->value) : "?");
    return all;
}

// A fresh temporary folder and a context whose reports are recorded.
class AqlSysFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and the
        // finished name is read back from the same string.
        std::string pattern = ::testing::TempDir() + "aql-sys-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = std::filesystem::canonical(pattern);
        // The context only points at the state inside reports. reports is declared before context
        // and so is destroyed after it.
        context.state = &reports.state;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // The arguments are taken by value, so a handler that changes them changes only this copy and
    // the case tables of the tests stay intact.
    aql_value call(aql_builtin_handler handler, std::vector<aql_value> arguments)
    {
        aql_value result;
        handler(context, arguments.data(), static_cast<std::int32_t>(arguments.size()), result);
        return result;
    }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison.
    std::string readFile(const std::string &name) const
    {
        std::ostringstream bytes;
        bytes << std::ifstream(root / name).rdbuf();
        return bytes.str();
    }

    std::filesystem::path root;
    Reports reports;
    aql_builtin_context context;
};

} // namespace

TEST_F(AqlSysFunctions, DirListsTheFolderThroughPatternAndKindFilters)
{
    // The unnamed stream creates an empty file and closes it at the end of the statement.
    std::ofstream(root / "a.aql");
    std::ofstream(root / "b.txt");
    std::filesystem::create_directory(root / "sub.aql");
    std::string folder = root.string();

    // The folder sub.aql is named like a file on purpose: "*.aql" alone matches it, and adding
    // "fil" drops it. The entries "." and ".." count as folders, so "dir" keeps them.
    struct Case {
        std::vector<aql_value> arguments;
        std::vector<std::string> names;
    } cases[] = {
        {{text(folder)}, {".", "..", "a.aql", "b.txt", "sub.aql"}},
        {{text(folder), text("*.aql")}, {"a.aql", "sub.aql"}},
        {{text(folder), text("*.aql"), text("fil")}, {"a.aql"}},
        {{text(folder), text("*"), text("dir")}, {".", "..", "sub.aql"}},
    };
    for (Case &c : cases) {
        std::vector<std::string> names = texts(call(aql_dir, c.arguments));
        // A folder is read in no fixed order, so the answer is sorted before it meets the expected
        // names, which are written in sorted order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.arguments.size();
    }

    // Without a folder, or with an empty one, the working folder is listed.
    std::filesystem::path previous = std::filesystem::current_path();
    // The working folder belongs to the whole process. It is put back before the checks, and
    // before TearDown removes the tree it lies in.
    std::filesystem::current_path(root / "sub.aql");
    std::vector<std::string> plain = texts(call(aql_dir, {}));
    // The "dir" filter changes nothing here: sub.aql is empty, so "." and ".." are its only
    // entries, and both answers must be equal.
    std::vector<std::string> empty = texts(call(aql_dir, {text(""), text("*"), text("dir")}));
    std::filesystem::current_path(previous);
    std::sort(plain.begin(), plain.end());
    std::sort(empty.begin(), empty.end());
    EXPECT_EQ(plain, (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(empty, plain);

    // A folder that does not exist gives an invalid value without a report, while a wrong argument
    // form reports 142.
    EXPECT_TRUE(call(aql_dir, {text((root / "missing").string())}).is(aql_type::invalid));
    EXPECT_TRUE(reports.numbers.empty());
}

TEST_F(AqlSysFunctions, DirRefusesOtherArgumentForms)
{
    std::string folder = root.string();
    // One form for each reason: an unknown kind word, a fourth argument, a folder that is no text
    // and a pattern that is no text.
    std::vector<std::vector<aql_value>> forms = {
        {text(folder), text("*"), text("files")},
        {text(folder), text("*"), text("fil"), text("x")},
        {integer(1)},
        {text(folder), real(1.0)},
    };
    for (std::vector<aql_value> &arguments : forms)
        EXPECT_TRUE(call(aql_dir, arguments).is(aql_type::invalid));
    // Parentheses make this a count and a value: four forms, so four times 142, one report for
    // each call.
    EXPECT_EQ(reports.numbers, std::vector<int>(forms.size(), 142));
}

TEST_F(AqlSysFunctions, ExecRunsTheProgramWithPrintedArgumentsAndAnswersItsExitCode)
{
    int flushes = 0;
    // The hook refers to a local counter, so this context must not run a handler after the test
    // body ends.
    context.flush_output = [&] { ++flushes; };
    aql_value group;
    group.set_group();
    group.group().append(integer(1));
    group.group().append(text("x"));
    std::string out = (root / "out.txt").string();
    std::string longText(5000, 'a');
    // With "sh -c" the first word after the script becomes $0, so 2.5 is $1, the text with the
    // blank is $2, the group is $3, the long text is $4 and the output path is $5. The script
    // writes the length of $4, and 5000 proves that it arrived uncut.
    aql_value code = call(aql_exec, {text("sh"), text("-c"),
                                     text("printf '%s|%s|%s|%s' \"$1\" \"$2\" \"$3\" \"${#4}\" > \"$5\"; exit 3"),
                                     text("sh"), real(2.5), text("a b"), group, text(longText), text(out)});
    EXPECT_EQ(code.integer(), 3);
    EXPECT_EQ(flushes, 1);
    // A text inside a printed group has quotes, while a text passed as an argument of its own has
    // none. The blank in "a b" does not split it into two arguments.
    EXPECT_EQ(readFile("out.txt"), "2.5|a b|{ 1, \"x\" }|5000");

    // A program that cannot be started answers -1 without a report. Only a missing or non-text
    // program name, checked further down, reports 141.
    EXPECT_EQ(call(aql_exec, {text("no-such-program-for-aql-exec")}).integer(), -1);
    EXPECT_EQ(call(aql_exec, {text("")}).integer(), -1);
    EXPECT_TRUE(reports.numbers.empty());

    EXPECT_TRUE(call(aql_exec, {}).is(aql_type::invalid));
    EXPECT_TRUE(call(aql_exec, {integer(1), text("x")}).is(aql_type::invalid));
    EXPECT_EQ(reports.numbers, (std::vector<int>{141, 141}));
}

// Counts on no lister being installed. The lister is set for the whole program, so a test that
// installs one has to take it out again.
TEST_F(AqlSysFunctions, EnumPrintersAnswersAnEmptyGroupAndTakesNoArguments)
{
    EXPECT_EQ(aql_group_length(call(aql_enum_printers, {})), 0);
    EXPECT_TRUE(call(aql_enum_printers, {integer(1)}).is(aql_type::invalid));
    EXPECT_EQ(reports.numbers, std::vector<int>{32});
}

// The program's lister gives a {name, processor, port} group per printer; a lister that fails
// reports 140 and leaves the group empty.
TEST_F(AqlSysFunctions, EnumPrintersGivesWhatTheInstalledListerFinds)
{
    aql_set_printer_lister([](std::vector<aql_printer> &printers) {
        printers = {{"Laser", "", "Raum 2"}, {"Plotter", "cups", ""}};
        return true;
    });
    const aql_value printers = call(aql_enum_printers, {});
    // Stops here unless there are two elements, because the lines below follow first() and its
    // next pointer without a check.
    ASSERT_EQ(aql_group_length(printers), 2);
    EXPECT_EQ(texts(printers.group().first()->value),
              (std::vector<std::string>{"Laser", "", "Raum 2"}));
    EXPECT_EQ(texts(printers.group().first()->next->value),
              (std::vector<std::string>{"Plotter", "cups", ""}));

    aql_set_printer_lister([](std::vector<aql_printer> &) { return false; });
    EXPECT_EQ(aql_group_length(call(aql_enum_printers, {})), 0);
    EXPECT_EQ(reports.numbers, std::vector<int>{140});
    // Takes the lister out again, since it would outlive this fixture and change what later tests
    // get.
    aql_set_printer_lister(nullptr);
}

TEST_F(AqlSysFunctions, DllcallPassesArgumentRecordsAndTakesTheResultRecord)
{
    aql_value library = call(aql_load_library, {text(AQL_DLL_FIXTURE)});
    ASSERT_TRUE(library.is(aql_type::integer));
    ASSERT_NE(library.integer(), 0);

    aql_value group;
    group.set_group();
    // The fixture library answers one word per argument, a type letter followed by the value: 2.5
    // gives "r2.5" and true gives "b1". The group arrives only as "o", without its content.
    aql_value described = call(aql_dllcall, {library, text("describe_arguments"), real(2.5), integer(7),
                                             text("abc"), boolean(true), group});
    EXPECT_STREQ(aql_value_text(described), "r2.5 i7 sabc b1 o");
    EXPECT_STREQ(aql_value_text(call(aql_dllcall, {library, text("describe_arguments")})), "none");

    // The type is the number that answer_as receives as its second argument, and resultType is
    // what must come back. Type 4 with the integer 0 and type 32 both have to give an invalid
    // value.
    struct Case {
        aql_value value;
        std::int32_t type;
        std::uint16_t resultType;
    } cases[] = {
        {real(2.5), 1, aql_type::real},       {integer(7), 2, aql_type::integer},
        {boolean(true), 64, aql_type::boolean}, {text("xyz"), 4, aql_type::string},
        {integer(0), 4, aql_type::invalid},   {integer(7), 32, aql_type::invalid},
    };
    for (Case &c : cases) {
        aql_value result = call(aql_dllcall, {library, text("answer_as"), c.value, integer(c.type)});
        ASSERT_EQ(result.type(), c.resultType) << c.type;
        if (c.resultType != aql_type::invalid) {
            aql_value equal;
            aql_compare(reports.state, result, c.value, equal, aql_kind_equal, 0.0);
            EXPECT_TRUE(equal.boolean()) << c.type;
        }
    }
    // A function that answers zero and a name the library does not export both give an invalid
    // value, and neither is reported.
    EXPECT_TRUE(call(aql_dllcall, {library, text("answer_zero")}).is(aql_type::invalid));
    EXPECT_TRUE(call(aql_dllcall, {library, text("not_exported")}).is(aql_type::invalid));
    EXPECT_TRUE(reports.numbers.empty());

    call(aql_free_library, {library});
    EXPECT_TRUE(reports.numbers.empty());
    // The integer still holds the old number, but after the release it is refused: the call and
    // the second release report 32 each.
    EXPECT_TRUE(call(aql_dllcall, {library, text("describe_arguments")}).is(aql_type::invalid));
    call(aql_free_library, {library});
    EXPECT_EQ(reports.numbers, (std::vector<int>{32, 32}));
}

TEST_F(AqlSysFunctions, LibraryFunctionsRefuseWhatIsNoLoadedLibrary)
{
    // A file that cannot be loaded answers the integer 0 without a report, whereas wrong arguments
    // give an invalid value and 32.
    EXPECT_EQ(call(aql_load_library, {text((root / "missing.so").string())}).integer(), 0);
    EXPECT_TRUE(reports.numbers.empty());

    aql_value library = call(aql_load_library, {text(AQL_DLL_FIXTURE)});
    // Adding 1000 gives a number other than that of the library just loaded. Each of the eleven
    // rows must add exactly one 32.
    std::vector<std::pair<aql_builtin_handler, std::vector<aql_value>>> refused = {
        {aql_load_library, {}},
        {aql_load_library, {integer(1)}},
        {aql_load_library, {text("a"), text("b")}},
        {aql_free_library, {}},
        {aql_free_library, {integer(0)}},
        {aql_free_library, {integer(library.integer() + 1000)}},
        {aql_free_library, {text("1")}},
        {aql_dllcall, {library}},
        {aql_dllcall, {integer(0), text("answer_zero")}},
        {aql_dllcall, {integer(library.integer() + 1000), text("answer_zero")}},
        {aql_dllcall, {library, integer(1)}},
    };
    for (auto &[handler, arguments] : refused)
        EXPECT_TRUE(call(handler, arguments).is(aql_type::invalid));
    EXPECT_EQ(reports.numbers, std::vector<int>(refused.size(), 32));
}

TEST_F(AqlSysFunctions, SwitchShowActivityOnlyChecksItsArgument)
{
    call(aql_switch_show_activity, {boolean(true)});
    call(aql_switch_show_activity, {});
    call(aql_switch_show_activity, {boolean(true), boolean(false)});
    call(aql_switch_show_activity, {integer(1)});
    // Four calls but three reports: the correct first call adds none, a wrong count gives 32 and a
    // wrong type gives 8.
    EXPECT_EQ(reports.numbers, (std::vector<int>{32, 32, 8}));
}

TEST_F(AqlSysFunctions, TheTableHoldsTheSevenRowsInOrder)
{
    aql_register_builtin_tables();
    const aql_function_table *table = aql_function_tables();
    // The tables form a linked list, so the search ends either on the table with this name or on
    // null, which the assertion below catches.
    while (table && std::strcmp(table->name, "sys functions") != 0)
        table = table->next;
    ASSERT_NE(table, nullptr);
    std::vector<std::string> names;
    // A row with a null pattern ends the table, so no row count is needed.
    for (const aql_function_row *row = table->rows; row->pattern; ++row)
        names.emplace_back(row->pattern);
    EXPECT_EQ(names, (std::vector<std::string>{"dir", "exec", "enum_printers", "load_library",
                                               "free_library", "dllcall", "switch_show_activity"}));
}

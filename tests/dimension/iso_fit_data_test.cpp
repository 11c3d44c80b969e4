#include "dimension/dimension.h"
#include "dimension/tolerance_table.h"
#include "tolerance_tables.h"

#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path tableFolder = fs::path(TOLVIX_TEST_LIB) / "pmt";

std::string contents(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// The whole field is a decimal number, with an optional sign.
bool isNumber(const std::string &field, double &value)
{
    const char *first = field.data();
    const char *last = first + field.size();
    if (first != last && *first == '+')
        ++first;
    const std::from_chars_result read = std::from_chars(first, last, value);
    return first != last && read.ec == std::errc() && read.ptr == last;
}

bool isGeneralTable(const std::string &name)
{
    return name == "l.tol" || name == "r.tol" || name == "w.tol";
}

// The faults of one data line, empty when it is sound: a fit line is "range|upper|lower" with
// the upper deviation not below the lower; a general line is pairs of a class and a positive
// value.
std::string lineFaults(const std::string &name, const std::string &line)
{
    const std::vector<std::string> fields = split(line, '|');
    double upper = 0, lower = 0;
    if (!isGeneralTable(name)) {
        if (fields.size() != 3 || !isNumber(fields[1], upper) || !isNumber(fields[2], lower))
            return "not range|upper|lower";
        return upper >= lower ? "" : "upper below lower";
    }
    if (fields.empty() || fields.size() % 2 != 0)
        return "not class|value pairs";
    const std::set<std::string> classes = {"f", "m", "g", "sg"};
    for (size_t field = 0; field < fields.size(); field += 2) {
        double value = 0;
        if (!classes.count(fields[field]) || !isNumber(fields[field + 1], value) || value <= 0)
            return "not class|value pairs";
    }
    return "";
}

} // namespace

// The files in lib/pmt are what tools/make_tolerance_tables makes of the ISO tables: a table
// changed in the tool but not written again, or a file edited by hand, fails here.
TEST(ToleranceTableFiles, AreMadeFromTheIsoTables)
{
    std::set<std::string> made;
    for (const C_table_file &file : toleranceTableFiles()) {
        EXPECT_EQ(contents(tableFolder / file.name), file.text) << file.name;
        made.insert(file.name);
    }
    for (const fs::directory_entry &file : fs::directory_iterator(tableFolder))
        EXPECT_TRUE(made.count(file.path().filename().string())) << file.path();
    EXPECT_GE(made.size(), 60u);
}

// The lookup keeps 31 size ranges and reads every field as a number: each file has one to 31
// data lines, none empty, of numbers where numbers belong.
TEST(ToleranceTableFiles, HoldAtMost31DataLinesOfNumbers)
{
    for (const fs::directory_entry &file : fs::directory_iterator(tableFolder)) {
        const std::string name = file.path().filename().string();
        int dataLines = 0;
        for (const std::string &line : split(contents(file.path()), '\n')) {
            if (!line.empty() && line[0] == '*')
                continue;
            ++dataLines;
            EXPECT_EQ(lineFaults(name, line), "") << name << ": " << line;
        }
        EXPECT_GE(dataLines, 1) << name;
        EXPECT_LE(dataLines, 31) << name;
    }
}

namespace {

// The installation's tolerance tables in a fresh installation.
class IsoFitLookupTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "851\tAUSSERHALB\n");
        fs::copy(tableFolder, root / "lib" / "pmt");
    }
};

} // namespace

// Known limits, worked out from the ISO tables by hand, come out of the lookup of the shipped
// files: a wrong value, a line in the wrong size range or a file ending early fails here.
TEST_F(IsoFitLookupTest, GivesTheLimitsOfKnownFits)
{
    constexpr uint8_t linear = 0, angle = 1, radius = 2;
    struct Case
    {
        const char *fit;
        uint8_t kind;
        const char *size;
        double upper, lower; // micrometres (thousandths of a degree for an angle)
    };
    const Case cases[] = {
        {"H7", linear, "50", 25, 0},     {"g6", linear, "50", -9, -25},
        {"h6", linear, "25", 0, -13},    {"k6", linear, "30", 15, 2},
        {"p6", linear, "80", 51, 32},    {"F8", linear, "40", 64, 25},
        {"JS7", linear, "10", 7, -7},    {"js6", linear, "12", 5.5, -5.5},
        {"K7", linear, "100", 10, -25},  {"N7", linear, "20", -7, -28},
        {"M6", linear, "300", -9, -41},  {"s6", linear, "120", 101, 79},
        {"u6", linear, "25", 61, 48},    {"h7", linear, "1000", 0, -90},
        {"m", linear, "50", 300, -300},  {"sg", linear, "3000", 8000, -8000},
        {"m", radius, "10", 1000, -1000}, {"m", angle, "30", 500, -500},
    };
    for (const Case &c : cases) {
        C_scripted_shell shell;
        C_dim_record record;
        record.type = c.kind;
        record.text = c.size;
        CDIMENSION dimension(record);
        C_tolerance_table &table = toleranceTable();
        table.setFitName(c.fit);
        table.setDimension(&dimension);
        const std::string what = std::string(c.fit) + " at " + c.size;
        ASSERT_EQ(table.load(), 0) << what;
        ASSERT_EQ(table.findSizeRange(), 0) << what;
        table.computeDeviations();
        table.setDimension(nullptr);
        EXPECT_DOUBLE_EQ(table.getUpperDeviation(), c.upper / 1000) << what;
        EXPECT_DOUBLE_EQ(table.getLowerDeviation(), c.lower / 1000) << what;
    }
}

// Sizes for which the standard gives a class no one value are not served: r, s and u change
// inside the range over 500 up to 630, no class goes beyond 1000 mm, the linear general
// tolerances end at 4000 mm.
TEST_F(IsoFitLookupTest, ServesNoSizeTheStandardLeavesOpen)
{
    const std::pair<const char *, const char *> cases[] = {
        {"r6", "600"}, {"U7", "501"}, {"H7", "1001"}, {"js5", "1500"}, {"m", "4001"},
        // classes a line of the general table leaves out
        {"f", "3000"}, {"sg", "2"}};
    for (const auto &[fit, size] : cases) {
        C_scripted_shell shell;
        C_dim_record record;
        record.text = size;
        CDIMENSION dimension(record);
        C_tolerance_table &table = toleranceTable();
        table.setFitName(fit);
        table.setDimension(&dimension);
        EXPECT_EQ(table.load(), 0) << fit;
        EXPECT_EQ(table.findSizeRange(), 1) << fit << " at " << size;
        table.setDimension(nullptr);
        EXPECT_EQ(shell.messages, std::vector<std::string>{"AUSSERHALB"}) << fit;
    }
}

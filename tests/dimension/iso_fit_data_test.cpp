#include "tolerance_tables.h"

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

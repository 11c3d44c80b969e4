#include "tolerance_tables.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <span>

namespace {

// The size ranges of the tolerance lookup in millimetres: over the first bound up to and
// including the second. A file's data line n belongs to range n.
struct C_size_range
{
    double over;
    double upTo;
};

const C_size_range sizeRanges[] = {
    {0, 3},       {3, 6},       {6, 10},      {10, 14},     {14, 18},     {18, 24},
    {24, 30},     {30, 40},     {40, 50},     {50, 65},     {65, 80},     {80, 100},
    {100, 120},   {120, 140},   {140, 160},   {160, 180},   {180, 200},   {200, 225},
    {225, 250},   {250, 280},   {280, 315},   {315, 355},   {355, 400},   {400, 450},
    {450, 500},   {500, 630},   {630, 800},   {800, 1000},  {1000, 2000}, {2000, 4000},
    {4000, 8000},
};

constexpr double unbounded = std::numeric_limits<double>::infinity();

// ISO 286-1, the standard tolerance grades IT5 to IT11 in micrometres by nominal size.
constexpr int firstGrade = 5;
struct C_grade_row
{
    double over;
    double upTo;
    int it[7];
};

const C_grade_row standardTolerances[] = {
    //            IT5  IT6  IT7  IT8  IT9 IT10 IT11
    {0, 3,       {4,   6,   10,  14,  25,  40,  60}},
    {3, 6,       {5,   8,   12,  18,  30,  48,  75}},
    {6, 10,      {6,   9,   15,  22,  36,  58,  90}},
    {10, 18,     {8,   11,  18,  27,  43,  70,  110}},
    {18, 30,     {9,   13,  21,  33,  52,  84,  130}},
    {30, 50,     {11,  16,  25,  39,  62,  100, 160}},
    {50, 80,     {13,  19,  30,  46,  74,  120, 190}},
    {80, 120,    {15,  22,  35,  54,  87,  140, 220}},
    {120, 180,   {18,  25,  40,  63,  100, 160, 250}},
    {180, 250,   {20,  29,  46,  72,  115, 185, 290}},
    {250, 315,   {23,  32,  52,  81,  130, 210, 320}},
    {315, 400,   {25,  36,  57,  89,  140, 230, 360}},
    {400, 500,   {27,  40,  63,  97,  155, 250, 400}},
    {500, 630,   {32,  44,  70,  110, 175, 280, 440}},
    {630, 800,   {36,  50,  80,  125, 200, 320, 500}},
    {800, 1000,  {40,  56,  90,  140, 230, 360, 560}},
};

// ISO 286-1, the fundamental deviations of the shafts in micrometres: the upper deviation of
// d, e, f and g, the lower deviation of k (grades 4 to 7), m, n, p, r, s and u. The rows are
// the standard's, with its subdivisions of the size ranges; the holes mirror these values.
constexpr char deviationLetters[] = "defgkmnprsu";
struct C_deviation_row
{
    double over;
    double upTo;
    int fd[11];
};

const C_deviation_row fundamentalDeviations[] = {
    //              d     e    f    g   k   m   n    p    r    s     u
    {0, 3,       {-20,  -14,  -6,  -2,  0,  2,  4,   6,  10,  14,   18}},
    {3, 6,       {-30,  -20, -10,  -4,  1,  4,  8,  12,  15,  19,   23}},
    {6, 10,      {-40,  -25, -13,  -5,  1,  6, 10,  15,  19,  23,   28}},
    {10, 14,     {-50,  -32, -16,  -6,  1,  7, 12,  18,  23,  28,   33}},
    {14, 18,     {-50,  -32, -16,  -6,  1,  7, 12,  18,  23,  28,   33}},
    {18, 24,     {-65,  -40, -20,  -7,  2,  8, 15,  22,  28,  35,   41}},
    {24, 30,     {-65,  -40, -20,  -7,  2,  8, 15,  22,  28,  35,   48}},
    {30, 40,     {-80,  -50, -25,  -9,  2,  9, 17,  26,  34,  43,   60}},
    {40, 50,     {-80,  -50, -25,  -9,  2,  9, 17,  26,  34,  43,   70}},
    {50, 65,     {-100, -60, -30, -10,  2, 11, 20,  32,  41,  53,   87}},
    {65, 80,     {-100, -60, -30, -10,  2, 11, 20,  32,  43,  59,  102}},
    {80, 100,    {-120, -72, -36, -12,  3, 13, 23,  37,  51,  71,  124}},
    {100, 120,   {-120, -72, -36, -12,  3, 13, 23,  37,  54,  79,  144}},
    {120, 140,   {-145, -85, -43, -14,  3, 15, 27,  43,  63,  92,  170}},
    {140, 160,   {-145, -85, -43, -14,  3, 15, 27,  43,  65, 100,  190}},
    {160, 180,   {-145, -85, -43, -14,  3, 15, 27,  43,  68, 108,  210}},
    {180, 200,   {-170, -100, -50, -15, 4, 17, 31,  50,  77, 122,  236}},
    {200, 225,   {-170, -100, -50, -15, 4, 17, 31,  50,  80, 130,  258}},
    {225, 250,   {-170, -100, -50, -15, 4, 17, 31,  50,  84, 140,  284}},
    {250, 280,   {-190, -110, -56, -17, 4, 20, 34,  56,  94, 158,  315}},
    {280, 315,   {-190, -110, -56, -17, 4, 20, 34,  56,  98, 170,  350}},
    {315, 355,   {-210, -125, -62, -18, 4, 21, 37,  62, 108, 190,  390}},
    {355, 400,   {-210, -125, -62, -18, 4, 21, 37,  62, 114, 208,  435}},
    {400, 450,   {-230, -135, -68, -20, 5, 23, 40,  68, 126, 232,  490}},
    {450, 500,   {-230, -135, -68, -20, 5, 23, 40,  68, 132, 252,  540}},
    {500, 560,   {-260, -145, -76, -22, 0, 26, 44,  78, 150, 280,  600}},
    {560, 630,   {-260, -145, -76, -22, 0, 26, 44,  78, 155, 310,  660}},
    {630, 710,   {-290, -160, -80, -24, 0, 30, 50,  88, 175, 340,  740}},
    {710, 800,   {-290, -160, -80, -24, 0, 30, 50,  88, 185, 380,  840}},
    {800, 900,   {-320, -170, -86, -26, 0, 34, 56, 100, 210, 430,  940}},
    {900, 1000,  {-320, -170, -86, -26, 0, 34, 56, 100, 220, 470, 1050}},
};

// The tolerance classes that get a file.
const char *const toleranceClasses[] = {
    "H6", "H7", "H8", "H9", "H10", "H11", "G6", "G7", "F7", "F8", "E8", "E9", "D9", "D10",
    "JS6", "JS7", "JS8", "JS9", "K6", "K7", "M6", "M7", "N6", "N7", "P6", "P7", "R7", "S7", "U7",
    "h5", "h6", "h7", "h8", "h9", "h10", "h11", "g5", "g6", "f6", "f7", "e7", "e8", "d9", "d10",
    "js5", "js6", "js7", "js8", "js9", "k5", "k6", "m5", "m6", "n5", "n6", "p5", "p6", "r6",
    "s6", "u6",
};

// ISO 2768-1, the general tolerances: the permissible deviation (either way) of the classes
// f, m, c and v, written "f", "m", "g" and "sg" in the files; 0 stands for the table's dash
// (no value for those sizes).
const char *const generalClasses[] = {"f", "m", "g", "sg"};
struct C_general_row
{
    double over;
    double upTo;
    double value[4];
};

// Linear sizes, in micrometres (the first row starts at 0.5 mm in the standard).
const C_general_row linearTolerances[] = {
    //                  f     m     g     sg
    {0, 3,          {  50,  100,  200,    0}},
    {3, 6,          {  50,  100,  300,  500}},
    {6, 30,         { 100,  200,  500, 1000}},
    {30, 120,       { 150,  300,  800, 1500}},
    {120, 400,      { 200,  500, 1200, 2500}},
    {400, 1000,     { 300,  800, 2000, 4000}},
    {1000, 2000,    { 500, 1200, 3000, 6000}},
    {2000, 4000,    {   0, 2000, 4000, 8000}},
};

// Radii and chamfers, in micrometres.
const C_general_row radiusTolerances[] = {
    //                  f     m     g     sg
    {0, 3,          { 200,  200,  400,  400}},
    {3, 6,          { 500,  500, 1000, 1000}},
    {6, unbounded,  {1000, 1000, 2000, 2000}},
};

// Angles, in minutes of arc, by the length of the shorter leg in millimetres.
const C_general_row angleTolerances[] = {
    //                  f     m     g     sg
    {0, 10,         {  60,   60,   90,  180}},
    {10, 50,        {  30,   30,   60,  120}},
    {50, 120,       {  20,   20,   30,   60}},
    {120, 400,      {  10,   10,   15,   30}},
    {400, unbounded,{   5,    5,   10,   20}},
};

// The value a published table gives the sizes of a range: the value of every row that meets the
// range, when they agree and the rows reach the range's upper bound; none otherwise (the range
// spans rows of different values, a row has no value, or the table ends before it).
template <typename Rows, typename Value>
std::optional<double> valueOver(const Rows &rows, const C_size_range &range, Value value)
{
    std::optional<double> found;
    double reached = 0;
    for (const auto &row : rows) {
        if (row.upTo <= range.over || row.over >= range.upTo)
            continue;
        const std::optional<double> here = value(row);
        if (!here || (found && *found != *here))
            return std::nullopt;
        found = here;
        reached = row.upTo;
    }
    if (reached < range.upTo)
        return std::nullopt;
    return found;
}

std::optional<double> standardTolerance(int grade, const C_size_range &range)
{
    return valueOver(standardTolerances, range, [grade](const C_grade_row &row) {
        return std::optional<double>(row.it[grade - firstGrade]);
    });
}

std::optional<double> fundamentalDeviation(char letter, const C_size_range &range)
{
    const int column = static_cast<int>(std::string(deviationLetters).find(letter));
    return valueOver(fundamentalDeviations, range,
                     [column](const C_deviation_row &row) {
                         return std::optional<double>(row.fd[column]);
                     });
}

struct C_limits
{
    double upper;
    double lower;
};

// js and JS lie evenly about the size. From grade 7 on an odd IT is first rounded down to the
// even number below it, so that the deviations are whole micrometres.
C_limits symmetricLimits(double it, int grade)
{
    const double half = (grade >= 7 ? it - std::fmod(it, 2) : it) / 2;
    return {half, -half};
}

// A hole from K on takes its shaft's deviation mirrored, raised by the tolerance of its grade less
// that of the grade below, so that the hole with the h shaft of the grade below (P7/h6) fits as
// the H hole does with the shaft of its letter (H7/p6). The standard leaves the raise out up to 3
// mm and over 500 mm. Every such class here is of a grade that takes it (K, M, N up to 8, P on up
// to 7).
std::optional<double> holeDeviationFromK(const std::string &name, double fd, int grade,
                                         const C_size_range &range)
{
    if (name == "M6" && range.over >= 250 && range.upTo <= 315)
        return -9; // the standard sets this one value apart from its rule
    if (range.over < 3 || range.upTo > 500)
        return -fd;
    const std::optional<double> it = standardTolerance(grade, range);
    const std::optional<double> below = standardTolerance(grade - 1, range);
    if (!it || !below)
        return std::nullopt;
    return -fd + (*it - *below);
}

// The limit deviations of a tolerance class over a size range; none where the tables give the
// class no one value there.
std::optional<C_limits> classLimits(const std::string &name, const C_size_range &range)
{
    const size_t digits = name.find_first_of("0123456789");
    const std::string letters = name.substr(0, digits);
    const int grade = std::stoi(name.substr(digits));
    const bool hole = std::isupper(static_cast<unsigned char>(name[0]));
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letters[0])));

    const std::optional<double> it = standardTolerance(grade, range);
    if (!it)
        return std::nullopt;
    if (letters.size() == 2)
        return symmetricLimits(*it, grade);
    const std::optional<double> fd = letter == 'h' ? 0.0 : fundamentalDeviation(letter, range);
    if (!fd)
        return std::nullopt;
    if (!hole)
        return letter <= 'h' ? C_limits{*fd, *fd - *it} : C_limits{*fd + *it, *fd};
    if (letter <= 'h')
        return C_limits{-*fd + *it, -*fd};
    const std::optional<double> upper = holeDeviationFromK(name, *fd, grade, range);
    if (!upper)
        return std::nullopt;
    return C_limits{*upper, *upper - *it};
}

// A number as the files write it: up to three decimals, no trailing zeros; with a sign when
// asked for and positive.
std::string number(double value, bool withSign)
{
    if (value == 0)
        return "0";
    char text[32];
    std::snprintf(text, sizeof text, withSign ? "%+.3f" : "%.3f", value);
    std::string result = text;
    result.erase(result.find_last_not_of('0') + 1);
    if (result.back() == '.')
        result.pop_back();
    return result;
}

std::string rangeLabel(const C_size_range &range)
{
    return number(range.over, false) + "-" + number(range.upTo, false);
}

C_table_file fitFile(const std::string &name)
{
    const bool hole = std::isupper(static_cast<unsigned char>(name[0]));
    std::string text = "* " + name + ": limit deviations of the " + (hole ? "hole" : "shaft") +
                       " tolerance class in micrometres, after ISO 286-1\n"
                       "* made by tools/make_tolerance_tables; sizes beyond the last line have "
                       "no value\n"
                       "* size range (mm)|upper|lower\n";
    for (const C_size_range &range : sizeRanges) {
        const std::optional<C_limits> limits = classLimits(name, range);
        if (!limits)
            break;
        text += rangeLabel(range) + "|" + number(limits->upper, true) + "|" +
                number(limits->lower, true) + "\n";
    }
    return {(hole ? name.substr(0, 1) : std::string()) + name + ".tol", text};
}

C_table_file generalFile(const std::string &name, const std::string &head,
                         std::span<const C_general_row> rows, double unitsPerValue)
{
    std::string text = head + "* made by tools/make_tolerance_tables; each data line follows a "
                              "comment with its size range\n";
    for (const C_size_range &range : sizeRanges) {
        std::string line;
        for (int column = 0; column < 4; ++column) {
            const std::optional<double> value =
                valueOver(rows, range, [column](const C_general_row &row) {
                    return row.value[column] ? std::optional<double>(row.value[column])
                                             : std::nullopt;
                });
            if (value)
                line += (line.empty() ? "" : "|") + std::string(generalClasses[column]) + "|" +
                        number(*value * unitsPerValue, false);
        }
        if (line.empty())
            break;
        text += "* " + rangeLabel(range) + "\n" + line + "\n";
    }
    return {name, text};
}

} // namespace

std::vector<C_table_file> toleranceTableFiles()
{
    std::vector<C_table_file> files;
    for (const char *name : toleranceClasses)
        files.push_back(fitFile(name));
    files.push_back(generalFile(
        "l.tol",
        "* General tolerances of linear sizes after ISO 2768-1, classes f (fine), m (medium),\n"
        "* g (coarse) and sg (very coarse): class|deviation either way in micrometres\n",
        linearTolerances, 1));
    files.push_back(generalFile(
        "r.tol",
        "* General tolerances of radii and chamfer heights after ISO 2768-1, classes f, m, g\n"
        "* and sg: class|deviation either way in micrometres\n",
        radiusTolerances, 1));
    files.push_back(generalFile(
        "w.tol",
        "* General tolerances of angles after ISO 2768-1, classes f, m, g and sg: class|deviation\n"
        "* either way in thousandths of a degree. The line is picked by the angle's value in\n"
        "* degrees, in the size ranges of the other tables; the standard's rows go by the length\n"
        "* of the shorter leg in millimetres, taken here as that value.\n",
        angleTolerances, 1000.0 / 60));
    return files;
}

bool writeToleranceTables(const std::string &folder, std::string &error)
{
    for (const C_table_file &file : toleranceTableFiles()) {
        const std::string path = folder + "/" + file.name;
        std::ofstream out(path, std::ios::binary);
        out << file.text;
        out.close();
        if (!out) {
            error = path;
            return false;
        }
    }
    return true;
}

#include "dimension/dimension.h"
#include "dimension/tolerance_table.h"

#include "support/fit_table_files.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ToleranceTableTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "850\tKEINE TABELLE\n851\tAUSSERHALB\n1531\tKEINE PASSUNG\n"
                                "1654\tKEINE ZAHL\n");
        installFitTableFiles(root);
    }

    // The lookup sequence on a dimension of the kind showing the text; its tolerance texts
    // start as "u" and "l".
    struct Lookup
    {
        std::string upper, lower;
        std::vector<std::string> messages;
    };
    Lookup lookUp(const char *fit, uint8_t kind, const char *text)
    {
        C_scripted_shell shell;
        C_dim_record r;
        r.type = kind;
        r.text = text;
        r.upper = "u";
        r.lower = "l";
        CDIMENSION d(r);
        C_tolerance_table &table = toleranceTable();
        table.execute(0, fit);
        table.setDimension(&d);
        if (table.load() == 0 && table.findSizeRange() == 0) {
            table.computeDeviations();
            table.writeUpperTolerance();
            table.writeLowerTolerance();
        }
        table.setDimension(nullptr);
        return {d.getRecord().upper.c_str(), d.getRecord().lower.c_str(), shell.messages};
    }
};

constexpr uint8_t linear = 0, angle = 1, radius = 2;

// Each lookup in this order: a table read before must not leak into the ones after it.
TEST_F(ToleranceTableTest, LooksUpTheDeviationsOfTheFitAndSize)
{
    struct Case
    {
        const char *fit;
        uint8_t kind;
        const char *text;
        const char *upper, *lower, *message;
    };
    const Case cases[] = {
        // The file names: a shaft's class, a hole's with its letter twice, the general classes
        // by the kind of dimension.
        {"h6", linear, "2", "0.0000", "-0.0060", nullptr},
        {"H7", linear, "2", "0.0100", "0.0000", nullptr},
        {"M", linear, "2", "-0.0020", "-0.0120", nullptr},
        {"m", linear, "2", "0.1000", "-0.1000", nullptr},
        {"m", radius, "2", "0.2000", "-0.2000", nullptr},
        {"m", angle, "2", "0.3500", "-0.3500", nullptr},
        {"sg", linear, "2", "0.3000", "-0.3000", nullptr},
        // A line that leaves the class out gives it no tolerance.
        {"g", radius, "2", "u", "l", "AUSSERHALB"},
        // Comments do not count as size ranges, an empty line does; runs of '|' are one.
        {"H7", linear, "5", "0.0000", "0.0000", nullptr},
        {"H7", linear, "7", "0.0150", "0.0000", nullptr},
        {"H7", linear, "12", "0.0180", "0.0000", nullptr},
        {"h6", linear, "3.5", "0.0000", "-0.0080", nullptr},
        // The bounds of the sizes; the lines after the 31st are ignored.
        {"z9", linear, "0", "0.0010", "-0.0010", nullptr},
        {"z9", linear, "3", "0.0010", "-0.0010", nullptr},
        {"z9", linear, "3.01", "0.0020", "-0.0020", nullptr},
        {"z9", linear, "8000", "0.0310", "-0.0310", nullptr},
        {"z9", linear, "8000.5", "u", "l", "AUSSERHALB"},
        {"z9", linear, "-1", "u", "l", "AUSSERHALB"},
        // The size is the text's first number that is no count, with either decimal sign; a
        // text without a number is said to have none.
        {"z9", linear, "", "u", "l", "KEINE ZAHL"},
        {"z9", linear, "abc", "u", "l", "KEINE ZAHL"},
        {"z9", linear, "}3,5", "0.0020", "-0.0020", nullptr},
        {"z9", linear, "4x }3", "0.0010", "-0.0010", nullptr},
        {"z9", linear, "2x }8000,5", "u", "l", "AUSSERHALB"},
        // A size beyond the last line of the file read has no deviations.
        {"h6", linear, "12", "u", "l", "AUSSERHALB"},
        // A class without a file takes the ISO deviations; a name that is no class and has no
        // file, or is not one for a file, has none.
        {"k6", linear, "2", "0.0060", "0.0000", nullptr},
        // The finest grades keep their half tenths of a micrometre; a tenth takes four decimals,
        // and a deviation not exact in binary no more.
        {"JS1", linear, "90", "0.00125", "-0.00125", nullptr},
        {"js01", linear, "2", "0.00015", "-0.00015", nullptr},
        {"JS3", linear, "90", "0.0030", "-0.0030", nullptr},
        {"B01", linear, "20", "0.1606", "0.1600", nullptr},
        {"k5", linear, "2", "0.0125", "0.0000", nullptr},
        {"k5", linear, "5", "2.0470", "2.0000", nullptr},
        {"q6", linear, "2", "u", "l", "KEINE TABELLE"},
        {"h6.tol", linear, "2", "u", "l", "KEINE TABELLE"},
        // No fit chosen is said as such, not as a table that cannot be read.
        {"", linear, "2", "u", "l", "KEINE PASSUNG"},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.fit) + " on " + c.text;
        const Lookup found = lookUp(c.fit, c.kind, c.text);
        EXPECT_EQ(found.upper, c.upper) << what;
        EXPECT_EQ(found.lower, c.lower) << what;
        EXPECT_EQ(found.messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << what;
    }
    // A name that is a path does not reach the file system, not even where a table lies.
    const std::string path = (root / "lib" / "pmt" / "h6").string();
    EXPECT_EQ(lookUp(path.c_str(), linear, "2").messages,
              std::vector<std::string>{"KEINE TABELLE"});
}

} // namespace

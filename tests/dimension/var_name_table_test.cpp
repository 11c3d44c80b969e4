#include "dimension/var_name_table.h"

#include "foundation/geometry_records.h"
#include "foundation/streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

C_dim_record dimensionOf(int type, int hv, int ps, C_point p1 = {0, 0}, C_point p2 = {10, 7})
{
    C_dim_record record;
    record.type = uint8_t(type);
    record.hv = int8_t(hv);
    record.ps = int8_t(ps);
    record.p1 = p1;
    record.p2 = p2;
    return record;
}

TEST(VarNameTableTest, ProposalsFollowWhatTheDimensionMeasuresAndTheFirstFreeNumber)
{
    struct Case
    {
        C_dim_record dimension;
        const char *proposed;
    };
    const Case cases[] = {
        {dimensionOf(4, 0, 0), "d1"},
        {dimensionOf(0, 0, 1), "d1"},
        {dimensionOf(2, 0, 2), "m1"},
        {dimensionOf(0, 1, 0), "l1"},
        {dimensionOf(8, 2, 0), "h1"},
        {dimensionOf(0, 0x10, 0), "b1"},
        {dimensionOf(0, 3, 0), "s1"},
        {dimensionOf(0x80 | 1, 0, 0), "w1"},
        {dimensionOf(16, 0, 0), "w1"},
        {dimensionOf(2, 0, 0), "r1"},
        {dimensionOf(5, 0, 0), "s1"},
        {dimensionOf(0, 0, 0, {0, 0}, {0.004, 9}), "h1"},
        {dimensionOf(0, 0, 0, {0, 0}, {0.005, 0}), "l1"},
        {dimensionOf(0, 0, 0, {0, 0}, {0.005, 0.005}), "s1"},
    };
    const C_var_name_table fresh;
    for (const Case &c : cases)
        EXPECT_EQ(fresh.proposeName(c.dimension), c.proposed) << c.proposed;

    C_var_name_table table;
    const C_dim_record diameter = dimensionOf(4, 0, 0);
    table.markUsed("d1");
    EXPECT_EQ(table.proposeName(diameter), "d2");
    table.markUpTo("d5");
    EXPECT_EQ(table.proposeName(diameter), "d6");
    table.markUpTo("d149");
    EXPECT_EQ(table.proposeName(diameter), "d0");
}

TEST(VarNameTableTest, OnlyALetterWithANumberBelow150IsANameAndOthersChangeNothing)
{
    for (const char *name : {"d0", "d149", "w12", "s0001"})
        EXPECT_TRUE(C_var_name_table::isValidName(name)) << name;
    for (const char *name : {"", "d", "d1x", "x1", "d150", "D1", "d-1", "d4294967297",
                             "d99999999999999999999999"})
        EXPECT_FALSE(C_var_name_table::isValidName(name)) << name;

    C_var_name_table table;
    table.markUsed("d4294967297");
    table.markUpTo("r99999999999999999999");
    table.toggle("x1");
    EXPECT_EQ(table.firstFree(2), 1);
    EXPECT_EQ(table.firstFree(4), 1);

    table.toggle("r3");
    EXPECT_TRUE(table.isUsed("r3"));
    table.toggle("r3");
    EXPECT_FALSE(table.isUsed("r3"));
}

TEST(VarNameTableTest, TheTableIsWrittenAs1200FlagBytesRowByRow)
{
    C_var_name_table table;
    table.markUsed("l0");
    table.markUsed("h149");
    table.markUsed("s7");
    const std::string path = ::testing::TempDir() + "var_names.bin";
    {
        int status = 0;
        C_outstream out(path.c_str(), status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(table.write(out), 1);
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    std::vector<char> expected(1200, 0);
    expected[0] = expected[150 + 149] = expected[7 * 150 + 7] = 1;
    EXPECT_EQ(bytes, expected);
}

} // namespace

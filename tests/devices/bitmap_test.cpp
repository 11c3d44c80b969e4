/*
 * Checks how C_bitmap stores, copies, scales, combines, writes and reads one-bit pictures. The
 * tests build a bitmap from rows of '#' and '-' and turn it back into such text through print, so
 * a failure shows up as a picture. Tests that touch files use a fixture whose temporary folder is
 * also the current folder, so a bare name like "icon" ends up there. Written files are compared as
 * text or read back, and texts made by hand try the reader on odd and damaged input.
 */
#include "devices/bitmap.h"

#include "platform/folders.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pixels as print shows them.
std::string picture(const C_bitmap &bitmap)
{
    // print starts with a line break and ends each row with one, so two clear rows of four give
    // "\n----\n----\n". A bitmap without rows gives an empty text.
    std::ostringstream out;
    bitmap.print(out);
    return out.str();
}

// A bitmap of the rows drawn with '#' and '-', all of one width.
C_bitmap drawn(const std::vector<std::string> &rows, int xHot = 0, int yHot = 0,
               const char *name = nullptr)
{
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    // Rows take whole 16-bit words: 21 columns need (21 + 15) / 16 = 2. The extra word keeps the
    // vector from being empty, since data() could then be null, and a null pointer makes a bitmap
    // without rows.
    const std::vector<uint16_t> zeros(((width + 15) / 16) * height + 1, 0);
    C_bitmap bitmap(width, height, xHot, yHot, zeros.data(), name);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '#')
                bitmap.setPixel(x, y);
    return bitmap;
}

void expectEmpty(const C_bitmap &bitmap)
{
    EXPECT_EQ(bitmap.getWidth(), 0);
    EXPECT_EQ(bitmap.getHeight(), 0);
    EXPECT_EQ(bitmap.getXHot(), 0);
    EXPECT_EQ(bitmap.getYHot(), 0);
    EXPECT_FALSE(bitmap.hasRows());
    // The null pointer tells a missing name from an empty one.
    EXPECT_EQ(bitmap.getName().data(), nullptr);
}

// Bitmap files live in the test's own folder, which is also the current folder.
class BitmapTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The base has to set up first, because root comes from it. Files written under a bare
        // name are later looked for in root.
        fs::current_path(root);
    }

    fs::path path(const char *name) const { return root / name; }

    void writeFile(const char *name, const std::string &text) const
    {
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // a test reads it. Binary mode keeps "\r\n" as given.
        std::ofstream(path(name), std::ios::binary) << text;
    }
};

// Rows round up to whole words and, separately, to whole bytes. 17 columns take 2 words or 3
// bytes, so 3 rows count 6 words but 9 bytes, not 12.
TEST(Bitmap, CountsFollowTheWidthInWordsAndBytes)
{
    const struct
    {
        int width, height;
        size_t wordsPerRow, bytesPerRow, words, bytes;
    } cases[] = {
        {16, 2, 1, 2, 2, 4},
        {8, 1, 1, 1, 1, 1},
        {17, 3, 2, 3, 6, 9},
        {0, 5, 0, 0, 0, 0},
        {C_bitmap::maxSide, C_bitmap::maxSide, 128, 256, 128 * 2048, 256 * 2048},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        const C_bitmap bitmap(c.width, c.height, 0, 0, nullptr, nullptr);
        EXPECT_EQ(bitmap.wordsPerRow(), c.wordsPerRow);
        EXPECT_EQ(bitmap.bytesPerRow(), c.bytesPerRow);
        EXPECT_EQ(bitmap.wordCount(), c.words);
        EXPECT_EQ(bitmap.byteCount(), c.bytes);
    }
}

TEST(Bitmap, PixelsOutsideTheBitmapOrWithoutRowsAreIgnored)
{
    C_bitmap bitmap = drawn({"----", "----"});
    // Naming std::pair in the first entry gives the list its element type, which the bare braces
    // after it could not.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 2}, {100000, 0}})
        bitmap.setPixel(x, y);
    EXPECT_EQ(picture(bitmap), "\n----\n----\n");
    bitmap.setPixel(3, 1);
    EXPECT_NE(bitmap.getPixel(3, 1), 0);
    EXPECT_EQ(bitmap.getPixel(4, 1), 0);
    EXPECT_EQ(bitmap.getPixel(-1, 1), 0);

    C_bitmap noRows(4, 2, 0, 0, nullptr, "leer");
    noRows.setPixel(1, 1);
    EXPECT_EQ(noRows.getPixel(1, 1), 0);
    EXPECT_EQ(picture(noRows), "");
}

TEST(Bitmap, AnOutOfRangeSizeGivesTheEmptyBitmap)
{
    // The word and the name are valid, so it is the size alone that must lead to the empty bitmap,
    // and the name has to go as well.
    const uint16_t word = 0xFFFF;
    expectEmpty(C_bitmap(-16, 1, 0, 0, &word, "x"));
    expectEmpty(C_bitmap(1, C_bitmap::maxSide + 1, 0, 0, &word, "x"));
}

TEST(Bitmap, CopiesOwnTheirRowsAndName)
{
    // Held by pointer so that the original can be gone before its copies are looked at.
    auto original = std::make_unique<C_bitmap>(drawn({"#-", "-#"}, 1, 0, "pfeil"));
    const C_bitmap copy(*original);
    // The target starts with rows of another size, which the assignment has to replace.
    C_bitmap assigned = drawn({"###"});
    assigned = *original;
    // With shared rows this pixel would turn the first row of the copies into "##".
    original->setPixel(1, 0);
    original->destroy();
    original.reset();

    for (const C_bitmap *bitmap : {&copy, static_cast<const C_bitmap *>(&assigned)}) {
        EXPECT_EQ(picture(*bitmap), "\n#-\n-#\n");
        EXPECT_EQ(bitmap->getName(), "pfeil");
        EXPECT_EQ(bitmap->getXHot(), 1);
    }
}

TEST(Bitmap, ScalingReplicatesOrThinsPixels)
{
    const C_bitmap bitmap = drawn({"#-", "--"}, 1, 1, "k");

    const C_bitmap doubled = bitmap.scaled(2, 2);
    EXPECT_EQ(picture(doubled), "\n##--\n##--\n----\n----\n");
    EXPECT_EQ(doubled.getXHot(), 2);
    EXPECT_EQ(doubled.getName(), "k");

    // A negative factor divides: -2 makes two columns out of four, and the pixels at (1, 1) and
    // (3, 3) land on (0, 0) and (1, 1).
    const C_bitmap halved = drawn({"----", "-#--", "----", "---#"}).scaled(-2, -2);
    EXPECT_EQ(picture(halved), "\n#-\n-#\n");

    EXPECT_EQ(picture(drawn({"#--", "---", "--#"}).scaled(1 / 3.0, 1 / 3.0)), "\n#\n");
}

TEST(Bitmap, ScalingBeyondTheLargestBitmapOrByNoNumberGivesTheEmptyBitmap)
{
    const C_bitmap bitmap = drawn({"#-", "-#"});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Two columns times 2000 exceed the largest side of 2048, and the infinite and huge factors
    // have no usable size either. NaN and negative zero are refused too.
    for (auto [fx, fy] : {std::pair{2000.0, 1.0}, {1.0, inf}, {nan, 1.0}, {-0.0, 1.0}, {1.0, 1e300}}) {
        SCOPED_TRACE(fx);
        const C_bitmap result = bitmap.scaled(fx, fy);
        EXPECT_FALSE(result.hasRows());
    }
}

TEST(Bitmap, BlitOrsIntoThisBitmapClippedAtItsEdges)
{
    const C_bitmap cross = drawn({"-#-", "###", "-#-"});

    C_bitmap target = drawn({"#----", "-----", "-----"});
    // Only columns 3 and 4 and rows 1 and 2 of the target are met. The upper left 2 x 2 pixels of
    // the cross, "-#" and "##", arrive there, and the pixel already set at (0, 0) stays.
    target.blit(cross, 3, 1);
    EXPECT_EQ(picture(target), "\n#----\n----#\n---##\n");

    C_bitmap untouched = drawn({"---", "---"});
    // A negative origin draws nothing, although part of the cross would still overlap the target;
    // it is not clipped like the right and lower edges.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}})
        untouched.blit(cross, x, y);
    EXPECT_EQ(picture(untouched), "\n---\n---\n");
}

TEST_F(BitmapTest, WrittenUnnamedThirteenBytesTakeTwoLines)
{
    std::vector<uint16_t> rows;
    for (uint16_t n = 0; n < 13; ++n)
        rows.push_back(static_cast<uint16_t>(n * 0x11 | 0xA500));   // the high bytes are unused
    C_bitmap bitmap(8, 13, 0, 0, rows.data(), path("icon.xbm").c_str());

    // write uses the bitmap's name as the file path but leaves it out of the definitions. Twelve
    // values fill a line, so the thirteenth starts the next. The hot spot (0, 0) gets no lines.
    ASSERT_EQ(bitmap.write(), 1);
    EXPECT_EQ(readText(path("icon.xbm")),
              "#define _width 8\n"
              "#define _height 13\n"
              "static char _bits[] = {\n"
              "   0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb,\n"
              " 0xcc};\n");
}

TEST_F(BitmapTest, WrittenNamedWithAHotSpotAndAnOddByteCountPerRow)
{
    // The low byte goes first, and 17 columns need three bytes: 0x1234, 0x0001 become 0x34, 0x12,
    // 0x01, and the high byte of the second word is dropped.
    const uint16_t rows[] = {0x1234, 0x0001, 0xABCD, 0x0000};
    C_bitmap bitmap(17, 2, 3, -1, rows, "icon");

    ASSERT_EQ(bitmap.writeNamed(), 1);
    EXPECT_EQ(readText(path("icon.pic")),
              "#define icon_width 17\n"
              "#define icon_height 2\n"
              "#define icon_x_hot 3\n"
              "#define icon_y_hot -1\n"
              "static char icon_bits[] = {\n"
              "   0x34, 0x12, 0x01, 0xcd, 0xab, 0x00};\n");
}

TEST_F(BitmapTest, WhatIsWrittenReadsBackTheSame)
{
    const std::vector<std::string> rows = {
        "#-------#-------#----",
        "-#-----#-#-----#-#---",
        "--#---#---#---#---#-#",
    };
    C_bitmap named = drawn(rows, 4, 2, "raute");
    ASSERT_EQ(named.writeNamed(), 1);
    // The name comes back from the definitions in the file, not from the path, which would give
    // the whole path here.
    const C_bitmap namedBack(path("raute.pic").c_str());
    EXPECT_EQ(namedBack.rows(), named.rows());
    EXPECT_EQ(namedBack.getWidth(), 21);
    EXPECT_EQ(namedBack.getHeight(), 3);
    EXPECT_EQ(namedBack.getXHot(), 4);
    EXPECT_EQ(namedBack.getYHot(), 2);
    EXPECT_EQ(namedBack.getName(), "raute");

    C_bitmap unnamed = drawn(rows);
    // The path only says where write puts the file. It does not appear in the text, so reading it
    // back gives no name.
    unnamed.setName(path("ohne").c_str());
    ASSERT_EQ(unnamed.write(), 1);
    C_bitmap unnamedBack;
    ASSERT_EQ(unnamedBack.read(path("ohne").c_str()), 1);
    EXPECT_EQ(unnamedBack.rows(), unnamed.rows());
    EXPECT_EQ(unnamedBack.getXHot(), 0);
    EXPECT_EQ(unnamedBack.getYHot(), 0);
    EXPECT_EQ(unnamedBack.getName().data(), nullptr);
}

TEST_F(BitmapTest, WithoutANameTheFilesGoToTheTempFolder)
{
    const fs::path temp = tempFolder().c_str();
    C_bitmap bitmap = drawn({"#-#"});
    ASSERT_EQ(bitmap.write(), 1);
    EXPECT_TRUE(fs::exists(temp / "tmp"));
    EXPECT_EQ(bitmap.getName().data(), nullptr);

    // This has to follow write, because writeNamed gives the bitmap the name "tmp", whereas write
    // leaves it unnamed.
    ASSERT_EQ(bitmap.writeNamed(), 1);
    EXPECT_EQ(bitmap.getName(), "tmp");
    EXPECT_TRUE(fs::exists(temp / "tmp.pic"));
    EXPECT_FALSE(fs::exists(path("tmp.pic")));

    // A file that cannot be opened is replaced by tmp.pic from there.
    const C_bitmap fallback(path("fehlt").c_str());
    EXPECT_EQ(picture(fallback), "\n#-#\n");
    // With the replacement gone as well, the constructor has nothing left to read.
    fs::remove(temp / "tmp.pic");
    expectEmpty(C_bitmap(path("fehlt").c_str()));
}

TEST_F(BitmapTest, NothingIsWrittenWithoutRowsOrWhereNoFileCanBeMade)
{
    C_bitmap noRows(8, 1, 0, 0, nullptr, path("leer").c_str());
    EXPECT_EQ(noRows.write(), 0);
    EXPECT_EQ(noRows.writeNamed(), 0);
    EXPECT_FALSE(fs::exists(path("leer")));

    C_bitmap bitmap = drawn({"#"});
    // The folder "kein" does not exist, so the file cannot be created.
    bitmap.setName(path("kein/Ordner").c_str());
    EXPECT_EQ(bitmap.write(), 0);
}

// The lowest bit is the leftmost pixel: the char 0x09 has bits 0 and 3 set and gives "#--#". A
// short array fills a whole word per value, so 0x8000 sets column 15. In the last case 0xzz uses
// up the single row as 0, and 0x07 is left over.
TEST_F(BitmapTest, DataAreTakenAsTheDeclarationSaysAndMissingValuesStayClear)
{
    const struct
    {
        const char *text;
        const char *pixels;
    } cases[] = {
        {"#define w_width 16\r\n#define w_height 2\r\nstatic short w_bits[] = {\r\n"
         "   0x0101,\t0x8000 };\r\n",
         "\n#-------#-------\n---------------#\n"},
        {"#define _width 4\n#define _height 3\nstatic unsigned char _bits[] = {\n"
         "0x09, 0x06\n",   // the third row is missing
         "\n#--#\n-##-\n----\n"},
        {"#define b_width 3\n#define b_height 1\nstatic char b_bits[] = {\n"
         "   0xzz, 0x07};\n",   // what is no number counts as 0
         "\n---\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        writeFile("data.xbm", c.text);
        C_bitmap bitmap;
        ASSERT_EQ(bitmap.read(path("data.xbm").c_str()), 1);
        EXPECT_EQ(picture(bitmap), c.pixels);
    }
}

TEST_F(BitmapTest, ADamagedHeaderLeavesTheEmptyBitmap)
{
    // The header lines have a fixed order: width, height, both hot spot lines or neither, then the
    // declaration of the bits. A trailing blank or a leading comment is refused too. 65552 is
    // 65536 + 16 and 4294967312 is 2^32 + 16, so a narrowed value would pass as a width of 16.
    const char *const damaged[] = {
        "",
        "#define a_width 8\n",
        "#define a_height 1\n#define a_width 8\nstatic char a_bits[] = {\n0x01};\n",
        "#define width 8\n#define height 1\nstatic char bits[] = {\n0x01};\n",
        "#define a_width 8\n#define a_height 1\n",
        "#define a_width 8 \n#define a_height 1\nstatic char a_bits[] = {\n0x01};\n",
        "/* icon */\n#define a_width 8\n#define a_height 1\nstatic char a_bits[] = {\n",
        "#define a_width 8\n#define a_height 1\n#define a_x_hot 1\nstatic char a_bits[] = {\n",
        "#define a_width 8\n#define a_height 1\n#define a_x_hot 1\n#define a_y_hot 1\n",
        // sizes beyond the largest bitmap, also ones that wrap to small values in 16 or 32 bits
        "#define a_width 2049\n#define a_height 1\nstatic char a_bits[] = {\n",
        "#define a_width 65552\n#define a_height 1\nstatic char a_bits[] = {\n",
        "#define a_width 4294967312\n#define a_height 1\nstatic char a_bits[] = {\n",
        "#define a_width 99999999999999999999999\n#define a_height 1\nstatic char a_bits[] = {\n",
        "#define a_width 8\n#define a_height -1\nstatic char a_bits[] = {\n",
        "#define a_width 8\n#define a_height 1\n#define a_x_hot 40000\n#define a_y_hot 0\n"
        "static char a_bits[] = {\n",
    };
    for (const char *text : damaged) {
        SCOPED_TRACE(text);
        writeFile("damaged.xbm", text);
        // Starts with pixels, a hot spot and a name, so that a failed read has to clear them all.
        C_bitmap bitmap = drawn({"##"}, 1, 1, "alt");
        EXPECT_EQ(bitmap.read(path("damaged.xbm").c_str()), 0);
        expectEmpty(bitmap);
        expectEmpty(C_bitmap(path("damaged.xbm").c_str()));
    }
}

} // namespace

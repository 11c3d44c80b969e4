/*
 * Tests how a hatch is stored and read in each output mode. Most cases build the same square
 * hatch, write it to bytes, compare these with a block put together by hand or change them, and
 * read the result back. The binary record holds the line families and then the boundary; IGES gets
 * the hatch lines as a group, and the translator file gets both segments and boundary. Further
 * cases cover older and damaged records, and the last one takes whole drawings through save, load
 * and save.
 */
#include "hatch_fixture.h"

#include "database/attr_geometric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

class HatchRecordsTest : public HatchFixture
{
protected:
    // The side of 100 and the distance of 10 at angle 0 give ten hatch lines, each 100 long, which
    // the IGES case counts and measures.
    std::unique_ptr<C_hatch> square(bool colourArea = false)
    {
        C_element_list boundary;
        addSquare(boundary, 0, 0, 100, 100);
        return hatchOf(boundary, family(10, 0, 5), colourArea);
    }

    // The record after the element header.
    std::string payload(C_hatch &hatch, T_output_mode outputMode)
    {
        // The header is written a second time on its own to learn its length and content; the
        // record must start with exactly these bytes, and the rest is returned. The inner block
        // closes the stream before the file is read.
        const std::string record = written(hatch, outputMode);
        {
            C_save_ids_scope ids;
            int status = -1;
            C_outstream out(path().c_str(), status);
            hatch.storeHeader(out, C_hatch::typeCode);
        }
        const std::string header = fileText(path());
        EXPECT_EQ(record.substr(0, header.size()), header);
        return record.substr(header.size());
    }

    // Splits at the line ends and drops them. The file starts with a line end, so index 0 is an
    // empty line and the first record name stands at index 1.
    std::vector<std::string> translatorLines(C_hatch &hatch)
    {
        std::vector<std::string> lines;
        std::istringstream text(written(hatch, T_output_mode::dwgTranslator));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
};

int membersOf(C_group &group)
{
    int count = 0;
    C_group_iterator members(&group);
    while (members.next())
        ++count;
    return count;
}

// The bytes after the element header: the colour-area byte, the family count and each family.
Bytes familyBlock(uint8_t colourArea, const C_hatch_params &f)
{
    // The block is 25 bytes for one family: 1 for the colour area, 4 for the count, 4 for the
    // colour and flags, and 8 each for distance and angle. Other cases cut and patch records by
    // these offsets.
    return join({{colourArea}, int32(1), {f.fillColour, f.flag1, f.flag2, f.flag3},
                 float64(f.distance), float64(f.angle)});
}

TEST_F(HatchRecordsTest, BinaryRecordHoldsTheFamiliesBeforeTheBoundary)
{
    for (bool colourArea : {false, true}) {
        auto hatch = square(colourArea);
        // The family is taken from the hatch itself, so the comparison holds for whatever distance
        // a colour area carries.
        const std::string expected = asText(familyBlock(colourArea, hatch->getFamilies()[0]));
        for (T_output_mode mode :
             {T_output_mode::drawing, T_output_mode::browser, T_output_mode::titleBlock}) {
            const std::string record = payload(*hatch, mode);
            EXPECT_EQ(record.substr(0, expected.size()), expected) << mode;
            // The box and four line records follow; the record ends with the group end.
            EXPECT_EQ(record.substr(expected.size(), 32),
                      asText(join({float64(0), float64(0), float64(100), float64(100)})));
            EXPECT_EQ(record.substr(record.size() - 5), asText({0xCC, 0xCC, 0xCC, 0xCC, 170}));
        }
        EXPECT_EQ(static_cast<uint8_t>(written(*hatch, T_output_mode::drawing)[4]),
                  C_hatch::typeCode);
    }
}

TEST_F(HatchRecordsTest, NothingIsWrittenInModesFiveAndSixOrWithoutBoundary)
{
    auto hatch = square();
    for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded})
        EXPECT_EQ(written(*hatch, mode), "") << mode;
    // This hatch has a family but no boundary, so the empty output is due to the boundary alone.
    C_hatch empty;
    empty.appendFamily(family(10, 0));
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::dxf, T_output_mode::iges,
                               T_output_mode::dwgTranslator})
        EXPECT_EQ(written(empty, mode), "") << mode;
}

TEST_F(HatchRecordsTest, ReadsItsRecordBack)
{
    for (bool colourArea : {false, true}) {
        auto hatch = square(colourArea);
        C_hatch_params second = family(4, pi / 3, 7);
        second.flag3 = 9;
        hatch->appendFamily(second);
        const std::string record = written(*hatch, T_output_mode::drawing);
        // The setting changes after writing and before reading, so a distance of 0.75 can only
        // have been set by the reader. It goes back to 0.5 before the first ASSERT, which would
        // leave the test early.
        settings().setAreaHatchDistance(0.75);
        bool ok = false;
        auto read = readBack(record, ok);
        settings().setAreaHatchDistance(0.5);
        ASSERT_TRUE(ok) << colourArea;
        auto *back = dynamic_cast<C_hatch *>(read.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->isColourArea(), colourArea);
        ASSERT_EQ(back->getFamilies().size(), 2u);
        const C_hatch_params &f = back->getFamilies()[1];
        EXPECT_EQ(f.fillColour, 7);
        EXPECT_EQ(f.flag3, 9);
        EXPECT_EQ(f.angle, pi / 3);
        // A colour area takes the colour-area distance of the settings.
        EXPECT_EQ(f.distance, colourArea ? 0.75 : 4.0);
        EXPECT_EQ(membersOf(*back), 4);
        EXPECT_TRUE(back->getLines().empty());
    }
}

TEST_F(HatchRecordsTest, OlderFilesHaveNoColourAreaByte)
{
    auto hatch = square();
    std::string record = written(*hatch, T_output_mode::drawing);
    const std::string block = asText(familyBlock(0, hatch->getFamilies()[0]));
    const size_t at = record.find(block);
    ASSERT_NE(at, std::string::npos);
    // Without its first byte the block starts at the family count. A reader that still expected
    // the byte would take all later fields one byte off, so the distance of 10 and the four
    // boundary lines show that version 687 skips it.
    record.erase(at, 1);
    setReadVersion(687);
    bool ok = false;
    auto read = readBack(record, ok);
    ASSERT_TRUE(ok);
    auto *back = static_cast<C_hatch *>(read.get());
    EXPECT_FALSE(back->isColourArea());
    EXPECT_EQ(back->getFamilies()[0].distance, 10.0);
    EXPECT_EQ(membersOf(*back), 4);
}

TEST_F(HatchRecordsTest, DamagedRecordsAreRefused)
{
    auto hatch = square();
    const std::string record = written(*hatch, T_output_mode::drawing);
    const std::string block = asText(familyBlock(0, hatch->getFamilies()[0]));
    const size_t at = record.find(block);
    ASSERT_NE(at, std::string::npos);
    std::string huge = record;
    // The count starts one byte into the block, after the colour-area byte. The two patched values
    // are the largest 32-bit integer and -1. The cut at 12 leaves 9 bytes up to the flags and only
    // 3 of the distance.
    huge.replace(at + 1, 4, asText(int32(0x7FFFFFFF)));
    std::string negative = record;
    negative.replace(at + 1, 4, asText(int32(0xFFFFFFFF)));
    const std::pair<const char *, std::string> cases[] = {
        {"huge family count", huge},
        {"negative family count", negative},
        {"cut inside a family", record.substr(0, at + 12)},
    };
    for (const auto &[what, bytes] : cases) {
        bool ok = true;
        readBack(bytes, ok);
        EXPECT_FALSE(ok) << what;
    }
}

// The IGES export writes the lines as a group of plain lines on the hatch's layer, without the
// boundary; the DXF export writes the hatch itself.
TEST_F(HatchRecordsTest, ExchangeModesWriteTheLinesAsAGroup)
{
    {
        auto hatch = square();
        const std::string record = written(*hatch, T_output_mode::dxf);
        settings().setOutputMode(T_output_mode::drawing);
        bool ok = false;
        auto read = readBack(record, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(read->type(), C_hatch::typeCode);
    }
    for (T_output_mode mode : {T_output_mode::iges}) {
        auto hatch = square();
        hatch->setLayer(6);
        const std::string record = written(*hatch, mode);
        EXPECT_NE(record.find("HATCH"), std::string::npos) << mode;
        settings().setOutputMode(T_output_mode::drawing);
        bool ok = false;
        auto read = readBack(record, ok);
        ASSERT_TRUE(ok) << mode;
        ASSERT_EQ(read->type(), C_group::typeCode);
        auto *group = static_cast<C_group *>(read.get());
        // Ten lines, not fourteen: the four sides of the square must be missing. A vertical side
        // would also fail the length check below, having no extent in x.
        EXPECT_EQ(membersOf(*group), 10) << mode;
        C_group_iterator lines(group);
        while (C_geometric *line = lines.next()) {
            ASSERT_EQ(line->type(), typeLine);
            const auto *g = static_cast<const C_line_geometry *>(line->getDataPoi());
            EXPECT_NEAR(std::fabs(g->p1.x - g->p2.x), 100, 1e-9);
            EXPECT_EQ(line->getLayer(), 6);
        }
    }
}

TEST_F(HatchRecordsTest, TranslatorRecordListsSegmentsAndBoundary)
{
    C_element_list boundary;
    addSquare(boundary, 0, 0, 100, 100);
    boundary.append(new CARC(C_point(50, 50), 10.0));
    boundary.append(new CARC(C_arc_geometry(C_point(20, 20), 5.0, pi / 2, -pi / 2)));
    auto hatch = hatchOf(boundary, family(10, 0, 5));
    const std::vector<std::string> lines = translatorLines(*hatch);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "@plane 1");
    EXPECT_EQ(lines[4], "#0");
    EXPECT_EQ(lines[5], "@hatch 1.1");
    EXPECT_EQ(lines[8], "#visible");
    EXPECT_EQ(lines[9].rfind("#2 ", 0), 0u) << lines[9];
    EXPECT_EQ(lines[10], "#0");
    EXPECT_EQ(lines[11], "#0");
    // The count written is two per segment, and each segment takes four lines from index 14 on.
    // With 10 segments the count would be 20 and the boundary record would stand at index 54.
    const int segments = hatch->getSegmentCount();
    EXPECT_EQ(lines[13], "#" + std::to_string(2 * segments));
    // The boundary follows the segments: the plane's boundary record, then its contour record.
    const std::string boundaryRecord = "@plane_part";
    const std::string contourRecord = "@contour_part";
    EXPECT_EQ(lines[14 + 4 * segments], boundaryRecord + " 1.2");
    EXPECT_EQ(lines[14 + 4 * segments + 6], "#hatch_single");
    EXPECT_EQ(lines[14 + 4 * segments + 7], "#10.000000");
    EXPECT_EQ(lines[14 + 4 * segments + 9], contourRecord + " 1.2.1");
    auto count = [&](const std::string &text) {
        return std::count(lines.begin(), lines.end(), text);
    };
    EXPECT_EQ(count("@line 1.2.1.1"), 1);
    EXPECT_EQ(count("@circle 1.2.1.5"), 1);
    EXPECT_EQ(count("@circle 1.2.1.6"), 1);
    EXPECT_EQ(count("#cir"), 1);
    EXPECT_EQ(count("#arc"), 1);
    EXPECT_EQ(count("#-"), 1);
    EXPECT_EQ(count("#+"), 1);
}

TEST_F(HatchRecordsTest, LegacyFamilyFromTheOldParameters)
{
    struct Case
    {
        int la;
        double distance, degrees;
        int lineType;
        double expectedDistance;
    };
    // The first row stores a distance of 0.2 and expects 0.5, while the stored 0.5 and 3.0 come
    // back unchanged. The angle is stored in degrees and read into radians, so 90 becomes pi / 2.
    const Case cases[] = {
        {4, 0.2, 90, 0, 0.5}, {1, 3.0, 45, 0, 3.0}, {3, 3.0, 0, 2, 3.0}, {6, 0.5, 180, 1, 0.5},
    };
    for (const Case &c : cases) {
        // The temporary stream closes at the end of this statement, so the six doubles are in the
        // file before C_instream opens it.
        std::ofstream(path(), std::ios::binary)
            << asText(join({float64(c.distance), float64(c.degrees), float64(0), float64(0),
                            float64(0), float64(0)}));
        int status = -1;
        C_instream in(path().c_str(), status);
        C_legacy_record header;
        header.la = static_cast<int16_t>(c.la);
        header.sta = 2;
        header.col = 6;
        C_element_list boundary;
        addSquare(boundary, 0, 0, 10, 10);
        C_hatch hatch(boundary);
        boundary.clear();
        ASSERT_TRUE(hatch.readLegacy(in, header)) << c.la;
        ASSERT_EQ(hatch.getFamilies().size(), 1u);
        const C_hatch_params &f = hatch.getFamilies()[0];
        EXPECT_EQ(f.flag1, c.lineType) << c.la;
        EXPECT_EQ(f.flag2, 3);
        EXPECT_EQ(f.fillColour, 4);
        EXPECT_EQ(f.flag3, 1);
        EXPECT_EQ(f.distance, c.expectedDistance) << c.la;
        EXPECT_NEAR(f.angle, c.degrees / 180 * pi, 1e-12) << c.la;
    }
}

// A drawing with a line hatch and a colour area survives save, load and save byte for byte.
TEST_F(HatchRecordsTest, DrawingWithHatchesSavesLoadsAndSavesTheSameBytes)
{
    C_group *root = database->getRootGroup();
    for (bool colourArea : {false, true}) {
        // release gives up the unique_ptr's hold, so the hatch outlives this statement and can
        // stay in the root group.
        C_hatch *hatch = square(colourArea).release();
        hatch->link(root);
        root->growBox(hatch);
    }
    ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0);
    // The root group is fetched again because root was taken before newDrawing and the load.
    C_group_iterator members(database->getRootGroup());
    int hatches = 0;
    while (C_geometric *member = members.next())
        hatches += member->type() == C_hatch::typeCode;
    EXPECT_EQ(hatches, 2);
    ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), T_output_mode::drawing, 1, 0), 0);
    // Loading gives a colour area the distance from the settings, so the files agree only if the
    // first save already held that value. Dates are removed because the two saves happen at
    // different times.
    EXPECT_EQ(withoutDates(fileText(path("b.kvd"))), withoutDates(fileText(path("a.kvd"))));
}

} // namespace

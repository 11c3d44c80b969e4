#include "dimension/dimension.h"
#include "dimension_drawing_samples.h"
#include "dimension_group_members.h"
#include "dimension_piece_display.h"
#include "dimension_record_fixture.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "database/plane.h"
#include "dimension/dimension_floor.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

class DimensionExplodeTest : public ::testing::Test
{
protected:
    ProgramStateGuard state;
};

std::vector<C_line_geometry> lineGeometriesOf(const C_group &group)
{
    std::vector<C_line_geometry> lines;
    for (C_geometric *member : membersOf(group))
        if (member->type() == typeLine)
            lines.push_back(static_cast<CLINE *>(member)->getGeometry());
    return lines;
}

bool hasLine(const C_group &group, C_point a, C_point b)
{
    for (const C_line_geometry &line : lineGeometriesOf(group))
        if (line.p1.distance(a) < 1e-9 && line.p2.distance(b) < 1e-9)
            return true;
    return false;
}

// The pieces in a fixed order, so two drawings that put them down in another order compare.
std::vector<std::string> sorted(std::vector<std::string> pieces)
{
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

std::vector<std::string> screenPicture(CDIMENSION &dimension)
{
    tightChainCount() = 0;
    C_piece_display display;
    dimension.draw(&display, 0);
    return sorted(display.lines);
}

std::vector<std::string> groupPicture(CDIMENSION &dimension)
{
    tightChainCount() = 0;
    C_group group;
    dimension.explode(group);
    C_piece_display display;
    for (C_geometric *member : membersOf(group))
        member->draw(&display, 0);
    return sorted(display.lines);
}

// Where the group's rules and the screen's agree, the group draws the dimension's picture; a
// filled arrowhead is a filled area of its own (ArrowEndsByFormAtTheStylesSize). The
// cases keep clear of where they differ: the text height is the style's (the screen scales its
// arrows with it, the group never), no point ends (rings of 24 chords on the screen, of 12 in the
// group), no second unit, lld not 0, a radius line from the centre only with its text outside
// the circle, and a chained member whose text stays on its line.
TEST_F(DimensionExplodeTest, TheGroupDrawsTheDimensionsPicture)
{
    struct Case
    {
        const char *name;
        C_dim_record (*record)();
    };
    const Case cases[] = {
        {"horizontal", horizontalSample},
        {"aligned", alignedSample},
        {"radius from the centre, text beyond the circle", radiusSample},
        {"diameter", diameterSample},
        {"angle", angleSample},
        {"arc length", arcLengthSample},
        {"coordinate", coordinateSample},
        {"kind 8", kind8Sample},
        {"kind 16", kind16Sample},
        {"kind 32", kind32Sample},
        {"closed arrows, text outside, no arrow at side 1",
         [] {
             C_dim_record r = linearRecord(C_point(0, 0), C_point(30, 40), -5);
             r.arrowType = 0x11;
             r.pct = 1.4;
             return r;
         }},
        {"diameter with ticks",
         [] {
             C_dim_record r = diameterSample();
             r.arrowType = 0x04;
             return r;
         }},
        {"first member of a chain, too short for its text: arrows outside and a tail",
         [] {
             C_dim_record r = linearRecord(C_point(0, 0), C_point(4, 0), 10);
             r.nc = 0x02;
             r.text = "4";
             return r;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CDIMENSION dimension(c.record());
        const std::vector<std::string> screen = screenPicture(dimension);
        ASSERT_FALSE(screen.empty());
        EXPECT_EQ(groupPicture(dimension), screen);
    }
}

// The group's arrow ends: their strokes by form and fill, the size of the style whatever the
// text height (an open arrowhead is 5 units of 0.75 long), a point a ring of 12 chords of
// radius 1.25 units, a filled point two whole rings of 0.8 and 0.5 units.
TEST_F(DimensionExplodeTest, ArrowEndsByFormAtTheStylesSize)
{
    struct Case
    {
        const char *name;
        uint8_t arrowType;
        size_t lines;
        double firstReach; // of the first stroke's far end from the tip
    };
    const Case cases[] = {
        {"open", 0x00, 2, 3.75},
        {"closed", 0x01, 3, 3.75},
        {"tick", 0x04, 1, 2.25},
        {"point", 0x08, 12, 0.9375},
        {"filled point", 0x0A, 24, 0.6},
        {"no fill", 0x03, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
        r.height = 10;
        r.arrowType = c.arrowType;
        CDIMENSION dimension(r);
        C_group group;
        dimension.explodeArrow(group, c.arrowType, C_point(0, 0), 0);
        const std::vector<C_line_geometry> lines = lineGeometriesOf(group);
        ASSERT_EQ(lines.size(), c.lines);
        if (lines.empty())
            continue;
        EXPECT_NEAR(lines.front().p2.distance(C_point(0, 0)), c.firstReach, 1e-9);
        if (c.arrowType == 0x0A) { // the second ring, whole
            EXPECT_NEAR(lines[12].p1.distance(C_point(0, 0)), 0.375, 1e-9);
        }
    }
}

// A filled arrowhead is one filled area bounded by the closed head's outline, not nested
// outlines that only look filled; a dimension of colour 0, red, fills in the same red.
TEST_F(DimensionExplodeTest, AFilledArrowheadIsOneFilledAreaOverItsOutline)
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
    r.height = 10;
    CDIMENSION dimension(r);
    C_group closed;
    dimension.explodeArrow(closed, 0x01, C_point(0, 0), 0);
    C_group filled;
    dimension.explodeArrow(filled, 0x02, C_point(0, 0), 0);
    const std::vector<C_geometric *> members = membersOf(filled);
    ASSERT_EQ(members.size(), 1U);
    auto *area = dynamic_cast<C_plane *>(members.front());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getFillColor(), 9);
    std::vector<std::string> outline;
    std::vector<std::string> head;
    for (const C_line_geometry &line : lineGeometriesOf(closed))
        head.push_back(std::to_string(line.p1.x) + " " + std::to_string(line.p1.y));
    for (C_geometric *edge : membersOf(*area)) {
        const C_line_geometry &line = dynamic_cast<CLINE &>(*edge).getGeometry();
        outline.push_back(std::to_string(line.p1.x) + " " + std::to_string(line.p1.y));
    }
    EXPECT_EQ(sorted(outline), sorted(head));
}

// Where the group's lines differ from the screen's.
TEST_F(DimensionExplodeTest, TheGroupsOwnLineRules)
{
    // lld 0 counts as negative: extension line 2 overshoots below the line.
    {
        CDIMENSION dimension(linearRecord(C_point(0, 0), C_point(50, 0), 0));
        C_group group;
        dimension.explode(group);
        EXPECT_TRUE(hasLine(group, C_point(50, 0), C_point(50, -1.5)));
    }
    // A radius with radiusForm bit 0 starts at the centre even with its text inside.
    {
        C_dim_record r = linearRecord(C_point(0, 0), C_point(10, 0), 0);
        r.type = 2;
        r.radiusForm = 1;
        r.pct = -0.5;
        CDIMENSION dimension(r);
        C_group group;
        dimension.explode(group);
        EXPECT_TRUE(hasLine(group, C_point(0, 0), C_point(10, 0)));
    }
    // A chained member whose text is outside but which fits has no tails: only the two
    // extension lines and the line itself follow the arrows.
    {
        C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
        r.nc = 0x22;
        r.pct = 1.5;
        r.text = "";
        CDIMENSION dimension(r);
        C_group group;
        dimension.explodeStraightDimensionLine(group, 2);
        EXPECT_EQ(lineGeometriesOf(group).size(), 3u);
    }
    // An angle with lld 0 has no arc.
    {
        C_dim_record r = linearRecord(C_point(10, 0), C_point(0, 10), 0);
        r.type = 1;
        r.intersection = C_point(0, 0);
        CDIMENSION dimension(r);
        C_group group;
        dimension.explodeAngleLine(group, 2);
        for (C_geometric *member : membersOf(group))
            EXPECT_EQ(member->type(), typeLine);
    }
}

// The coordinate marker: two crossing lines of 4 sqrt 2 and a circle of radius 2 at p1, solid,
// pen 1, in the colour the screen draws them: the own colour, 0 when the colour follows the pen.
TEST_F(DimensionExplodeTest, TheCoordinateMarkerTakesTheScreensColour)
{
    C_dim_record r = linearRecord(C_point(5, 5), C_point(25, 5), 0);
    r.type = 64;
    for (const int colourMode : {0, 1}) {
        SCOPED_TRACE(colourMode);
        settings().setColorMode(static_cast<int16_t>(colourMode));
        CDIMENSION dimension(r);
        dimension.setAttributes({7, 3, 4, 1, 1.0});
        C_group group;
        dimension.explode(group);
        int lines = 0, arcs = 0;
        for (C_geometric *member : membersOf(group)) {
            if (member->type() != typeLine && member->type() != typeArc)
                continue;
            const C_attributes a = static_cast<C_attr_geometric *>(member)->getAttributes();
            EXPECT_EQ(a.colour, colourMode == 1 ? 0 : 7);
            EXPECT_EQ(a.lineType, 0);
            EXPECT_EQ(a.pen, 1);
            if (member->type() == typeLine) {
                ++lines;
                const C_line_geometry &g = static_cast<CLINE *>(member)->getGeometry();
                EXPECT_NEAR(g.p1.distance(g.p2), 4 * std::sqrt(2.0), 1e-9);
            } else {
                ++arcs;
                EXPECT_NEAR(static_cast<CARC *>(member)->getGeometry().rad, 2, 1e-9);
            }
        }
        EXPECT_EQ(lines, 2);
        EXPECT_EQ(arcs, 1);
    }
    settings().setColorMode(0);
}

class DimensionGroupRecordTest : public DimensionRecordFixture
{
};

// What modes 2 and 3 write for a dimension: the group "N_dim" in place of a dimension the
// converter cannot take, nothing for one on a hidden layer; the dimension stays as it was.
TEST_F(DimensionGroupRecordTest, TheExchangeModesWriteTheGroup)
{
    struct Case
    {
        const char *name;
        T_output_mode mode;
        int asGroup;
        uint8_t type;
        int8_t hv;
        int8_t nc;
        bool group;
    };
    const Case cases[] = {
        {"plain linear, dimension record", T_output_mode::dxf, 0, 0, 0, 0, false},
        {"plain linear, as group", T_output_mode::dxf, 1, 0, 0, 0, true},
        {"arc length", T_output_mode::dxf, 0, 0, 0x10, 0, true},
        {"chained", T_output_mode::dxf, 0, 0, 0, 0x02, true},
        {"coordinate", T_output_mode::dxf, 0, 64, 0, 0, true},
        {"plain linear in mode 3", T_output_mode::iges, 1, 0, 0, 0, false},
        {"chained in mode 3", T_output_mode::iges, 0, 0, 0, 0x22, true},
        {"coordinate in mode 3", T_output_mode::iges, 0, 64, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings().setDxfDimensionAsGroup(c.asGroup);
        C_dim_record r = linearRecord(C_point(0, 0), C_point(40, 0), 10);
        r.type = c.type;
        r.hv = c.hv;
        r.nc = c.nc;
        r.intersection = C_point(20, -20);
        r.angle = pi / 2;
        r.arrowType = 0x91;
        CDIMENSION dimension(r);
        dimension.setAttributes({7, 3, 4, 5, 1.0});
        const std::string before = written(dimension, T_output_mode::drawing);
        const std::string record = written(dimension, c.mode);
        EXPECT_EQ(record.find("N_dim") != std::string::npos, c.group);
        if (c.group) {
            bool ok = false;
            std::unique_ptr<C_geometric> read = readBack(record, ok);
            ASSERT_TRUE(ok);
            ASSERT_EQ(read->type(), C_group::typeCode);
            EXPECT_FALSE(static_cast<C_group *>(read.get())->isEmpty());
        }
        EXPECT_EQ(written(dimension, T_output_mode::drawing), before);
        if (!c.group)
            continue;
        C_layer_table &layers = settings().getLayerTable();
        const uint8_t shown = layers.getState(5);
        layers.setState(5, 0);
        EXPECT_EQ(written(dimension, c.mode), "");
        layers.setState(5, shown);
    }
    settings().setDxfDimensionAsGroup(0);
    tightChainCount() = 0;
}

// The save for the DXF converter writes a chained dimension as the group.
TEST_F(DimensionGroupRecordTest, TheDxfSaveWritesTheGroup)
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(40, 0), 10);
    r.nc = 0x02;
    (new CDIMENSION(r))->link(currentDatabase()->getRootGroup());
    const std::string file = path() + ".dxb";
    ASSERT_EQ(writeDrawingFile(file.c_str(), T_output_mode::dxf, 0, 0), T_save_result::saved);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(bytes.find("N_dim"), std::string::npos);
}

} // namespace

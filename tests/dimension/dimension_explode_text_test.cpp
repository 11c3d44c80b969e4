#include "dimension/dimension.h"
#include "annotation/text.h"
#include "database/group.h"
#include "dimension_group_members.h"
#include "dimension_piece_display.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/point_checks.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

class DimensionExplodeTextTest : public ::testing::Test
{
protected:
    ProgramStateGuard state;
};

// A horizontal dimension of the style from (0, 0) to (length, 0), its line 10 above.
C_dim_record horizontalInStyle(double length)
{
    C_dim_record r = *settings().getDimStyle();
    r.p2 = C_point(length, 0);
    r.lld = 10;
    r.pct = 0.5;
    r.hv = 1;
    r.arrowType = 0;
    r.text = "50";
    return r;
}

// A right angle of the kind (1 or 16) at the origin, its arc of radius 20, the value "90|".
C_dim_record rightAngleInStyle(uint8_t type)
{
    C_dim_record r = horizontalInStyle(0);
    r.type = type;
    r.p1 = C_point(10, 0);
    r.p2 = C_point(0, 10);
    r.lld = 20;
    r.text = "90";
    r.suffix = "|";
    return r;
}

std::vector<const C_text *> textsOf(const C_group &group)
{
    std::vector<const C_text *> texts;
    for (C_geometric *member : membersOf(group))
        if (member->type() == C_text::typeCode)
            texts.push_back(static_cast<const C_text *>(member));
    return texts;
}

std::vector<CLINE *> lineMembersOf(const C_group &group)
{
    std::vector<CLINE *> lines;
    for (C_geometric *member : membersOf(group))
        if (member->type() == typeLine)
            lines.push_back(static_cast<CLINE *>(member));
    return lines;
}

// The pieces the group's members draw, as the screen's pieces are recorded.
std::vector<std::string> drawnMembers(const C_group &group)
{
    C_piece_display display;
    for (C_geometric *member : membersOf(group))
        member->draw(&display, 0);
    return display.lines;
}

// The value in a second unit stays off the group: one line of text, where a dimension without
// a second unit puts it, while the screen shows two lines.
TEST_F(DimensionExplodeTextTest, ASecondUnitLeavesASingleLine)
{
    C_dim_record r = horizontalInStyle(50);
    CDIMENSION plain(r);
    r.scaleFactor2 = 1 / 25.4;
    CDIMENSION twoUnits(r);
    C_group plainGroup, twoUnitGroup;
    plain.explodeText(plainGroup);
    twoUnits.explodeText(twoUnitGroup);

    const std::vector<const C_text *> texts = textsOf(twoUnitGroup);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0]->getText().c_str(), "50\n");
    expectNear(texts[0]->getParams().position, textsOf(plainGroup)[0]->getParams().position);
    EXPECT_EQ(texts[0]->getParams().lineCount, 1);

    C_piece_display screen;
    twoUnits.draw(&screen, 0);
    EXPECT_TRUE(std::any_of(screen.lines.begin(), screen.lines.end(), [](const std::string &l) {
        return l.starts_with("text") && l.find("\\n", l.find("\\n") + 2) != std::string::npos;
    }));
}

// A coordinate dimension gives one text with the coordinates it has now, though its stored
// text is stale; the dimension keeps its record.
TEST_F(DimensionExplodeTextTest, ACoordinateGivesOneTextOfItsPoint)
{
    C_dim_record r = horizontalInStyle(0);
    r.type = 64;
    r.p1 = C_point(5, 7);
    r.text = "1.00/1.00";
    CDIMENSION coordinate(r);
    C_group group;
    coordinate.explodeText(group);

    const std::vector<C_geometric *> members = membersOf(group);
    ASSERT_EQ(members.size(), 1u);
    ASSERT_EQ(members[0]->type(), C_text::typeCode);
    const C_text &text = *static_cast<const C_text *>(members[0]);
    EXPECT_STREQ(text.getText().c_str(), "5,00/7,00\n");
    expectNear(text.getParams().position, C_point(5, 7));
    EXPECT_STREQ(coordinate.getRecord().text.c_str(), "1.00/1.00");

    // In colour mode 1 the text takes the colour of the dimension's pen, as it is drawn.
    settings().setColorMode(1);
    coordinate.setAttributes({7, 0, 5, 1, 1.0});
    C_group coloured;
    coordinate.explodeText(coloured);
    EXPECT_EQ(textsOf(coloured)[0]->getAttributes().colour, 4);
    EXPECT_EQ(coordinate.getColor(), 7);
}

// The leaders keep the dimension's own pen and line type (a dashed dimension has dashed
// leaders); its text takes the text pen and a solid line with the dimension's colour and layer.
TEST_F(DimensionExplodeTextTest, LeadersKeepTheDimensionsOwnPenAndLineType)
{
    struct Case
    {
        const char *name;
        int8_t nc;
        double pct;
        double length;
        C_point end; // where the leader ends
    };
    const Case cases[] = {
        // A baseline text moved 8 up from the end of its extension line of side 2.
        {"baseline", 4, 0.5, 40, C_point(40, 11.5)},
        // A chained text beyond line point 2 leads back to the middle of its line.
        {"chained", 2, 1.8, 3, C_point(1.5, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_dim_record r = horizontalInStyle(c.length);
        r.nc = c.nc;
        r.pct = c.pct;
        r.textDistance = 8;
        r.textDirection = pi / 2;
        CDIMENSION dimension(r);
        dimension.setAttributes({4, 1, 5, 3, 2.0});
        C_group group;
        dimension.explodeText(group);

        const std::vector<CLINE *> lines = lineMembersOf(group);
        ASSERT_EQ(lines.size(), 1u);
        const C_line_geometry &leader = lines[0]->getGeometry();
        EXPECT_TRUE(leader.p1 == c.end || leader.p2 == c.end);
        const C_attributes own = lines[0]->getAttributes();
        EXPECT_EQ(own.lineType, 1);
        EXPECT_EQ(own.pen, 5);
        EXPECT_EQ(own.colour, 4);

        const C_attributes text = textsOf(group)[0]->getAttributes();
        EXPECT_EQ(text.lineType, 0);
        EXPECT_EQ(text.pen, 2);
        EXPECT_EQ(text.colour, 4);
        EXPECT_EQ(text.layer, 3);
        EXPECT_EQ(text.scale, 2.0);
    }
}

// Exactly in the middle a chained text has no leader, though it does not fit.
TEST_F(DimensionExplodeTextTest, AChainedTextInTheMiddleHasNoLeader)
{
    C_dim_record r = horizontalInStyle(3);
    r.nc = 2;
    CDIMENSION chained(r);
    C_group group;
    chained.explodeText(group);
    EXPECT_TRUE(lineMembersOf(group).empty());
    EXPECT_EQ(membersOf(group).size(), 1u);
}

// A frame pushes the arc-length symbol half a text height further out.
TEST_F(DimensionExplodeTextTest, AFrameMovesTheArcLengthSymbolOut)
{
    C_dim_record r = horizontalInStyle(0);
    r.p1 = C_point(10, 0);
    r.p2 = C_point(-5, 10 * std::sqrt(0.75));
    r.lld = 5;
    r.hv = 0x10;
    r.angle = 2 * pi / 3;
    r.text = "20.94";
    const auto symbolCentre = [&](uint8_t frameKind) {
        C_dim_record framed = r;
        framed.frameKind = frameKind;
        CDIMENSION dimension(framed);
        C_group group;
        dimension.explodeText(group);
        C_geometric *last = membersOf(group).back();
        EXPECT_EQ(last->type(), typeArc);
        const C_arc_geometry &arc = static_cast<const CARC *>(last)->getGeometry();
        EXPECT_NEAR(arc.span, 1.0472, 1e-9);
        return arc.cp;
    };
    const C_point moved = symbolCentre(2) - symbolCentre(0);
    // The text sits at the middle of the arc, a third of a turn.
    expectNear(moved, CDIMENSION::polar(C_point(), r.height / 2, pi / 3));
}

// The upper tolerance is raised by half the text height when toleranced is 1; otherwise its base
// line stands a text height above the value's, which puts the text of two thirds of the height
// four thirds above the value's position. An empty lower tolerance gives no text. Tolerance
// texts take pen 1.
TEST_F(DimensionExplodeTextTest, TheUpperToleranceAloneIsRaised)
{
    for (const auto &[toleranced, raise] : {std::pair{1, 0.5}, {2, 4.0 / 3}}) {
        SCOPED_TRACE(toleranced);
        C_dim_record r = horizontalInStyle(50);
        r.toleranced = static_cast<int8_t>(toleranced);
        r.upper = "+0.1";
        CDIMENSION dimension(r);
        C_group group;
        dimension.explodeText(group);

        const std::vector<const C_text *> texts = textsOf(group);
        ASSERT_EQ(texts.size(), 2u);
        const C_text_params &main = texts[0]->getParams(), &upper = texts[1]->getParams();
        EXPECT_STREQ(upper.text.c_str(), "+0,1\n");
        EXPECT_NEAR(upper.position.y - main.position.y, raise * r.height, 1e-9);
        EXPECT_NEAR(upper.height, r.height * 2 / 3, 1e-6);
        EXPECT_EQ(texts[1]->getAttributes().pen, 1);
    }
}

// The text of a three-point angle shows the value with its suffix where the screen shows the
// bare value, in the screen's place; its tolerance follows it, a space of 0.3 text heights
// after it.
TEST_F(DimensionExplodeTextTest, AThreePointAngleShowsItsSuffix)
{
    C_dim_record r = rightAngleInStyle(16);
    r.toleranced = 1;
    r.upper = "+1";
    CDIMENSION angle(r);
    C_group group;
    angle.explodeKind16Text(group);

    C_piece_display screen;
    angle.draw(&screen, 0);
    const std::string shown = screen.lines[2];
    ASSERT_TRUE(shown.starts_with("text ")) << shown;
    const std::vector<std::string> pieces = drawnMembers(group);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], shown.substr(0, shown.find('\'')) + "'90|\\n' pen 2");

    const C_text_params &value = textsOf(group)[0]->getParams();
    const C_text_params &upper = textsOf(group)[1]->getParams();
    EXPECT_STREQ(upper.text.c_str(), "+1\n");
    C_text_params line = value;
    line.longestLine = 3;
    const C_point beside = CDIMENSION::polar(
        value.position, static_cast<double>(line.blockWidth()) + 0.3 * value.height, value.angle);
    expectNear(upper.position, beside.offsetNormal(r.height / 2, value.angle));
}

// The exploded text, frame, marks and tolerances are the screen's pieces: each piece the
// members draw is one the screen draws, and every piece of the text pen is among them.
TEST_F(DimensionExplodeTextTest, TheExplodedTextDrawsTheScreensPieces)
{
    C_dim_record linear = horizontalInStyle(50);
    linear.frameKind = 1;
    linear.toleranced = 2;
    linear.upper = "+0.1";
    linear.lower = "-0.2";
    linear.ps = 0x10;

    C_dim_record angle = rightAngleInStyle(1);
    angle.frameKind = 4;
    angle.toleranced = 1;
    angle.upper = "+1";

    C_dim_record driving = angle;
    driving.nc = 0x40;
    driving.frameKind = 2;

    for (const C_dim_record &r : {linear, angle, driving}) {
        SCOPED_TRACE(r.type * 100 + r.nc);
        CDIMENSION dimension(r);
        C_group group;
        if (r.type == 1) {
            const C_text_params tp = dimension.explodeAngleText(group);
            dimension.explodeTextMarks(group, tp, dimension.getTextWidth());
            dimension.explodeTolerances(group, tp, dimension.textBlock());
        } else {
            dimension.explodeText(group);
        }
        C_piece_display screen;
        dimension.draw(&screen, 0);
        std::vector<std::string> onScreen = screen.lines;
        for (const std::string &piece : drawnMembers(group)) {
            const auto found = std::find(onScreen.begin(), onScreen.end(), piece);
            ASSERT_NE(found, onScreen.end()) << piece;
            onScreen.erase(found);
        }
        EXPECT_TRUE(std::none_of(onScreen.begin(), onScreen.end(), [](const std::string &l) {
            return l.ends_with("pen 2");
        }));
    }
}

} // namespace

/*
 * Builds position-number balloons, each a leader line, a circle and a number, and compares them
 * with values worked out by hand or produced by the plain line, arc and text classes. The fixture
 * gives a test an empty drawing and a known text style before any balloon is built, because a
 * balloon takes its font and pen from the settings at construction. Drawing is checked through
 * displays that record their calls, storing through the bytes written and read back. The relation
 * tests put balloon and part into the shared database, save, start a new drawing and load, so that
 * what they then find can come from the file alone.
 */
#include "annotation/posnum.h"

#include "elements/arc.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "support/point_checks.h"
#include "support/recording_display.h"
#include "text_fixture.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>
#include <string>
#include <tuple>

namespace {

// Lays the text out as an ordinary text element, so the expected centre comes from the text class
// and not from the balloon under test.
C_point boxCentreOf(const C_text_params &params)
{
    return C_text(params).boxCentre();
}

// Resumes one character after each hit, so overlapping hits count too: "aa" occurs twice in "aaa".
// With "\n@" a record mark is counted where it starts a line, except on the very first line, which
// has no newline before it.
int countOf(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class PosnumTest : public TextFixture
{
protected:
    // The base set-up comes first, since the drawing and the settings used here build on it. The
    // loop covers layers 0 to 254. The style must be stored before a test constructs its balloon;
    // the font set here is the one the geometry test expects to find in the balloon.
    void SetUp() override
    {
        TextFixture::SetUp();
        newDrawing();
        for (int layer = 0; layer < 255; ++layer)
            settings().getLayerTable().setState(layer, C_layer_table::editable |
                                                           C_layer_table::defined);
        C_text_params style = sampleParams();
        style.font = "DIN1";
        settings().setTextParams(style);
    }

    // Hands the element to the drawing and returns the same pointer with its own type, so a test
    // can create, add and keep it in one expression. The tests do not delete what they add this
    // way.
    template <class T> T *added(T *element)
    {
        database->add(element);
        return element;
    }

    // Finds the balloon by its type code, which is needed after a load, when the pointers kept
    // from building the drawing no longer lead to its elements. It returns the first match without
    // looking for a second, and null if there is none.
    C_posnum *onlyBalloon()
    {
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *member = members.next())
            if (member->type() == C_posnum::typeCode)
                return static_cast<C_posnum *>(member);
        return nullptr;
    }
};

// ---- geometry ----

TEST_F(PosnumTest, TheCircleHoldsTheNumberAndTheLeaderEndsOnIt)
{
    // One case for each side of the maximum. One digit gives W = 2.1, below 3 h = 7.5, so the
    // radius is 3.75; six digits give W = 12.6, so it is 6.3. The width takes over from four
    // digits on, where W is 8.4.
    const struct
    {
        int number;
        double radius; // max(3 h, W) / 2 with h 2.5, W = digits x 0.7 x 2.5 x 1.2
    } cases[] = {{7, 3.75}, {123456, 6.3}};
    for (const auto &c : cases) {
        const C_point p1(40, 10);
        C_posnum balloon(p1, C_point(10, 20), nullptr, c.number, 1);
        const C_arc_geometry &g = balloon.getCircleGeometry();
        EXPECT_NEAR(g.rad, c.radius, 1e-6) << c.number;
        // A span of 7 is more than a full turn of about 6.283, so the arc is a closed circle.
        EXPECT_EQ(g.span, 7.0);
        const C_text_params &t = balloon.getTextParams();
        // The stored text is the number followed by a line end, so a comparison with the bare
        // digits would fail.
        EXPECT_EQ(std::string(t.text.c_str()), std::to_string(c.number) + "\n");
        EXPECT_EQ(t.lineAdvance, 0.5f);
        EXPECT_EQ(t.font, "DIN1");
        // The circle's centre is where the text given at (10, 20) had its box centre, and the
        // text is placed so that its box centre lies there still.
        C_text_params atGiven = t;
        atGiven.position = C_point(10, 20);
        expectNear(g.cp, boxCentreOf(atGiven), "centre");
        expectNear(boxCentreOf(t), g.cp, "text centred");
        // The expected end is the centre moved by one radius towards p1: the vector from centre to
        // p1 is scaled to the length of the radius. The leader therefore stops on the circle and
        // would pass through its centre if prolonged.
        expectNear(balloon.getLeader().p2, g.cp + (p1 - g.cp) * (g.rad / (p1 - g.cp).length()),
                   "leader end");
    }
}

TEST_F(PosnumTest, WithTheCircleOffOnlyTheLeaderAndTheNumberAreDrawnAndBoxed)
{
    // The last constructor argument switches the circle; the two balloons differ in nothing else,
    // so differences in drawing, box and record come from the circle.
    C_posnum off(C_point(40, 10), C_point(10, 20), nullptr, 7, 0);
    C_posnum on(C_point(40, 10), C_point(10, 20), nullptr, 7, 1);

    C_recording_display drawn, expected;
    off.draw(&drawn, 0);
    // The expected drawing is made of a plain segment and a plain text. The leader takes the
    // balloon's attributes with the pen replaced by 1, the number keeps them unchanged. Comparing
    // the recorded lines as a whole also fixes the order, leader before number.
    C_pen_record lines = penRecordOf(off.getAttributes());
    lines.pen = 1;
    expected.segment(off.getLeader(), lines, 0);
    expected.text(off.getTextParams(), penRecordOf(off.getAttributes()), 0);
    EXPECT_EQ(drawn.lines, expected.lines);
    C_recording_display withCircle;
    on.draw(&withCircle, 0);
    EXPECT_GT(withCircle.lines.size(), drawn.lines.size());

    const C_arc_geometry &g = on.getCircleGeometry();
    C_box boxOff, boxOn;
    off.getBox(boxOff);
    on.getBox(boxOn);
    // The left side is the one to compare, because the leader runs off to the right and cannot
    // widen the box there. The single digit is narrower than the circle, so without the circle the
    // box must begin further right.
    EXPECT_GT(boxOff.min.x, g.cp.x - g.rad + 1e-6);
    EXPECT_NEAR(boxOn.min.x, g.cp.x - g.rad, 1e-9);

    // The translator group holds a text and a line, with the circle also an arc.
    settings().setOutputMode(T_output_mode::dwgTranslator);
    const std::string plain = written(off, T_output_mode::dwgTranslator),
                      circled = written(on, T_output_mode::dwgTranslator);
    // The two counts differ by one, which is the arc; the group itself is still written once.
    EXPECT_EQ(countOf(plain, "\n@"), 3) << plain;
    EXPECT_EQ(countOf(circled, "\n@"), 4) << circled;
    EXPECT_EQ(countOf(circled, "@group"), 1);
}

// A pen plot sorts a balloon into the passes it draws in: the leader and the circle in pen 1's,
// the number in its own pen's; a balloon of another pen than 1 is in both.
TEST_F(PosnumTest, APenPlotDrawsTheBalloonInPenOnesPassAndTheNumberInItsOwn)
{
    C_posnum balloon(C_point(40, 10), C_point(10, 20), nullptr, 7, 1);
    balloon.assignPen(3);
    // With pen 3 the balloon needs two passes, so no single pen can be named and the answer is -1.
    // Once its own pen is 1 as well, further down, both parts fall into the same pass and the
    // answer is 1.
    EXPECT_EQ(balloon.plotPen(), -1);
    C_recording_display penOne, penThree;
    balloon.drawPen(&penOne, 0, 1);
    balloon.drawPen(&penThree, 0, 3);
    C_recording_display all;
    balloon.draw(&all, 0);
    // The sum shows that splitting by pen neither loses a recorded call nor repeats one; the two
    // checks after it rule out that one pass drew everything.
    EXPECT_EQ(penOne.lines.size() + penThree.lines.size(), all.lines.size());
    EXPECT_GT(penOne.lines.size(), 0u);
    EXPECT_GT(penThree.lines.size(), 0u);
    balloon.assignPen(1);
    EXPECT_EQ(balloon.plotPen(), 1);
}

TEST_F(PosnumTest, StretchMovesTheStartAloneOrTheCircleWithItsNumber)
{
    C_posnum balloon(C_point(40, 10), C_point(10, 20), nullptr, 7, 1);
    const C_point p2 = balloon.getLeader().p2, centre = balloon.getCircleGeometry().cp;
    const C_point textAt = balloon.getTextParams().position;

    // This window holds the start (40, 10) but neither the circle nor its centre. The leader's
    // other end is not worked out anew for the new start; it stays exactly where it was.
    balloon.stretchInWindow(C_box(35, 5, 45, 15), C_point(0, -5));
    expectNear(balloon.getLeader().p1, C_point(40, 5), "p1 moved");
    expectNear(balloon.getLeader().p2, p2, "leader end stays");
    expectNear(balloon.getCircleGeometry().cp, centre, "centre stays");

    // The square reaches 1 unit from the centre while the radius is 3.75, so it encloses the
    // centre but neither end of the leader. That is enough to take circle and number along.
    C_point_list around; // closed: the first corner again at the end
    for (const C_point &p : {centre + C_point(-1, -1), centre + C_point(1, -1),
                             centre + C_point(1, 1), centre + C_point(-1, 1),
                             centre + C_point(-1, -1)})
        around.append(new C_point(p));
    balloon.movePoint(around, C_point(0, 10));
    // The list holds pointers to points allocated in the loop, so they are freed here, after
    // movePoint has used them.
    around.deleteAll();
    const C_arc_geometry &g = balloon.getCircleGeometry();
    expectNear(g.cp, centre + C_point(0, 10), "centre moved");
    expectNear(balloon.getTextParams().position, textAt + C_point(0, 10), "text moved");
    // Measured from (40, 5), where the first stretch left the start. Unlike in that stretch,
    // moving the circle does recompute the leader's end, so that it faces the start again.
    const C_point toStart = C_point(40, 5) - g.cp;
    expectNear(balloon.getLeader().p2, g.cp + toStart * (g.rad / toStart.length()),
               "leader ends on the circle again");
}

TEST_F(PosnumTest, TransformMovesThePointsAndPlacesTheNumberAroundTheCentre)
{
    C_posnum balloon(C_point(40, 10), C_point(10, 20), nullptr, 42, 1);
    // Leader and circle are copied by value, because references would show the transformed balloon
    // and the comparison would prove nothing.
    const C_line_geometry leader = balloon.getLeader();
    const C_arc_geometry circle = balloon.getCircleGeometry();
    C_matrix m;
    m.setRotationTranslation(std::acos(-1.0) / 2, C_point(100, 0));
    // A quarter turn with a shift by 100 in x. The second argument, 2.0, must leave the radius and
    // the text height of 2.5 as they are; the leader's ends and the centre go through the matrix
    // alone.
    balloon.transform2(m, 2.0);
    expectNear(balloon.getLeader().p1, m.transform(leader.p1), "p1");
    expectNear(balloon.getLeader().p2, m.transform(leader.p2), "p2");
    const C_arc_geometry &g = balloon.getCircleGeometry();
    expectNear(g.cp, m.transform(circle.cp), "centre");
    EXPECT_EQ(g.rad, circle.rad);
    EXPECT_EQ(balloon.getTextParams().height, 2.5f);
    expectNear(boxCentreOf(balloon.getTextParams()), g.cp, "text centred");
}

// Picking counts the circle even where it is not drawn; the snap points are the ends of the
// leader and the centre.
TEST_F(PosnumTest, AnswersDistancesFromTheLeaderAndTheCircle)
{
    for (short circle : {0, 1}) {
        C_posnum balloon(C_point(40, 10), C_point(10, 20), nullptr, 7, circle);
        const C_arc_geometry &g = balloon.getCircleGeometry();
        // One unit above the top of the circle. The leader leaves towards the lower right, so the
        // circle is the nearest part and the distance is exactly 1, whether or not the circle is
        // drawn.
        const C_point beyondCircle = g.cp + C_point(0, g.rad + 1);
        EXPECT_NEAR(balloon.distance(beyondCircle), 1.0, 1e-9);
        C_point nearest;
        balloon.nearestPoint(nearest, beyondCircle);
        expectNear(nearest, g.cp + C_point(0, g.rad), "on the circle");
        const C_point belowStart = C_point(40, 7);
        EXPECT_NEAR(balloon.distanceSquared(belowStart),
                    CLINE(balloon.getLeader()).distanceSquared(belowStart), 1e-9);
        // distance2 measures to the snap points, not along the leader: (40, 12) lies 2 from the
        // start, which gives 4 when squared, although the leader, rising to the left, passes
        // nearer.
        EXPECT_NEAR(balloon.distance2(C_point(40, 12)), 4.0, 1e-9);
        C_point snap;
        balloon.significantPoint(snap);
        EXPECT_EQ(snap, g.cp);
    }
}

TEST_F(PosnumTest, DrawPenDrawsTheLinesWithPenOneAndTheNumberWithItsOwn)
{
    // The pen must be set before the balloon is built, which takes it over. The assertion guards
    // the table below, whose row for pen 4 would otherwise test nothing.
    settings().setCurrentPen(4);
    C_posnum balloon(C_point(40, 10), C_point(10, 20), nullptr, 7, 1);
    ASSERT_EQ(balloon.getPen(), 4);
    // Joins the calls recorded for one pen into one string, so that a single search tells whether
    // any line or text was drawn. A fresh display per call keeps the pens apart.
    const auto drawnWith = [&](int pen) {
        C_recording_display display;
        balloon.drawPen(&display, 0, pen);
        std::string all;
        for (const std::string &line : display.lines)
            all += line + "\n";
        return all;
    };
    // Pen 0 draws everything, pen 1 the leader and circle, pen 4 the number, and pen 3, which
    // belongs to no part of this balloon, nothing.
    for (const auto &[pen, lines, number] :
         {std::tuple{0, true, true}, {1, true, false}, {4, false, true}, {3, false, false}}) {
        const std::string drawn = drawnWith(pen);
        EXPECT_EQ(drawn.find("lineTo") != std::string::npos, lines) << pen;
        EXPECT_EQ(drawn.find("text ") != std::string::npos, number) << pen;
    }
}

// The leader ends at the part in an arrow as long as the number is high, its tip on the part,
// or in a dot around that point. A device that fills fills the mark once; one that only strokes
// gets outlines shrunk into it. The translator group carries the arrow's three lines or the
// dot's circle, and a copy keeps the mark.
TEST_F(PosnumTest, TheLeaderEndsInAnArrowOrADotAtThePart)
{
    // Answers true to a fill request, which tells the caller that the device has filled the
    // outline. The points are copied because a span does not own them.
    class C_filling_display : public C_recording_display
    {
    public:
        std::vector<std::vector<C_point>> fills;
        bool fillInPen(std::span<const C_point> outline) override
        {
            fills.emplace_back(outline.begin(), outline.end());
            return true;
        }
    };
    // Counts the drawn edges and leaves the moves out: a closed outline of n corners takes n of
    // them. Subtracting the count of the unmarked balloon leaves the edges of the mark.
    const auto lineTos = [](const C_recording_display &display) {
        return std::count_if(display.lines.begin(), display.lines.end(),
                             [](const std::string &line) { return line.starts_with("lineTo"); });
    };
    const C_point p1(40, 10);
    const struct
    {
        T_leader_end end;
        size_t corners;
        double reach; // of the corners from p1, the arrow's tip left out
        // The back corners of the arrow lie 2.5 along the leader and 2.5 x tan 15° = 0.67 to the
        // side, so they are 2.5 / cos 15° = 2.588 from the tip. The dot is a polygon of 12 corners
        // at 0.5 from p1.
        int translatorParts;
    } cases[] = {{T_leader_end::arrow, 3, 2.5 / std::cos(15 * M_PI / 180), 3},
                 {T_leader_end::dot, 12, 0.5, 1}};
    C_posnum unmarked(p1, C_point(10, 20), nullptr, 7, 1);
    C_recording_display plain;
    unmarked.draw(&plain, 0);
    EXPECT_TRUE(unmarked.leaderEndOutline().empty());
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.end));
        C_posnum balloon(p1, C_point(10, 20), nullptr, 7, 1);
        balloon.setLeaderEnd(c.end);
        const std::vector<C_point> outline = balloon.leaderEndOutline();
        ASSERT_EQ(outline.size(), c.corners);
        const bool arrow = c.end == T_leader_end::arrow;
        if (arrow) {
            expectNear(outline[0], p1, "tip");
            const C_point along = balloon.getLeader().p2 - p1;
            expectNear((outline[1] + outline[2]) * 0.5, p1 + along * (2.5 / along.length()),
                       "back of the arrow towards the circle");
        }
        for (size_t i = arrow ? 1 : 0; i < outline.size(); ++i)
            EXPECT_NEAR((outline[i] - p1).length(), c.reach, 1e-6) << i;

        C_filling_display filling;
        balloon.draw(&filling, 0);
        ASSERT_EQ(filling.fills.size(), 1u);
        EXPECT_EQ(filling.fills[0], outline);
        // A filling device still gets the outline stroked once, 3 edges for the arrow or 12 for
        // the dot. The stroking one below gets three outlines, 9 or 36 edges.
        EXPECT_EQ(lineTos(filling) - lineTos(plain), long(c.corners));
        C_recording_display stroking;
        balloon.draw(&stroking, 0);
        EXPECT_EQ(lineTos(stroking) - lineTos(plain), long(3 * c.corners));

        settings().setOutputMode(T_output_mode::dwgTranslator);
        // 4 is the count for a circled balloon without a mark, so the arrow brings it to 7 and the
        // dot to 5.
        EXPECT_EQ(countOf(written(balloon, T_output_mode::dwgTranslator), "\n@"),
                  4 + c.translatorParts);
        C_posnum copy(balloon);
        EXPECT_EQ(copy.getLeaderEnd(), c.end);
    }
}

// ---- relations ----

TEST_F(PosnumTest, AnswersCodeTwentySixAndStaysAsItIs)
{
    auto *part = added(new CLINE(C_point(30, 0), C_point(50, 20)));
    auto *balloon = added(new C_posnum(C_point(40, 10), C_point(10, 20), part, 7, 1));
    // The two sides of the relation carry opposite signs: the balloon holds 26, the part -26.
    EXPECT_TRUE(balloon->hasRelation(26));
    EXPECT_TRUE(part->hasRelation(-26));
    const C_line_geometry leader = balloon->getLeader();
    // The balloon accepts its own side's code and refuses the part's -26 as well as a foreign 25.
    // Accepting must not move it, hence the exact comparison of the leader afterwards.
    for (const auto &[code, answer] : {std::pair{26, true}, {-26, false}, {25, false}}) {
        EXPECT_EQ(balloon->updateFromPartner(int16_t(code), part, nullptr), answer) << code;
        EXPECT_EQ(balloon->relationChanged(int16_t(code), part, nullptr), answer) << code;
    }
    EXPECT_EQ(balloon->getLeader().p1, leader.p1);
    EXPECT_EQ(balloon->getLeader().p2, leader.p2);
    EXPECT_EQ(balloon->getReference(), part);
}

TEST_F(PosnumTest, TheReferenceSurvivesSaveAndLoadAsTheLoadedElement)
{
    auto *part = added(new CLINE(C_point(30, 0), C_point(50, 20)));
    added(new C_posnum(C_point(40, 10), C_point(10, 20), part, 7, 1));
    ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    // Empties the drawing, so the balloon and part found after loading were built from the file.
    newDrawing();
    ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0);
    C_posnum *balloon = onlyBalloon();
    ASSERT_NE(balloon, nullptr);
    ASSERT_NE(balloon->getReference(), nullptr);
    EXPECT_EQ(balloon->getReference()->type(), typeLine);
    // Loading has to restore the part's side too, not just the pointer in the balloon.
    EXPECT_TRUE(balloon->getReference()->hasRelation(-26));
    EXPECT_EQ(balloon->getNumber(), 7);
}

// The balloon never names an element that is gone: not after the part is deleted, nor in the
// file saved then. A file whose balloon names a part without the relation on both sides reads as
// naming none.
TEST_F(PosnumTest, ForgetsThePartWhenItIsDeletedOrTheRelationRemoved)
{
    for (const char *how : {"deleted", "relation removed", "file without the relation",
                            "file where the part does not name the balloon"}) {
        const std::string what = how;
        // Every pass needs its own drawing, since all four ways share the database and onlyBalloon
        // would find the balloon of an earlier pass.
        newDrawing();
        auto *part = added(new CLINE(C_point(30, 0), C_point(50, 20)));
        auto *balloon = added(new C_posnum(C_point(40, 10), C_point(10, 20), part, 7, 1));
        if (what == "deleted") {
            database->erase(part);
            database->purgeErased();
            EXPECT_EQ(balloon->getReference(), nullptr);
        } else if (what == "relation removed") {
            // Dropped on both sides, after which the balloon must have cleared its reference by
            // itself.
            part->dropRelations(balloon);
            balloon->dropRelations(part);
            EXPECT_EQ(balloon->getReference(), nullptr);
        } else {
            // Both file cases change the relation lists directly instead of calling dropRelations,
            // to produce a file that disagrees with itself. The first strips both sides; the
            // second strips just the part's, so the balloon's side is still there when the drawing
            // is saved.
            if (what == "file without the relation")
                balloon->getRelations().removeObject(part);
            part->getRelations().removeObject(balloon);
        }
        ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
        balloon->getRelations().removeObject(part); // no one-sided relation outlives the part
        newDrawing();
        ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0);
        ASSERT_NE(onlyBalloon(), nullptr);
        EXPECT_EQ(onlyBalloon()->getReference(), nullptr) << how;
    }
}

// A balloon on a group (the part a parts list names) keeps it through a save and reopen; a
// deleted balloon leaves the group with no relation to it, so the group saves cleanly.
TEST_F(PosnumTest, NamesAGroupThroughAReopenAndADeletedBalloonLetsItGo)
{
    newDrawing();
    auto *part = new C_group;
    part->setName("Welle");
    (new CLINE(C_point(30, 0), C_point(50, 20)))->link(part);
    added(part);
    added(new C_posnum(C_point(40, 10), C_point(10, 20), part, 7, 1));
    ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0);
    C_posnum *balloon = onlyBalloon();
    ASSERT_NE(balloon, nullptr);
    ASSERT_NE(balloon->getReference(), nullptr);
    C_geometric *group = balloon->getReference();
    EXPECT_EQ(group->getName(), "Welle");

    database->erase(balloon);
    database->purgeErased();
    // The group must be left without a trace of the balloon, for a leftover entry would name an
    // element that no longer exists when the group is saved next.
    EXPECT_TRUE(std::as_const(*group).getRelations().isEmpty());
    ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
}

// A group whose elements were all deleted writes no record, so nothing names it in the file: a
// balloon on it reads back without its part, and the drawing read back saves the same bytes.
TEST_F(PosnumTest, ABalloonOnAnEmptiedGroupSavesWhatReadsBack)
{
    newDrawing();
    auto *part = new C_group;
    auto *line = new CLINE(C_point(30, 0), C_point(50, 20));
    line->link(part);
    added(part);
    added(new C_posnum(C_point(40, 10), C_point(10, 20), part, 7, 1));
    // Unlinked before it is deleted, so the group does not keep a pointer to freed memory. The
    // group stays in the drawing, now empty, and in memory the balloon still refers to it.
    line->unlink();
    delete line;
    ASSERT_NE(onlyBalloon()->getReference(), nullptr);
    // Saves, loads and saves again to the second path; a null result means that the two files
    // differ.
    C_geometric *read = reopened(path("a.kvd"), path("b.kvd"));
    ASSERT_NE(read, nullptr) << "the drawing read back saves other bytes";
    EXPECT_EQ(onlyBalloon()->getReference(), nullptr);
}

// ---- records ----

TEST_F(PosnumTest, EveryBinaryModeWritesEveryFieldAndReadsItBack)
{
    C_posnum balloon(C_point(40, 10), C_point(10, 20), nullptr, 123456, 1);
    const C_arc_geometry &g = balloon.getCircleGeometry();
    const C_line_geometry &l = balloon.getLeader();
    const std::string one = payload(balloon, T_output_mode::drawing, C_posnum::typeCode);
    EXPECT_EQ(payload(balloon, T_output_mode::browser, C_posnum::typeCode), one);
    // The expected bytes are built field by field: 10 bytes of integers, nine doubles (72 bytes),
    // then 17 bytes made of one byte and two doubles, 99 in all.
    Bytes expected = join({int32(123456), int16(1), int32(0)});
    for (double v : {l.p1.x, l.p1.y, l.p2.x, l.p2.y, g.cp.x, g.cp.y, g.rad, 0.0, 7.0})
        expected = join({expected, float64(v)});
    expected = join({expected, Bytes{0}, float64(0), float64(0)});
    // Compares the first 99 bytes only. What follows them is covered by reading the record back
    // and asking isaCopyOf.
    EXPECT_EQ(one.substr(0, expected.size()), asText(expected));

    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::browser}) {
        bool ok = false;
        auto read = readBack(written(balloon, mode), ok);
        ASSERT_TRUE(ok) << mode;
        auto *back = static_cast<C_posnum *>(read.get());
        EXPECT_EQ(back->getNumber(), 123456);
        EXPECT_EQ(back->getCircle(), 1);
        EXPECT_TRUE(back->isaCopyOf(&balloon)) << mode;
        EXPECT_FALSE(back->isInvalid());
    }
}

TEST_F(PosnumTest, RecordsBefore688HaveNoCircleFlagsAndCutRecordsAreRefused)
{
    C_posnum balloon(C_point(40, 10), C_point(10, 20), nullptr, 7, 1);
    const std::string full = written(balloon, T_output_mode::drawing);
    // The header's length is the whole record less its payload. The 17 bytes to cut out begin
    // after the integers (4 + 2 + 4) and nine doubles, 82 bytes into the payload.
    const size_t header =
        full.size() - payload(balloon, T_output_mode::drawing, C_posnum::typeCode).size();
    const size_t flagsAt = header + 4 + 2 + 4 + 9 * 8;
    std::string old = full;
    old.erase(flagsAt, 17);
    // The reader goes by this version, so it must be set before the shortened record is read; with
    // a later one it would take the following bytes for the removed fields.
    setReadVersion(687);
    bool ok = false;
    auto read = readBack(old, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(static_cast<C_posnum *>(read.get())->isaCopyOf(&balloon));

    setReadVersion(902);
    // The cuts fall inside the first integer, inside the 17 bytes (5 in, within a double), and one
    // byte before the end.
    for (size_t cut : {header + 3, flagsAt + 5, full.size() - 1}) {
        readBack(full.substr(0, cut), ok);
        EXPECT_FALSE(ok) << cut;
    }
}

TEST_F(PosnumTest, ModesTwoAndThreeWriteTheParts)
{
    for (int circle : {0, 1}) {
        C_posnum balloon(C_point(40, 10), C_point(10, 20), nullptr, 7, short(circle));
        // The expected file is written from separate elements with the balloon's own geometry:
        // number first, then leader, then circle. The lines use pen 1 while the text keeps the
        // balloon's attributes.
        C_text text(balloon.getAttributes(), balloon.getTextParams());
        C_attributes lines = balloon.getAttributes();
        lines.pen = 1;
        CLINE leader(lines, balloon.getLeader());
        CARC ring(lines.colour, lines.lineType, 1, lines.layer, balloon.getCircleGeometry());
        for (T_output_mode mode : {T_output_mode::dxf, T_output_mode::iges}) {
            const std::string parts = written(balloon, mode);
            settings().setOutputMode(mode);
            {
                // The inner block ends before the file is read, so the stream is destroyed and its
                // output complete by then.
                C_save_ids_scope ids;
                int status = -1;
                C_outstream out(path().c_str(), status);
                text.store(out);
                leader.store(out);
                if (circle)
                    ring.store(out);
            }
            EXPECT_EQ(parts, fileText(path())) << mode << circle;
        }
    }
}

TEST_F(PosnumTest, CopiesKeepTheNumberAndOnlyAMappedCopyNamesTheCopiedPart)
{
    auto *part = added(new CLINE(C_point(30, 0), C_point(50, 20)));
    auto *balloon = added(new C_posnum(C_point(40, 10), C_point(10, 20), part, 7, 1));
    std::unique_ptr<C_geometric> plain(balloon->copy());
    auto *p = static_cast<C_posnum *>(plain.get());
    EXPECT_EQ(p->getNumber(), 7);
    // A copy made without a map gives up the reference, yet isaCopyOf still holds, so that
    // comparison does not take the reference into account.
    EXPECT_EQ(p->getReference(), nullptr);
    EXPECT_TRUE(p->isaCopyOf(balloon));

    // Part and balloon are copied through the same map, which is how the balloon's copy finds the
    // part's copy. The reference is checked after clearOrigin has run on both. With the map named
    // alone the part was never copied, so the balloon's copy ends up with no reference rather than
    // naming the original.
    C_address_map map;
    std::unique_ptr<C_geometric> partCopy(part->copyWithMap(map));
    std::unique_ptr<C_geometric> mapped(balloon->copyWithMap(map));
    mapped->clearOrigin(map);
    partCopy->clearOrigin(map);
    EXPECT_EQ(static_cast<C_posnum *>(mapped.get())->getReference(), partCopy.get());
    C_address_map alone;
    std::unique_ptr<C_geometric> single(balloon->copyWithMap(alone));
    single->clearOrigin(alone);
    EXPECT_EQ(static_cast<C_posnum *>(single.get())->getReference(), nullptr);
}

} // namespace

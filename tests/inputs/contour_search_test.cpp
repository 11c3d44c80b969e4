#include "inputs/contour_search.h"

#include "annotation/annotation_classes.h"
#include "annotation/text.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "support/environment_guard.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class ContourSearchTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "510\tweiter?\n");
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    C_geometric *line(C_point a, C_point b)
    {
        auto *l = new CLINE(a, b);
        database->add(l);
        return l;
    }

    C_geometric *rectangle(double x0, double y0, double x1, double y1)
    {
        C_geometric *first = line({x0, y0}, {x1, y0});
        line({x1, y0}, {x1, y1});
        line({x1, y1}, {x0, y1});
        line({x0, y1}, {x0, y0});
        return first;
    }

    // The search from the element at the point; the copies found, the error code and text.
    struct Result
    {
        std::vector<C_line_geometry> lines;
        int pieces = 0;
        int error = 0;
        std::string text;
    };
    Result search(C_geometric *start, C_point pick, int mode = 1)
    {
        C_element_list found;
        Result r;
        C_string text;
        {
            C_contour_search s(database.get(), start, pick, mode, &found, &r.error, &text,
                               contourTypes());
        }
        if (text.c_str())
            r.text = text.c_str();
        while (C_geometric *e = found.get()) {
            ++r.pieces;
            EXPECT_EQ(e->getGroup(), nullptr) << "the fragments' group went with the search";
            if (e->type() == typeLine)
                r.lines.push_back(*static_cast<C_line_geometry *>(e->getDataPoi()));
            delete e;
        }
        return r;
    }

    int drawingCount()
    {
        int n = 0;
        C_group_iterator members(database->getRootGroup());
        while (members.next())
            ++n;
        return n;
    }
};

// Sum of the lengths: a quick fingerprint of which pieces were found.
double lengthOf(const std::vector<C_line_geometry> &lines)
{
    double sum = 0;
    for (const C_line_geometry &l : lines)
        sum += std::sqrt(l.p1.squaredDistance(l.p2));
    return sum;
}

TEST_F(ContourSearchTest, FullCircleIsItsOwnContour)
{
    auto *circle = new CARC(C_point(0, 0), 10.0);
    database->add(circle);
    const Result r = search(circle, {10, 0});
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.pieces, 1);
}

// A fifth line crosses the rectangle: the walk takes the face on the right of its way and the
// drawing is not changed.
TEST_F(ContourSearchTest, CrossingLineSplitsTheRectangleIntoFaces)
{
    C_geometric *bottom = rectangle(0, 0, 100, 50);
    line({40, -20}, {40, 70});
    const Result r = search(bottom, {20, 0});
    EXPECT_EQ(r.error, 0);
    ASSERT_EQ(r.pieces, 4);
    // The left face: 40 + 50 + 40 + 50, or the right one: 60 + 50 + 60 + 50.
    const double length = lengthOf(r.lines);
    EXPECT_TRUE(std::fabs(length - 180) < 1e-9 || std::fabs(length - 220) < 1e-9) << length;
    EXPECT_EQ(drawingCount(), 5);
}

TEST_F(ContourSearchTest, NestedAndTouchingContoursAreWalkedApart)
{
    struct Case
    {
        const char *what;
        C_point pick;
        double length;
    };
    // An outer square, an inner one inside it and a third sharing the outer's right edge part.
    C_geometric *outer = rectangle(0, 0, 100, 100);
    C_geometric *inner = rectangle(30, 30, 70, 70);
    rectangle(100, 20, 150, 80);
    const Result a = search(inner, {50, 30});
    EXPECT_EQ(a.error, 0);
    EXPECT_NEAR(lengthOf(a.lines), 160, 1e-9) << "inner";
    const Result b = search(outer, {50, 0});
    EXPECT_EQ(b.error, 0);
    // Either face beside the bottom edge: the outer square, or the outline of both squares.
    const double length = lengthOf(b.lines);
    EXPECT_TRUE(std::fabs(length - 400) < 1e-9 || std::fabs(length - 500) < 1e-9) << length;
}

// A developer who sets TOLVIX_DEBUG_DUMPS to 1 sees the pieces each cut element gives and every
// fragment walked; any other value, or none, keeps the search silent.
TEST_F(ContourSearchTest, DebugDumpsShowTheFragmentsOnlyWhenSwitchedOn)
{
    EnvironmentGuard environment({"TOLVIX_DEBUG_DUMPS"});
    C_geometric *bottom = rectangle(0, 0, 100, 50);
    line({40, -20}, {40, 70});
    for (const char *value : {"1", "0", ""}) {
        setenv("TOLVIX_DEBUG_DUMPS", value, 1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(search(bottom, {20, 0}).error, 0);
        const std::string dumped = testing::internal::GetCapturedStdout();
        if (std::string(value) != "1") {
            EXPECT_EQ(dumped, "") << value;
            continue;
        }
        EXPECT_TRUE(dumped.starts_with("\n\nGeo: fragmentation:L:(0,0) (100,0) \n"
                                       "\n\n ----- Liste: Fragmente -----\n"
                                       "L:(100,0) (40,0) \nL:(40,0) (0,0) \n"))
            << dumped;
        EXPECT_NE(dumped.find("\n\nGeo: partList:L:(40,0) (0,0) \n"), std::string::npos)
            << dumped;
    }
}

// A line sticking into the inside is walked out and back; mode 1 leaves it out of the result.
TEST_F(ContourSearchTest, DeadEndIsDroppedOnlyInModeOne)
{
    C_geometric *bottom = rectangle(0, 0, 100, 50);
    line({50, 0}, {50, 20});
    const Result boundary = search(bottom, {20, 0}, 1);
    EXPECT_EQ(boundary.error, 0);
    const Result every = search(bottom, {20, 0}, 0);
    EXPECT_EQ(every.error, 0);
    const bool walkedStub = std::fabs(lengthOf(every.lines) - lengthOf(boundary.lines) - 20) <
                            1e-9;
    // The face to the right of the walk holds the stub or not; mode 1 never keeps it.
    for (const C_line_geometry &l : boundary.lines)
        EXPECT_FALSE(l.p1.x == 50 && l.p2.x == 50) << "stub kept in mode 1";
    EXPECT_TRUE(walkedStub || lengthOf(every.lines) == lengthOf(boundary.lines));
}

TEST_F(ContourSearchTest, TextStartUsesItsBoxAndLeavesNoLines)
{
    registerAnnotationElements();
    C_text_params p;
    p.text = "ABCDEFGHIJ";
    p.countLines();
    auto *text = new C_text(C_attributes{}, p);
    database->add(text);
    const int before = drawingCount();
    const std::array<C_point, 4> c = text->getBoxCorners();
    const Result r = search(text, (c[0] + c[1]) * 0.5);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.pieces, 4);
    EXPECT_EQ(drawingCount(), before);
}

TEST_F(ContourSearchTest, ErrorsNameTheirCause)
{
    C_geometric *open = line({0, 0}, {10, 0});
    struct Case
    {
        C_geometric *start;
        C_point pick;
        int error;
        const char *text;
    };
    auto *spline = new C_group;
    // A text without characters has a box without extent: no side to start from.
    C_text_params noCharacters;
    noCharacters.countLines();
    auto *blank = new C_text(C_attributes{}, noCharacters);
    database->add(blank);
    const Case cases[] = {
        {nullptr, {0, 0}, 21, ":kein Startelement"},
        {spline, {0, 0}, 161, ":  Code:15"},
        {blank, {0, 0}, 161, ":  Code:14"},
        {open, {500, 500}, 162, ": nach fragmentation(startGeo)"},
    };
    for (const Case &c : cases) {
        const Result r = search(c.start, c.pick);
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.pieces, 0);
    }
    delete spline;
}

// An open line walks to its end and back: it closes on itself, and mode 1 drops it.
TEST_F(ContourSearchTest, OpenChainGivesNoBoundary)
{
    C_geometric *first = line({0, 0}, {10, 0});
    line({10, 0}, {10, 10});
    const Result r = search(first, {5, 0});
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.pieces, 0);
}

} // namespace

#pragma once

#include "controller/asm_data.h"
#include "devices/display.h"
#include "devices/surface_state.h"
#include "foundation/geometry_records.h"
#include "support/point_checks.h"
#include "support/program_state.h"
#include "support/recording_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A recording display that also keeps the segments, unbounded lines and arcs handed to it as they
// came, so that previews with computed corners can be compared within a tolerance. The recorded
// text lines show the moveTo and lineTo runs of the rubber bands.
class C_preview_display : public C_recording_display
{
public:
    struct Drawn
    {
        std::string kind; // "segment" or "infiniteLine"
        C_line_geometry line;
        C_pen_record pen;
        T_drawmode mode;
    };
    std::vector<Drawn> drawn;
    std::vector<C_arc_geometry> arcs;
    std::vector<C_ellipse_geometry> ellipses;

    void segment(const C_line_geometry &line, const C_pen_record &pen, T_drawmode mode) override
    {
        drawn.push_back({"segment", line, pen, mode});
    }
    void infiniteLine(const C_line_geometry &line, const C_pen_record &pen,
                      T_drawmode mode) override
    {
        drawn.push_back({"infiniteLine", line, pen, mode});
    }
    void arc(const C_arc_geometry &arc, const C_pen_record &, T_drawmode mode) override
    {
        EXPECT_EQ(mode, 2);
        arcs.push_back(arc);
    }
    void ellipse(C_ellipse_geometry &ellipse, const C_pen_record &, T_drawmode mode) override
    {
        EXPECT_EQ(mode, 2);
        ellipses.push_back(ellipse);
    }
};

// The previews draw on the main display, with the shared drawing state (rotation, axonometry,
// settings, echo switches) at its start.
class FeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override { setMainDisplay(&display); }
    void TearDown() override { setMainDisplay(nullptr); }

    // Nothing drawn yet.
    bool blank() const
    {
        return display.lines.empty() && display.drawn.empty() && display.arcs.empty() &&
               display.ellipses.empty();
    }

    ProgramStateGuard programState;
    C_preview_display display;
};

// The segments drawn, in order, compared end by end.
inline void expectSegments(const std::vector<C_preview_display::Drawn> &drawn,
                           const std::vector<C_line_geometry> &expected)
{
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        EXPECT_EQ(drawn[i].kind, "segment");
        EXPECT_EQ(drawn[i].mode, 2);
        expectNear(drawn[i].line.p1, expected[i].p1);
        expectNear(drawn[i].line.p2, expected[i].p2);
    }
}

// Point 0 of the collected input is the one pushed last.
inline void collect(C_asm_data &data, const std::vector<C_point> &points)
{
    for (const C_point &p : points)
        data.pushPoint(p);
}

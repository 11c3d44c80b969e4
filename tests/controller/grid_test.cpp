/*
 * Checks the global grid: where it moves a point, which lattice lines or crosses it draws, and
 * when a changed setting makes it draw again. Inputs go into the shared settings, and results are
 * read from the snapped point or from the text lines a recording display collects. Drawing needs
 * the grid both shown and switched on, while snapping needs only the on state. Where a test looks
 * at a later redraw, it empties the record first, because showing the grid draws as well.
 */
#include "controller/grid.h"

#include "settings/settings.h"
#include "support/angles.h"
#include "support/point_checks.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>

namespace {

// A recording display with a chosen number of pixels per drawing unit.
class C_scaled_display : public C_recording_display
{
public:
    // Pixels per unit decide how far a step is widened: at 1 the spacing of 2 is drawn 10 units
    // apart.
    double pixels = 1.0;
    double pixelScale() override { return pixels; }
};

class GridTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        display.window = C_box(0, 0, 25, 5);
        display.height = 200;
        setMainDisplay(&display);
    }
    void TearDown() override
    {
        // The display is a member of the fixture and dies after this call, so the global pointer
        // is cleared first.
        setMainDisplay(nullptr);
        TempInstallation::TearDown();
    }

    // The two calls together give exactly one drawing, which the full list in the cross test
    // relies on.
    static void showGrid()
    {
        grid().setShown(true);
        grid().switchOn();
    }
    // Searching backwards from position 0 can match only at the front, so this counts the lines
    // that begin with the given text.
    int countLines(const std::string &start) const
    {
        int n = 0;
        for (const std::string &line : display.lines)
            n += line.rfind(start, 0) == 0;
        return n;
    }

    C_scaled_display display;
};

TEST_F(GridTest, CartesianSnapTakesTheNearerLineAndTiesGoDown)
{
    grid().switchOn();
    // With a spacing of 2, 2.9 is nearer to 2 and 3.1 nearer to 4, while 3.0 lies in the middle
    // and goes down to 2. The last row moves the lattice by its origin to odd numbers, so 2.9 and
    // 3.1 both end at 3.
    const struct
    {
        C_point origin, in, out;
    } cases[] = {
        {{0, 0}, {2.9, 3.1}, {2, 4}},
        {{0, 0}, {3.0, 3.0}, {2, 2}},
        {{0, 0}, {-0.9, -1.1}, {0, -2}},
        {{1, 1}, {2.9, 3.1}, {3, 3}},
    };
    for (const auto &c : cases) {
        settings().getGridParams()->origin = c.origin;
        expectNear(grid().snap(c.in), c.out);
    }
}

TEST_F(GridTest, PolarSnapTruncatesDistanceAndAngle)
{
    settings().setCoordSystem(2);
    grid().switchOn();
    // Whole steps of 30 and of 20 degrees are cut off, not rounded: 59 becomes 30 and 39 degrees
    // becomes 20, though 60 and 40 would be nearer.
    const C_point p(59 * std::cos(39 * degree), 59 * std::sin(39 * degree));
    expectNear(grid().snap(p), C_point(30 * std::cos(20 * degree), 30 * std::sin(20 * degree)));
}

TEST_F(GridTest, AnOffGridLeavesThePointAndAHiddenGridSnapsWithoutDrawing)
{
    EXPECT_EQ(grid().snap(C_point(2.9, 3.1)), C_point(2.9, 3.1));
    grid().switchOn();
    grid().draw();
    expectNear(grid().snap(C_point(2.9, 3.1)), C_point(2, 4));
    EXPECT_TRUE(display.lines.empty());
}

TEST_F(GridTest, MinimumPixelDistanceWidensTheStepByWholeMultiples)
{
    // The result is the smallest whole multiple that reaches the minimum distance: 2 x 5 = 10, 3 x
    // 4 = 12, and 20 is already enough. With a scale of 0 no multiple could reach it, so the step
    // comes back unchanged.
    EXPECT_EQ(C_grid::adjustedStep(2, 1, 10), 10);
    EXPECT_EQ(C_grid::adjustedStep(3, 1, 10), 12);
    EXPECT_EQ(C_grid::adjustedStep(20, 1, 10), 20);
    EXPECT_EQ(C_grid::adjustedStep(2, 0, 10), 2);

    showGrid();
    // The text between "moveTo " and the next blank is the x coordinate, and the set folds the
    // repeats. The widened step of 10 leaves 0, 10 and 20 in a window 25 wide.
    std::set<std::string> columns;
    for (const std::string &line : display.lines)
        if (line.rfind("moveTo ", 0) == 0)
            columns.insert(line.substr(7, line.find(' ', 7) - 7));
    EXPECT_EQ(columns, (std::set<std::string>{"0", "10", "20"}));
    EXPECT_EQ(display.lines.front(), "setColor 255 0 0 0 mode 0");
    EXPECT_EQ(display.lines.back(), "flush");
}

TEST_F(GridTest, CrossMarksHaveHalfSizeOfAHundredthOfTheWindowHeight)
{
    settings().getGridParams()->gridSwitch = 1;
    // Only the lattice point (2, 2) lies in this window, and the extra row adds (2, 4). Each
    // stroke is 2 long, a hundredth of the height 200, so it reaches 1 to each side of its point.
    // At 10 pixels per unit the step of 2 is not widened.
    display.window = C_box(1, 1, 3, 2.5);
    display.pixels = 10;
    showGrid();
    // The lattice takes one row more above the window.
    EXPECT_EQ(display.lines,
              (std::vector<std::string>{"setColor 255 0 0 0 mode 0", "moveTo 2 1", "lineTo 2 3",
                                        "moveTo 1 2", "lineTo 3 2", "moveTo 2 3", "lineTo 2 5",
                                        "moveTo 1 4", "lineTo 3 4", "flush"}));
    display.lines.clear();
    // Switched off, the grid leaves by a redraw of its window, not by marks drawn over.
    grid().switchOff();
    EXPECT_EQ(display.lines.front(), "eraseRect 1 1 3 2.5");
    EXPECT_EQ(countLines("moveTo"), 0);
}

TEST_F(GridTest, UnusableStepsOrHugeWindowsDrawNothingAndLeavePointsAlone)
{
    // NaN compares false with every number, so a check that looks only for step <= 0 would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    showGrid();
    // The grid stays on and shown, so an empty record and an unmoved point can come only from the
    // steps. Each row spoils the step its own system uses: spacing for 1, the polar step for 2,
    // axoSpacing for 3.
    const struct
    {
        int system;
        C_point spacing;
        double axoSpacing;
        C_polar polar;
    } cases[] = {
        {1, {0, 2}, 30, {30, 0.3}},
        {1, {nan, 2}, 30, {30, 0.3}},
        {2, {2, 2}, 30, {-1, 0.3}},
        {2, {2, 2}, 30, {30, 0}},
        {3, {2, 2}, 0, {30, 0.3}},
        {3, {2, 2}, nan, {30, 0.3}},
    };
    for (const auto &c : cases) {
        settings().setCoordSystem(uint8_t(c.system));
        C_grid_params &p = *settings().getGridParams();
        p.spacing = c.spacing;
        p.axoSpacing = c.axoSpacing;
        p.polarStep = c.polar;
        display.lines.clear();
        grid().draw();
        EXPECT_EQ(countLines("moveTo"), 0) << c.system;
        EXPECT_EQ(grid().snap(C_point(2.9, 3.1)), C_point(2.9, 3.1)) << c.system;
    }

    settings().setCoordSystem(1);
    // The window spans 2e300, so dividing by the step gives 2e600, which overflows a double to
    // infinity. A line count made from that could neither bound a loop nor be converted to an
    // integer.
    settings().getGridParams()->spacing = C_point(1e-300, 1e-300);
    display.pixels = 1e-300;
    display.window = C_box(-1e300, -1e300, 1e300, 1e300);
    display.lines.clear();
    grid().draw();
    EXPECT_EQ(countLines("moveTo"), 0);
}

TEST_F(GridTest, PolarLatticeVisitsTheRaysInsideTheWindow)
{
    settings().setCoordSystem(2);
    // Steps of 90 degrees give 360 / 90 = 4 rays, and steps of 10 within a reach of 25 give the
    // distances 0, 10 and 20.
    settings().getGridParams()->polarStep = C_polar{10, 90 * degree};
    display.window = C_box(-25, -25, 25, 25);
    showGrid();
    // Four rays, each from the centre out to 20 inside the window.
    EXPECT_EQ(countLines("moveTo"), 4 * 3);
}

TEST_F(GridTest, PlaneRedrawIsNeededForCrossesOrFreeAxonometry)
{
    // In system 3 a visible grid needs the redraw when its style is 1 or its type is 4. The last
    // row has both but lies in system 1, so it needs none.
    const struct
    {
        int system, type, style;
        bool visible, expected;
    } cases[] = {
        {3, 1, 0, true, false}, {3, 1, 1, true, true},  {3, 4, 0, true, true},
        {3, 4, 1, false, false}, {1, 4, 1, true, false},
    };
    for (const auto &c : cases) {
        // Without the reset the grid would still be on and shown from the row before, and the row
        // that expects it hidden would fail.
        resetGrid();
        settings().setCoordSystem(uint8_t(c.system));
        settings().setAxonometryType(int16_t(c.type));
        settings().getGridParams()->gridSwitch = c.style;
        if (c.visible)
            showGrid();
        EXPECT_EQ(grid().needsPlaneRedraw(), c.expected)
            << c.system << ' ' << c.type << ' ' << c.style;
    }
}

TEST_F(GridTest, SettersRedrawAShownGridOnlyWhenThePictureChanges)
{
    showGrid();
    display.lines.clear();
    grid().setSpacing(display, C_point(3, 3));    // 10 on screen becomes 12
    EXPECT_EQ(countLines("eraseRect"), 1);
    EXPECT_EQ(countLines("setColor"), 1);
    display.lines.clear();
    // The widened step is 4 x 3 = 12, the same as 3 x 4 before, so the new value is stored without
    // any drawing.
    grid().setSpacing(display, C_point(4, 4));    // 12 on screen again
    EXPECT_EQ(countLines("setColor"), 0);
    EXPECT_EQ(settings().getGridParams()->spacing, C_point(4, 4));
    display.lines.clear();
    grid().setOrigin(C_point(0, 0));
    EXPECT_TRUE(display.lines.empty());
    grid().setOrigin(C_point(1, 0));
    EXPECT_EQ(countLines("eraseRect"), 1);
    EXPECT_EQ(countLines("setColor"), 1);
}

} // namespace

/*
 * Checks that a frame made without a parent is a plain top-level window, that it can be deleted
 * through a QWidget pointer, and that a surface given a parent becomes its child.
 */
#include "surfaces/frame.h"

#include "support/screen_fixture.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(FrameTest, AFrameOnItsOwnIsAParentlessTopLevelFrameWithTheDefaultStyle)
{
    C_frame frame;
    EXPECT_EQ(frame.parentWidget(), nullptr);
    EXPECT_TRUE(frame.isWindow());
    EXPECT_EQ(frame.windowType(), Qt::Window);
    EXPECT_EQ(frame.frameStyle(), QFrame::NoFrame | QFrame::Plain);
}

TEST(FrameTest, DeletingThroughAWidgetPointerRunsTheSubclassDestructor)
{
    struct C_probe : C_frame
    {
        explicit C_probe(bool &gone) : gone(gone) {}
        ~C_probe() override { gone = true; }
        // Refers to the test's own variable, so the result can still be read after the probe is
        // gone.
        bool &gone;
    };
    bool gone = false;
    QWidget *widget = new C_probe(gone);
    delete widget;
    EXPECT_TRUE(gone);
}

// A surface built as a frame without parent still ends up inside the parent it was given.
TEST_F(ScreenTest, ASurfaceGivenAParentIsItsChildNotAWindow)
{
    QWidget window;
    // The window owns the surface and deletes it when it goes out of scope.
    C_subscreen *inside = new C_subscreen(&receiver, 10, 20, 50, 40, &window);
    EXPECT_EQ(inside->parentWidget(), &window);
    EXPECT_FALSE(inside->isWindow());
    EXPECT_EQ(inside->geometry(), QRect(10, 20, 50, 40));
    EXPECT_TRUE(surface->isWindow());
}

} // namespace

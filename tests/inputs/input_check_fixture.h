/*
 * Sets up a temporary installation, an open drawing and a recording canvas for tests of the input
 * checks, and reads the collected points and elements back as vectors. Tests put elements into the
 * drawing, pass data to a check and compare what it holds afterwards.
 */
#pragma once

#include "inputs/input_checks.h"
#include "controller/asm_data.h"
#include "devices/display.h"
#include "database/database.h"
#include "settings/settings.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <vector>

// A drawing and a canvas whose pick box reaches 1 unit around the cursor.
class InputCheckFixture : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The texts are short so that tests can compare shell messages literally.
        writeLib("messages_qt", "23\tlocked\n56\tnothing\n134\tdirection\n603\tscale %s\n"
                                "1033\tno symbol\n1450\thidden\n");
        newDrawing();
        canvas.height = 12.0;
        setMainDisplay(&canvas);
        settings().setPickRadiusSize(2);
        settings().setScale(1.0);
        // This flag is global and would carry over from an earlier test.
        snappedPointFlag = 0;
    }
    void TearDown() override
    {
        // The canvas dies with the fixture, so the display pointer is cleared first.
        setMainDisplay(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    template <class T> T *add(T *element)
    {
        database->add(element);
        return element;
    }
    std::vector<C_geometric *> elements()
    {
        std::vector<C_geometric *> listed;
        C_tlist_iterator<C_geometric> it(*data.getElementList());
        while (C_geometric *e = it.next())
            listed.push_back(e);
        return listed;
    }
    // Oldest point first; index 0 of the data is the latest.
    std::vector<C_point> points()
    {
        std::vector<C_point> stacked;
        for (int i = data.getPointCount() - 1; i >= 0; --i)
            stacked.push_back(*data.getPoint(i));
        return stacked;
    }

    C_recording_display canvas;
    C_scripted_shell shell;
    C_asm_data data;
};

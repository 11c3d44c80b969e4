#pragma once

#include "database/database.h"
#include "database/group.h"
#include "settings/settings.h"
#include "support/program_tables.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "surfaces/canvas.h"
#include "ui/main_frame.h"
#include "ui/main_window.h"
#include "ui/menu.h"
#include "ui/startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The program as it starts in the user folder, with its own menus, which arrive with the first
// event; dialogs go to a script and the left button picks.
class StartedProgramTest : public TempInstallation
{
protected:
    // Milliseconds between two keys, as a user types.
    static constexpr int keyDelay = 30;

    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        registerProgramTables();
        startInUserFolder();
        program = std::make_unique<C_program>(startRequest());
        ASSERT_EQ(program->start(), -1);
        shell = std::make_unique<C_scripted_shell>();
        settings().setPickButton(1);
        handleEvents();
    }
    void TearDown() override
    {
        shell.reset();
        program.reset();
        TempInstallation::TearDown();
    }
    // How the program is started: a fixture prepares its folders and files here, root made.
    virtual C_start_request startRequest() { return {}; }

    C_mainframe &frame() { return *program->getWindow().getMainFrame(); }
    C_canvas *canvas() { return frame().getCanvas(); }
    // A left click at the pixel of the drawing area.
    void clickCanvas(int x, int y)
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(x, y));
    }
    // The pointer moved to the pixel and clicked there with the left button; the drawing point
    // under it.
    C_point moveAndClick(const QPoint &pixel)
    {
        QTest::mouseMove(canvas(), pixel);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel);
        return canvas()->pixelToWorld(pixel.x(), pixel.y());
    }

    // The entry (A, B) of a panel; null when it has none.
    C_picture *panelEntry(int panel, int module, int command)
    {
        for (const auto &entry : frame().getMenu()->getEntries(panel))
            if (entry->getModule() == module && entry->getCommand() == command)
                return entry.get();
        return nullptr;
    }
    C_picture *mainEntry(int module, int command)
    {
        return panelEntry(frame().getMainPanelId(), module, command);
    }
    // The elements at the top level of the drawing, oldest first. An undo or redo reads the
    // drawing anew: the elements after it are other ones, in the same order.
    static std::vector<C_geometric *> drawingMembers()
    {
        std::vector<C_geometric *> members;
        C_group_iterator walk(currentDatabase()->getRootGroup());
        while (C_geometric *member = walk.next())
            members.push_back(member);
        return members;
    }
    // The entry (A, B) of the further menu shown beside the main menu.
    C_picture *furtherEntry(int module, int command)
    {
        return panelEntry(frame().getSecondPanelId(), module, command);
    }
    // What the menus were asked while no event was handled is carried out with the next one.
    void handleEvents()
    {
        QEvent event(QEvent::None);
        QCoreApplication::sendEvent(&program->getWindow(), &event);
    }
    // The panels that further menus replaced go, with their entries, as the window's next event
    // takes them away.
    void closeRetiredPanels()
    {
        QCoreApplication::sendPostedEvents(&program->getWindow(), C_mainwindow::closePanelEvent);
    }
    // Clicks the main-menu entry that opens the further menu of the name beside the main menu,
    // which then shows.
    void openFurtherMenu(const char *name)
    {
        for (const auto &entry : frame().getMenu()->getEntries(frame().getMainPanelId()))
            if (entry->getModule() == 3 && entry->getCommand() == 1 && entry->getText() == name) {
                QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
                handleEvents();
                return;
            }
        ADD_FAILURE() << "no main-menu entry opens the menu " << name;
    }
    // Opens the menu of the name from its entry in the further menu parent.
    void openNestedMenu(const char *parent, const char *name)
    {
        openFurtherMenu(parent);
        openFromFurtherMenu(name);
    }
    // Clicks the entry of the further menu shown now that opens the menu of the name in its place.
    void openFromFurtherMenu(const char *name)
    {
        for (const auto &entry : frame().getMenu()->getEntries(frame().getSecondPanelId()))
            if (entry->getModule() == 3 && entry->getCommand() == 1 && entry->getText() == name) {
                QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
                handleEvents();
                return;
            }
        ADD_FAILURE() << "the further menu has no entry that opens the menu " << name;
    }
    // Opens the menu name from the further menu parent and clicks its entry (A, B); false when it
    // has none.
    bool clickNestedEntry(const char *parent, const char *name, int module, int command)
    {
        openNestedMenu(parent, name);
        C_picture *entry = furtherEntry(module, command);
        if (!entry)
            return false;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        return true;
    }
    // Clicks the main-menu entry (A, B) and carries out what it asked; false when there is none.
    bool clickMainEntry(int module, int command)
    {
        C_picture *entry = mainEntry(module, command);
        if (!entry)
            return false;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
        return true;
    }
    // Opens the further menu of the name and clicks its entry (A, B); false when it has none.
    bool clickFurtherEntry(const char *menu, int module, int command)
    {
        openFurtherMenu(menu);
        C_picture *entry = furtherEntry(module, command);
        if (!entry)
            return false;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        return true;
    }

    std::unique_ptr<C_program> program;
    std::unique_ptr<C_scripted_shell> shell;
};

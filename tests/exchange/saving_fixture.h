/*
 * Gives save tests a temporary installation, a drawing of three lines and scripted answers, so
 * that a save command runs without a user. Setup writes the message texts, makes the drawing and
 * links a recording window; a test then queues its answers, runs the command and reads the result
 * back from disk. The current database, main window link, settings and file folders are shared
 * outside the fixture, so the order of setup and teardown matters.
 */
#pragma once

#include "database/drawing_file.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "exchange/saving.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/output_modes.h"
#include "support/recording_window.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each entry is a message number, a tab and the text, ended by a newline. Tests compare these
// texts exactly, so changing one breaks their expectations.
inline constexpr const char *savingCatalogue = "49\tNO SELECTOR\n"
                                               "94\tNOT SAVED\n"
                                               "220\tFILE\n"
                                               "244\tOVERWRITE\n"
                                               "250\tNAME\n"
                                               "251\tNOT WRITTEN\n"
                                               "478\tLOCKED LAYERS\n"
                                               "621\tPDM NOT SAVED\n"
                                               "638\tONLY PDM\n"
                                               "742\tNO GROUP\n"
                                               "743\tNO PDM GROUP\n"
                                               "775\tNO PART NUMBER\n"
                                               "828\tSKIPPED\n"
                                               "882\tAUTOSAVE FAILED\n"
                                               "966\tSAVE TO\n"
                                               "998\tNOT READ\n"
                                               "1093\tCANNOT READ\n"
                                               "1178\tLISTING\n"
                                               "1205\tNO PATH PLACE\n"
                                               "1485\tWRITTEN\n"
                                               "1493\tINVALID NOT SAVED:\n";

// The file commands on a drawing of a few lines, with the input line in place of the file
// selector; every question goes to the script.
class SavingTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", savingCatalogue);
        newDrawing();
        commands.execute(49, "0");
        settings().setAutoExtension(1);
        for (int i = 0; i < 3; ++i)
            addLine(i);
        setMainWindowLink(&window);
    }
    void TearDown() override
    {
        // The window is a member of the fixture, so the link must go before the fixture is
        // destroyed.
        setMainWindowLink(nullptr);
        closeDrawing();
        // Otherwise a quick-save name or lock left by one test would carry over into the next.
        resetFileFolders();
        TempInstallation::TearDown();
    }

    // Setup uses 0 to 2, so tests continue at 3. The length of 10 matters, as a save leaves out
    // lines without length.
    void addLine(int i) { database->add(new CLINE(C_point(0, i), C_point(10, i))); }
    std::string file(const char *name) const { return (root / name).string(); }

    // Save as: the file name, then the drawing's name.
    int saveAs(const std::string &name, const char *drawingName = "")
    {
        // Answers are queued in the order of the questions, before the command runs. A target that
        // already exists raises a third question, which this helper does not answer.
        shell.answer(name);
        shell.answer(drawingName);
        return commands.execute(3, "");
    }

    // Whether the file reads back as a drawing of count lines (and a root group).
    bool loadsWithLines(const std::string &path, int count)
    {
        C_database *drawing = currentDatabase();
        C_database opened;
        // The load fills the current database, so the fixture's drawing is set aside and put back
        // before the local one is destroyed.
        setCurrentDatabase(&opened);
        const bool loaded = loadDrawing(path.c_str(), nullptr) == 0;
        const int elements = opened.countElements();
        setCurrentDatabase(drawing);
        // Groups count as elements too: three lines give 4 with the root, and a further group
        // holding one line adds 2 to count.
        return loaded && elements == count + 1;
    }

    C_filecommands commands{nullptr};
    C_scripted_shell shell;
    C_recording_window window;
    std::vector<std::string> &titles = window.titles;
};

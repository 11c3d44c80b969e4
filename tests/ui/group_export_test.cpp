#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/dxf_lines.h"
#include "support/environment_guard.h"
#include "support/scripted_selector.h"
#include "support/started_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A group of two lines in the drawing, exported through the menu "Datei" of "Extras" with the converter
// dxfout built beside the program; the files are chosen in the file selector.
class GroupExportMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // In place of the window's own file dialog.
        selector = std::make_unique<C_scripted_selector>();
        setenv("PATH", (std::string(TOLVIX_DXFOUT_FOLDER) + ":" + std::getenv("PATH")).c_str(), 1);
        // With the groups closed a click picks the group.
        currentDatabase()->setGroupsClosed();
        auto *group = new C_group();
        first = C_line_geometry(canvas()->pixelToWorld(200, 300), canvas()->pixelToWorld(400, 300));
        second = C_line_geometry(canvas()->pixelToWorld(400, 300), canvas()->pixelToWorld(400, 200));
        (new CLINE(first))->link(group);
        (new CLINE(second))->link(group);
        group->recomputeBox();
        currentDatabase()->add(group);
    }

    // The export command: the group picked on its first line, the reference point at the pixel,
    // the file chosen and the drawing's name given. Answers the reference point.
    C_point exportGroup(const char *name, const QPoint &reference)
    {
        selector->chooseFile(root.string(), name);
        shell->answer("Platte");
        EXPECT_TRUE(clickNestedEntry("extra", "datei", 20, 60));
        moveAndClick(QPoint(300, 300));
        return moveAndClick(reference);
    }

    void TearDown() override
    {
        selector.reset();
        StartedProgramTest::TearDown();
    }

    std::unique_ptr<C_scripted_selector> selector;
    C_line_geometry first, second;
    EnvironmentGuard path{"PATH"};
};

TEST_F(GroupExportMenuTest, APickedGroupIsExportedAsADrawingFileAndAsDxf)
{
    const C_point reference = exportGroup("platte", QPoint(200, 300));
    ASSERT_EQ(selector->requests.size(), 1u);
    EXPECT_EQ(selector->requests.back().kind, 1);
    EXPECT_TRUE(shell->messages.empty());
    C_database *drawing = currentDatabase();
    {
        C_database part;
        setCurrentDatabase(&part);
        ASSERT_EQ(loadDrawing((root / "platte.sym").c_str(), nullptr), 0);
        EXPECT_EQ(part.getHeader().getName(), "Platte");
        EXPECT_EQ(part.getHeader().getOrigin(), reference);
        EXPECT_EQ(part.countElements(), 4);
        setCurrentDatabase(drawing);
    }
    // The drawing keeps its group.
    EXPECT_EQ(drawing->countElements(), 4);

    settings().setOutputMode(T_output_mode::dxf);
    const C_point corner = exportGroup("platte", QPoint(400, 200));
    EXPECT_EQ(selector->requests.back().kind, 2);
    EXPECT_TRUE(shell->messages.empty());
    C_dxf_lines dxf;
    DL_Dxf reader;
    ASSERT_TRUE(reader.in((root / "platte.dxf").string(), &dxf));
    ASSERT_EQ(dxf.lines.size(), 2u);
    // The reference point, the far end of the second line, is the DXF file's origin.
    EXPECT_NEAR(dxf.lines[0].x1, first.p1.x - corner.x, 1e-6);
    EXPECT_NEAR(dxf.lines[0].y1, first.p1.y - corner.y, 1e-6);
    EXPECT_NEAR(dxf.lines[1].x2, 0.0, 1e-6);
    EXPECT_NEAR(dxf.lines[1].y2, 0.0, 1e-6);
    EXPECT_EQ(shell->unanswered(), 0u);
}

} // namespace

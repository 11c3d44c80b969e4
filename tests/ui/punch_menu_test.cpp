#include "database/database.h"
#include "elements/axis_circle.h"
#include "elements/line.h"
#include "settings/paths.h"
#include "support/drawing_files.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PunchMenuTest = StartedProgramTest;

// Through the menu "datei": a circle with axes gets tool 6, then the sheet around it and a line
// is written under the name given, the sheet size as suggested: the program holds the hit and
// the line.
TEST_F(PunchMenuTest, ACircleGetsItsToolAndTheSheetIsWrittenFromTheFileMenu)
{
    const C_point centre = canvas()->pixelToWorld(300, 300);
    auto *circle = new C_axis_circle(centre, centre.distance(canvas()->pixelToWorld(340, 300)));
    currentDatabase()->add(circle);
    currentDatabase()->add(new CLINE(canvas()->pixelToWorld(150, 400),
                                     canvas()->pixelToWorld(450, 400)));

    shell->answer("6");
    ASSERT_TRUE(clickNestedEntry("extra", "datei", 20, 188));
    clickCanvas(340, 300);
    EXPECT_STREQ(circle->getTag("PIK").c_str(), "6");

    shell->answer("platte");
    shell->answer("");
    shell->answer("");
    ASSERT_TRUE(clickNestedEntry("extra", "datei", 20, 192));
    clickCanvas(100, 450);
    clickCanvas(500, 150);
    const std::vector<std::string> lines = fileLines(expandPath("~plot/platte.txt").c_str());
    std::string kinds;
    for (const std::string &line : lines)
        kinds += line.substr(0, line.find(' ')) + ";";
    EXPECT_EQ(kinds, "-N;X;Y;-K;PR;WZ;PIK;WZ;M;D;END;-S;SB;SH;");
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[5], "WZ 6");
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace

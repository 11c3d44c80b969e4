#include "database/database.h"
#include "devices/nctop_list.h"
#include "elements/line.h"
#include "settings/paths.h"
#include "support/drawing_files.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using NcTopTest = StartedProgramTest;

// Through the menu "Extras": a path started at the left end of a line, the line appended, a move
// up to a point, and the file written under the name given at the start.
TEST_F(NcTopTest, APathBuiltFromTheExtrasMenuIsWrittenToItsFile)
{
    currentDatabase()->add(new CLINE(canvas()->pixelToWorld(150, 300),
                                     canvas()->pixelToWorld(350, 300)));
    shell->answer("welle");
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 128));
    clickCanvas(150, 300);
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 127));
    clickCanvas(250, 300);
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 129));
    clickCanvas(350, 150);
    EXPECT_EQ(nctopList().count(), 3);

    ASSERT_TRUE(clickFurtherEntry("extra", 74, 0));
    const std::vector<std::string> lines = fileLines(expandPath("~nctop/welle").c_str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("1 0.0000 0.0000 0.0000 ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("0 ", 0), 0u) << lines[1];
    EXPECT_TRUE(nctopList().isEmpty());
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace

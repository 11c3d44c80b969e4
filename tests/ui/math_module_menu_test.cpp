/*
 * Runs the section property entries of the menu "system" against a small shell script that takes
 * the place of the external program. The script records its argument, while the results file it
 * would leave is written by the test beforehand. The marked contour is followed from the module
 * into the input file, and the results into the text window.
 */
#include "modules/math/math_module.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/paths.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using MathModuleMenuTest = StartedProgramTest;

// A user with a marked outer contour computes all section properties from the menu "system":
// the contour goes to the program "mathmodul", whose results come up in the text window; the
// entry beside them shows them again.
TEST_F(MathModuleMenuTest, SectionPropertiesOfAMarkedContourAreComputedFromTheSystemMenu)
{
    // Set up before PATH is changed below.
    const EnvironmentGuard path({"PATH"});
    const std::filesystem::path bin = root / "bin";
    std::filesystem::create_directories(bin);
    // The script writes its first argument beside itself, to "mathmodul.args"; echo adds the
    // newline expected below.
    std::ofstream(bin / "mathmodul") << "#!/bin/sh\necho \"$1\" > \"$0.args\"\n";
    std::filesystem::permissions(bin / "mathmodul", std::filesystem::perms::owner_all);
    // The folder goes in front, so the script is found before an installed program of that name.
    setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);
    std::ofstream(expandPath("~Modul_out.math").c_str(), std::ios::binary) << "Umfang: 300\n";

    auto *contour = new C_group();
    contour->setName("CONTOUR_+");
    (new CLINE(canvas()->pixelToWorld(150, 300), canvas()->pixelToWorld(350, 300)))->link(contour);
    ASSERT_NE(mathModule(), nullptr);
    mathModule()->markElement(contour);

    openNestedMenu("extra", "datei");
    openFromFurtherMenu("system");
    QTest::mouseClick(furtherEntry(53, 12)->getLabelWidget(), Qt::LeftButton);
    EXPECT_EQ(fileText((bin / "mathmodul.args").string()), "a\n");
    ASSERT_EQ(shell->textBoxes.size(), 1U);
    // The file says 300 and the window 300.00: the number was read and formatted, not copied as
    // text.
    EXPECT_NE(shell->textBoxes[0].text.find("Umfang: 300.00"), std::string::npos)
        << shell->textBoxes[0].text;
    // The contour's name in the input file shows that the marked element was handed over.
    EXPECT_NE(fileText(expandPath("~Modul_in.math").c_str()).find("CONTOUR_+"), std::string::npos);

    QTest::mouseClick(furtherEntry(53, 6)->getLabelWidget(), Qt::LeftButton);
    ASSERT_EQ(shell->textBoxes.size(), 2U);
    EXPECT_EQ(shell->textBoxes[1].text, shell->textBoxes[0].text);

    QTest::mouseClick(furtherEntry(53, 10)->getLabelWidget(), Qt::LeftButton);
    EXPECT_TRUE(mathModule()->getComputedMarks().isEmpty());
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace

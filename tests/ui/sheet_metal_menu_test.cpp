#include "database/database.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/paths.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A development program as the outside one behaves: it reads "blech.kontur" of the folder it is
// given and writes the flat strip, the sum of the pieces' lengths by the width, as "blech.dxf"
// beside it.
constexpr char developmentProgram[] = R"(#!/bin/sh
export LC_ALL=C
awk '
function line(x1, y1, x2, y2) {
    printf "0\nLINE\n8\n0\n10\n%f\n20\n%f\n11\n%f\n21\n%f\n", x1, y1, x2, y2
}
/^BREITE:/ { width = $2 }
$1 == 1 { length_ += sqrt(($4 - $2) ^ 2 + ($5 - $3) ^ 2) }
$1 == 2 || $1 == 3 {
    turn = atan2($7 - $3, $6 - $2) - atan2($5 - $3, $4 - $2)
    if ($1 == 3 && turn < 0) turn += 2 * 3.141592653589793
    if ($1 == 2 && turn > 0) turn -= 2 * 3.141592653589793
    length_ += sqrt(($4 - $2) ^ 2 + ($5 - $3) ^ 2) * (turn < 0 ? -turn : turn)
}
END {
    printf "0\nSECTION\n2\nENTITIES\n"
    line(0, 0, length_, 0); line(length_, 0, length_, width)
    line(length_, width, 0, width); line(0, width, 0, 0)
    printf "0\nENDSEC\n0\nEOF\n"
}' "$1/blech.kontur" > "$1/blech.dxf"
)";

class SheetMetalMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        const std::filesystem::path bin = root / "bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "kvd_blech") << developmentProgram;
        std::filesystem::permissions(bin / "kvd_blech", std::filesystem::perms::owner_all);
        // The converter dxfin, built beside the program, reads the result back.
        setenv("PATH",
               (bin.string() + ":" + TOLVIX_DATATRANS_DIR + ":" + std::getenv("PATH")).c_str(), 1);
    }

    void clickEntry(int module, int command)
    {
        C_picture *entry = furtherEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << " " << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
    void clickAt(const C_point &p, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint pixel = canvas()->worldToPixel(p);
        QTest::mouseMove(canvas(), pixel);
        QTest::mouseClick(canvas(), button, {}, pixel);
        handleEvents();
    }
    // The lines of the groups at the top level of the drawing.
    static std::vector<C_line_geometry> placedLines()
    {
        std::vector<C_line_geometry> lines;
        C_group_iterator members(currentDatabase()->getRootGroup());
        while (C_geometric *member = members.next())
            if (auto *group = dynamic_cast<C_group *>(member)) {
                C_group_iterator inside(group);
                while (C_geometric *element = inside.next())
                    if (auto *line = dynamic_cast<CLINE *>(element))
                        lines.push_back(line->getGeometry());
            }
        return lines;
    }

    EnvironmentGuard pathGuard{"PATH"};
};

// A user chooses the strip kind and the thickness in the menu "blech", collects a part of a
// straight leg and a quarter bend with "Erfassen und abwickeln", ends with the right button,
// gives the strip width, and places the developed blank with two clicks.
TEST_F(SheetMetalMenuTest, ABentPartIsDevelopedIntoItsBlankFromTheMenu)
{
    const C_point start = canvas()->pixelToWorld(300, 500);
    const C_point bend = canvas()->pixelToWorld(600, 500);
    const double radius = (bend.x - start.x) / 3;
    auto *leg = new CLINE(start, bend);
    auto *arc = new CARC(C_arc_geometry(bend + C_point(0, radius), radius,
                                        -std::numbers::pi / 2, std::numbers::pi / 2));
    currentDatabase()->add(leg);
    currentDatabase()->add(arc);

    openNestedMenu("bemass", "blech");
    clickEntry(10, 270);
    clickEntry(10, 278);
    clickEntry(105, 3);
    clickAt((start + bend) * 0.5);
    clickAt(bend + C_point(radius * std::cos(-std::numbers::pi / 4),
                           radius + radius * std::sin(-std::numbers::pi / 4)));
    shell->answer("40");
    clickAt(bend, Qt::RightButton);
    EXPECT_TRUE(shell->messages.empty()) << shell->messages.front();

    const std::string description = fileText(expandPath("~blech/blech.kontur").c_str());
    const std::string header = "DICKE: 1.500000\nBREITE: 40.000000\nMASS: NEUTRAL\nART: STREIFEN\n";
    EXPECT_EQ(description.substr(0, header.size()), header);
    EXPECT_EQ(std::count(description.begin(), description.end(), '\n'), 6);

    const C_point insertion = canvas()->pixelToWorld(200, 200);
    clickAt(insertion);
    clickAt(insertion + C_point(100, 0));
    const std::vector<C_line_geometry> lines = placedLines();
    ASSERT_EQ(lines.size(), 4U);
    const double developed = (bend.x - start.x) + radius * std::numbers::pi / 2;
    EXPECT_NEAR(lines[0].p1.distance(lines[0].p2), developed, 1e-3);
    EXPECT_NEAR(lines[1].p1.distance(lines[1].p2), 40.0, 1e-3);
    EXPECT_NEAR(lines[0].p1.x, insertion.x, 1e-3);
    EXPECT_NEAR(lines[0].p1.y, insertion.y, 1e-3);
    EXPECT_EQ(leg->getLineType(), 0) << "collecting leaves the part as it was drawn";
}

} // namespace

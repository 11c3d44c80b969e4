#include "drafting/groups_clipboard/clipboard_commands.h"

#include "annotation/hatch.h"
#include "support/command_run.h"
#include "database/plane.h"
#include "dimension/dimension.h"
#include "elements/fillet.h"
#include "exchange/file_commands.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {


// Around the square (0, 0) to (10, 10): two related lines crossing inside it, one line
// crossing its right side and one far outside.
class ClipboardCommandsTest : public CommandRunTest
{
protected:
    ClipboardCommandsTest() : CommandRunTest({233, 249, 251, 756, 757, 758, 787, 788, 919}) {}

    void SetUp() override
    {
        CommandRunTest::SetUp();
        rising = add(new CLINE(C_point(2, 2), C_point(4, 4)));
        falling = add(new CLINE(C_point(2, 4), C_point(4, 2)));
        rising->relate(1, falling);
        falling->relate(1, rising);
        crossing = add(new CLINE(C_point(8, 5), C_point(15, 5)));
        add(new CLINE(C_point(20, 20), C_point(30, 20)));
        drawing = lines();
    }

    // A line as "x1 y1 x2 y2", the end with the smaller x (then y) first: a piece may run
    // either way.
    static std::string orderedLineText(C_geometric *element)
    {
        const C_line_geometry &g = static_cast<CLINE *>(element)->getGeometry();
        C_point a = g.p1, b = g.p2;
        if (std::make_pair(b.x, b.y) < std::make_pair(a.x, a.y))
            std::swap(a, b);
        char text[160];
        std::snprintf(text, sizeof text, "%g %g %g %g", round6(a.x), round6(a.y), round6(b.x),
                      round6(b.y));
        return text;
    }
    CLINE *add(CLINE *line)
    {
        database->add(line);
        return line;
    }
    Texts selected()
    {
        Texts found;
        C_tlist_iterator<C_geometric> each(database->getTmpList());
        while (C_geometric *element = each.next())
            found.push_back(orderedLineText(element));
        std::sort(found.begin(), found.end());
        return found;
    }
    // The clipboard drawing read back as the group to place: its lines, sorted.
    Texts clipboard()
    {
        EXPECT_EQ(fileCommands()->clipboardDrawings().pasteClipboardDrawing(218), 0);
        Texts found;
        if (auto *group = static_cast<C_group *>(placementCopy())) {
            C_group_iterator members(group);
            while (C_geometric *member = members.next())
                found.push_back(orderedLineText(member));
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    CLINE *rising = nullptr;
    CLINE *falling = nullptr;
    CLINE *crossing = nullptr;
    Texts drawing;
};

// The rectangle selects copies of the lines inside and of the piece inside of the crossing
// line; the drawing keeps its lines. The base point writes the copies to the clipboard, relative
// to it, and empties the selection.
TEST_F(ClipboardCommandsTest, ARectangleCutsOutCopiesAndTheBasePointWritesThem)
{
    start(189);
    click(0, 0);
    click(10, 10);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(selected(), (Texts{"2 2 4 4", "2 4 4 2", "8 5 10 5"}));
    EXPECT_EQ(lines(), drawing);
    EXPECT_FALSE(rising->isInList());
    C_tlist_iterator<C_geometric> each(database->getTmpList());
    while (C_geometric *copy = each.next())
        EXPECT_NE(copy->getGroup(), database->getRootGroup());

    click(2, 2);
    EXPECT_EQ(state(), 0);
    EXPECT_TRUE(database->getTmpList().isEmpty());
    EXPECT_EQ(lines(), drawing);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(clipboard(), (Texts{"0 0 2 2", "0 2 2 0", "6 3 8 3"}));
}

// The cut-out's copies were never in the drawing: deleting the selection while they are selected
// takes nothing out of it, and neither the undo nor the restore of the last deleted element
// brings anything into it.
TEST_F(ClipboardCommandsTest, DeletingTheSelectedCopiesLeavesTheDrawingAsItWas)
{
    for (int giveBack : {71, 60}) {
        SCOPED_TRACE(giveBack);
        start(189);
        click(0, 0);
        click(10, 10);
        shell.yes();
        EXPECT_EQ(controller->call(32, 0, ""), 0);
        EXPECT_EQ(lines(), drawing);
        EXPECT_TRUE(database->getTmpList().isEmpty());
        EXPECT_EQ(controller->call(giveBack, 0, ""), 0);
        EXPECT_EQ(lines(), drawing);
    }
}

// Two left clicks and a right click make a triangle: only what lies inside it is taken.
TEST_F(ClipboardCommandsTest, APolygonCutsAlongItsCorners)
{
    start(190);
    click(0, 0);
    click(20, 0);
    click(0, 20, rightButton);
    EXPECT_EQ(state(), 2);
    // The crossing line meets the side x + y = 20 at (15, 5).
    EXPECT_EQ(selected(), (Texts{"2 2 4 4", "2 4 4 2", "8 5 15 5"}));
    // The oldest corner closes the polygon.
    EXPECT_EQ(pointCount(), 4);
    EXPECT_EQ(*controller->getRunning()->getData()->getPoint(0), C_point(0, 0));
}

// Copies of related lines keep their relations among themselves in the clipboard.
TEST_F(ClipboardCommandsTest, CutOutCopiesKeepTheirRelations)
{
    start(189);
    click(0, 0);
    click(5, 5);
    click(0, 0);
    clipboard();
    auto *group = static_cast<C_group *>(placementCopy());
    ASSERT_NE(group, nullptr);
    C_group_iterator members(group);
    C_geometric *first = members.next();
    C_geometric *second = members.next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(partnerOf(first), second);
    EXPECT_EQ(partnerOf(second), first);
    // The drawing's lines keep only each other.
    EXPECT_EQ(partnerOf(rising), falling);
}

// A dimension is taken whole, never cut, when both its measured points and its text lie inside
// the region.
TEST_F(ClipboardCommandsTest, ADimensionIsTakenOnlyWithItsPointsAndTextInside)
{
    const auto dimension = [&](C_geometric *e1, C_geometric *e2, C_point a, C_point b,
                               C_point position) {
        auto *d = new CDIMENSION(e1, e2, a, b, position);
        database->add(d);
        return d;
    };
    dimension(falling, rising, C_point(2, 4), C_point(4, 4), C_point(3, 7));
    dimension(falling, rising, C_point(2, 4), C_point(4, 4), C_point(3, 12));
    dimension(crossing, nullptr, C_point(8, 5), C_point(15, 5), C_point(11, 7));
    start(189);
    click(0, 0);
    click(10, 10);

    std::vector<CDIMENSION *> taken;
    C_tlist_iterator<C_geometric> each(database->getTmpList());
    while (C_geometric *element = each.next())
        if (element->type() == typeDimension)
            taken.push_back(static_cast<CDIMENSION *>(element));
    ASSERT_EQ(taken.size(), 1u);
    C_point p1, p2;
    taken[0]->getPoint(p1, 1);
    taken[0]->getPoint(p2, 2);
    EXPECT_EQ(p1, C_point(2, 4));
    EXPECT_EQ(p2, C_point(4, 4));
    EXPECT_EQ(lines(), drawing);
}

// Filled areas inside the region are taken only with setting 130 on.
TEST_F(ClipboardCommandsTest, FilledAreasFollowTheSetting)
{
    C_element_list outline;
    for (auto [a, b] : {std::pair{C_point(6, 6), C_point(8, 6)}, {C_point(8, 6), C_point(8, 8)},
                        {C_point(8, 8), C_point(6, 8)}, {C_point(6, 8), C_point(6, 6)}})
        outline.append(new CLINE(a, b));
    database->add(new C_plane(outline));
    for (int on : {0, 1}) {
        settings().setCutPastePlanes(on);
        start(189);
        click(0, 0);
        click(10, 10);
        int planes = 0;
        C_tlist_iterator<C_geometric> each(database->getTmpList());
        while (C_geometric *element = each.next())
            planes += element->type() == C_plane::typeCode;
        EXPECT_EQ(planes, on) << on;
    }
}

// A hatch is taken whole when the border crosses none of its members, and left out when it
// crosses one; the members of the hatch taken are not taken again on their own. The copy's
// relations lead to the other copies, not into the drawing.
TEST_F(ClipboardCommandsTest, AHatchIsTakenOnlyWhenTheBorderCrossesNoneOfItsMembers)
{
    auto addHatch = [this](double x0, double y0, double x1, double y1) {
        const C_point p[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        C_element_list boundary;
        for (int i = 0; i < 4; ++i)
            boundary.append(new CLINE(p[i], p[(i + 1) % 4]));
        auto *hatch = new C_hatch(C_hatch_params(2, 0, 1, 1), boundary, false);
        boundary.clear();
        database->add(hatch);
        return hatch;
    };
    C_hatch *inside = addHatch(5, 6, 7, 9);
    addHatch(8, 7, 12, 9);
    C_geometric *side = C_group_iterator(inside).next();
    side->relate(1, rising);
    rising->relate(1, side);

    start(189);
    click(0, 0);
    click(10, 10);
    std::vector<C_geometric *> hatches;
    C_tlist_iterator<C_geometric> each(database->getTmpList());
    while (C_geometric *element = each.next())
        if (element->type() == C_hatch::typeCode)
            hatches.push_back(element);
    ASSERT_EQ(hatches.size(), 1u);
    // Loose: the lines inside and the pieces of the crossed hatch's sides inside.
    EXPECT_EQ(database->getTmpList().count(), 1 + 3 + 3);
    C_box box;
    hatches[0]->getBox(box);
    EXPECT_EQ(box, C_box(5, 6, 7, 9));
    C_geometric *partner = partnerOf(C_group_iterator(static_cast<C_group *>(hatches[0])).next());
    ASSERT_NE(partner, nullptr);
    EXPECT_NE(partner, rising);
    EXPECT_TRUE(partner->isInList());
    EXPECT_EQ(partnerOf(side), rising);
}

// A cut-out whose base point never comes is dropped when another command replaces it: its copies
// leave the selection (and are freed), the drawing's lines stay.
TEST_F(ClipboardCommandsTest, LeavingTheCommandDropsTheCutOut)
{
    start(189);
    click(0, 0);
    click(10, 10);
    start(191);
    EXPECT_TRUE(database->getTmpList().isEmpty());
    EXPECT_EQ(lines(), drawing);
}

// Nothing to write: an empty region says 919, an empty selection 233; a clipboard that cannot
// be written says 251 and leaves the drawing's header as it was. Each goes back to state 0.
TEST_F(ClipboardCommandsTest, WhatCannotBeWrittenIsSaid)
{
    start(189);
    click(40, 40);
    click(50, 50);
    click(40, 40);
    EXPECT_EQ(shell.messages, Texts{"m919"});
    EXPECT_EQ(state(), 0);

    shell.messages.clear();
    start(191);
    click(0, 0);
    EXPECT_EQ(shell.messages, Texts{"m233"});
    EXPECT_EQ(state(), 0);

    shell.messages.clear();
    fs::create_directories(expandPath("~CandP").c_str());
    database->getHeader().setName("Welle");
    database->getHeader().setPartNumber("4711");
    database->addToTmpList(rising);
    start(191);
    click(0, 0);
    EXPECT_EQ(shell.messages, Texts{"m251"});
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(database->getHeader().getName(), C_string("Welle"));
    EXPECT_EQ(database->getHeader().getPartNumber(), C_string("4711"));
}

// Copying writes copies of the selection relative to the base point, their relations kept;
// the selection is emptied and the drawing keeps its elements. 182 first adds a window's
// elements to the selection.
TEST_F(ClipboardCommandsTest, CopyingWritesTheSelectionRelativeToTheBasePoint)
{
    database->addToTmpList(rising);
    database->addToTmpList(falling);
    start(191);
    click(1, 1);
    EXPECT_TRUE(database->getTmpList().isEmpty());
    EXPECT_FALSE(rising->isInList());
    EXPECT_EQ(lines(), drawing);
    EXPECT_EQ(clipboard(), (Texts{"1 1 3 3", "1 3 3 1"}));
    auto *group = static_cast<C_group *>(placementCopy());
    C_group_iterator members(group);
    C_geometric *first = members.next();
    EXPECT_EQ(partnerOf(partnerOf(first)), first);

    start(182);
    click(7, 0);
    click(16, 10);
    click(8, 5);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(clipboard(), (Texts{"0 0 7 0"}));
}

// A fillet between two picked lines leaves untrimmed copies of the lines in the drawing's
// reference list. Copying and cutting write the clipboard all the same: the fillet with its two
// partners, each line still holding its untrimmed copy, relative to the base point.
TEST_F(ClipboardCommandsTest, AFilletGoesToTheClipboardWithItsPartnersUntrimmedCopies)
{
    CLINE *bottom = add(new CLINE(C_point(50, 0), C_point(90, 0)));
    CLINE *right = add(new CLINE(C_point(90, 0), C_point(90, 20)));
    shell.answer("3");
    start(55);
    click(70, 0);
    click(90, 10);
    ASSERT_NE(bottom->getAttached(), nullptr);
    ASSERT_EQ(elementsOf<CFILLET>().size(), 1u);
    CFILLET *fillet = elementsOf<CFILLET>()[0];
    const auto expectFilletAndPartners = [this] {
        auto *group = static_cast<C_group *>(placementCopy());
        ASSERT_NE(group, nullptr);
        CFILLET *pasted = nullptr;
        Texts untrimmed;
        C_group_iterator each(group);
        while (C_geometric *member = each.next()) {
            if (member->type() == CFILLET::typeCode)
                pasted = static_cast<CFILLET *>(member);
            else if (member->getAttached())
                untrimmed.push_back(lineText(member->getAttached()));
        }
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->getFirstElement()->getGroup(), group);
        EXPECT_EQ(pasted->getSecondElement()->getGroup(), group);
        std::sort(untrimmed.begin(), untrimmed.end());
        EXPECT_EQ(untrimmed, (Texts{"-40 0 0 0", "0 0 0 20"}));
    };

    for (C_geometric *element : std::initializer_list<C_geometric *>{bottom, right, fillet})
        database->addToTmpList(element);
    start(191);
    click(90, 0);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(fileCommands()->clipboardDrawings().pasteClipboardDrawing(218), 0);
    expectFilletAndPartners();

    start(189);
    click(45, -5);
    click(95, 25);
    click(90, 0);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(fileCommands()->clipboardDrawings().pasteClipboardDrawing(218), 0);
    expectFilletAndPartners();
}

} // namespace

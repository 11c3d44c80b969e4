#include "exchange/save_preparation.h"

#include "saving_fixture.h"

#include "annotation/text.h"
#include "database/database.h"
#include "database/group.h"
#include "elements/point_marker.h"
#include "settings/layer_table.h"
#include "settings/paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

// The texts at the top level of the current drawing.
std::vector<C_text *> topLevelTexts()
{
    std::vector<C_text *> texts;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *member = members.next())
        if (member->type() == C_text::typeCode)
            texts.push_back(static_cast<C_text *>(member));
    return texts;
}

C_group *namedGroup(const char *name)
{
    auto *group = new C_group;
    group->setName(name);
    (new CLINE(C_point(0, 0), C_point(1, 1)))->link(group);
    return group;
}

TEST(FilenamePosition, TheLineOfTheSheetFormatGivesThePlace)
{
    const char *file = "# positions\r\n"
                       "DINA3 390 12.5 5\r\n"
                       "DINA4 nan 12.5 3.5\n"
                       "DINA4 185 12.5\n"
                       "DINA4 185 12.5 3.5\n"
                       "DINA4 1 1 1\n";
    const struct
    {
        int sheetFormat;
        bool found;
        C_point position;
        double value;
    } cases[] = {
        {4, true, C_point(185, 12.5), 3.5}, // the lines before it are broken
        {3, true, C_point(390, 12.5), 5.0},
        {0, false, C_point(-1, -1), -1.0},
        {-1, false, C_point(-1, -1), -1.0}, // a free format fits no line
    };
    for (const auto &c : cases) {
        C_point position(-1, -1);
        double value = -1.0;
        EXPECT_EQ(readFilenamePosition(file, c.sheetFormat, position, value), c.found)
            << c.sheetFormat;
        EXPECT_EQ(position, c.position) << c.sheetFormat;
        EXPECT_EQ(value, c.value) << c.sheetFormat;
    }
}

// With their switches on, a save takes the imported title block (the first at each level) and
// every parts-list profile out of the drawing; with them off both stay.
TEST_F(SavingTest, TheSwitchesTakeTheTitleBlockAndTheProfilesOutBeforeASave)
{
    C_group *frame = namedGroup("frame");
    C_group *head = namedGroup("XX_HEAD");
    C_group *secondHead = namedGroup("XX_HEAD");
    head->link(frame);
    database->add(frame);
    database->add(secondHead);
    C_group *thirdHead = namedGroup("XX_HEAD");
    database->add(thirdHead);
    C_group *profile = namedGroup("XX_PROFILE_STL");
    C_group *nestedProfile = namedGroup("XX_PROFILE_STL");
    nestedProfile->link(frame);
    database->add(profile);

    ASSERT_EQ(saveAs(file("kept.kvd")), 0);
    EXPECT_TRUE(head->isLinked() && profile->isLinked());

    settings().setPdmFrameMode(1);
    settings().setPdmPartsListMode(1);
    ASSERT_EQ(saveAs(file("plain.kvd")), 0);
    EXPECT_FALSE(head->isLinked());
    // At each level the first one goes; the search of a group goes into the groups before it.
    EXPECT_FALSE(secondHead->isLinked());
    EXPECT_TRUE(thirdHead->isLinked());
    EXPECT_FALSE(profile->isLinked());
    EXPECT_FALSE(nestedProfile->isLinked());
    EXPECT_TRUE(frame->isLinked());
    EXPECT_TRUE(loadsWithLines(file("plain.kvd"), 3 + 2 + 1 + 1));
}

// The path goes into a text at the marker's place: made at the first save, replaced at the next.
TEST_F(SavingTest, TheSavedPathGoesIntoTheTextAtThePathNameMarker)
{
    database->add(new C_point_marker(C_point(185, 12.5), 0, 0.0, C_string("pos_filename"), 0));
    ASSERT_EQ(saveAs(file("first.kvd")), 0);
    std::vector<C_text *> texts = topLevelTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->getParams().position, C_point(185, 12.5));
    EXPECT_EQ(std::string(texts[0]->getText().c_str()), file("first.kvd") + "\n");
    EXPECT_NEAR(texts[0]->getParams().angle, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(texts[0]->getParams().height, 2.0f);
    EXPECT_EQ(texts[0]->getPen(), 1);

    ASSERT_EQ(saveAs(file("second.kvd")), 0);
    texts = topLevelTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::string(texts[0]->getText().c_str()), file("second.kvd") + "\n");
    EXPECT_TRUE(shell.messages.empty());
}

// With the path-name switch on, the file-name position file gives the place and leaves a marker
// there; without a place the save says so and still writes the drawing.
TEST_F(SavingTest, ThePathNameSwitchTakesThePlaceFromTheFileOrSaysThereIsNone)
{
    settings().setFilenamePosSwitch(1);
    settings().setSheetFormat(4);
    ASSERT_EQ(saveAs(file("noplace.kvd")), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"NO PATH PLACE"});
    EXPECT_TRUE(loadsWithLines(file("noplace.kvd"), 3));

    std::ofstream(userDefaultsFile("filename_pos.cfg").c_str()) << "DINA4 185 12.5 0\n";
    ASSERT_EQ(saveAs(file("placed.kvd")), 0);
    std::vector<C_text *> texts = topLevelTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->getParams().position, C_point(185, 12.5));
    EXPECT_EQ(texts[0]->getParams().angle, 0.0);
    C_point marker;
    double angle = 90.0;
    EXPECT_TRUE(database->getRootGroup()->getPosFilenamePoint(marker, angle));
    EXPECT_EQ(marker, C_point(185, 12.5));
    EXPECT_EQ(shell.messages.size(), 1u);
}

// Lines on a layer that is not saved are left out of the file, and the save says so.
TEST_F(SavingTest, MembersLeftOutOfTheFileAreReported)
{
    settings().setSaveInactiveLayers(0);
    auto *hidden = new CLINE(C_point(0, 5), C_point(10, 5));
    hidden->setLayer(7);
    database->add(hidden);
    settings().getLayerTable().setState(7, C_layer_table::displayOnly);
    ASSERT_EQ(saveAs(file("part.kvd")), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"SKIPPED"});
    EXPECT_TRUE(loadsWithLines(file("part.kvd"), 3));

    settings().setSaveInactiveLayers(1);
    ASSERT_EQ(saveAs(file("whole.kvd")), 0);
    EXPECT_EQ(shell.messages.size(), 1u);
    EXPECT_TRUE(loadsWithLines(file("whole.kvd"), 4));
}

} // namespace

/*
 * Runs the information functions on a small drawing and compares what they report. Code 3 treats
 * selected vertical lines as strips of an asked width and shows their area, centroid and moments,
 * code 5 writes a length tag to groups, and codes 0 and 2 print listings that the tests capture
 * from standard output. Elements go into the database and, unless a test says otherwise, onto the
 * temporary list that serves as the selection. That list, and for the tag its order as well,
 * decides what a function works on.
 */
#include "controller/info_function.h"

#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class InfoFunctionTest : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        TempDrawingTest::SetUp();
        // Short labels, so that the reports below read at a glance.
        writeLib("messages_qt", "599\tS\n600\tA\n602\tI\n1520\tw\n1521\tkeine Linie\n"
                                "1522\tI1\n1523\tkeine Flaeche\n");
    }
    // Calls made one after another fix the order of the selection, which the length tag depends
    // on. The element is returned as given, so a test can look at it again after the function has
    // run; no test deletes it.
    C_geometric *added(C_geometric *element, bool selected = true)
    {
        database->add(element);
        if (selected)
            database->addToTmpList(element);
        return element;
    }
    // Takes the selection straight to the calculation without a question, so the dialog test can
    // use it as the reference for its text box.
    std::string stripReport(double width)
    {
        return stripAreaReport(database->getTmpList(), width).c_str();
    }
};

// One strip 2 wide and 10 high: area 20, centroid (1, 5), Ix = 2 x 1000 / 12, Iy = 10 x 8 / 12.
TEST_F(InfoFunctionTest, StripAreaCentroidAndMomentsOfOneVerticalLine)
{
    added(new CLINE(C_point(0, 0), C_point(0, 10)));
    added(new CLINE(C_point(0, 0), C_point(5, 10)));      // not vertical
    added(new CLINE(C_point(3, 0), C_point(3.00002, 4))); // not vertical within 0.00001
    added(new CARC(C_point(0, 0), 3.0));
    // Vertical and as long as the first line but not selected: if it counted, the area would be 40
    // instead of 20.
    added(new CLINE(C_point(9, 0), C_point(9, 10)), false);
    EXPECT_EQ(stripReport(2), "w: 2\n"
                              "A: 20\n"
                              "S: Sx 1  Sy 5\n"
                              "I1: Ix 166.667  Iy 6.66667\n"
                              "I: Ix 166.667  Iy 6.66667\n");
}

TEST_F(InfoFunctionTest, TwoStripsAddTheirOffsetsToTheMoments)
{
    added(new CLINE(C_point(0, 0), C_point(0, 2)));
    added(new CLINE(C_point(2, 0), C_point(2, 2)));
    // Strips 1 wide and 2 high centred at (0.5, 1) and (2.5, 1): centroid (1.5, 1);
    // Iy = 2 x (1 x 2 + 2 / 12).
    EXPECT_EQ(stripReport(1), "w: 1\n"
                              "A: 4\n"
                              "S: Sx 1.5  Sy 1\n"
                              "I1: Ix 0.666667  Iy 0.166667\n"
                              "I: Ix 1.33333  Iy 4.33333\n");
}

// A width of 0 gives no area: the report says so instead of a centroid and moments that are not
// numbers.
TEST_F(InfoFunctionTest, NoWidthGivesNoAreaAndNoCentroid)
{
    added(new CLINE(C_point(0, 0), C_point(0, 10)));
    EXPECT_EQ(stripReport(0), "w: 0\nA: 0\nkeine Flaeche\n");
}

// The width is asked in the program's own input dialog, the hatch spacing offered first, and
// the report shows in the text box; a negative width counts by its size. A cancel, and a
// selection without a vertical line, show nothing further.
TEST_F(InfoFunctionTest, StripAreaAsksTheWidthAndShowsTheReportInTheTextBox)
{
    settings().setHatchDistance(3);
    C_scripted_shell shell;
    D_info info(nullptr);
    // This run has an empty selection and the next one only a horizontal line; both end with the
    // same message before a width is asked.
    EXPECT_EQ(info.execute(3, ""), 0);
    added(new CLINE(C_point(0, 0), C_point(1, 0)));
    EXPECT_EQ(info.execute(3, ""), 0);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"keine Linie", "keine Linie"}));
    EXPECT_TRUE(shell.questions.empty());

    added(new CLINE(C_point(0, 0), C_point(0, 10)));
    shell.cancel();
    EXPECT_EQ(info.execute(3, ""), 0);
    EXPECT_TRUE(shell.textBoxes.empty());
    shell.answer("-2");
    EXPECT_EQ(info.execute(3, ""), 0);
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"w:", "w:"}));
    // Only the beginning is compared, as the offered number may carry decimals after the 3.
    EXPECT_EQ(shell.defaults.at(0).rfind("3", 0), 0u) << shell.defaults.at(0);
    ASSERT_EQ(shell.textBoxes.size(), 1u);
    EXPECT_EQ(shell.textBoxes[0].text, stripReport(2));
    // The box height is 40 for each of the five report lines w, A, S, I1 and I.
    EXPECT_EQ(shell.textBoxes[0].height, 5 * 40);
    // The two messages are those of the first two runs; neither the cancel nor the report adds
    // one.
    EXPECT_EQ(shell.messages.size(), 2u);
}

TEST_F(InfoFunctionTest, LengthTagGoesToTheGroupsAtTheHeadOfTheSelection)
{
    // The selection is walked from its head and the tagging ends at the first element that is not
    // a group. So the first two groups get 120, the line stops the walk, and the group behind it
    // stays without a tag.
    auto *first = static_cast<C_group *>(added(new C_group));
    auto *second = static_cast<C_group *>(added(new C_group));
    added(new CLINE(C_point(0, 0), C_point(1, 0)));
    auto *after = static_cast<C_group *>(added(new C_group));
    C_scripted_shell shell;
    shell.answer("120");
    EXPECT_EQ(D_info(nullptr).execute(5, ""), 0);
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"ST.LAENGE:"}));
    EXPECT_STREQ(first->getTag("ST.LAENGE").c_str(), "120");
    EXPECT_STREQ(second->getTag("ST.LAENGE").c_str(), "120");
    EXPECT_STREQ(after->getTag("ST.LAENGE").c_str(), "");
}

TEST_F(InfoFunctionTest, LengthTagIsNotSetWhenALineLeadsOrTheQuestionIsCancelled)
{
    added(new CLINE(C_point(0, 0), C_point(1, 0)));
    auto *group = static_cast<C_group *>(added(new C_group));
    C_scripted_shell shell;
    shell.answer("120");
    D_info(nullptr).execute(5, "");
    EXPECT_STREQ(group->getTag("ST.LAENGE").c_str(), "");

    // Clearing the list only ends the selection; the group itself stays usable. Alone in the list
    // it is now at the head, so the tag would change if the cancel did not prevent it.
    database->clearTmpList();
    database->addToTmpList(group);
    group->setTag("ST.LAENGE", "80");
    shell.cancel();
    D_info(nullptr).execute(5, "");
    EXPECT_STREQ(group->getTag("ST.LAENGE").c_str(), "80");
}

TEST_F(InfoFunctionTest, DumpWithoutSelectionWalksTheDrawing)
{
    // Left out of the selection on purpose: an empty selection is what makes the dump take the
    // whole drawing.
    added(new CLINE(C_point(0, 0), C_point(1, 0)), false);
    // The capture has to begin before the function prints; fetching the text also ends it, so
    // later output goes to the console again.
    CaptureStdout();
    D_info(nullptr).execute(0, "");
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(out.rfind("--------- print database ---------\n\nI am a CLINE", 0), 0u) << out;
    EXPECT_NE(out.find("associations: \r\n------------------------------------------\n"),
              std::string::npos)
        << out;
}

TEST_F(InfoFunctionTest, GroupListingNamesOnlyTheSelectedGroups)
{
    auto *group = static_cast<C_group *>(added(new C_group));
    group->setName("Rahmen");
    added(new CLINE(C_point(0, 0), C_point(1, 0)));
    CaptureStdout();
    D_info(nullptr).execute(2, "");
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(out.rfind("Name:  Rahmen  box : (", 0), 0u) << out;
    // Searching from position 1 passes over the leading "Name:"; a second hit would mean that the
    // line was listed too.
    EXPECT_EQ(out.find("Name:", 1), std::string::npos) << out;
    // The end is checked on its own, so the test does not depend on the numbers printed for the
    // box.
    EXPECT_EQ(out.substr(out.size() - 3), ")\n\n") << out;
}

} // namespace

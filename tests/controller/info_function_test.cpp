#include "controller/info_function.h"

#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class InfoFunctionTest : public TempDrawingTest
{
protected:
    C_geometric *added(C_geometric *element, bool selected = true)
    {
        database->add(element);
        if (selected)
            database->addToTmpList(element);
        return element;
    }
    std::string stripReport(const char *input)
    {
        std::istringstream in(input);
        std::ostringstream out;
        reportStripArea(database->getTmpList(), in, out);
        return out.str();
    }
};

// One strip 2 wide and 10 high: area 20, centroid (1, 5), Ix = 2 x 1000 / 12, Iy = 10 x 8 / 12.
TEST_F(InfoFunctionTest, StripAreaCentroidAndMomentsOfOneVerticalLine)
{
    added(new CLINE(C_point(0, 0), C_point(0, 10)));
    added(new CLINE(C_point(0, 0), C_point(5, 10)));      // not vertical
    added(new CLINE(C_point(3, 0), C_point(3.00002, 4))); // not vertical within 0.00001
    added(new CARC(C_point(0, 0), 3.0));
    added(new CLINE(C_point(9, 0), C_point(9, 10)), false);
    EXPECT_EQ(stripReport("-2\n"), "nur senkrechte Schraffuren\n"
                                   "Intervallbreite : \n"
                                   "Flaeche: 20\n"
                                   "\nSchwerpunkt : Sx : 1 Sy : 5\n"
                                   "lokales Flaechentraegheitsmomente\nIx : 166.667 Iy : 6.66667\n"
                                   "Flaechentraegheitsmomente\nIx : 166.667 Iy : 6.66667\n");
}

TEST_F(InfoFunctionTest, TwoStripsAddTheirOffsetsToTheMoments)
{
    added(new CLINE(C_point(0, 0), C_point(0, 2)));
    added(new CLINE(C_point(2, 0), C_point(2, 2)));
    // Strips 1 wide and 2 high centred at (0.5, 1) and (2.5, 1): centroid (1.5, 1);
    // Iy = 2 x (1 x 2 + 2 / 12).
    EXPECT_EQ(stripReport("1"), "nur senkrechte Schraffuren\n"
                                "Intervallbreite : \n"
                                "Flaeche: 4\n"
                                "\nSchwerpunkt : Sx : 1.5 Sy : 1\n"
                                "lokales Flaechentraegheitsmomente\nIx : 0.666667 Iy : 0.166667\n"
                                "Flaechentraegheitsmomente\nIx : 1.33333 Iy : 4.33333\n");
}

// A width that cannot be read, from a closed input or a line that is no number, counts as 0;
// the report then says there is no area instead of writing results that are not numbers.
TEST_F(InfoFunctionTest, NoWidthGivesNoAreaAndNoCentroid)
{
    added(new CLINE(C_point(0, 0), C_point(0, 10)));
    const std::string noArea = "nur senkrechte Schraffuren\n"
                               "Intervallbreite : \n"
                               "Flaeche: 0\n"
                               "\nkeine Flaeche: kein Schwerpunkt und keine "
                               "Flaechentraegheitsmomente\n";
    EXPECT_EQ(stripReport(""), noArea);
    EXPECT_EQ(stripReport("breit\n"), noArea);
}

TEST_F(InfoFunctionTest, LengthTagGoesToTheGroupsAtTheHeadOfTheSelection)
{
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

    database->clearTmpList();
    database->addToTmpList(group);
    group->setTag("ST.LAENGE", "80");
    shell.cancel();
    D_info(nullptr).execute(5, "");
    EXPECT_STREQ(group->getTag("ST.LAENGE").c_str(), "80");
}

TEST_F(InfoFunctionTest, DumpWithoutSelectionWalksTheDrawing)
{
    added(new CLINE(C_point(0, 0), C_point(1, 0)), false);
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
    EXPECT_EQ(out.find("Name:", 1), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 3), ")\n\n") << out;
}

} // namespace

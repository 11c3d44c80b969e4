/*
 * Drives the entries of the menu "system" in a started program and checks what they change in the
 * menus, the canvas, the settings and the drawing. A test opens the menu, looks an entry up by its
 * pair of numbers, clicks it and reads the result back; the tests of text arguments call the
 * receiver directly instead. Answers of the scripted shell and actions on modal dialogs must be
 * set up before the click that needs them. A second fixture builds the menu-file dialog itself and
 * feeds it through the choice file.
 */
#include "database/database.h"
#include "database/group.h"
#include "devices/input_receiver.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "settings/paths.h"
#include "support/modal_dialogs.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"
#include "ui/main_frame.h"
#include "ui/menu_select.h"
#include "ui/prompt_box.h"

#include <QListWidget>
#include <QTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// An entry is found by two numbers, a function and a code within it. The two threes are therefore
// different things: chooseMenuFile is a code of the function menuSelect, while cursorFunction and
// mainFrameFlag are functions used with code 0.
constexpr int menuSelect = 3;
constexpr int chooseMenuFile = 3;
constexpr int cursorFunction = 51;
constexpr int mainFrameFlag = 12;

// A menu of one push entry (20, 5).
constexpr char ownMenu[] = "Tolvix Menu\n4.0 A\n1\n2 41\nEigen\nT 20 5 Eintrag\ta\t16x1+0+0\t0x00ff \n";

class SystemMenuTest : public StartedProgramTest
{
protected:
    // Opens the menu "system" the way a user does: Extras, Datei, System.
    void openSystemMenu()
    {
        openNestedMenu("extra", "datei");
        openFromFurtherMenu("system");
    }
    void click(C_picture *entry)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the steps after
        // a missing entry still run.
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
    static QStringList itemsOf(const QListWidget &list)
    {
        QStringList items;
        for (int row = 0; row < list.count(); ++row)
            items.append(list.item(row)->text());
        return items;
    }
    // Hands the text straight to the receiver, which lets a test try arguments that no menu entry
    // carries.
    int call(int number, int code, const char *text)
    {
        return frame().getReceiver()->call(number, code, text);
    }
};

TEST_F(SystemMenuTest, TheUserChoosesAMenuFileFromTheFoldersAndItOpensBesideTheMainMenu)
{
    const std::filesystem::path userMenus = expandPath("~menu").c_str();
    // An ofstream creates no folders, so the folder has to exist before the menu file is written.
    std::filesystem::create_directories(userMenus);
    std::ofstream(userMenus / "eigen", std::ios::binary) << ownMenu;
    openSystemMenu();
    C_picture *choose = furtherEntry(menuSelect, chooseMenuFile);

    QStringList listed;
    // Registered before the click, because a modal dialog holds up the click that opens it until
    // it is closed. The rows are copied out, as the list belongs to the dialog.
    whenDialogShows(&program->getWindow(), [&listed](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        listed = itemsOf(*list);
        QListWidgetItem *own = list->findItems(QStringLiteral("~menu/eigen"), Qt::MatchExactly)[0];
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(own).center());
        clickButton(dialog, QStringLiteral("OK"));
    });
    click(choose);

    // Also catches a dialog that never showed, and protects first() below, which needs a list that
    // is not empty.
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first(), QStringLiteral("~menu/eigen")) << "the user's menus come first";
    EXPECT_TRUE(listed.contains(QStringLiteral("$menu/system")));
    for (const QString &line : listed)
        EXPECT_TRUE(line.startsWith(QStringLiteral("$menu/")) || line == "~menu/eigen")
            << line.toStdString();
    EXPECT_NE(furtherEntry(20, 5), nullptr) << "the chosen menu shows beside the main menu";
    EXPECT_TRUE(shell->messages.empty());
}

TEST_F(SystemMenuTest, ACancelledChoiceKeepsTheMenuShown)
{
    openSystemMenu();
    // The panel id is taken before the dialog, so that a panel rebuilt with the same entries would
    // still be noticed.
    const int shown = frame().getSecondPanelId();
    whenDialogShows(&program->getWindow(),
                    [](QDialog &dialog) { clickButton(dialog, QStringLiteral("Abbrechen")); });
    click(furtherEntry(menuSelect, chooseMenuFile));
    EXPECT_EQ(frame().getSecondPanelId(), shown);
    EXPECT_NE(furtherEntry(menuSelect, chooseMenuFile), nullptr);
    EXPECT_TRUE(shell->messages.empty());
}

TEST_F(SystemMenuTest, TheCrossHairToggleKeepsItsStateWhenTheMenuIsOpenedAgain)
{
    openSystemMenu();
    EXPECT_FALSE(canvas()->isCrossOn());
    click(furtherEntry(cursorFunction, 0));
    EXPECT_TRUE(canvas()->isCrossOn());

    openNestedMenu("extra", "datei");
    // The panels replaced meanwhile go, the toggle with its panel.
    closeRetiredPanels();
    openFromFurtherMenu("system");
    // The entry is looked up again because the earlier one went with its panel. Its state is read
    // before any click, so the 1 can only come from the cross-hair being on already.
    C_picture *toggle = furtherEntry(cursorFunction, 0);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getState(), 1);
    EXPECT_TRUE(canvas()->isCrossOn()) << "opening the menu again leaves the cross-hair on";

    click(toggle);
    EXPECT_FALSE(canvas()->isCrossOn());
    EXPECT_EQ(toggle->getState(), 0);
}

// "Fläche senkrechter Schraffuren" without a vertical line selected says so and asks nothing. With
// the lines of a region selected it asks the strip width in the program's input dialog and shows
// area, centroid and moments in the text box; a cancel shows nothing.
TEST_F(SystemMenuTest, TheStripAreaAsksTheWidthInADialogAndShowsTheReportInTheTextBox)
{
    openSystemMenu();
    C_picture *stripArea = furtherEntry(49, 3);
    click(stripArea);
    EXPECT_EQ(shell->messages, std::vector<std::string>{C_message(1521).getText()});
    EXPECT_TRUE(shell->questions.empty());

    for (const double x : {0.0, 2.0}) {
        auto *line = new CLINE(C_point(x, 0), C_point(x, 2));
        currentDatabase()->add(line);
        currentDatabase()->addToTmpList(line);
    }
    // Queued before the click, which asks the question and takes the answer within the same call.
    shell->cancel();
    click(stripArea);
    EXPECT_TRUE(shell->textBoxes.empty());
    shell->answer("1");
    click(stripArea);
    // One question from the cancelled run and one from the answered run; the click without a
    // selection asked none.
    EXPECT_EQ(shell->questions.size(), 2u);
    ASSERT_EQ(shell->textBoxes.size(), 1u);
    const std::string report = shell->textBoxes[0].text;
    // With width 1 the strips lie right of their lines, from x 0 to 1 and from 2 to 3, both 2
    // high. The area is 2 + 2 = 4 and the centroid x (0.5 + 2.5) / 2 = 1.5. Ix is 2 * (1 * 8 / 12)
    // = 1.33333; Iy is 2 * (2 / 12) + 4 * 1 = 4.33333, the strips' centres lying 1 from the
    // centroid.
    for (const std::string &line :
         {std::string(C_message(600).getText()) + ": 4\n",
          std::string(C_message(599).getText()) + ": Sx 1.5  Sy 1\n",
          std::string(C_message(602).getText()) + ": Ix 1.33333  Iy 4.33333\n"})
        EXPECT_NE(report.find(line), std::string::npos) << report;
    // Still the one message of the first click: neither the cancel nor the report adds another.
    EXPECT_EQ(shell->messages.size(), 1u);
}

TEST_F(SystemMenuTest, CrossHairTextsSwitchOffOnOrToggle)
{
    struct Step
    {
        const char *text;
        bool on;
    };
    // The steps build on each other, so their order counts: "1" twice shows that it switches on
    // and does not toggle, while "2" twice goes off and on again. The final "2" toggles from the
    // off that "0" left.
    const Step steps[] = {{"1", true}, {"1", true}, {"2", false}, {"2", true},
                          {"x", true}, {"", true},  {"0", false}, {"2", true}};
    for (const Step &step : steps) {
        EXPECT_EQ(call(cursorFunction, 0, step.text), 0);
        EXPECT_EQ(canvas()->isCrossOn(), step.on) << "after '" << step.text << "'";
    }
}

TEST_F(SystemMenuTest, TheMainFrameFlagIsClearedOnlyByAZero)
{
    EXPECT_EQ(frame().getSystemFlag(), 0);
    // Each expected flag differs from the one before it, so a call that changed nothing would
    // fail. "0x" counts as a zero, whereas "x" and the empty text set the flag.
    const std::pair<const char *, int> steps[] = {{"1", 1}, {"0", 0}, {"x", 1}, {"0x", 0}, {"", 1}};
    for (const auto &[text, flag] : steps) {
        EXPECT_EQ(call(mainFrameFlag, 0, text), 0);
        EXPECT_EQ(frame().getSystemFlag(), flag) << "after '" << text << "'";
    }
}

// The user turns the coordinate system after a line drawn to the lower left: the rotation is the
// line's direction the other way round. Then a group, closed to picks, is dissolved after a yes.
TEST_F(SystemMenuTest, CoordinatesTurnAfterAPickedLineAndAGroupDissolves)
{
    const C_point upperRight = canvas()->pixelToWorld(300, 100);
    const C_point lowerLeft = canvas()->pixelToWorld(100, 300);
    C_database &database = *currentDatabase();
    database.add(new CLINE(upperRight, lowerLeft));
    openSystemMenu();
    click(furtherEntry(20, 53));
    // The middle of the line, halfway between its two end pixels.
    clickCanvas(200, 200);
    EXPECT_TRUE(settings().isCoordRotated());
    // The angle runs from the lower end to the upper one, half a turn from the direction in which
    // the line was built.
    EXPECT_NEAR(settings().getCoordRotation(),
                std::atan2(upperRight.y - lowerLeft.y, upperRight.x - lowerLeft.x), 1e-9);

    auto *group = new C_group;
    auto *member = new CLINE(canvas()->pixelToWorld(100, 400), canvas()->pixelToWorld(300, 400));
    // The member is linked and the group's box grown around it before the group enters the
    // database, so the group arrives with its content and extent complete.
    member->link(group);
    group->growBox(member);
    database.add(group);
    database.setGroupsClosed();
    shell->yes();
    click(furtherEntry(20, 29));
    clickCanvas(200, 400);
    EXPECT_EQ(shell->unanswered(), 0u);
    // Dissolving keeps the line and moves it up into the root group; only the grouping goes.
    EXPECT_EQ(member->getGroup(), database.getRootGroup());
    EXPECT_TRUE(shell->messages.empty());
}

// The entries of line types and pens choose what new elements take, and the layer field names
// it: a line drawn after "Strichpunktlinie" and "Stift 1" is a thin dash-dot line.
TEST_F(SystemMenuTest, TheLineTypeAndPenChosenInTheMenuGoOntoTheNextLineAndShowInTheLayerField)
{
    openSystemMenu();
    click(furtherEntry(10, 98));
    click(furtherEntry(10, 1));
    EXPECT_EQ(frame().layerField().textEdit()->toPlainText(),
              QStringLiteral(" Layer   1  0,18 mm\n Strichpunktlinie"));

    click(mainEntry(20, 2));
    clickCanvas(100, 400);
    clickCanvas(300, 400);
    // The drawing was empty before, so the first member of the root group is the line just drawn.
    C_group_iterator members(currentDatabase()->getRootGroup());
    const auto *line = dynamic_cast<const CLINE *>(members.next());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getLineType(), 2);
    EXPECT_EQ(line->getPen(), 1);

    click(furtherEntry(10, 96));
    click(furtherEntry(10, 3));
    EXPECT_EQ(frame().layerField().textEdit()->toPlainText(),
              QStringLiteral(" Layer   1  0,35 mm\n Volllinie"));
}

// The dialog reads the list file when it is built.
class LoadMenuDialogTest : public StartedProgramTest
{
protected:
    QStringList listedFor(const std::string &bytes)
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the dialog is built.
        std::ofstream(menuChoiceFile().c_str(), std::ios::binary) << bytes;
        LoadMenuDialog dialog(&program->getWindow());
        QStringList items;
        for (int row = 0; row < dialog.list().count(); ++row)
            items.append(dialog.list().item(row)->text());
        EXPECT_TRUE(dialog.selectedName().isEmpty()) << "nothing is chosen at first";
        return items;
    }
};

TEST_F(LoadMenuDialogTest, ListsTheLinesOfTheFileInItsOrder)
{
    struct Case
    {
        std::string bytes;
        QStringList items;
    };
    // A line break ends a row and opens no further one, with or without a carriage return; an
    // empty line in between stays as an empty row, and a last line without a break still counts.
    // The byte 0xfc must arrive as "ü".
    const Case cases[] = {
        {"~menu/zwei\n~menu/eins\n$menu/std\n", {"~menu/zwei", "~menu/eins", "$menu/std"}},
        {"~menu/a\r\n$menu/b\r\n", {"~menu/a", "$menu/b"}},
        {"~menu/a\n\n$menu/b", {"~menu/a", "", "$menu/b"}},
        {"~menu/Men\xfc\n", {QString::fromUtf8("~menu/Menü")}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(listedFor(c.bytes), c.items) << c.bytes;

    // A missing file gives an empty list, just as an empty file does.
    std::filesystem::remove(menuChoiceFile().c_str());
    LoadMenuDialog missing(&program->getWindow());
    EXPECT_EQ(missing.list().count(), 0);
}

TEST_F(LoadMenuDialogTest, AnswersTheCurrentLine)
{
    std::ofstream(menuChoiceFile().c_str(), std::ios::binary) << "~menu/a\n$menu/b\n";
    LoadMenuDialog dialog(&program->getWindow());
    // The second row is chosen, so an answer that merely took the first line would fail.
    dialog.list().setCurrentRow(1);
    EXPECT_EQ(dialog.selectedName(), QStringLiteral("$menu/b"));
}

} // namespace

/*
 * Exercises the menu panels through real widgets: the tests write small menu files into a
 * temporary installation, let C_menu read them as panels on a side panel widget, and then
 * activate, show or remove entries. Calls that leave the menu land in a recording receiver, whose
 * answers decide whether an activation is accepted. A test therefore sets its answers before the
 * step that calls, and reading a panel is already such a step, since it calls for toggles and
 * pressed radio entries. The states C_menu records by module and command outlive their panels, and
 * several tests close and reopen a panel to check this.
 */
#include "controller/selection_functions.h"
#include "devices/shortcuts.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/recording_receiver.h"
#include "support/temp_installation.h"
#include "ui/dialogs.h"
#include "ui/menu.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The controller's stand-in: records every call, runs the function the test put in for its number
// and answers what the test set for the function (0 unless told otherwise).
class C_answering_receiver : public C_recording_receiver
{
public:
    std::map<int, int> answers;
    // Only the pointers are kept, so a registered function must stay alive as long as an entry
    // with its number can still be activated.
    std::map<int, C_system_function *> functions;

    int call(int number, int code, const char *text) override
    {
        // Recording comes before the function runs, so the call is already in the list if the
        // function itself leads to further calls.
        C_recording_receiver::call(number, code, text);
        // The result of execute is dropped. What the menu sees comes from answers alone, so a test
        // can let a function run and still have the call refused.
        if (auto function = functions.find(number); function != functions.end())
            function->second->execute(code, text);
        auto answer = answers.find(number);
        return answer == answers.end() ? 0 : answer->second;
    }
    // Gives the texts in call order, which lets a test compare the whole sequence a module
    // received, including the calls made while its panel was read.
    std::vector<std::string> textsOf(int number) const
    {
        std::vector<std::string> texts;
        for (const Call &c : calls)
            if (c.number == number)
                texts.push_back(c.text);
        return texts;
    }
};

// The count line is taken from the vector, so it matches the entries that follow. Two entries give
// the lines "Tolvix Menu", "4.0 A", "2", "2 41" and "Test", then the entries. A test that needs a
// broken header has to write its text by hand.
std::string menuFile(const std::vector<std::string> &entries, int rows = 41)
{
    std::string text = "Tolvix Menu\n4.0 A\n" + std::to_string(entries.size()) + "\n2 " +
                       std::to_string(rows) + "\nTest\n";
    for (const std::string &entry : entries)
        text += entry;
    return text;
}

// An entry with a 16 x 1 icon of one word at cell (x, y).
std::string entry(const std::string &kind, int module, int command, const std::string &text,
                  int x = 0, int y = 0)
{
    // For ("T", 20, 6, "b", 20, 0) this gives "T 20 6 Eintrag", "b", "16x1+20+0" and "0x00ff",
    // separated by tabs. The text field stays in place when it is empty, so the size and position
    // keep their column.
    return kind + " " + std::to_string(module) + " " + std::to_string(command) + " Eintrag\t" +
           text + "\t16x1+" + std::to_string(x) + "+" + std::to_string(y) + "\t0x00ff \n";
}

class MenuTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The folder has to exist before writeMenu runs, because an output stream creates a file
        // but not its directory.
        std::filesystem::create_directories(root / "menu");
        style.roles = loadColourRoles(C_colours_file(""));
        style.cursor = QCursor(Qt::PointingHandCursor);
        style.panelThickness = 41;   // with 41 rows one grid unit is one pixel
        sidePanel.resize(600, 400);
        menu = std::make_unique<C_menu>(4, &sidePanel, style);
    }
    void TearDown() override
    {
        // The menu goes first, while the side panel that carries its views and the installation
        // folder still exist.
        menu.reset();
        // A global that would otherwise carry over into the next test if an assertion ended a test
        // while it was set.
        layerWindowOpen = 0;
        TempInstallation::TearDown();
    }

    void writeMenu(const char *name, const std::string &text) const
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read by the very next call.
        std::ofstream(root / "menu" / name, std::ios::binary) << text;
    }
    // Adds a panel read from the menu file; answers its id.
    int add(const char *name, int expected = 0)
    {
        // The start value is one the tests never expect back, since a full menu answers -1. An id
        // that addMenu left unset would therefore show up.
        int id = -2;
        EXPECT_EQ(menu->addMenu(&receiver, 0, 0, 200, 41, name, id), expected) << name;
        return id;
    }
    // The bounds check of at() turns a missing entry into an exception instead of undefined
    // behaviour. The reference is good only until the entry's panel is removed.
    C_picture &entryAt(int id, size_t i) const { return *menu->getEntries(id).at(i); }

    // Members are destroyed in reverse order, so the receiver, the style and the side panel all
    // outlive the menu declared after them.
    C_answering_receiver receiver;
    C_menu_style style;
    QWidget sidePanel;
    std::unique_ptr<C_menu> menu;
};

} // namespace

TEST_F(MenuTest, APanelIsReadIntoTheFirstFreeSlot)
{
    writeMenu("haupt", menuFile({entry("T", 20, 5, "a", 0, 0), entry("T", 20, 6, "b", 20, 0)}));
    const int id = add("haupt");
    EXPECT_EQ(id, 0);
    ASSERT_EQ(menu->getEntries(id).size(), 2u);
    QWidget *view = menu->getView(id);
    EXPECT_EQ(view->parentWidget(), &sidePanel);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 200, 41));
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    // The label is one pixel larger than the icon on each side: 16 x 1 becomes 18 x 3. The cell
    // (20, 0) is also the pixel position, because the grid unit is 1.
    EXPECT_EQ(entryAt(id, 1).getLabelWidget()->geometry(), QRect(20, 0, 18, 3));
    EXPECT_EQ(add("haupt"), 1);
}

TEST_F(MenuTest, FailuresKeepTheSlotUntilItIsRemoved)
{
    // The header carries another version than menuFile writes, and it is answered with 42,
    // distinct from 41 for a file that is not there and 43 for one without entries.
    writeMenu("kaputt", "Tolvix Menu\n3.0 A\n1\n2 41\nx\n");
    writeMenu("leer", menuFile({}));
    int id = -2;
    EXPECT_EQ(menu->addMenu(&receiver, 0, 0, 200, 41, "fehlt", id), 41);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(menu->addMenu(&receiver, 0, 0, 200, 41, "kaputt", id), 42);
    EXPECT_EQ(menu->addMenu(&receiver, 0, 0, 200, 41, "leer", id), 43);
    EXPECT_NE(menu->getView(id), nullptr);   // no entries, but the view
    EXPECT_EQ(menu->addMenu(&receiver, 0, 0, 200, 41, "leer", id), 43);
    // The failed attempts before this one hold slots 0 to 3. The answer is 43 again, as for an
    // empty file, so only the id of -1 shows that no slot was free.
    EXPECT_EQ(menu->addMenu(&receiver, 0, 0, 200, 41, "leer", id), 43);
    EXPECT_EQ(id, -1);   // all four slots taken
    menu->removeMenu(2, 1);
    EXPECT_EQ(menu->getView(2), nullptr);
    EXPECT_EQ(menu->addMenu(&receiver, 0, 0, 200, 41, "leer", id), 43);
    EXPECT_EQ(id, 2);
}

TEST_F(MenuTest, AnUnreadableEntryLeavesNoStrayEntries)
{
    // The first two entries are well formed and only the third has an unknown kind. The whole
    // panel is given up all the same, so nothing of the first two may remain in the states, the
    // radio group or the view.
    writeMenu("fehler", menuFile({entry("G+", 5, 0, "1"), entry("R3+", 6, 1, ""),
                                  entry("Q", 20, 1, "")}));
    const int id = add("fehler", 43);
    EXPECT_TRUE(menu->getEntries(id).empty());
    EXPECT_EQ(menu->getEntryState(5, 0), -1);
    EXPECT_EQ(menu->getEntryState(6, 1), -1);
    // An entry left behind in a lookup would be reached here after its destruction. The empty call
    // list below also shows that the toggle with text "1" was not called before the reading
    // failed.
    menu->showEntryState(5, 0, "1");
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_TRUE(menu->radioGroup(3).empty());
    EXPECT_TRUE(menu->getView(id)->findChildren<QLabel *>().isEmpty());
}

TEST_F(MenuTest, TogglesPassTheirStateInTheTextAndStayOffWhenRefused)
{
    // A state recorded by another panel wins over the file's with sign '+', not with '-'.
    writeMenu("andere", menuFile({entry("G+", 5, 0, "1Raster")}));
    add("andere");
    // The first character of a toggle's text is its state. The first entry turns "0Raster" into
    // "1Raster" because 1 is recorded for 5/0, while the second one, with sign '-', passes the
    // file's "0Raster".
    writeMenu("schalter", menuFile({entry("G+", 5, 0, "0Raster", 0, 0),
                                    entry("G-", 5, 0, "0Raster", 20, 0),
                                    entry("G+", 51, 0, "1", 40, 0),
                                    entry("G+", 67, 0, "", 60, 0)}));
    // Has to be set before the panel is added, because the toggle of module 51 is called during
    // reading. Its "1" is refused, so state, text and record all end at 0.
    receiver.answers[51] = 34;
    receiver.calls.clear();
    const int id = add("schalter");
    EXPECT_EQ(receiver.textsOf(5), (std::vector<std::string>{"1Raster", "0Raster"}));
    EXPECT_EQ(receiver.textsOf(51), (std::vector<std::string>{"1"}));
    EXPECT_EQ(entryAt(id, 2).getState(), 0);
    EXPECT_STREQ(entryAt(id, 2).getText().c_str(), "0");
    EXPECT_EQ(menu->getEntryState(51, 0), 0);
    EXPECT_EQ(receiver.textsOf(67), (std::vector<std::string>{"0"}));   // no text: one is given

    C_picture &toggle = entryAt(id, 3);
    toggle.activate();
    EXPECT_EQ(toggle.getState(), 1);
    EXPECT_STREQ(toggle.getText().c_str(), "1");
    receiver.answers[67] = 34;
    // The toggle goes from 1 to 0 and calls with "0". The answer 34 then undoes the change, so the
    // receiver has seen "0" although the entry still stands at 1.
    toggle.activate();
    EXPECT_EQ(receiver.textsOf(67).back(), "0");
    EXPECT_EQ(toggle.getState(), 1);   // refused: back on
    EXPECT_STREQ(toggle.getText().c_str(), "1");
    EXPECT_EQ(menu->getEntryState(67, 0), 1);
}

TEST_F(MenuTest, AToggleComesBackInTheStateItHadWhenItsPanelWasClosed)
{
    writeMenu("schalter", menuFile({entry("G+", 51, 0, "0")}));
    int id = add("schalter");
    entryAt(id, 0).activate();
    menu->removeMenu(id, 1);
    EXPECT_EQ(menu->getEntryState(51, 0), 1);

    receiver.calls.clear();
    id = add("schalter");
    EXPECT_EQ(entryAt(id, 0).getState(), 1);
    // The file says "0", but the recorded 1 wins and the module is called with it, which brings
    // the receiver into line with what the entry shows.
    EXPECT_EQ(receiver.textsOf(51), (std::vector<std::string>{"1"}));

    // Switched off elsewhere while the panel was closed: it comes back off.
    menu->removeMenu(id, 1);
    // No entry for 51/0 exists at this moment, so this changes the record alone, and the next
    // reading picks it up.
    menu->showEntryState(51, 0, "0");
    receiver.calls.clear();
    id = add("schalter");
    EXPECT_EQ(entryAt(id, 0).getState(), 0);
    EXPECT_EQ(receiver.textsOf(51), (std::vector<std::string>{"0"}));
}

TEST_F(MenuTest, OneEntryOfARadioGroupIsPressed)
{
    // Capital R marks an entry pressed at the start, small r a released one. Two are marked here:
    // reading activates "a" and then "b", so the later one keeps the group.
    writeMenu("radio", menuFile({entry("R5+", 6, 1, "a", 0, 0), entry("R5+", 6, 2, "b", 20, 0),
                                 entry("r5+", 6, 3, "c", 40, 0)}));
    const int id = add("radio");
    C_picture &first = entryAt(id, 0);
    C_picture &second = entryAt(id, 1);
    C_picture &third = entryAt(id, 2);
    EXPECT_EQ(first.getState(), 0);   // released by the second one's activation
    EXPECT_EQ(second.getState(), 1);
    EXPECT_EQ(third.getState(), 0);
    EXPECT_EQ(third.getKind(), 'r');
    EXPECT_EQ(menu->getEntryState(6, 3), 0);
    EXPECT_EQ(receiver.calls.size(), 2u);   // both pressed entries called

    receiver.answers[6] = 34;
    // The refused activation still counts as a call, but pressing "b" again does not. With the two
    // calls from reading and the accepted one below, this makes the 4 checked at the end.
    third.activate();
    EXPECT_EQ(third.getState(), 0);    // refused: the previous entry is pressed again
    EXPECT_EQ(second.getState(), 1);
    EXPECT_EQ(menu->getEntryState(6, 2), 1);
    receiver.answers[6] = 0;
    third.activate();
    EXPECT_EQ(second.getState(), 0);
    EXPECT_EQ(third.getState(), 1);

    menu->showEntryState(6, 1, "1");   // shows without calling
    EXPECT_EQ(first.getState(), 1);
    EXPECT_EQ(third.getState(), 0);
    EXPECT_EQ(receiver.calls.size(), 4u);

    menu->removeMenu(id, 1);
    EXPECT_TRUE(menu->radioGroup(5).empty());
    // The last state shown for the entry stays on record although its panel and its group are
    // gone.
    EXPECT_EQ(menu->getEntryState(6, 1), 1);
}

TEST_F(MenuTest, ARadioGroupComesBackWithTheEntryPressedWhenItsPanelWasClosed)
{
    writeMenu("radio", menuFile({entry("R5+", 6, 1, "a", 0, 0), entry("r5+", 6, 2, "b", 20, 0)}));
    writeMenu("other", menuFile({entry("r5+", 6, 3, "c", 0, 0)}));
    int id = add("radio");
    entryAt(id, 1).activate();
    // To be called once the old panel is removed. It captures by reference, so id then names the
    // new panel for the next removal, and the cleared list holds only the calls made by reopening.
    const auto reopened = [&] {
        receiver.calls.clear();
        id = add("radio");
        return std::vector<int>{entryAt(id, 0).getState(), entryAt(id, 1).getState()};
    };
    menu->removeMenu(id, 1);
    // The file marks "a" as pressed, yet only "b" is pressed and called, so the remembered member
    // replaces the file's mark rather than being pressed after it.
    EXPECT_EQ(reopened(), (std::vector<int>{0, 1}));
    EXPECT_EQ(receiver.textsOf(6), (std::vector<std::string>{"b"}));

    // Shown on while the panel was closed (a bound key): that entry comes back pressed alone.
    menu->removeMenu(id, 1);
    menu->showEntryState(6, 1, "1");
    EXPECT_EQ(reopened(), (std::vector<int>{1, 0}));
    EXPECT_EQ(receiver.textsOf(6), (std::vector<std::string>{"a"}));

    // A member of another panel pressed meanwhile: none comes back pressed, nothing is called.
    menu->removeMenu(id, 1);
    // Both panels use group 5, so pressing "c" here takes the group away from the closed panel's
    // entries. Reopening must not press one of them, or two members of the group would be on.
    const int other = add("other");
    entryAt(other, 0).activate();
    EXPECT_EQ(reopened(), (std::vector<int>{0, 0}));
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_EQ(entryAt(other, 0).getState(), 1);
}

TEST_F(MenuTest, TheTextEditorChoiceGivesItsRadioGroupBackToTheEntryPressedBefore)
{
    settings().setTextEditorLoop(0);
    D_text_editor_choice choice(nullptr);
    receiver.functions[textEditorChoiceFunction] = &choice;
    writeMenu("radio", menuFile({entry("R5+", 6, 1, "a", 0, 0),
                                 entry("r5+", textEditorChoiceFunction, 0, "b", 20, 0)}));
    const int id = add("radio");
    C_picture &before = entryAt(id, 0);
    C_picture &editor = entryAt(id, 1);

    // The activation reaches choice.execute through the receiver, and by the time it returns the
    // group is back with "a", both in the entries and in the recorded state.
    editor.activate();
    EXPECT_EQ(editor.getState(), 0);
    EXPECT_EQ(before.getState(), 1);
    EXPECT_EQ(menu->getEntryState(6, 1), 1);

    // Gone with their panel, the entries are no longer touched.
    editor.activate();
    menu->removeMenu(id, 1);
    // Called directly, with both entries already destroyed: the function must cope with having no
    // entry to hand the group back to.
    EXPECT_EQ(choice.execute(0, ""), 0);
}

TEST_F(MenuTest, CellsScaleWithTheGridUnit)
{
    style.panelThickness = 101;   // 100 pixels over 40 grid units
    // The new menu is built before the old one is destroyed, so for a moment both use the same
    // side panel.
    menu = std::make_unique<C_menu>(4, &sidePanel, style);
    // A 20 x 20 icon takes two words a row, 40 in all. The two given here are enough for the file
    // to be accepted.
    writeMenu("gross", menuFile({"T 20 1 a\t\t20x20+0+0\t0 0\n"}));
    const int id = add("gross");
    EXPECT_DOUBLE_EQ(menu->getGridUnit(), 2.5);
    EXPECT_EQ(entryAt(id, 0).getLabelWidget()->geometry(), QRect(0, 0, 53, 53));
    // The cell is given as width, height, x, y. Position (4, 2) times 2.5 gives (10, 5), and the
    // label above adds its one pixel border to the 51 x 51 size.
    EXPECT_EQ(cellRect({20, 20, 4, 2}, 2.5), QRect(10, 5, 51, 51));
}

TEST_F(MenuTest, TheIconShowsItsBitsInTheTextColour)
{
    // Width 20: two words a row, of the second only bits 0 to 3 count.
    writeMenu("bild", menuFile({"T 20 1 a\t\t20x2+0+0\t0x0001 0xfff8 0x8000 0x0004\n"}));
    sidePanel.show();
    const int id = add("bild");
    C_picture_label *label = entryAt(id, 0).getLabelWidget();
    const QImage image = label->grab().toImage();
    // The offset of 1 skips the border of the label, so x and y count from the icon's own corner.
    const auto isSet = [&](int x, int y) {
        return image.pixelColor(1 + x, 1 + y) == style.roles.foreground;
    };
    const auto isClear = [&](int x, int y) {
        return image.pixelColor(1 + x, 1 + y) == style.roles.background;
    };
    EXPECT_TRUE(isSet(0, 0));
    EXPECT_TRUE(isClear(1, 0));
    EXPECT_TRUE(isSet(19, 0));
    EXPECT_TRUE(isClear(16, 0) && isClear(17, 0) && isClear(18, 0));
    EXPECT_TRUE(isSet(15, 1));
    EXPECT_TRUE(isSet(18, 1));
    EXPECT_TRUE(isClear(0, 1));
}

TEST_F(MenuTest, EntriesTakeMenuColoursOnlyWhenAllFourAreDefined)
{
    style.menuColours.colours[3] = Qt::red;
    style.menuColours.defined[3] = true;
    style.menuColours.colours[1] = Qt::blue;
    style.menuColours.defined[1] = true;
    // The four numbers are text and ground when off, then text and ground when on. Only colours 1
    // and 3 are defined here.
    const C_entry_colours given = entryColours(parseKind("T3,1,1,3"), style.menuColours,
                                               style.roles);
    EXPECT_EQ(given.offText, QColor(Qt::red));
    EXPECT_EQ(given.offGround, QColor(Qt::blue));
    EXPECT_EQ(given.onText, QColor(Qt::blue));
    EXPECT_EQ(given.onGround, QColor(Qt::red));
    // Colour 2 is undefined, and this one gap discards the other three as well. The role colours
    // step in, swapped for the on state so that it still stands out.
    const C_entry_colours fallback = entryColours(parseKind("T3,1,2,3"), style.menuColours,
                                                  style.roles);
    EXPECT_EQ(fallback.offText, style.roles.foreground);
    EXPECT_EQ(fallback.offGround, style.roles.background);
    EXPECT_EQ(fallback.onText, style.roles.background);
    EXPECT_EQ(fallback.onGround, style.roles.foreground);
}

TEST_F(MenuTest, EntriesShowTheirHelpTextWhileTooltipsAreOn)
{
    // The file name carries the module and the line starts with the command, so 20/5 finds this
    // text and 0/5 finds none.
    writeLib("help_20", "5\tLinie zeichnen\n");
    writeMenu("tipps", menuFile({entry("T", 20, 5, "", 0, 0), entry("T", 0, 5, "", 20, 0)}));
    settings().setTooltips(1);
    int id = add("tipps");
    EXPECT_EQ(entryAt(id, 0).getLabelWidget()->toolTip(), "Linie zeichnen");
    EXPECT_TRUE(entryAt(id, 1).getLabelWidget()->toolTip().isEmpty());
    settings().setTooltips(0);
    // The panel is read anew after the setting changed, and it is the new panel's entry that is
    // checked.
    id = add("tipps");
    EXPECT_TRUE(entryAt(id, 0).getLabelWidget()->toolTip().isEmpty());
}

TEST_F(MenuTest, TheLayerWindowsEntryStaysWhileTheWindowIsOpen)
{
    writeMenu("ebenen", menuFile({entry("T", 50, 0, "", 0, 0), entry("G+", 5, 0, "1", 20, 0),
                                  entry("T", 50, 1, "", 40, 0)}));
    const int id = add("ebenen");
    layerWindowOpen = 1;
    // Only 50/0 survives. The entry 50/1 goes although it has the same module, so the command
    // counts too, and the view stays because it still holds an entry.
    menu->removeMenu(id, 1);
    ASSERT_EQ(menu->getEntries(id).size(), 1u);
    EXPECT_EQ(entryAt(id, 0).getModule(), 50);
    EXPECT_EQ(entryAt(id, 0).getCommand(), 0);
    EXPECT_NE(menu->getView(id), nullptr);
    EXPECT_EQ(menu->getEntryState(5, 0), 1);   // the toggle went, its state stays recorded
    layerWindowOpen = 0;
    menu->removeMenu(id, 1);
    EXPECT_TRUE(menu->getEntries(id).empty());
    EXPECT_EQ(menu->getView(id), nullptr);
}

TEST_F(MenuTest, TheMainMenuFirstReadsItsHiddenStatePages)
{
    writeMenu("P_TEXT", menuFile({entry("G+", 7, 0, "1", 0, 0), entry("T", 20, 9, "", 20, 0)}));
    writeMenu("P_IO", menuFile({entry("R4+", 8, 2, "", 0, 0), entry("r4+", 8, 3, "", 20, 0)}));
    writeMenu("std", menuFile({entry("T", 20, 1, "", 0, 0)}));
    const int id = add("std");
    // Reading "std" alone causes these calls: its own entry is of kind T and is not called, so
    // both come from the hidden pages, P_TEXT before P_IO.
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[0].number, 7);
    EXPECT_EQ(receiver.calls[1].number, 8);
    EXPECT_EQ(menu->getEntryState(8, 2), -1);   // a hidden pressed entry only calls
    const auto &entries = menu->getEntries(id);
    ASSERT_EQ(entries.size(), 3u);
    // The side panel is not shown in this test, so no label is visible. isHidden tells them apart
    // because it reports the label's own flag, not that of its parents.
    EXPECT_TRUE(entries[0]->getLabelWidget()->isHidden());
    EXPECT_TRUE(entries[1]->getLabelWidget()->isHidden());
    EXPECT_FALSE(entries[2]->getLabelWidget()->isHidden());
    menu->hideMenu(id);
    EXPECT_TRUE(entries[2]->getLabelWidget()->isHidden());
}

TEST_F(MenuTest, TheLeftLayoutPrefersItsOwnFileAndTurnsTheCells)
{
    settings().setMenuBarPosition(1);
    writeMenu("seite", menuFile({entry("T", 20, 1, "", 5, 0)}));
    writeMenu("seite_li", menuFile({entry("T", 20, 2, "", 5, 0)}));
    writeMenu("nur", menuFile({entry("T", 20, 3, "", 5, 0)}));
    int id = add("seite");
    EXPECT_EQ(entryAt(id, 0).getCommand(), 2);
    // The file places the entry at (5, 0). In the left layout the coordinates change places, which
    // gives (0, 5).
    EXPECT_EQ(entryAt(id, 0).getLabelWidget()->geometry().topLeft(), QPoint(0, 5));
    EXPECT_EQ(menu->getView(id)->width(), 199);
    id = add("nur");
    EXPECT_EQ(entryAt(id, 0).getCommand(), 3);
    settings().setMenuBarPosition(0);
}

TEST_F(MenuTest, AnEntryThatOpensAMenuLeavesACopyInTheSideMenu)
{
    writeMenu("haupt", menuFile({entry("T", 3, 1, "unter", 0, 0)}));
    writeMenu("seite", menuFile({entry("T", 21, 0, "", 0, 0)}));
    const int main = add("haupt");
    C_picture &opener = entryAt(main, 0);
    opener.activate();   // no side menu yet: no copy
    const int side = add("seite");
    menu->setSideMenu(side);
    for (int i = 0; i < 6; ++i)
        opener.activate();
    const auto &copies = menu->getEntries(side);
    ASSERT_EQ(copies.size(), 7u);
    // Copies are stacked 25 pixels apart in five places, and the sixth starts again at the top.
    // Index 0 of the side menu is its own entry, hence the i + 1 below.
    const int places[] = {0, 25, 50, 75, 100, 0};
    for (int i = 0; i < 6; ++i) {
        const C_picture &copy = *copies[size_t(i) + 1];
        EXPECT_EQ(copy.getModule(), 3);
        EXPECT_STREQ(copy.getText().c_str(), "unter");
        EXPECT_EQ(copy.getLabelWidget()->geometry().topLeft(), QPoint(0, places[i])) << i;
    }
    // One activation before the side menu was set and six after it; making a copy adds no call of
    // its own.
    EXPECT_EQ(receiver.textsOf(3).size(), 7u);
}

TEST_F(MenuTest, AClickOnTheIconActivatesTheEntryAndAKeyNever)
{
    writeMenu("klick", menuFile({entry("G+", 5, 0, "0", 0, 0)}));
    sidePanel.show();
    const int id = add("klick");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTest::mouseClick(entryAt(id, 0).getLabelWidget(), Qt::RightButton);
    // The "0" comes from reading the panel and the "1" from the click, so a right click activates
    // an entry as well.
    EXPECT_EQ(receiver.textsOf(5), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::keyClick(entryAt(id, 0).getLabelWidget(), Qt::Key_Space);
    EXPECT_EQ(receiver.textsOf(5), (std::vector<std::string>{"0", "1"}));
}

TEST_F(MenuTest, ABoundButtonOrKeyRunsItsShortcutInsteadOfTheEntry)
{
    initUserFolder();
    // Each line holds a name, the button or key code, the module, the command and an optional
    // text. 8 is the value of Qt::BackButton and 65 that of Qt::Key_A, the two used below.
    std::ofstream(root / "user" / "defaults" / "shortcuts.cfg")
        << "Zurueck\t8\t21\t0\n"
           "Taste\t65\t22\t1\tText\n";
    settings().setShortcutsOn(1);
    readShortcuts();
    writeMenu("kurz", menuFile({entry("T", 20, 1, "", 0, 0)}));
    sidePanel.show();
    const int id = add("kurz");
    QTest::mouseClick(entryAt(id, 0).getLabelWidget(), Qt::BackButton);
    QTest::keyClick(entryAt(id, 0).getLabelWidget(), Qt::Key_A);
    // This click lands on the view itself, so a bound button works on the panel's ground as well
    // as on an entry.
    QTest::mouseClick(menu->getView(id), Qt::BackButton);
    ASSERT_EQ(receiver.calls.size(), 3u);
    EXPECT_EQ(receiver.calls[0].number, 21);
    EXPECT_EQ(receiver.calls[1].number, 22);
    EXPECT_EQ(receiver.calls[1].text, "Text");
    EXPECT_EQ(receiver.calls[2].number, 21);
    EXPECT_TRUE(receiver.textsOf(20).empty());
    // The bindings are not part of the fixture and would otherwise still be in force for the tests
    // that follow.
    resetShortcuts();
}

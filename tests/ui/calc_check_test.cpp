#include "dimension/param_tables.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "ui/calc_check.h"
#include "ui/document_window.h"

#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

class CalcCheckTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
    }

    void writeTable(const char *file, const char *text) const
    {
        std::ofstream(root / file, std::ios::binary) << text;
    }
    // Opens the table's check window, owned by the table.
    template <typename Table> C_document &openCheck(Table &table, int code)
    {
        auto check = std::make_unique<C_calc_check>(&table);
        checkWindow = check.get();
        table.setCheckWindow(std::move(check));
        checkWindow->execute(code, nullptr);
        return *checkWindow->getDocument();
    }
    std::string line(int n) const
    {
        C_string text;
        checkWindow->getDocument()->getLine(n, text);
        return text.c_str();
    }
    // The middle of the cell (column, line) of the document, the body scrolled to its top.
    QPoint cell(int column, int line) const
    {
        const C_document &window = *checkWindow->getDocument();
        const int x = window.textLeft() + (column - window.firstColumn()) *
                                              window.characterWidth() +
                      window.characterWidth() / 2;
        const int y = line < window.headerLines()
                          ? window.textTop() - (window.headerLines() - line) * window.lineHeight()
                          : window.textTop() + (line - window.topLine()) * window.lineHeight();
        return {x, y + window.lineHeight() / 2};
    }
    void click(Qt::MouseButton button, int column, int line)
    {
        QTest::mouseClick(checkWindow->getDocument(), button, {}, cell(column, line));
    }
    // A key typed with the pointer over the cell.
    void typeAt(const char *keys, int column, int line)
    {
        C_document *window = checkWindow->getDocument();
        QCursor::setPos(window->mapToGlobal(cell(column, line)));
        QTest::keyClicks(window, keys);
    }

    C_scripted_shell shell;
    C_calc_check *checkWindow = nullptr;
};

// A click on the value of a line of a variable table blanks it; the typed value goes into the
// table with Return, the other lines stay as they were.
TEST_F(CalcCheckTest, TypedValueGoesIntoTheVariableTable)
{
    writeTable("werte.vt", "L1 Laenge der Platte 120.000000\nB1 Breite 80.000000\n");
    C_var_table table("werte", root.c_str());
    C_document &window = openCheck(table, 3);
    EXPECT_EQ(window.geometry().topLeft(), QPoint(570, 650));
    EXPECT_EQ(line(0), "Rechenkontrolle");
    EXPECT_EQ(line(1), std::string(62, '_'));
    EXPECT_EQ(line(2), "L1     Laenge der Platte" + std::string(27, ' ') + "120.000000");
    EXPECT_EQ(window.topLine(), 2);

    click(Qt::LeftButton, 55, 3);
    EXPECT_TRUE(checkWindow->isEditing());
    EXPECT_EQ(line(3), "B1     Breite" + std::string(47, ' '));
    typeAt("95,5", 0, 0);
    QTest::keyClick(&window, Qt::Key_Backspace);
    QTest::keyClick(&window, Qt::Key_Backspace);
    QTest::keyClicks(&window, ".5");
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_FALSE(checkWindow->isEditing());

    ASSERT_EQ(table.getEntries().size(), 2u);
    EXPECT_EQ(table.findEntry("B1")->getValue(), 95.5);
    EXPECT_STREQ(table.findEntry("B1")->getDescription().c_str(), "Breite");
    EXPECT_STREQ(table.findEntry("L1")->getDescription().c_str(), "Laenge der Platte");
    EXPECT_EQ(table.findEntry("L1")->getValue(), 120.0);
}

// The right button deletes a line, which u puts back at the line under the pointer; the middle
// button inserts a line whose name, description and value are typed field by field. The status
// line names the set and its last line; clicks on the title and the status line do nothing.
TEST_F(CalcCheckTest, LinesOfARuleSetAreDeletedRestoredAndInserted)
{
    writeTable("regeln.rw", "P1 Breite 10.000000\nP2 Hoehe 4.000000\nP3 Tiefe P1*2\n");
    C_rule_set set("regeln", root.c_str());
    openCheck(set, 1);
    EXPECT_EQ(line(4).substr(51), "P1*2");
    click(Qt::RightButton, 0, 0);
    click(Qt::RightButton, 0, 1);
    EXPECT_EQ(set.getEntries().size(), 3u);

    click(Qt::RightButton, 3, 2);
    EXPECT_EQ(line(1), "Regelwerk : regeln               3 Zeilen");
    ASSERT_EQ(set.getEntries().size(), 2u);
    EXPECT_STREQ(set.getEntries()[0]->getName().c_str(), "P2");
    EXPECT_EQ(set.findEntry("P3")->getValue(), 0.0);   // P1 is gone
    typeAt("u", 0, 4);
    EXPECT_EQ(line(4), "P1     Breite" + std::string(38, ' ') + "10.000000");
    EXPECT_EQ(line(1), "Regelwerk : regeln               4 Zeilen");
    ASSERT_EQ(set.getEntries().size(), 3u);
    EXPECT_STREQ(set.getEntries()[2]->getName().c_str(), "P1");
    EXPECT_EQ(set.findEntry("P3")->getValue(), 20.0);

    click(Qt::MiddleButton, 0, 2);
    EXPECT_TRUE(checkWindow->isEditing());
    QTest::keyClicks(checkWindow->getDocument(), "P4xxxxx");   // the name ends at column 5
    EXPECT_EQ(checkWindow->cursorColumn(), 6);
    QTest::keyClick(checkWindow->getDocument(), Qt::Key_Return);
    click(Qt::LeftButton, 7, 2);
    QTest::keyClicks(checkWindow->getDocument(), "Summe");
    QTest::keyClick(checkWindow->getDocument(), Qt::Key_Escape);
    click(Qt::LeftButton, 51, 2);
    QTest::keyClicks(checkWindow->getDocument(), "P1 + P2");
    QTest::keyClick(checkWindow->getDocument(), Qt::Key_Return);
    ASSERT_EQ(set.getEntries().size(), 4u);
    const C_rule_entry &added = *set.getEntries()[0];
    EXPECT_STREQ(added.getName().c_str(), "P4xxxx");
    EXPECT_STREQ(added.getDescription().c_str(), "Summe");
    EXPECT_STREQ(added.getFormula().c_str(), "P1+P2");
    EXPECT_EQ(added.getValue(), 14.0);
}

// The window holds the table's lines and fifty more; inserting into a full window is refused,
// so no line falls off its end.
TEST_F(CalcCheckTest, FullWindowRefusesAnInsertion)
{
    C_var_table table("leer", root.c_str());
    openCheck(table, 2);
    for (int n = 0; n < 48; ++n) {
        click(Qt::MiddleButton, 0, 2);
        QTest::keyClicks(checkWindow->getDocument(), "V");
        QTest::keyClick(checkWindow->getDocument(), Qt::Key_Return);
    }
    EXPECT_EQ(table.getEntries().size(), 48u);
    click(Qt::MiddleButton, 0, 2);
    EXPECT_FALSE(checkWindow->isEditing());
    EXPECT_EQ(table.getEntries().size(), 48u);
}

} // namespace

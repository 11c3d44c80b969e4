#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/scripted_shell.h"
#include "support/shell_installation.h"
#include "support/started_program.h"
#include "support/temp_installation.h"
#include "ui/font_document.h"
#include "ui/font_spec.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr float slant15Degrees = 0.2617994f;

// Answers the text-style window once it waits for the user: the action edits it and closes it.
class FontWindowAnswer
{
public:
    explicit FontWindowAnswer(std::function<void(C_font_document &)> action)
        : action(std::move(action))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start(5);
    }
    bool answered = false;

private:
    void answer()
    {
        auto *window = dynamic_cast<C_font_document *>(QApplication::activeModalWidget());
        if (!window)
            return;
        timer.stop();
        answered = true;
        action(*window);
    }
    std::function<void(C_font_document &)> action;
    QTimer timer;
};

// The window's catalogue texts come from the installation in the source tree.
class FontDocumentTest : public ShellInstallation
{
protected:
    static QString cell(QTableWidget *table, int row, int column)
    {
        return table->item(row, column)->text();
    }
    // A committed edit of the cell, as the table's delegate makes it.
    static void edit(QTableWidget *table, int row, int column, double value)
    {
        QAbstractItemDelegate *delegate = table->itemDelegate();
        const QModelIndex index = table->model()->index(row, column);
        QWidget *editor = delegate->createEditor(table->viewport(), {}, index);
        static_cast<QDoubleSpinBox *>(editor)->setValue(value);
        delegate->setModelData(editor, table->model(), index);
        delete editor;
    }
};

// The command with the file in a fresh user folder; dialogs outside the window go to a script.
class FontSpecCommand : public FontDocumentTest
{
protected:
    void SetUp() override
    {
        FontDocumentTest::SetUp();
        initUserFolder();
        settings().getTextParams()->font = "DIN1";
        settings().getTextParams()->slant = slant15Degrees;
    }

    void writeFile(const std::string &text) const { std::ofstream(path().c_str()) << text; }
    C_string path() const { return expandPath("~/defaults/fontspec.cfg"); }
    void run(std::function<void(C_font_document &)> action)
    {
        FontWindowAnswer answer(std::move(action));
        EXPECT_EQ(D_font_spec(nullptr).execute(0, ""), 0);
        EXPECT_TRUE(answer.answered);
    }

    C_scripted_shell shell;
};

} // namespace

// A newly checked box wins over the one before; unchecking the marked one leaves none.
TEST_F(FontDocumentTest, AtMostOneRowBoxStaysChecked)
{
    struct C_clicks
    {
        std::vector<int> rows;
        int marked;
    };
    const C_clicks cases[] = {
        {{3, 7}, 7}, {{7, 3}, 3}, {{3, 7, 7}, C_font_document::noMarkedRow}, {{3, 7, 7, 0}, 0},
    };
    for (const C_clicks &c : cases) {
        C_font_document window(300, 80);
        for (int row : c.rows)
            window.rowBox(row)->click();
        EXPECT_EQ(window.markedRow(), c.marked) << c.rows.size();
        for (int row = 0; row < C_font_document::rowCount; ++row)
            EXPECT_EQ(window.rowBox(row)->isChecked(), row == c.marked) << row;
    }
}

// The current table shows the settings' style, its slant (kept in radians) in the angle unit;
// the list rows show what readRow gave them, their slant unconverted.
TEST_F(FontDocumentTest, TablesShowTheStylesInTheAngleUnit)
{
    C_text_params &style = *settings().getTextParams();
    style.font = "DIN1";
    style.height = 3.5f;
    style.slant = slant15Degrees;
    for (const auto &[unit, shown] : {std::pair{360, "15.00"}, std::pair{400, "16.67"}}) {
        settings().setAngleUnit(unit);
        C_font_document window(300, 80);
        EXPECT_EQ(cell(window.currentTable(), 0, 0), "DIN1");
        EXPECT_EQ(cell(window.currentTable(), 0, 1), "3.50");
        EXPECT_EQ(cell(window.currentTable(), 0, 3), shown) << unit;
        EXPECT_FLOAT_EQ(float(window.value(0, 0, 3)), slant15Degrees);
    }
    C_font_document window(300, 80);
    C_text_params row;
    row.font = "DejaVu Sans";
    row.slant = 20.0f;
    window.readRow(4, row);
    EXPECT_EQ(cell(window.listTable(), 4, 0), "DejaVu Sans");
    EXPECT_EQ(cell(window.listTable(), 4, 3), "20.00");
    EXPECT_STREQ(window.fontName(1, 4).c_str(), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(window.value(1, 4, 3), 20.0);
    EXPECT_EQ(cell(window.listTable(), 5, 1), "");
    EXPECT_DOUBLE_EQ(window.value(1, 5, 1), 0.0);
    for (int fromList : {0, 1})
        for (int column : {0, 6})
            EXPECT_EQ(window.value(fromList, 4, column), 0.0) << fromList << " " << column;
}

// The current style's row is seen whole in its box: no scroll bar hides part of it.
TEST_F(FontDocumentTest, TheCurrentRowIsSeenWhole)
{
    C_font_document window(300, 80);
    window.show();
    QTableWidget *table = window.currentTable();
    for (int column = 0; column < table->columnCount(); ++column)
        EXPECT_TRUE(table->viewport()->rect().contains(
            table->visualItemRect(table->item(0, column))))
            << column;
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
}

TEST_F(FontDocumentTest, EditorsOfferTheColumnsRanges)
{
    struct C_range
    {
        double minimum, maximum, step;
    };
    const C_range ranges[] = {{0, 99.99, 0.5}, {0, 10, 0.1}, {-45, 45, 1}, {0, 10, 0.1},
                              {0, 10, 0.1}};
    C_font_document window(300, 80);
    for (QTableWidget *table : {window.currentTable(), window.listTable()}) {
        QAbstractItemDelegate *delegate = table->itemDelegate();
        std::unique_ptr<QWidget> name(
            delegate->createEditor(table->viewport(), {}, table->model()->index(0, 0)));
        EXPECT_NE(dynamic_cast<QLineEdit *>(name.get()), nullptr);
        for (int column = 1; column <= 5; ++column) {
            std::unique_ptr<QWidget> editor(
                delegate->createEditor(table->viewport(), {}, table->model()->index(0, column)));
            auto *spin = dynamic_cast<QDoubleSpinBox *>(editor.get());
            ASSERT_NE(spin, nullptr) << column;
            const C_range &r = ranges[column - 1];
            EXPECT_DOUBLE_EQ(spin->minimum(), r.minimum) << column;
            EXPECT_DOUBLE_EQ(spin->maximum(), r.maximum) << column;
            EXPECT_DOUBLE_EQ(spin->singleStep(), r.step) << column;
        }
    }
}

// An edited slant of the current style is typed in the angle unit and answered in radians; a
// list row keeps what was typed.
TEST_F(FontDocumentTest, EditsReachTheWindowsFields)
{
    C_font_document window(300, 80);
    edit(window.currentTable(), 0, 3, 30.0);
    edit(window.currentTable(), 0, 1, 7.5);
    edit(window.listTable(), 2, 3, 30.0);
    EXPECT_EQ(cell(window.currentTable(), 0, 3), "30.00");
    EXPECT_NEAR(window.value(0, 0, 3), 2 * slant15Degrees, 1e-6);
    EXPECT_DOUBLE_EQ(window.value(0, 0, 1), 7.5);
    EXPECT_DOUBLE_EQ(window.value(1, 2, 3), 30.0);
}

// 25 lines give the 20 rows; confirming writes the rows with a name back (here the empty line
// goes), and without a marked row the current style stays, its slant not turned twice.
TEST_F(FontSpecCommand, TwentyRowsOfTheFileAreShownAndTheNamedOnesWrittenBack)
{
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += (i == 1 ? std::string() : "f" + std::to_string(i) + " 3.00 1.00 0.00 0.20 1.00") +
                "\n";
    writeFile(text);
    std::vector<std::string> names;
    run([&names](C_font_document &window) {
        for (int row = 0; row < C_font_document::rowCount; ++row)
            names.push_back(window.fontName(1, row).c_str());
        window.verify();
    });
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names[1], "");
    EXPECT_EQ(names[19], "f19");
    std::string expected;
    for (int i = 0; i < 20; ++i)
        if (i != 1)
            expected += "f" + std::to_string(i) + " 3.00 1.00 0.00 0.20 1.00\n";
    EXPECT_EQ(fileText(path().c_str()), expected);
    EXPECT_STREQ(settings().getTextParams()->font.c_str(), "DIN1");
    EXPECT_FLOAT_EQ(settings().getTextParams()->slant, slant15Degrees);
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(FontSpecCommand, AMarkedRowBecomesTheTextStyleWithItsSlantInRadians)
{
    writeFile("std 2.50 1.00 0.00 0.20 1.00\nDejaVu Sans 5.00 0.80 30.00 0.30 1.50\n");
    settings().getTextParams()->text = "kept";
    run([](C_font_document &window) {
        window.rowBox(1)->click();
        window.verify();
    });
    const C_text_params &style = *settings().getTextParams();
    EXPECT_STREQ(style.font.c_str(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(style.height, 5.0f);
    EXPECT_FLOAT_EQ(style.widthFactor, 0.8f);
    EXPECT_FLOAT_EQ(style.slant, 2 * slant15Degrees);
    EXPECT_FLOAT_EQ(style.charAdvance, 0.3f);
    EXPECT_FLOAT_EQ(style.lineAdvance, 1.5f);
    EXPECT_STREQ(style.text.c_str(), "kept");
    EXPECT_EQ(fileText(path().c_str()),
              "std 2.50 1.00 0.00 0.20 1.00\nDejaVu Sans 5.00 0.80 30.00 0.30 1.50\n");
}

TEST_F(FontSpecCommand, ACancelledWindowChangesNeitherSettingsNorFile)
{
    const std::string text = "std 5.00 1.00 0.00 0.20 1.00\n";
    writeFile(text);
    run([](C_font_document &window) {
        window.rowBox(0)->click();
        window.setRowName(0, "other");
        window.no_verify();
    });
    EXPECT_STREQ(settings().getTextParams()->font.c_str(), "DIN1");
    EXPECT_FLOAT_EQ(settings().getTextParams()->height, 2.5f);
    EXPECT_EQ(fileText(path().c_str()), text);
}

// A marked row whose name is only blanks would make a style that cannot be stored: the settings
// keep theirs, the row is not written, and the user is told once.
TEST_F(FontSpecCommand, ANameThatWouldNotReadBackIsRefused)
{
    writeFile("std 5.00 1.00 0.00 0.20 1.00\n");
    run([](C_font_document &window) {
        window.setRowName(1, "  ");
        window.rowBox(1)->click();
        window.verify();
    });
    EXPECT_STREQ(settings().getTextParams()->font.c_str(), "DIN1");
    EXPECT_EQ(fileText(path().c_str()), "std 5.00 1.00 0.00 0.20 1.00\n");
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], C_message(1471).getText());
}

// The menu's entry opens the window; a height typed into the current table and confirmed is the
// text style's height.
class FontSpecMenuTest : public StartedProgramTest
{
};

TEST_F(FontSpecMenuTest, TheEntryOpensTheWindowAndAnEditedHeightIsStored)
{
    C_picture *entry = mainEntry(136, 0);
    ASSERT_NE(entry, nullptr);
    FontWindowAnswer answer([](C_font_document &window) {
        QTableWidget *table = window.currentTable();
        table->editItem(table->item(0, 1));
        auto *spin = table->viewport()->findChild<QDoubleSpinBox *>();
        ASSERT_NE(spin, nullptr);
        spin->setValue(7.5);
        // Return commits through a queued call, which runs before the user's next click.
        QTest::keyClick(spin, Qt::Key_Return);
        QCoreApplication::processEvents();
        for (QPushButton *button : window.findChildren<QPushButton *>())
            if (button->isDefault())
                button->click();
    });
    QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    EXPECT_TRUE(answer.answered);
    EXPECT_FLOAT_EQ(settings().getTextParams()->height, 7.5f);
    clearOverrideCursors();
}

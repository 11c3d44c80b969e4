#include "controller/function_table.h"
#include "support/started_program.h"
#include "ui/document_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int viewerFunction = 19;

class DocumentViewerTest : public StartedProgramTest
{
protected:
    void TearDown() override
    {
        for (C_document *window : documents())
            clickButton(*window, 1);
        deleteClosedWindows();
        StartedProgramTest::TearDown();
    }

    std::string writeFile(const char *name, const std::string &text)
    {
        const std::string path = (root / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The text list windows on the screen.
    static std::vector<C_document *> documents()
    {
        std::vector<C_document *> shown;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = dynamic_cast<C_document *>(widget); window && window->isVisible())
                shown.push_back(window);
        return shown;
    }
    static C_document *onlyDocument()
    {
        const std::vector<C_document *> shown = documents();
        EXPECT_EQ(shown.size(), 1u);
        return shown.size() == 1 ? shown[0] : nullptr;
    }
    static std::string line(const C_document &window, int n)
    {
        C_string text;
        window.getLine(n, text);
        return text.c_str();
    }
    // A left click on band button 1 (end) to 7 (to the end).
    static void clickButton(C_document &window, int button)
    {
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          QPoint((button - 1) * C_document::buttonWidth + 12, 13));
    }
    static void deleteClosedWindows()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int callViewer(int code, const char *text)
    {
        return program->getController().call(viewerFunction, code, text);
    }
};

// The entry "Dokument anzeigen" of the menu Extras asks for a file and lists it under a header
// that stays while the buttons and keys scroll the lines; its button "Ende" closes it. Asked
// again while it is open, it shows the same window.
TEST_F(DocumentViewerTest, UserReadsATextFileFromTheExtrasMenu)
{
    std::string text = "Anfang\tnach Tab\n";
    for (int n = 1; n < 100; ++n)
        text += "Zeile " + std::to_string(n) + "\n";
    const std::string path = writeFile("liesmich.txt", text);
    shell->answer(path);
    ASSERT_TRUE(clickFurtherEntry("extra", viewerFunction, 2));
    C_document *window = onlyDocument();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(shell->questions, std::vector<std::string>{"Name des Dokuments: "});
    EXPECT_EQ(window->geometry().topLeft(), QPoint(0, program->getWindow().toolWindowOffset() + 23));
    EXPECT_EQ(line(*window, 0), "Dokument: " + path + "     100 Zeilen");
    EXPECT_EQ(line(*window, 1), std::string(80, '_'));
    EXPECT_EQ(line(*window, 2), "Anfang  nach Tab");
    EXPECT_EQ(line(*window, 101), "Zeile 99");
    EXPECT_EQ(window->lastLine(), 101);
    EXPECT_EQ(window->headerLines(), 2);
    EXPECT_EQ(window->topLine(), 2);

    const int rows = window->visibleRows();
    ASSERT_GT(rows, 1);
    ASSERT_LT(rows, 100);
    clickButton(*window, 3);
    EXPECT_EQ(window->topLine(), 2 + rows / 2);
    QTest::keyClick(window, Qt::Key_End);
    EXPECT_EQ(window->topLine(), 102 - rows);
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(window->topLine(), 101 - rows);
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_EQ(window->topLine(), 2);
    EXPECT_EQ(line(*window, 0), "Dokument: " + path + "     100 Zeilen");

    ASSERT_TRUE(clickFurtherEntry("extra", viewerFunction, 2));
    EXPECT_EQ(onlyDocument(), window);
    EXPECT_EQ(shell->questions.size(), 1u);

    clickButton(*window, 1);
    deleteClosedWindows();
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(shell->unanswered(), 0u);
}

// The code's last digit is the tab width (8 for the codes 1 and 2, a single blank for 0); the
// tens say whether the text names the file (1) or it is asked for (2, and every code outside
// 10 to 29).
TEST_F(DocumentViewerTest, CodeChoosesTheFileAndTheTabWidth)
{
    const std::string path = writeFile("tabs.txt", "a\tb\n");
    struct C_case
    {
        int code;
        bool asks;
        const char *shown;
    };
    const C_case cases[] = {
        {1, false, "a       b"}, {2, true, "a       b"}, {25, true, "a    b"},
        {5, true, "a       b"},  {13, false, "a  b"},    {10, false, "a b"},
        {20, true, "a b"},
    };
    for (const C_case &c : cases) {
        if (c.asks)
            shell->answer(path);
        EXPECT_EQ(callViewer(c.code, c.asks ? "anderer.txt" : path.c_str()), 0);
        C_document *window = onlyDocument();
        ASSERT_NE(window, nullptr) << c.code;
        EXPECT_EQ(line(*window, 2), c.shown) << c.code;
        EXPECT_EQ(shell->unanswered(), 0u) << c.code;
        clickButton(*window, 1);
        deleteClosedWindows();
    }
}

// Lines end at LF, CR LF or a lone CR, and a last line without an end counts once; a file that
// cannot be read shows message 462 and no window.
TEST_F(DocumentViewerTest, HeaderCountsTheLinesOfTheFile)
{
    struct C_case
    {
        const char *text;
        std::vector<std::string> lines;
    };
    const C_case cases[] = {
        {"", {}},
        {"x\ny\r\nz", {"x", "y", "z"}},
        {"x\ry\n\n", {"x", "y", ""}},
    };
    for (const C_case &c : cases) {
        const std::string path = writeFile("text.txt", c.text);
        callViewer(1, path.c_str());
        C_document *window = onlyDocument();
        ASSERT_NE(window, nullptr) << c.text;
        EXPECT_EQ(line(*window, 0),
                  "Dokument: " + path + "     " + std::to_string(c.lines.size()) + " Zeilen");
        EXPECT_EQ(line(*window, 1), std::string(80, '_'));
        for (size_t n = 0; n < c.lines.size(); ++n)
            EXPECT_EQ(line(*window, int(n) + 2), c.lines[n]) << c.text;
        EXPECT_EQ(window->lastLine(), int(c.lines.size()) + 1) << c.text;
        clickButton(*window, 1);
        deleteClosedWindows();
    }

    EXPECT_EQ(callViewer(1, (root / "fehlt.txt").c_str()), 0);
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(shell->messages,
              std::vector<std::string>{"Das Dokument wurde nicht gefunden oder kann nicht "
                                       "gelesen werden"});
}

} // namespace

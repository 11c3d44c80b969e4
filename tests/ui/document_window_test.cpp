#include "foundation/system_function.h"
#include "support/error_trap.h"
#include "ui/document_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// An owner that records what its window tells it.
class C_recording_owner : public C_system_module
{
public:
    void closeDocument() override { ++closes; }
    void editFinished(int key) override { editKeys.push_back(key); }
    void documentInput(int code, int column, int line) override
    {
        inputs.emplace_back(code, column, line);
    }

    int closes = 0;
    std::vector<int> editKeys;
    std::vector<std::tuple<int, int, int>> inputs;
};

class DocumentWindowTest : public ::testing::Test
{
protected:
    void open(int columns, int rows, int capacity)
    {
        window = std::make_unique<C_document>(10, 10, columns, rows, capacity, &owner);
    }
    std::string line(int n) const
    {
        C_string text;
        EXPECT_EQ(window->getLine(n, text), 0) << n;
        return text.c_str();
    }
    // A left click on band button 1 (end) to 7 (to the end).
    void clickButton(int button)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          QPoint((button - 1) * C_document::buttonWidth + 12, 13));
    }
    // A click of the button on the middle of the body cell (column, row).
    void clickCell(Qt::MouseButton button, int column, int row)
    {
        const int x = window->textLeft() + column * window->characterWidth() +
                      window->characterWidth() / 2;
        const int y = window->textTop() + row * window->lineHeight() + window->lineHeight() / 2;
        QTest::mouseClick(window.get(), button, {}, QPoint(x, y));
    }

    C_recording_owner owner;
    std::unique_ptr<C_document> window;
};

TEST_F(DocumentWindowTest, PutTextCutsOrFillsTheLineAtTheColumn)
{
    open(40, 10, 20);
    EXPECT_EQ(owner.getDocument(), window.get());
    window->putText(10, 5, "abc");
    window->putText(0, 6, "abcdefghijklmnopqrst");
    window->putText(10, 6, "XYZ");
    window->putText(0, 20, "outside");
    window->putText(0, -1, "outside");
    EXPECT_EQ(line(5), "          abc");
    EXPECT_EQ(line(6), "abcdefghijXYZ");
    EXPECT_EQ(window->lastLine(), 6);
    C_string text;
    EXPECT_EQ(window->getLine(20, text), 1);
    EXPECT_EQ(window->getLine(-1, text), 1);
    window.reset();
    EXPECT_EQ(owner.getDocument(), nullptr);
}

TEST_F(DocumentWindowTest, FewerThanOneRowIsAnInternalError)
{
    EXPECT_INTERNAL_ERROR(C_document(0, 0, 10, 0, 5, &owner), "C_document::C_document", 21);
    EXPECT_EQ(owner.getDocument(), nullptr);
}

// The header stays while the body scrolls by half its rows, never past the last line written;
// the buttons and the keys scroll alike.
TEST_F(DocumentWindowTest, BodyScrollsUnderTheHeaderUpToTheLastLine)
{
    open(40, 10, 100);
    for (int n = 0; n < 30; ++n)
        window->putText(0, n, ("line " + std::to_string(n)).c_str());
    EXPECT_EQ(window->setHeaderLines(10), 1);
    ASSERT_EQ(window->setHeaderLines(2), 0);
    ASSERT_EQ(window->visibleRows(), 8);
    EXPECT_EQ(window->topLine(), 2);

    clickButton(3);
    EXPECT_EQ(window->topLine(), 6);
    for (int i = 0; i < 10; ++i)
        clickButton(3);
    EXPECT_EQ(window->topLine(), 22);   // lines 22 to 29 fill the body
    clickButton(4);
    EXPECT_EQ(window->topLine(), 18);
    clickButton(6);
    EXPECT_EQ(window->topLine(), 2);
    clickButton(7);
    EXPECT_EQ(window->topLine(), 22);

    QTest::keyClick(window.get(), Qt::Key_Home);
    EXPECT_EQ(window->topLine(), 2);
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(window->topLine(), 3);
    QTest::keyClick(window.get(), Qt::Key_PageDown);
    EXPECT_EQ(window->topLine(), 7);
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    QTest::keyClick(window.get(), Qt::Key_Up);
    EXPECT_EQ(window->topLine(), 2);
    QTest::keyClick(window.get(), Qt::Key_End);
    EXPECT_EQ(window->topLine(), 22);

    // A click on a body line names the line and column in the document; on the header, the
    // header row.
    clickCell(Qt::RightButton, 3, 1);
    QTest::mouseClick(window.get(), Qt::MiddleButton, {},
                      QPoint(window->textLeft() + 1, window->textTop() - window->lineHeight() / 2));
    clickButton(1);
    using T_input = std::tuple<int, int, int>;
    EXPECT_EQ(owner.inputs, (std::vector<T_input>{{1001, 3, 23}, {1003, 0, 1}}));
    EXPECT_EQ(owner.closes, 1);
}

TEST_F(DocumentWindowTest, ScrollingRightStopsWhenTheLongestShownLineFits)
{
    open(20, 5, 10);
    window->putText(0, 0, "short");
    clickButton(5);
    EXPECT_EQ(window->firstColumn(), 0);
    const int columns = window->visibleColumns();
    window->putText(0, 1, std::string(size_t(columns) + 7, 'x').c_str());
    clickButton(5);
    EXPECT_EQ(window->firstColumn(), 7);
    QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_EQ(window->firstColumn(), 6);
    clickButton(2);
    EXPECT_EQ(window->firstColumn(), 0);
}

// A line edit takes at most its maximum of characters, Backspace takes one back, and Return
// ends it: the typed text goes into the target and the owner hears the key.
TEST_F(DocumentWindowTest, LineEditTakesUpToItsMaximumUntilReturn)
{
    open(40, 10, 10);
    window->putText(0, 4, "abcdefg");
    C_string target("old");
    window->startEdit(3, 4, 2, &target);
    EXPECT_TRUE(window->isEditing());
    EXPECT_EQ(line(4), "abc");
    QTest::keyClicks(window.get(), "xyz");
    EXPECT_EQ(line(4), "abcxy");
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    QTest::keyClick(window.get(), Qt::Key_End);   // a key without a character ends nothing
    EXPECT_EQ(line(4), "abcx");
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_FALSE(window->isEditing());
    EXPECT_STREQ(target.c_str(), "x");
    EXPECT_EQ(owner.editKeys, std::vector<int>{13});
    EXPECT_TRUE(owner.inputs.empty());
}

// The window's close box asks the owner; closing it through the owner deletes it once the
// event is over.
TEST_F(DocumentWindowTest, ClosedWindowGoesOnceItsEventIsOver)
{
    C_recording_owner closer;
    auto *shown = new C_document(0, 0, 10, 3, 5, &closer);
    shown->close();
    EXPECT_EQ(closer.closes, 1);
    EXPECT_TRUE(shown->isVisible());
    closeDocumentWindow(closer);
    EXPECT_EQ(closer.getDocument(), nullptr);
    EXPECT_FALSE(shown->isVisible());
    QPointer<C_document> watched(shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

} // namespace

#include "database/database.h"
#include "dimension/dimension.h"
#include "platform/folders.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/image_pixels.h"
#include "support/modal_dialogs.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"
#include "ui/info_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// A horizontal dimension measured from pixel (150, 250) to (350, 250) with its line on row 200,
// in a view of 100 x 60 units, so that its text stands some 20 pixels high.
class DimensionEditTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        canvas()->setWindow(C_box(0, 0, 100, 60), 1);
        C_geometric *none = nullptr;
        dimension = new CDIMENSION(none, none, world(150, 250), world(350, 250), world(250, 200));
        currentDatabase()->add(dimension);
        redraw();
    }

    C_point world(int x, int y) { return canvas()->pixelToWorld(x, y); }
    void redraw() { currentDatabase()->redrawAll(canvas()); }
    // Pixels drawn in the rectangle of the canvas.
    int drawnIn(const QRect &area)
    {
        const QImage shown = canvas()->backBuffer().copy(area);
        return pixelsOtherThan(shown, program->getWindow().colours().background);
    }
    // Opens the menu "Bearbeiten" and clicks the entry of the command.
    void startCommand(int module, int command)
    {
        ASSERT_TRUE(clickFurtherEntry("bearb", module, command)) << command;
    }
    // Picks the dimension at its first measured point.
    void pickDimension() { clickCanvas(150, 250); }
    const C_dim_record &record() { return dimension->getRecord(); }
    C_point textPoint()
    {
        C_point p;
        dimension->getTextPoint(p);
        return p;
    }
    void whenDialogShows(std::function<void(QDialog &)> act)
    {
        ::whenDialogShows(&program->getWindow(), std::move(act));
    }

    CDIMENSION *dimension = nullptr;
};

// "Maßtext verschieben": the dimension is picked and a second click places its text there, on the
// dimension line's direction at the new distance; the drawing shows it there.
TEST_F(DimensionEditTest, MovingTheTextPlacesItAtTheSecondPoint)
{
    const QRect newPlace(290, 110, 60, 35);
    EXPECT_EQ(drawnIn(newPlace), 0);
    const C_dim_record before = record();
    startCommand(20, 115);
    pickDimension();
    clickCanvas(320, 130);

    EXPECT_NEAR(textPoint().x, world(320, 130).x, dimension->getTextWidth() / 2);
    EXPECT_NE(record().dtd, before.dtd);
    EXPECT_DOUBLE_EQ(record().lld, before.lld);
    EXPECT_EQ(currentDatabase()->countElements(), 2);
    redraw();
    EXPECT_GT(drawnIn(newPlace), 0);
    EXPECT_TRUE(shell->messages.empty());
}

// "Maßlinie verschieben": the second click is where the dimension line runs now; the text goes
// with it.
TEST_F(DimensionEditTest, MovingTheLineRunsItThroughTheSecondPoint)
{
    const QRect newRow(200, 118, 100, 5);
    EXPECT_EQ(drawnIn(newRow), 0);
    startCommand(20, 88);
    pickDimension();
    clickCanvas(250, 120);

    C_point linePoint;
    dimension->getLinePoint(linePoint, 1);
    EXPECT_NEAR(linePoint.y, world(250, 120).y, 1e-6);
    EXPECT_LT(std::abs(textPoint().y - linePoint.y), 3 * record().height);
    EXPECT_EQ(currentDatabase()->countElements(), 2);
    redraw();
    EXPECT_GT(drawnIn(newRow), 0);
    EXPECT_TRUE(shell->messages.empty());
}

// Both moves leave a dimension on a layer that cannot be edited as it was, with message 23.
TEST_F(DimensionEditTest, MovesLeaveADimensionOnALockedLayer)
{
    dimension->setLayer(5);
    settings().getLayerTable().relockAll();
    settings().getLayerTable().setDisplayOnly(5);
    for (int command : {88, 115}) {
        const C_dim_record before = record();
        startCommand(20, command);
        pickDimension();
        clickCanvas(300, 120);
        EXPECT_DOUBLE_EQ(record().lld, before.lld) << command;
        EXPECT_DOUBLE_EQ(record().dtd, before.dtd) << command;
        EXPECT_DOUBLE_EQ(record().pct, before.pct) << command;
        ASSERT_EQ(shell->messages.size(), 1u) << command;
        EXPECT_EQ(shell->messages.back(), std::string(C_message(23).getText()));
        shell->messages.clear();
    }
}

// "Maß auf Bemaßungsstil": the dimension takes the style's text height and asks for its text,
// proposing the measured value; the typed text stands in the drawing.
TEST_F(DimensionEditTest, TakingTheStyleAgainAsksForTheText)
{
    settings().getDimStyle()->height = 5.0f;
    shell->answer("42");
    shell->no();
    startCommand(20, 86);
    pickDimension();

    EXPECT_STREQ(record().text.c_str(), "42");
    EXPECT_FLOAT_EQ(record().height, 5.0f);
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(shell->messages.empty());
}

// "Maßtexte aus": the dimension's text is gone from the record and from the drawing, and stays
// gone when the dimension is measured again.
TEST_F(DimensionEditTest, ClearingTheTextsLeavesTheDimensionWithoutText)
{
    const QRect textArea(200, 170, 100, 28);
    EXPECT_GT(drawnIn(textArea), 0);
    startCommand(20, 85);
    pickDimension();

    EXPECT_STREQ(record().text.c_str(), "");
    dimension->updateValueText();
    EXPECT_STREQ(record().text.c_str(), "");
    redraw();
    EXPECT_EQ(drawnIn(textArea), 0);
}

// "Maßpfeile vom Stil": the dimension's arrow ends become those of the style.
TEST_F(DimensionEditTest, TheArrowsOfTheStyle)
{
    settings().getDimStyle()->arrowType = 4;
    ASSERT_NE(record().arrowType, 4);
    startCommand(20, 292);
    pickDimension();
    EXPECT_EQ(record().arrowType, 4);
}

// "Maß bearbeiten": the dialog shows the dimension's height; a typed height and another arrow end
// are the dimension's once confirmed, and the taller text shows.
TEST_F(DimensionEditTest, TheDialogChangesHeightAndArrows)
{
    const QRect aboveText(200, 150, 100, 20);
    const int drawnBefore = drawnIn(aboveText);
    QString title;
    double shownHeight = 0;
    whenDialogShows([&](QDialog &dialog) {
        auto &form = dynamic_cast<DimensionInfoDialog &>(dialog);
        title = form.windowTitle();
        shownHeight = form.number(0);
        QLineEdit *height = form.findChildren<QLineEdit *>().front();
        height->selectAll();
        QTest::keyClicks(height, "5", Qt::NoModifier, keyDelay);
        form.setComboIndex(0, 1);
        clickButton(form, QStringLiteral("OK"));
    });
    startCommand(20, 216);
    pickDimension();

    EXPECT_EQ(title, QString::fromLatin1(C_message(955).getText()));
    EXPECT_DOUBLE_EQ(shownHeight, 2.5);
    EXPECT_FLOAT_EQ(record().height, 5.0f);
    EXPECT_EQ(record().arrowType, 4);
    redraw();
    EXPECT_GT(drawnIn(aboveText), drawnBefore);
}

// The dialog's own rules: six decimals shown, a decimal comma read, the decimals box held to 10,
// the choice lists' items from the catalogue, and Tab down the left block, then the right one.
TEST_F(DimensionEditTest, TheDialogShowsAndReadsItsInputs)
{
    DimensionInfoDialog form(&program->getWindow());
    form.setNumber(0, 3.5);
    EXPECT_EQ(form.findChildren<QLineEdit *>().front()->text(), QStringLiteral("3.500000"));
    form.setText(1, "3,5");
    EXPECT_DOUBLE_EQ(form.number(1), 3.5);
    form.setSpinValue(0, 12);
    EXPECT_EQ(form.spinValue(0), 10);
    form.setComboIndex(1, 2);
    const QList<QComboBox *> lists = form.findChildren<QComboBox *>();
    ASSERT_EQ(lists.size(), 3);
    EXPECT_EQ(lists[1]->currentText(), QString::fromLatin1(C_message(1261).getText()));

    QStringList order;
    QWidget *first = form.findChildren<QLineEdit *>().front();
    QWidget *at = first;
    for (int i = 0; i < 8; ++i, at = at->nextInFocusChain()) {
        // The editors inside the boxes and lists take no place of their own.
        while (!(at->focusPolicy() & Qt::TabFocus) ||
               qobject_cast<QAbstractSpinBox *>(at->parentWidget()) ||
               qobject_cast<QComboBox *>(at->parentWidget()))
            at = at->nextInFocusChain();
        order << at->metaObject()->className();
    }
    EXPECT_EQ(order, (QStringList{"QLineEdit", "QLineEdit", "QLineEdit", "QSpinBox", "QComboBox",
                                  "QComboBox", "QComboBox", "QSpinBox"}));
}

// "Maße der Auswahl löschen" deletes the selected dimensions after its question; "Maßpfeile der
// Auswahl" gives them the style's arrows.
TEST_F(DimensionEditTest, FunctionsOnTheSelectedDimensions)
{
    currentDatabase()->addToTmpList(dimension);
    settings().getDimStyle()->arrowType = 8;
    startCommand(78, 0);
    EXPECT_EQ(record().arrowType, 8);

    shell->yes();
    startCommand(129, 0);
    EXPECT_EQ(currentDatabase()->countElements(), 1);
    EXPECT_EQ(shell->unanswered(), 0u);
}

// "Maße prüfen" on a drawing whose dimensions are no NC dimensions: the report says that every
// NC dimension has its point, in the text box and in check_dims.txt of the temporary folder.
TEST_F(DimensionEditTest, TheDimensionCheckReportsNoFault)
{
    startCommand(125, 0);

    const std::string expected = std::string("\n") + C_message(1189).getText() + "\n\n" +
                                 C_message(1190).getText() + "\n";
    ASSERT_EQ(shell->textBoxes.size(), 1u);
    EXPECT_EQ(shell->textBoxes[0].text, expected);
    EXPECT_EQ(shell->textBoxes[0].height, 210);
    C_string written;
    ASSERT_EQ(written.loadFile((std::string(tempFolder().c_str()) + "/check_dims.txt").c_str()),
              1);
    // The file is written with the line ends of the program's text files, CR LF.
    std::string lines = written.c_str();
    std::erase(lines, '\r');
    EXPECT_EQ(lines, expected);
}

} // namespace

#include "database/database.h"
#include "database/plane.h"
#include "elements/line.h"
#include "elements/spline.h"
#include "support/modal_dialogs.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"
#include "ui/info_dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class InfoMenuTest : public StartedProgramTest
{
protected:
    // Opens the menu Extras and clicks the entry of the command.
    void clickExtraEntry(int command)
    {
        openFurtherMenu("extra");
        C_picture *entry = furtherEntry(20, command);
        ASSERT_NE(entry, nullptr) << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
    void whenDialogShows(std::function<void(QDialog &)> act)
    {
        ::whenDialogShows(&program->getWindow(), std::move(act));
    }
};

// The input of the spline form's row (2 line type, 3 colour, 4 pen, 5 scale, 6 layer).
template <class Input> Input *splineInput(QDialog &dialog, int row)
{
    auto *grid = static_cast<QGridLayout *>(dialog.layout()->itemAt(0)->layout());
    QLayoutItem *item = grid->itemAtPosition(row, 2);
    return item ? qobject_cast<Input *>(item->widget()) : nullptr;
}

// What the user reads in the spline form, top to bottom, and the heading.
struct C_spline_form_values
{
    QString heading;
    int lineType = -1, colour = -1, pen = -1;
    QString scale;
    int layer = -1;
};

C_spline_form_values readSplineForm(QDialog &dialog)
{
    auto *grid = static_cast<QGridLayout *>(dialog.layout()->itemAt(0)->layout());
    C_spline_form_values values;
    values.heading = qobject_cast<QLabel *>(grid->itemAtPosition(1, 2)->widget())->text();
    values.lineType = splineInput<QSpinBox>(dialog, 2)->value();
    values.colour = splineInput<QSpinBox>(dialog, 3)->value();
    values.pen = splineInput<QSpinBox>(dialog, 4)->value();
    values.scale = splineInput<QLineEdit>(dialog, 5)->text();
    values.layer = splineInput<QSpinBox>(dialog, 6)->value();
    return values;
}

// Replaces the box's number by the one the user types.
void typeInto(QSpinBox *box, const char *number)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromLatin1(number));
}

// The entry "Element-Info" shows a picked line in the dialog "Info": its ends, direction and
// length beside its attributes. A new length typed there moves the first end along the line.
TEST_F(InfoMenuTest, ElementInfoShowsAPickedLineAndTakesANewLength)
{
    const C_point p1 = canvas()->pixelToWorld(200, 200);
    const C_point p2 = canvas()->pixelToWorld(300, 200);
    auto *line = new CLINE(p1, p2);
    line->setPen(4);
    currentDatabase()->add(line);
    const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
    QString title;
    QPoint place;
    int widest = 0;
    double shown[7] = {};
    int pen = 0;
    whenDialogShows([&](QDialog &dialog) {
        auto &form = dynamic_cast<ElementInfoDialog &>(dialog);
        title = form.windowTitle();
        place = form.pos();
        widest = form.maximumWidth();
        for (int field = 1; field <= 6; ++field)
            shown[field] = form.number(field);
        pen = form.spinValue(2);
        for (QLineEdit *field : form.findChildren<QLineEdit *>()) {
            if (field->isVisible()) {
                EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()),
                          field->contentsRect().width())
                    << field->text().toStdString();
            }
        }
        form.setText(6, "2*4");
        clickButton(form, QStringLiteral("OK"));
    });
    clickExtraEntry(71);
    clickCanvas(250, 200);

    EXPECT_EQ(title, QStringLiteral("Info"));
    EXPECT_EQ(place, QPoint(90, program->getWindow().getGeometry().panelThickness + 50));
    EXPECT_EQ(widest, 340);
    EXPECT_NEAR(shown[1], p2.x, 1e-6);
    EXPECT_NEAR(shown[2], p2.y, 1e-6);
    EXPECT_NEAR(shown[3], p1.x, 1e-6);
    EXPECT_NEAR(shown[4], p1.y, 1e-6);
    EXPECT_NEAR(shown[5], 180.0, 1e-6);
    EXPECT_NEAR(shown[6], length, 1e-6);
    EXPECT_EQ(pen, 4);
    const C_line_geometry &g = line->getGeometry();
    EXPECT_NEAR(g.p2.x, p2.x, 1e-6);
    EXPECT_NEAR(g.p2.y, p2.y, 1e-6);
    EXPECT_NEAR(g.p1.x, p2.x - 8.0, 1e-6);
    EXPECT_NEAR(g.p1.y, p2.y, 1e-6);
    EXPECT_EQ(shell->unanswered(), 0u);
}

// A spline picked with "Element-Info" shows its attribute block: the user changes the colour and
// the layer and confirms, and the spline has them; a second time the user changes them again but
// cancels, and the spline keeps what it had.
TEST_F(InfoMenuTest, ElementInfoShowsAPickedSplinesAttributesAndTakesThemOnConfirm)
{
    auto *spline = new C_spline;
    for (const QPoint &pixel : {QPoint(150, 250), QPoint(250, 150), QPoint(350, 250)})
        spline->appendPoint(canvas()->pixelToWorld(pixel.x(), pixel.y()));
    spline->interpolation();
    spline->setLineType(2);
    spline->setColor(3);
    spline->setPen(4);
    spline->setScale(0.5);
    spline->setLayer(7);
    currentDatabase()->add(spline);
    const QPoint onCurve = canvas()->worldToPixel(spline->pointAt(0.5, 0));

    C_spline_form_values shown;
    QString title;
    int widest = 0;
    whenDialogShows([&](QDialog &dialog) {
        shown = readSplineForm(dialog);
        title = dialog.windowTitle();
        widest = dialog.maximumWidth();
        typeInto(splineInput<QSpinBox>(dialog, 3), "9");
        typeInto(splineInput<QSpinBox>(dialog, 6), "12");
        clickButton(dialog, QStringLiteral("OK"));
    });
    clickExtraEntry(71);
    clickCanvas(onCurve.x(), onCurve.y());

    EXPECT_EQ(title, QStringLiteral("Info"));
    EXPECT_EQ(widest, 170);
    EXPECT_EQ(shown.heading, QStringLiteral("Spline: "));
    EXPECT_EQ(shown.lineType, 2);
    EXPECT_EQ(shown.colour, 4);
    EXPECT_EQ(shown.pen, 4);
    EXPECT_EQ(shown.scale, QStringLiteral("2.000000"));
    EXPECT_EQ(shown.layer, 7);
    EXPECT_EQ(spline->getColor(), 8);
    EXPECT_EQ(spline->getLayer(), 12);
    EXPECT_EQ(spline->getLineType(), 2);
    EXPECT_EQ(spline->getPen(), 4);
    EXPECT_EQ(spline->getScale(), 0.5);

    whenDialogShows([&](QDialog &dialog) {
        shown = readSplineForm(dialog);
        typeInto(splineInput<QSpinBox>(dialog, 3), "2");
        typeInto(splineInput<QSpinBox>(dialog, 6), "3");
        clickButton(dialog, QStringLiteral("Abbrechen"));
    });
    clickExtraEntry(71);
    clickCanvas(onCurve.x(), onCurve.y());

    EXPECT_EQ(shown.colour, 9);
    EXPECT_EQ(shown.layer, 12);
    EXPECT_EQ(spline->getColor(), 8);
    EXPECT_EQ(spline->getLayer(), 12);
    EXPECT_EQ(shell->unanswered(), 0u);
}

// The entry "Info Fläche" shows a picked filled area's fill colour and layer; cancelled, the
// area stays as it was.
TEST_F(InfoMenuTest, FilledAreaInfoShowsFillColourAndLayer)
{
    const C_point corners[] = {canvas()->pixelToWorld(150, 300), canvas()->pixelToWorld(350, 300),
                               canvas()->pixelToWorld(350, 150), canvas()->pixelToWorld(150, 150)};
    C_element_list outline;
    for (int i = 0; i < 4; ++i)
        outline.append(new CLINE(corners[i], corners[(i + 1) % 4]));
    auto *plane = new C_plane(outline);
    plane->setFillColor(2);
    plane->setLayer(3);
    currentDatabase()->add(plane);
    int colour = 0, layer = 0;
    whenDialogShows([&](QDialog &dialog) {
        auto &form = dynamic_cast<ContourInfoDialog &>(dialog);
        colour = form.spinValue(1);
        layer = form.spinValue(2);
        form.setSpinValue(1, 5);
        clickButton(form, QStringLiteral("Abbrechen"));
    });
    clickExtraEntry(167);
    clickCanvas(250, 299);

    EXPECT_EQ(colour, 2);
    EXPECT_EQ(layer, 3);
    EXPECT_EQ(plane->getFillColor(), 2);
}

} // namespace

/*
 * Builds the info forms without showing them and checks their labels, inputs, value ranges and tab
 * order as a user would meet them. The tests address widgets by grid row and column through cell()
 * and labelText(), while values go in and out through the forms' own numbered fields and boxes, so
 * a shifted row or a renumbered box makes the two disagree. Most wording is compared with German
 * literals, the rest with the message catalogue. Each test makes its own dialogs and shares
 * nothing but the label arrays and the application.
 */
#include "ui/info_dialogs.h"

#include "settings/messages.h"
#include "surfaces/qt_strings.h"
#include "surfaces/surface_host.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Message numbers in row order: entry i labels row i + 1, the first being the heading. The forms
// get the count separately from the array, so the 3, 7 or 11 passed below has to match the array's
// length.
const int16_t lineLabels[] = {294, 301, 302, 303, 304, 134, 133};
const int16_t hatchLabels[] = {359, 360, 361};
const int16_t textLabels[] = {300, 301, 302, 322, 325, 326, 327, 328, 331, 329, 620};

// The widget in the cell of the value grid (the dialog's upper layout); null when it is empty.
QWidget *cell(QDialog &dialog, int row, int column)
{
    // The cast is unchecked, so the value grid has to remain the first item of the dialog's
    // layout.
    auto *grid = static_cast<QGridLayout *>(dialog.layout()->itemAt(0)->layout());
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

QString labelText(QDialog &dialog, int row, int column)
{
    // An empty cell and a cell holding some other widget both give a null string, so tests that
    // expect nothing in a place ask cell() for null instead.
    auto *label = qobject_cast<QLabel *>(cell(dialog, row, column));
    return label ? label->text() : QString();
}

// The inputs the user reaches, in the order Tab goes through them.
std::vector<QWidget *> inputsInTabOrder(QDialog &dialog)
{
    std::vector<QWidget *> inputs;
    // Qt's default tab order follows the order in which widgets were made, and children() lists
    // them in that order too. Just direct children are visited, so the line edit inside a spin box
    // is not counted as an input of its own. isHidden() is used because the children of a dialog
    // that is not shown are never visible, yet count as hidden only when hidden themselves.
    for (QObject *child : dialog.children()) {
        auto *input = qobject_cast<QWidget *>(child);
        if (input && !input->isHidden() &&
            (qobject_cast<QLineEdit *>(input) || qobject_cast<QSpinBox *>(input)))
            inputs.push_back(input);
    }
    return inputs;
}

class InfoDialogsTest : public ::testing::Test
{
protected:
    // Override cursors belong to the application, not to a dialog, and would otherwise carry over
    // into the next test.
    void TearDown() override { clearOverrideCursors(); }
};

// The attribute block sits beside the value rows from row 2: line type, colour, pen, the scale
// (named by the scale's side of 1, left out with 3 labels) and the layer.
TEST_F(InfoDialogsTest, AttributeBlockRowsFollowTheLabelCountAndScale)
{
    struct Case
    {
        int count;
        const int16_t *labels;
        double scale;
        QString scaleLabel;
        int layerRow;
    };
    // With 3 labels there is no scale row, so the layer moves up from row 6 to row 5. A scale of
    // exactly 1 still reads 1:n.
    const Case cases[] = {
        {3, hatchLabels, 1.0, QString(), 5},
        {7, lineLabels, 1.0, QStringLiteral("Maßstab (1:n): "), 6},
        {7, lineLabels, 0.5, QStringLiteral("Maßstab (n:1): "), 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        ElementInfoDialog dialog(nullptr, c.count, c.labels, c.scale);
        EXPECT_EQ(labelText(dialog, 2, 4), QStringLiteral("Linienart: "));
        EXPECT_EQ(labelText(dialog, 3, 4), QStringLiteral("Farbe: "));
        EXPECT_EQ(labelText(dialog, 4, 4), QStringLiteral("Stift: "));
        EXPECT_EQ(labelText(dialog, c.layerRow, 4), QStringLiteral("Layer: "));
        EXPECT_NE(qobject_cast<QSpinBox *>(cell(dialog, c.layerRow, 5)), nullptr);
        // The layer closes the block, so the row below it has to be empty.
        EXPECT_EQ(cell(dialog, c.layerRow + 1, 4), nullptr);
        if (!c.scaleLabel.isEmpty()) {
            EXPECT_EQ(labelText(dialog, 5, 4), c.scaleLabel);
            EXPECT_NE(qobject_cast<QLineEdit *>(cell(dialog, 5, 5)), nullptr);
        }
        // The heading stands in column 2 and the other labels in column 1; with 7 labels the last
        // one, message 133, is in row 7. Catalogue text is CP1252 and has to be converted before
        // it is compared.
        EXPECT_EQ(labelText(dialog, 1, 2), fromCp1252(C_message(c.labels[0]).getText()) + ": ");
        EXPECT_EQ(labelText(dialog, c.count, 1),
                  fromCp1252(C_message(c.labels[c.count - 1]).getText()) + ": ");
    }
}

// Row 10 of a text's form holds the text mode (0 to 2) in spin box 9, and field 10 the font name
// in row 11; field 9 exists but is not shown.
TEST_F(InfoDialogsTest, TextFormHoldsTheModeBoxAndTheFontField)
{
    ElementInfoDialog dialog(nullptr, 11, textLabels, 1.0);
    auto *mode = qobject_cast<QSpinBox *>(cell(dialog, 10, 2));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->minimum(), 0);
    EXPECT_EQ(mode->maximum(), 2);
    // 5 lies above the maximum and is clamped to 2, which also proves that box 9 is the one in row
    // 10.
    dialog.setSpinValue(9, 5);
    EXPECT_EQ(mode->value(), 2);
    dialog.setText(10, "DIN1");
    auto *font = qobject_cast<QLineEdit *>(cell(dialog, 11, 2));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->text(), QStringLiteral("DIN1"));
    dialog.setText(9, "hidden");
    for (QWidget *input : inputsInTabOrder(dialog)) {
        if (auto *field = qobject_cast<QLineEdit *>(input)) {
            EXPECT_NE(field->text(), QStringLiteral("hidden"));
        }
    }
}

TEST_F(InfoDialogsTest, FieldsReadFormulasAndWriteSixDecimals)
{
    ElementInfoDialog dialog(nullptr, 7, lineLabels, 1.0);
    struct Case
    {
        const char *typed;
        double value;
    };
    // A comma is taken as the decimal sign, and products and sums are worked out: 2*3+1 gives 7.
    const Case cases[] = {{"2,5", 2.5}, {"2*3+1", 7.0}, {"-0.25", -0.25}};
    for (const Case &c : cases) {
        dialog.setText(1, c.typed);
        EXPECT_DOUBLE_EQ(dialog.number(1), c.value) << c.typed;
    }
    dialog.setNumber(2, 1.0 / 3);
    EXPECT_EQ(dialog.text(2), C_string("0.333333"));
    dialog.setNumber(2, 2.5);
    EXPECT_EQ(dialog.text(2), C_string("2.500000"));
    // Out-of-range values are pulled to the nearest limit instead of being refused.
    dialog.setSpinValue(4, 300);
    EXPECT_EQ(dialog.spinValue(4), 254);
    dialog.setSpinValue(1, 0);
    EXPECT_EQ(dialog.spinValue(1), 1);
}

TEST_F(InfoDialogsTest, TabRunsDownTheValueRowsThenThroughTheAttributes)
{
    ElementInfoDialog dialog(nullptr, 7, lineLabels, 1.0);
    // Six value inputs come first, then five attributes. The comparison is by pointer, so an empty
    // cell in the expected list fails as well.
    std::vector<QWidget *> expected;
    for (int row = 2; row <= 7; ++row)
        expected.push_back(cell(dialog, row, 2));
    for (int row = 2; row <= 6; ++row)
        expected.push_back(cell(dialog, row, 5));
    EXPECT_EQ(inputsInTabOrder(dialog), expected);
}

// The spline form is the attribute block alone under its heading: labels in column 1, inputs in
// column 2 from row 2 down, the scale row named for the scale's side of 1.
TEST_F(InfoDialogsTest, SplineFormHoldsTheAttributeBlockAlone)
{
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        SplineInfoDialog dialog(nullptr, scale);
        EXPECT_EQ(labelText(dialog, 1, 2), QStringLiteral("Spline: "));
        const QString labels[] = {QStringLiteral("Linienart: "), QStringLiteral("Farbe: "),
                                  QStringLiteral("Stift: "),
                                  scale < 1.0 ? QStringLiteral("Maßstab (n:1): ")
                                              : QStringLiteral("Maßstab (1:n): "),
                                  QStringLiteral("Layer: ")};
        std::vector<QWidget *> inputs;
        for (int row = 2; row <= 6; ++row) {
            EXPECT_EQ(labelText(dialog, row, 1), labels[row - 2]);
            inputs.push_back(cell(dialog, row, 2));
        }
        EXPECT_EQ(cell(dialog, 7, 1), nullptr);
        EXPECT_EQ(inputsInTabOrder(dialog), inputs);
        EXPECT_NE(qobject_cast<QLineEdit *>(inputs[3]), nullptr);
    }
}

// Beside its box the line type shows its ISO 128 name and the pen its line width from the pen
// table, following the value as it changes; in both forms.
TEST_F(InfoDialogsTest, TheLineTypeAndThePenAreNamedBesideTheirBoxes)
{
    ElementInfoDialog element(nullptr, 7, lineLabels, 1.0);
    SplineInfoDialog spline(nullptr, 1.0);
    // Each form's setter is wrapped in a function so that one loop can drive both. The lambdas
    // hold references, so the dialogs must outlive this table. The name stands one column right of
    // the input: 6 beside 5, 3 beside 2.
    const struct
    {
        QDialog *dialog;
        std::function<void(int, int)> setSpinValue;
        int nameColumn;
    } forms[] = {{&element, [&](int box, int value) { element.setSpinValue(box, value); }, 6},
                 {&spline, [&](int box, int value) { spline.setSpinValue(box, value); }, 3}};
    // All cases run on the same dialog, so a name set once and not updated would fail. Line type
    // 12 shows the general wording with its number.
    const struct
    {
        int box;
        int value;
        QString name;
    } cases[] = {{0, 0, QStringLiteral("Volllinie")},
                 {0, 1, QStringLiteral("Strichlinie")},
                 {0, 2, QStringLiteral("Strichpunktlinie")},
                 {0, 3, QStringLiteral("Bruchlinie")},
                 {0, 61, QStringLiteral("Strich-Zweipunktlinie")},
                 {0, 12, QStringLiteral("Bibliothekslinienart 12")},
                 {2, 1, QStringLiteral("0,18 mm")},
                 {2, 3, QStringLiteral("0,35 mm")},
                 {2, 4, QStringLiteral("0,50 mm")}};
    for (const auto &f : forms) {
        for (const auto &c : cases) {
            f.setSpinValue(c.box, c.value);
            // the line type in row 2, the pen in row 4
            EXPECT_EQ(labelText(*f.dialog, c.box == 0 ? 2 : 4, f.nameColumn), c.name)
                << f.nameColumn << ' ' << c.box << ' ' << c.value;
        }
    }
}

TEST_F(InfoDialogsTest, SplineFormKeepsItsBoxesInRangeAndReadsTheScaleAsAFormula)
{
    SplineInfoDialog dialog(nullptr, 1.0);
    // Index 3 is missing because the scale is a text field, not a spin box; it is tested below
    // through setNumber() and number().
    const struct
    {
        int box;
        int set;
        int shown;
    } cases[] = {{0, 62, 61}, {0, -1, 0}, {1, 21, 20}, {2, 0, 1}, {4, 300, 254}};
    for (const auto &c : cases) {
        dialog.setSpinValue(c.box, c.set);
        EXPECT_EQ(dialog.spinValue(c.box), c.shown) << c.box << ' ' << c.set;
    }
    dialog.setNumber(3, 1.0 / 3);
    EXPECT_EQ(dialog.text(3), C_string("0.333333"));
    // Typed straight into the widget in row 5, which shows that field 3 reads what the user enters
    // there: 2.5 * 2 = 5.
    qobject_cast<QLineEdit *>(cell(dialog, 5, 2))->setText(QStringLiteral("2,5*2"));
    EXPECT_DOUBLE_EQ(dialog.number(3), 5.0);
}

TEST_F(InfoDialogsTest, ContourFormOffersTheWindowsFillColours)
{
    const int16_t labels[] = {1249, 1116, 323};
    ContourInfoDialog dialog(nullptr, labels);
    EXPECT_EQ(labelText(dialog, 1, 2), QStringLiteral("Farbfläche: "));
    EXPECT_EQ(labelText(dialog, 2, 1), QStringLiteral("Füllfarbe: "));
    EXPECT_EQ(labelText(dialog, 3, 1), QStringLiteral("Layer: "));
    // The highest choice is the last index of the colour list, so a list of 16 entries would clamp
    // 1000 to 15.
    const int fillColours = static_cast<int>(surfaceHost().colours().fillColours.size()) - 1;
    dialog.setSpinValue(1, 1000);
    EXPECT_EQ(dialog.spinValue(1), fillColours);
    dialog.setSpinValue(2, 0);
    EXPECT_EQ(dialog.spinValue(2), 1);
}

} // namespace

#include "drafting/title_block/title_block_fields.h"
#include "controller/sheet_frame.h"
#include "database/drawing_file.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "support/field_texts.h"
#include "support/modal_dialogs.h"
#include "support/shell_installation.h"
#include "support/image_pixels.h"
#include "support/started_program.h"
#include "surfaces/qt_strings.h"
#include "ui/dialogs.h"
#include "ui/title_block_dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

QString today()
{
    return fromCp1252(C_title_block_form::currentDateText().c_str());
}

QString catalogueText(int message)
{
    return fromCp1252(C_message(message).getText());
}

// The buttons of the caption in the order the form shows them.
std::vector<QPushButton *> buttonsCaptioned(const QDialog &form, const QString &caption)
{
    std::vector<QPushButton *> buttons;
    for (QPushButton *button : form.findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (button->text() == caption)
            buttons.push_back(button);
    return buttons;
}

struct C_form_case
{
    const char *name;
    std::function<std::unique_ptr<C_title_block_form>()> make;
    int firstDateField;
    std::vector<int> buttonFields;     // the field of each date button, top to bottom
    std::vector<int> hiddenFields;
    QString dateCaption;
};

std::vector<C_form_case> formCases()
{
    std::vector<int> standardHidden;
    for (int number = 55; number <= 69; ++number)
        standardHidden.push_back(number);
    return {
        {"standard", [] { return std::make_unique<SchriftkopfDialog>(nullptr); }, 3, {3, 7, 5},
         standardHidden, catalogueText(1296)},
        {"customer", [] { return std::make_unique<SchriftkopfDialog_DXR>(nullptr); }, 12,
         {14, 12}, {1, 6, 15, 16, 28, 29, 39, 40, 49, 50, 59, 60, 69},
         QStringLiteral("aktuelles Datum eintragen")},
    };
}

// The input of the form that stands right of the label, as the user finds it.
QLineEdit *fieldBeside(const QDialog &form, int labelMessage)
{
    const QString label = catalogueText(labelMessage) + QLatin1Char(' ');
    for (QGridLayout *grid : form.findChildren<QGridLayout *>()) {
        for (int i = 0; i < grid->count(); ++i) {
            auto *shown = qobject_cast<QLabel *>(grid->itemAt(i)->widget());
            if (!shown || shown->text() != label)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (QLayoutItem *beside = grid->itemAtPosition(row, column + 1))
                return qobject_cast<QLineEdit *>(beside->widget());
        }
    }
    ADD_FAILURE() << "no field beside the label " << labelMessage;
    return nullptr;
}

void typeInto(QLineEdit *field, const QString &text)
{
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
}

using TitleBlockFormTest = ShellInstallation;

// The program with field texts in its drawing; the left button picks.
class TitleBlockMenuTest : public StartedProgramTest
{
protected:
    C_field_text *field(const char *name, double y, const char *text = nullptr)
    {
        C_field_text *added = addFieldText(*currentDatabase(), name, C_point(40, y));
        if (text)
            added->setText(text);
        return added;
    }
    // The user chooses the DIN size in the main menu.
    void chooseSheetSize(const char *index)
    {
        shell->answer(index);
        C_picture *entry = mainEntry(6, 2);
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
    // Clicks the entry of the menu "datei" that opens the form of the function.
    void clickFormEntry(int function)
    {
        openNestedMenu("extra", "datei");
        C_picture *entry = furtherEntry(function, 0);
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
    // Opens the form of the entry of the menu "datei" and lets act fill it in.
    void fillForm(int function, const std::function<void(C_title_block_form &)> &act)
    {
        openNestedMenu("extra", "datei");
        C_picture *entry = furtherEntry(function, 0);
        ASSERT_NE(entry, nullptr);
        bool shown = false;
        whenDialogShows(&program->getWindow(), [&](QDialog &dialog) {
            shown = true;
            auto *form = dynamic_cast<C_title_block_form *>(&dialog);
            if (!form) {
                ADD_FAILURE() << "no title-block form";
                dialog.reject();
                return;
            }
            act(*form);
        });
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        EXPECT_TRUE(shown);
        clearOverrideCursors();
    }
};

} // namespace

TEST(TitleBlockDate, DayMonthAndYearLess2000InTwoDigitsEach)
{
    std::tm fifthOfMarch{};
    fifthOfMarch.tm_mday = 5;
    fifthOfMarch.tm_mon = 2;
    fifthOfMarch.tm_year = 2014 - 1900;
    EXPECT_STREQ(titleBlockDate(fifthOfMarch).c_str(), "05.03.14");
    std::tm november{};
    november.tm_mday = 25;
    november.tm_mon = 10;
    november.tm_year = 2013 - 1900;
    EXPECT_STREQ(titleBlockDate(november).c_str(), "25.11.13");
}

// The first date field opens with today's date whatever it held; each date button replaces the
// whole text of its own field and of no other.
TEST_F(TitleBlockFormTest, TheDateButtonsAndTheFirstDateFieldTakeTodaysDate)
{
    for (const C_form_case &c : formCases()) {
        std::unique_ptr<C_title_block_form> form = c.make();
        for (int number = 1; number <= 69; ++number)
            form->setText(number, QStringLiteral("01.01.99"));
        form->setCurrentDate();
        EXPECT_EQ(form->text(c.firstDateField), today()) << c.name;
        form->setText(c.firstDateField, QStringLiteral("01.01.99"));
        const std::vector<QPushButton *> buttons = buttonsCaptioned(*form, c.dateCaption);
        ASSERT_EQ(buttons.size(), c.buttonFields.size()) << c.name;
        for (size_t i = 0; i < buttons.size(); ++i) {
            QTest::mouseClick(buttons[i], Qt::LeftButton);
            EXPECT_EQ(form->text(c.buttonFields[i]), today()) << c.name << " button " << i;
        }
        for (int number = 1; number <= 69; ++number) {
            const bool dated = std::find(c.buttonFields.begin(), c.buttonFields.end(), number) !=
                               c.buttonFields.end();
            EXPECT_EQ(form->text(number), dated ? today() : QStringLiteral("01.01.99"))
                << c.name << " field " << number;
        }
    }
}

// Every field exists; those the layout does not place stay hidden and give back what they were
// given, line breaks included.
TEST_F(TitleBlockFormTest, FieldsNotShownKeepTheirTexts)
{
    for (const C_form_case &c : formCases()) {
        std::unique_ptr<C_title_block_form> form = c.make();
        for (int number = 1; number <= 69; ++number)
            form->setText(number, QStringLiteral("field %1 \nline 2\n").arg(number));
        form->show();
        std::vector<QLineEdit *> shown;
        for (QLineEdit *line : form->findChildren<QLineEdit *>())
            if (line->isVisible())
                shown.push_back(line);
        EXPECT_EQ(shown.size(), 69 - c.hiddenFields.size()) << c.name;
        for (int number = 1; number <= 69; ++number)
            EXPECT_EQ(form->text(number), QStringLiteral("field %1 \nline 2\n").arg(number))
                << c.name << " field " << number;
        form->hide();
    }
}

// Confirming answers 1 and leaves no override cursor, not even one pushed before the form;
// cancelling answers 0.
TEST_F(TitleBlockFormTest, ConfirmTakesEveryOverrideCursorAndCancelAnswersZero)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    SchriftkopfDialog form(nullptr);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    whenDialogShows(&form, [](QDialog &dialog) { clickButton(dialog, catalogueText(1297)); });
    EXPECT_EQ(form.exec(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    SchriftkopfDialog_DXR customer(nullptr);
    whenDialogShows(&customer, [](QDialog &dialog) {
        clickButton(dialog, QStringLiteral("   Abbruch   "));
    });
    EXPECT_EQ(customer.exec(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The user types the title with a backslash-n line break and uses the second date button: the
// drawing's field texts take the form's texts, the saved drawing keeps them. The standard form
// writes back the fields up to 59 only.
TEST_F(TitleBlockMenuTest, TheFilledInFormReachesTheDrawingAndItsFile)
{
    C_field_text *title = field("text1", 200);
    C_field_text *drawn = field("text3", 180, "01.01.99");
    C_field_text *checked = field("text7", 160);
    C_field_text *revision = field("nam1", 140, "kept");
    const C_point titleCorner = title->getBoxCorners()[1];
    fillForm(130, [](C_title_block_form &form) {
        EXPECT_EQ(form.text(3), today());
        form.setText(61, QStringLiteral("changed"));
        // The first field of the layout is the title.
        auto *titleField = form.findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly).front();
        QTest::mouseClick(titleField, Qt::LeftButton);
        QTest::keyClicks(titleField, QStringLiteral("Welle\\nlang"));
        QTest::mouseClick(buttonsCaptioned(form, catalogueText(1296)).at(1), Qt::LeftButton);
        clickButton(form, catalogueText(1297));
    });
    const std::string date = toCp1252(today()).c_str();
    EXPECT_STREQ(title->getText().c_str(), "Welle \nlang\n");
    EXPECT_EQ(title->getParams().lineCount, 2);
    EXPECT_NEAR(title->getBoxCorners()[1].x, titleCorner.x, 1e-9);
    EXPECT_NEAR(title->getBoxCorners()[1].y, titleCorner.y, 1e-9);
    EXPECT_EQ(drawn->getText().c_str(), date + "\n");
    EXPECT_EQ(checked->getText().c_str(), date + "\n");
    EXPECT_STREQ(revision->getText().c_str(), "kept\n");
    EXPECT_TRUE(shell->messages.empty());

    const std::string path = (root / "titled.kvd").string();
    ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
    C_database *shown = currentDatabase();
    {
        C_database reopened;
        setCurrentDatabase(&reopened);
        EXPECT_EQ(loadDrawing(path.c_str(), nullptr), 0);
        const std::vector<C_field_text *> fields = titleBlockFields(70);
        ASSERT_NE(fields[1], nullptr);
        ASSERT_NE(fields[7], nullptr);
        EXPECT_STREQ(fields[1]->getText().c_str(), "Welle \nlang\n");
        EXPECT_EQ(fields[7]->getText().c_str(), date + "\n");
        setCurrentDatabase(shown);
    }
}

// The customer's form writes back the fields up to 69; a cancelled form changes nothing.
TEST_F(TitleBlockMenuTest, TheCustomerFormWritesBackUpTo69AndCancelKeepsTheTexts)
{
    C_field_text *revision = field("nam1", 140, "kept");
    C_field_text *material = field("feldB", 120, "Stahl");
    fillForm(134, [](C_title_block_form &form) {
        // a text shows without the line break that closes it
        EXPECT_EQ(form.text(20), QStringLiteral("Stahl"));
        form.setText(61, QStringLiteral("changed"));
        form.setText(20, QStringLiteral("Messing"));
        clickButton(form, QStringLiteral("   Abbruch   "));
    });
    EXPECT_STREQ(revision->getText().c_str(), "kept\n");
    EXPECT_STREQ(material->getText().c_str(), "Stahl\n");
    fillForm(134, [](C_title_block_form &form) {
        EXPECT_EQ(form.text(12), today());
        form.setText(61, QStringLiteral("changed"));
        form.setText(20, QStringLiteral("Messing"));
        clickButton(form, QStringLiteral(" Werte eintragen "));
    });
    EXPECT_STREQ(revision->getText().c_str(), "changed\n");
    EXPECT_STREQ(material->getText().c_str(), "Messing\n");
}

// A character a drawing cannot store is refused with a message and the form stays open with
// the texts typed; the corrected form is taken.
TEST_F(TitleBlockMenuTest, ATextADrawingCannotStoreKeepsTheFormOpen)
{
    C_field_text *title = field("text1", 200);
    QWidget *window = &program->getWindow();
    fillForm(130, [window](C_title_block_form &form) {
        form.setText(1, QStringLiteral("Welle \u2713"));
        whenDialogShows(window, [](QDialog &again) {
            auto &reopened = static_cast<C_title_block_form &>(again);
            EXPECT_EQ(reopened.text(1), QStringLiteral("Welle \u2713"));
            reopened.setText(1, QStringLiteral("Welle"));
            clickButton(again, catalogueText(1297));
        });
        clickButton(form, catalogueText(1297));
    });
    EXPECT_STREQ(title->getText().c_str(), "Welle\n");
    EXPECT_EQ(shell->messages, std::vector<std::string>{C_message(1464).getText()});
}

// The user chooses A4, fills in the title block and confirms: the form shows the values when
// opened again, they are in the saved drawing and come back with it, and another sheet size
// keeps them.
TEST_F(TitleBlockMenuTest, TheTitleBlockOfAChosenSheetKeepsWhatTheFormTook)
{
    chooseSheetSize("4");
    const struct
    {
        int label;
        int field;
        QString text;
    } typed[] = {{1225, 1, QStringLiteral("Flanschplatte")}, {1226, 2, QStringLiteral("FL-120-080")},
                 {1231, 9, QStringLiteral("S235JR")},        {1243, 50, QStringLiteral("1:1")},
                 {1642, 53, QStringLiteral("4711-02")},      {1643, 54, QStringLiteral("Muster GmbH")},
                 {1227, 4, QStringLiteral("Meier")}};
    fillForm(130, [&](C_title_block_form &form) {
        for (const auto &t : typed)
            typeInto(fieldBeside(form, t.label), t.text);
        clickButton(form, catalogueText(1297));
    });
    const auto expectShown = [&](const char *when) {
        fillForm(130, [&](C_title_block_form &form) {
            for (const auto &t : typed)
                EXPECT_EQ(form.text(t.field), t.text) << when << " field " << t.field;
            EXPECT_EQ(form.text(3), today()) << when;
            clickButton(form, catalogueText(1295));
        });
    };
    expectShown("reopened");

    const std::string path = (root / "flansch.kvd").string();
    ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
    C_database *shown = currentDatabase();
    {
        C_database reopened;
        setCurrentDatabase(&reopened);
        ASSERT_EQ(loadDrawing(path.c_str(), nullptr), 0);
        expectShown("after the drawing was opened again");
        chooseSheetSize("3");
        expectShown("on A3");
        C_box block;
        ASSERT_TRUE(titleBlockBox(reopened, block));
        EXPECT_NEAR(block.max.x, 410, 0.01);
        setCurrentDatabase(shown);
    }
    EXPECT_TRUE(shell->messages.empty());
}

// On a drawing without fields the form would take nothing: the user is asked instead; no keeps
// the drawing as it is, yes puts in the frame and title block and opens the form on them.
TEST_F(TitleBlockMenuTest, ADrawingWithoutFieldsOffersTheTitleBlockInsteadOfAFormThatTakesNothing)
{
    shell->no();
    bool shown = false;
    {
        QObject watching;
        whenDialogShows(&watching, [&](QDialog &dialog) {
            shown = true;
            dialog.reject();
        });
        clickFormEntry(130);
        clearOverrideCursors();
    }
    EXPECT_FALSE(shown);
    ASSERT_FALSE(shell->questions.empty());
    EXPECT_EQ(shell->questions.back(), C_message(1641).getText());
    EXPECT_TRUE(currentDatabase()->getRootGroup()->isEmpty());

    shell->yes();
    fillForm(130, [](C_title_block_form &form) {
        typeInto(fieldBeside(form, 1225), QStringLiteral("Welle"));
        clickButton(form, catalogueText(1297));
    });
    const std::vector<C_field_text *> fields = titleBlockFields(70);
    ASSERT_NE(fields[1], nullptr);
    EXPECT_STREQ(fields[1]->getText().c_str(), "Welle\n");
}

// The PDF of the sheet carries the frame and the filled title block: ink along the frame's left
// line and inside the box of the title, none there before it was filled.
TEST_F(TitleBlockMenuTest, ThePdfOfTheSheetShowsTheFrameAndTheFilledTitleBlock)
{
    namespace fs = std::filesystem;
    chooseSheetSize("4");
    const fs::path drawing = root / "blatt.kvd";
    fileFolders().drawingPath = drawing.c_str();
    fileFolders().quickSaveName = drawing.c_str();
    C_picture *pdfOutput = mainEntry(10, 397);
    C_picture *save = mainEntry(13, 48);
    ASSERT_NE(pdfOutput, nullptr);
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(pdfOutput->getLabelWidget(), Qt::LeftButton);
    handleEvents();
    // 10 pixels per millimetre; rows from the top of the A4 sheet, 210 high.
    const auto pixel = [](const C_point &p) { return QPoint(int(p.x * 10), int((210 - p.y) * 10)); };
    const auto savedPage = [&](const char *name) {
        QTest::mouseClick(save->getLabelWidget(), Qt::LeftButton);
        handleEvents();
        const QImage page =
            renderedPage((root / "blatt.pdf").string(), (root / name).string(), 254);
        EXPECT_FALSE(page.isNull()) << name;
        // The page may lie a little off the sheet; nothing else is drawn near the line.
        const QRect frameLine(pixel({15, 100}), QSize(100, 10));
        EXPECT_FALSE(darkPixelBox(page.copy(frameLine), 160).isEmpty()) << name;
        return page;
    };
    const QImage empty = savedPage("empty");
    fillForm(130, [](C_title_block_form &form) {
        typeInto(fieldBeside(form, 1225), QStringLiteral("WELLE"));
        clickButton(form, catalogueText(1297));
    });
    const QImage filled = savedPage("filled");
    // The box of the title, well inside its margins, clear of the caption above it.
    const std::array<C_point, 4> corners = titleBlockFields(70)[1]->getBoxCorners();
    const QRect title =
        QRect(pixel(corners[1]), pixel(corners[3])).normalized().adjusted(15, 15, -15, -15);
    EXPECT_GT(title.width(), 100);
    EXPECT_TRUE(darkPixelBox(empty.copy(title), 160).isEmpty());
    EXPECT_FALSE(darkPixelBox(filled.copy(title), 160).isEmpty());
}

// The form opens with the sheet's format, the sheet number and the drawing's scale where the
// title block has none yet; the user may change them, and what was typed is not filled over.
TEST_F(TitleBlockMenuTest, TheFormOpensWithTheSheetsFormatNumberAndScale)
{
    chooseSheetSize("3");
    const struct
    {
        int function;
        double scale;
        int format, sheet, scaleField;
        QString scaleName, cancel;
    } forms[] = {{130, 2.0, 14, 12, 50, QStringLiteral("1:2"), catalogueText(1295)},
                 {134, 0.5, 8, 9, 7, QStringLiteral("2:1"), QStringLiteral("   Abbruch   ")}};
    for (const auto &f : forms) {
        settings().setScale(f.scale);
        fillForm(f.function, [&](C_title_block_form &form) {
            EXPECT_EQ(form.text(f.format), QStringLiteral("A3")) << f.function;
            EXPECT_EQ(form.text(f.sheet), QStringLiteral("1")) << f.function;
            EXPECT_EQ(form.text(f.scaleField), f.scaleName) << f.function;
            clickButton(form, f.cancel);
        });
    }
    fillForm(130, [](C_title_block_form &form) {
        typeInto(fieldBeside(form, 1243), QStringLiteral("5:1"));
        clickButton(form, catalogueText(1297));
    });
    const std::vector<C_field_text *> fields = titleBlockFields(70);
    EXPECT_STREQ(fields[50]->getText().c_str(), "5:1\n");
    EXPECT_STREQ(fields[14]->getText().c_str(), "A3\n");
    fillForm(130, [](C_title_block_form &form) {
        EXPECT_EQ(form.text(50), QStringLiteral("5:1"));
        clickButton(form, catalogueText(1295));
    });
}

// A text longer than its cell of the title block ("ISO 2768-m" in the standard's cell) is
// narrowed to end inside the cell, as far from its right side as it starts from its left one;
// with centred placement too, where the box would otherwise run out of the cell on both sides.
// A short text keeps its full width, also in a cell narrowed before.
TEST_F(TitleBlockMenuTest, ATextLongerThanItsTitleBlockCellIsNarrowedToFitIt)
{
    chooseSheetSize("3");
    C_box block;
    ASSERT_TRUE(titleBlockBox(*currentDatabase(), block));
    ASSERT_NEAR(block.max.x - block.min.x, 180, 1e-9);
    // The standard's cell runs from 110 to 85 left of the block's right side, the owner's from
    // 180 to 120; a field starts 1 inside its cell.
    const double standardLeft = block.max.x - 110 + 1, standardRight = block.max.x - 85 - 1;
    const double ownerRight = block.max.x - 120 - 1;
    const auto fill = [&](const QString &standard, const QString &owner) {
        fillForm(130, [&](C_title_block_form &form) {
            form.setText(6, standard);
            form.setText(54, owner);
            clickButton(form, catalogueText(1297));
        });
    };
    const auto end = [](int number, int corner) {
        return titleBlockFields(70)[number]->getBoxCorners()[size_t(corner)].x;
    };
    const auto widthFactor = [](int number) {
        return titleBlockFields(70)[number]->getParams().widthFactor;
    };

    for (const int centred : {0, 1}) {
        SCOPED_TRACE(centred);
        settings().setCentredPlacement(int16_t(centred));
        fill(QStringLiteral("ISO 2768-m"), QStringLiteral("Muster GmbH"));
        EXPECT_LT(widthFactor(6), 0.95f);
        EXPECT_NEAR(end(6, 1), standardLeft, 1e-6);
        EXPECT_NEAR(end(6, 3), standardRight, 1e-6);
        EXPECT_FLOAT_EQ(widthFactor(54), 1.0f);
        EXPECT_LT(end(54, 3), ownerRight);

        fill(QStringLiteral("DIN"), QStringLiteral("Muster GmbH"));
        EXPECT_FLOAT_EQ(widthFactor(6), 1.0f);
        EXPECT_GE(end(6, 1), standardLeft - 1e-6);
        EXPECT_LT(end(6, 3), standardRight);
    }
}

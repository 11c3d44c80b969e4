#include "controller/window_functions.h"
#include "database/database.h"
#include "elements/line.h"
#include "platform/folders.h"
#include "settings/auto_layer_table.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/image_pixels.h"
#include "support/modal_dialogs.h"
#include "support/scripted_shell.h"
#include "support/started_program.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"
#include "ui/dialogs.h"
#include "ui/layer_document.h"
#include "ui/layer_module.h"
#include "ui/program_identity.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

C_layer_table &layers()
{
    return settings().getLayerTable();
}

// The text editor of the settings, faked first on PATH by a shell script that gets the file as
// $1; each run adds a line to "<folder>/editor.log".
void fakeTextEditor(const std::filesystem::path &folder, const std::string &script)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / externalPrograms().textEditor.c_str();
    std::ofstream(program) << "#!/bin/sh\necho run >> \"" << (folder / "editor.log").string()
                           << "\"\n" << script << "\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    setenv("PATH", (folder.string() + ":/usr/bin:/bin").c_str(), 1);
}

size_t editorRuns(const std::filesystem::path &folder)
{
    return fileLines((folder / "editor.log").c_str()).size();
}

std::string message(int number)
{
    return C_message(number).getText();
}

QString confirmText()
{
    return catalogueQString(1294);
}

// The catalogue from the source tree; a drawing with a line on layer 5; the override cursors
// the windows push go with the test.
class LayerWindowTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        newDrawing();
        auto *line = new CLINE(C_point(0, 0), C_point(10, 0));
        line->setLayer(5);
        database->add(line);
    }
    void TearDown() override
    {
        clearOverrideCursors();
        closeDrawing();
        TempInstallation::TearDown();
    }

    // A window with the rows of layers 1 to 254 filled, as the layer command fills them.
    std::unique_ptr<C_layer_document> filledWindow()
    {
        auto window = std::make_unique<C_layer_document>(300, 160, 259, &module);
        for (short layer = 1; layer <= 254; ++layer)
            module.fillLayerRow(layer);
        return window;
    }
    static QString cell(QTableWidget *table, int layer, int column)
    {
        return table->item(layer - 1, column)->text();
    }
    // Opens the cell's editor as a double click does; the editor the view made.
    template <typename T> static T *openEditor(QTableWidget *table, int layer, int column)
    {
        table->edit(table->model()->index(layer - 1, column));
        return table->viewport()->findChild<T *>();
    }

    C_layer_module module{nullptr};
    C_scripted_shell shell;
    EnvironmentGuard path{"PATH"};
};

} // namespace

TEST_F(LayerWindowTest, RowsShowNumberStateColourCountAndName)
{
    layers().setEditable(5);
    layers().setDisplayOnly(6);
    layers().setName(5, "Kontur");
    settings().setLayerColor(5, 3);
    auto window = filledWindow();
    EXPECT_EQ(module.getLayerWindow(), window.get());
    QTableWidget *table = window->table();
    EXPECT_EQ(table->rowCount(), 259);
    EXPECT_EQ(cell(table, 5, C_layer_document::numberColumn), "5");
    EXPECT_EQ(cell(table, 5, C_layer_document::stateColumn), layerStateText(2));
    EXPECT_EQ(cell(table, 6, C_layer_document::stateColumn), layerStateText(1));
    EXPECT_EQ(cell(table, 7, C_layer_document::stateColumn), "-");
    EXPECT_EQ(cell(table, 5, C_layer_document::colourColumn), "3");
    EXPECT_EQ(cell(table, 5, C_layer_document::countColumn), "1");
    EXPECT_EQ(cell(table, 6, C_layer_document::countColumn), "0");
    EXPECT_EQ(cell(table, 5, C_layer_document::nameColumn), "Kontur");
    EXPECT_EQ(table->item(254, 0), nullptr);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    EXPECT_EQ(headers, QStringList({"Layer", "Zustand", "Farbe", "Elemente", "Name"}));
    window.reset();
    EXPECT_EQ(module.getLayerWindow(), nullptr);
}

// "-" switches a layer off and leaves its defined mark as it was; the choice reaches the layer
// table while the combo box is still open.
// The chosen state holds also on an unlocked layer, which is shown and editable whatever its
// state says.
TEST_F(LayerWindowTest, AChosenStateTakesEffectBeforeTheEditorCloses)
{
    constexpr uint8_t editable = C_layer_table::editable;
    constexpr uint8_t displayOnly = C_layer_table::displayOnly;
    constexpr uint8_t defined = C_layer_table::defined;
    constexpr uint8_t unlocked = C_layer_table::unlocked;
    const struct
    {
        int entry;          // editable, display only, "-"
        uint8_t before;
        uint8_t state;
    } cases[] = {
        {0, editable, editable},
        {1, editable | defined, displayOnly | defined},
        {2, editable | defined, defined},
        {2, editable, 0},
        {1, unlocked, displayOnly},
        {2, unlocked | defined, defined},
    };
    for (const auto &c : cases) {
        layers().setState(8, c.before);
        auto window = filledWindow();
        auto *combo = openEditor<QComboBox>(window->table(), 8, C_layer_document::stateColumn);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(c.entry);
        emit combo->activated(c.entry);
        EXPECT_EQ(layers().getState(8), c.state) << c.entry << " from " << int(c.before);
        EXPECT_EQ(cell(window->table(), 8, C_layer_document::stateColumn),
                  combo->itemText(c.entry));
    }
}

TEST_F(LayerWindowTest, AColourTakesEffectWhenItsEditorCloses)
{
    auto window = filledWindow();
    auto *spin = openEditor<QSpinBox>(window->table(), 5, C_layer_document::colourColumn);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->maximum(), 15);
    spin->selectAll();
    QTest::keyClicks(spin, "12");
    EXPECT_EQ(settings().getLayerColorEntry(5), 0);
    QTest::keyClick(spin, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(settings().getLayerColorEntry(5), 12);
    EXPECT_EQ(cell(window->table(), 5, C_layer_document::colourColumn), "12");
}

// A cell whose text is none of the states opens the combo box with no entry; the number, the
// element count and the rows past layer 254 have no editor.
TEST_F(LayerWindowTest, EditorsOnlyWhereALayerValueIs)
{
    auto window = filledWindow();
    QTableWidget *table = window->table();
    QAbstractItemDelegate *delegate = table->itemDelegate();
    table->item(3, C_layer_document::stateColumn)->setText("?");
    const QModelIndex state = table->model()->index(3, C_layer_document::stateColumn);
    QWidget *editor = delegate->createEditor(table->viewport(), {}, state);
    delegate->setEditorData(editor, state);
    EXPECT_EQ(static_cast<QComboBox *>(editor)->currentIndex(), -1);
    delete editor;

    for (int row : {0, 253, 254, 258})
        for (int column = 0; column < C_layer_document::columnCount; ++column) {
            const QModelIndex index = table->model()->index(row, column);
            const bool edited = row < 254 && (column == C_layer_document::stateColumn ||
                                              column == C_layer_document::colourColumn ||
                                              column == C_layer_document::nameColumn);
            QWidget *made = delegate->createEditor(table->viewport(), {}, index);
            EXPECT_EQ(made != nullptr, edited) << row << " " << column;
            delete made;
        }
}

// The editor gets the name in the layer name file; its first line replaces the name whatever the
// merge mode, and the file goes. An editor that leaves no file keeps the name; keys and the rows
// above the layers start no editor.
TEST_F(LayerWindowTest, ANameClickEditsTheNameInTheTextEditor)
{
    const std::filesystem::path bin = root / "bin";
    fakeTextEditor(bin, "cp \"$1\" \"" + (root / "given").string() +
                            "\"\nprintf 'Neu\\r\\nzweite Zeile\\n' > \"$1\"");
    layers().setName(9, "Alt");
    layers().setMergeMode(C_layer_table::mergeAppend);
    auto window = filledWindow();
    const short row = C_layer_module::rowOfLayer(9);
    module.rowClicked(1001, C_layer_module::firstNameColumn, row);
    EXPECT_EQ(fileLines((root / "given").c_str()), std::vector<std::string>{"Alt"});
    EXPECT_EQ(layers().getName(9), C_string("Neu"));
    EXPECT_EQ(layers().getMergeMode(), C_layer_table::mergeAppend);
    EXPECT_EQ(cell(window->table(), 9, C_layer_document::nameColumn), "Neu");
    EXPECT_FALSE(std::filesystem::exists(layerNameFile(9).c_str()));

    fakeTextEditor(bin, "rm \"$1\"");
    module.rowClicked(1003, 40, row);
    EXPECT_EQ(editorRuns(bin), 2u);
    EXPECT_EQ(layers().getName(9), C_string("Neu"));

    module.rowClicked(13, C_layer_module::firstNameColumn, row);
    module.rowClicked(1001, C_layer_module::firstNameColumn, 4);
    module.rowClicked(1001, C_layer_module::firstNameColumn, C_layer_module::rowOfLayer(255));
    EXPECT_EQ(editorRuns(bin), 2u);
}

// A colour click opens the cell's editor; what an editor hands back counts by its low byte.
TEST_F(LayerWindowTest, AColourEditTakesTheLowByteUpTo15)
{
    auto window = filledWindow();
    const short row = C_layer_module::rowOfLayer(5);
    module.rowClicked(1002, 22, row);
    EXPECT_NE(window->table()->viewport()->findChild<QSpinBox *>(), nullptr);

    const struct
    {
        const char *text;
        int colour;
    } cases[] = {{"12", 12}, {"271", 15}, {"16", 15}, {"-1", 15}, {"0", 0}};
    for (const auto &c : cases) {
        module.cellEdited(C_layer_module::firstColourColumn, row, c.text);
        EXPECT_EQ(settings().getLayerColorEntry(5), c.colour) << c.text;
        EXPECT_EQ(cell(window->table(), 5, C_layer_document::colourColumn),
                  QString::number(c.colour));
    }
    EXPECT_EQ(shell.messages, (std::vector<std::string>{message(710), message(710)}));
}

// Only the layer management by list takes a state from a click; the writing layer is named
// first.
TEST_F(LayerWindowTest, AStateClickNeedsTheManagementByList)
{
    auto window = filledWindow();
    layers().setState(6, C_layer_table::editable | C_layer_table::defined);
    const short row = C_layer_module::rowOfLayer(6);
    module.rowClicked(1001, 3, row);
    EXPECT_EQ(shell.messages, std::vector<std::string>{message(1163)});
    EXPECT_EQ(layers().getState(6), C_layer_table::editable | C_layer_table::defined);

    settings().setLayerManagementByList(1);
    const struct
    {
        short code;
        uint8_t state;
        short shown;
    } cases[] = {
        {1001, C_layer_table::displayOnly | C_layer_table::defined,
         C_layer_document::stateDisplayOnly},
        {1002, C_layer_table::defined, C_layer_document::stateOff},
        {1003, C_layer_table::editable | C_layer_table::defined, C_layer_document::stateEditable},
    };
    for (const auto &c : cases) {
        module.rowClicked(c.code, C_layer_module::lastStateColumn, row);
        EXPECT_EQ(layers().getState(6), c.state) << c.code;
        EXPECT_EQ(cell(window->table(), 6, C_layer_document::stateColumn),
                  layerStateText(c.shown));
    }
    settings().setWritingLayer(6);
    module.rowClicked(1002, 0, row);
    EXPECT_EQ(shell.messages.back(), message(106));
    EXPECT_EQ(layers().getState(6), C_layer_table::defined);
}

TEST_F(LayerWindowTest, AllLayersDialogAppliesOnlyAConfirmedChoice)
{
    {
        C_change_all_layers dialog(nullptr);
        dialog.editableBox()->click();
        dialog.offBox()->click();
        EXPECT_FALSE(dialog.editableBox()->isChecked());
        EXPECT_FALSE(dialog.displayOnlyBox()->isChecked());
        EXPECT_TRUE(dialog.offBox()->isChecked());
        dialog.offBox()->click();
        EXPECT_FALSE(dialog.offBox()->isChecked());
    }
    constexpr uint8_t displayOnly = C_layer_table::displayOnly | C_layer_table::forcedDisplayOnly;
    constexpr uint8_t unlocked = C_layer_table::unlocked;
    const struct
    {
        int box;        // -1 none
        bool confirm;
        uint8_t state7; // layer 7, editable and defined before
        uint8_t state9; // layer 9, only unlocked before
    } cases[] = {
        {-1, true, C_layer_table::editable | C_layer_table::defined, unlocked},
        {2, false, C_layer_table::editable | C_layer_table::defined, unlocked},
        {2, true, C_layer_table::defined, 0},
        {1, true, displayOnly | C_layer_table::defined, displayOnly},
        {0, true, C_layer_table::editable | C_layer_table::defined | unlocked,
         C_layer_table::editable | unlocked},
    };
    for (const auto &c : cases) {
        layers().setState(7, C_layer_table::editable | C_layer_table::defined);
        layers().setState(9, unlocked);
        C_change_all_layers dialog(nullptr);
        QCheckBox *boxes[] = {dialog.editableBox(), dialog.displayOnlyBox(), dialog.offBox()};
        if (c.box >= 0)
            boxes[c.box]->click();
        if (c.confirm)
            dialog.verify();
        else
            dialog.no_verify();
        EXPECT_EQ(layers().getState(7), c.state7) << c.box << c.confirm;
        EXPECT_EQ(layers().getState(9), c.state9) << c.box << c.confirm;
    }
}

// The layer window and the all-layers dialog refuse to open while the window is open, and
// closing the window lets them open again.
TEST_F(LayerWindowTest, OneLayerWindowAtATime)
{
    bool tried = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *window = dynamic_cast<C_layer_document *>(QApplication::activeModalWidget());
        if (!window || tried)
            return;
        tried = true;
        module.execute(0, "");
        module.execute(27, "");
        window->reject();
    });
    poll.start(10);
    EXPECT_EQ(module.execute(0, ""), 0);
    EXPECT_TRUE(tried);
    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_EQ(shell.messages[0], message(497));
    EXPECT_EQ(shell.messages[1], message(497));
    EXPECT_EQ(layerWindowOpen, 0);
    EXPECT_EQ(module.getLayerWindow(), nullptr);
}

TEST_F(LayerWindowTest, TheWritingLayerIsOneTo254)
{
    settings().setWritingLayer(3);
    for (const char *answer : {"0", "255"}) {
        shell.answer(answer);
        module.execute(2, "");
        EXPECT_EQ(settings().getWritingLayer(), 3) << answer;
    }
    EXPECT_EQ(shell.messages, (std::vector<std::string>{message(82), message(82)}));
    shell.answer("254");
    module.execute(2, "");
    EXPECT_EQ(settings().getWritingLayer(), 254);
    EXPECT_TRUE(layers().getState(254) & C_layer_table::editable);
}

// Only single layers and proper ranges count; every layer ends defined and all are unlocked.
TEST_F(LayerWindowTest, EditableLayersFromAList)
{
    layers().setEditable(20);
    layers().relockAll();
    module.execute(24, "3,7-5,250-260,12,-4,9-");
    for (int layer = 1; layer <= 254; ++layer) {
        const bool editable = layer == 3 || layer == 12;
        EXPECT_EQ((layers().getState(layer) & C_layer_table::editable) != 0, editable) << layer;
        EXPECT_TRUE(layers().isDefined(layer)) << layer;
    }
    EXPECT_TRUE(layers().isUnlocked());

    bool selected[256] = {};
    selectLayersFromList("1-3,0,254,255,5-6", selected);
    for (int layer = 0; layer < 256; ++layer)
        EXPECT_EQ(selected[layer], (layer >= 1 && layer <= 3) || layer == 5 || layer == 6 ||
                                       layer == 254)
            << layer;

    settings().setLayerManagementByList(1);
    module.execute(24, "3");
    EXPECT_EQ(shell.messages.back(), message(1162));
}

TEST_F(LayerWindowTest, TheAutomaticLayerTableComesFromTheUserFile)
{
    initUserFolder();
    const C_string path = expandPath("~/defaults/linestyle_layer.cfg");
    std::filesystem::remove(path.c_str());
    module.execute(25, "1");
    EXPECT_EQ(shell.messages.back(), message(1169));
    EXPECT_EQ(settings().getAutoLayerOn(), 1);

    std::ofstream(path.c_str()) << "Stift\n2\t3\t42\n";
    module.execute(25, "1");
    EXPECT_EQ(settings().getAutoLayerByPen(), 1);
    EXPECT_EQ(settings().getAutoLayerTable().getEntry(2, 2), 42);
    const std::vector<std::string> exchange = fileLines((tempFolder() + "/ebenen.txt").c_str());
    ASSERT_EQ(exchange.size(), 70u);
    EXPECT_EQ(exchange[2], "0 0 42 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");

    module.execute(25, "0");
    EXPECT_EQ(settings().getAutoLayerOn(), 0);
}

TEST_F(LayerWindowTest, OccupancyListsShownEditableAndDefinedLayers)
{
    C_layer_table &table = layers();
    table.relockAll();
    table.setEditable(1);
    table.setName(1, "Kontur");
    table.setDisplayOnly(2);
    table.markDefined(3);
    EXPECT_EQ(layerOccupancyText(table, 1), "\nEbenenbelegung:\n\naktuelle Schreibebene: 1\n"
                                            "Ebene NULL aktiviert ? y (1) : 0\n"
                                            "1 editable Kontur\n"
                                            "2 drawable \n"
                                            "3    -     \n");
}

// Copying and moving ask for the source and the target; a target that may not receive elements
// is refused.
TEST_F(LayerWindowTest, CopyAndMoveTheContentsOfALayer)
{
    layers().relockAll();
    layers().setEditable(6);
    shell.answer("5");
    shell.answer("6");
    module.execute(3, "");
    EXPECT_EQ(database->countOnLayer(5), 1);
    EXPECT_EQ(database->countOnLayer(6), 1);

    shell.answer("6");
    shell.answer("7");
    module.execute(4, "");
    EXPECT_EQ(shell.messages.back(), message(107));
    EXPECT_EQ(database->countOnLayer(6), 1);

    shell.cancel();
    module.execute(4, "");
    EXPECT_EQ(shell.unanswered(), 0u);
}

// Copies of a line (also one drawn the other way) go to the chosen layer, the first of each
// set stays; a line of another line type is no copy. "No" keeps them there, "yes" deletes the
// layer's contents, which the question names.
TEST_F(LayerWindowTest, DuplicatesGoToALayerAndAreDeletedOnRequest)
{
    auto *reversed = new CLINE(C_point(10, 0), C_point(0, 0));
    auto *other = new CLINE(C_point(0, 5), C_point(10, 5));
    auto *copyOfOther = new CLINE(C_point(0, 5), C_point(10, 5));
    auto *dashed = new CLINE(C_point(0, 5), C_point(10, 5));
    dashed->setLineType(2);
    for (CLINE *line : {reversed, other, copyOfOther, dashed})
        database->add(line);
    layers().relockAll();

    shell.answer("200");
    shell.no();
    module.execute(18, "");
    EXPECT_EQ(reversed->getLayer(), 200);
    EXPECT_EQ(copyOfOther->getLayer(), 200);
    EXPECT_NE(other->getLayer(), 200);
    EXPECT_NE(dashed->getLayer(), 200);
    EXPECT_TRUE(layers().isEditable(200));
    ASSERT_EQ(shell.questions.size(), 2u);
    EXPECT_EQ(shell.questions[1], message(949) + " [ 200 ] : " + message(666));
    EXPECT_EQ(database->countOnLayer(200), 2);

    shell.answer("200");
    shell.yes();
    module.execute(18, "");
    EXPECT_EQ(database->countOnLayer(200), 0);
    EXPECT_EQ(database->countOnLayer(5), 1);

    shell.answer("255");
    module.execute(18, "");
    EXPECT_EQ(shell.messages.back(), message(82));
}

namespace {

// A drawing with a line on layer 5, drawn.
class LayerMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        auto *line = new CLINE(canvas()->pixelToWorld(200, 300), canvas()->pixelToWorld(600, 300));
        line->setLayer(5);
        // The layers stay unlocked, as the program starts them.
        layers().setEditable(5);
        currentDatabase()->add(line);
        D_redraw::redrawAllViews();
    }
    int drawnPixels()
    {
        return pixelsOtherThan(canvas()->backBuffer(), program->getWindow().colours().background);
    }
    template <typename T> static T *editorOf(QTableWidget *table)
    {
        return table->viewport()->findChild<T *>();
    }
    // Types the colour into the open colour editor and closes it with Return.
    static void typeColour(QTableWidget *table, const char *colour)
    {
        auto *spin = editorOf<QSpinBox>(table);
        ASSERT_NE(spin, nullptr);
        spin->selectAll();
        QTest::keyClicks(spin, colour);
        QTest::keyClick(spin, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // A click with the button on the cell of the layer.
    static void clickCell(QTableWidget *table, int layer, int column, Qt::MouseButton button)
    {
        const QModelIndex index = table->model()->index(layer - 1, column);
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), button, {}, table->visualRect(index).center());
    }
    // A double click on the cell of the layer, as the user opens its editor.
    static void doubleClickCell(QTableWidget *table, int layer, int column)
    {
        const QModelIndex index = table->model()->index(layer - 1, column);
        table->scrollTo(index);
        const QPoint centre = table->visualRect(index).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    }
};

} // namespace

// The user opens the layer window from the menu "datei", switches layer 5 off with the combo
// box, gives it colour 4 with the spin box and names it by typing; the layer table and the
// drawing show it: the line is no longer drawn nor picked.
TEST_F(LayerMenuTest, TheLayerWindowChangesStateColourAndName)
{
    const int drawnBefore = drawnPixels();
    const auto pickedLine = [&] {
        C_database *drawing = currentDatabase();
        return drawing->pick(canvas()->pixelToWorld(400, 300), 0, drawing->getRootGroup(),
                             C_type_set(CLINE::typeCode));
    };
    EXPECT_NE(pickedLine(), nullptr);
    bool edited = false;
    whenDialogShows(&program->getWindow(), [&](QDialog &dialog) {
        auto *window = dynamic_cast<C_layer_document *>(&dialog);
        ASSERT_NE(window, nullptr);
        QTableWidget *table = window->table();
        EXPECT_EQ(table->item(4, C_layer_document::countColumn)->text(), "1");

        doubleClickCell(table, 5, C_layer_document::stateColumn);
        auto *combo = editorOf<QComboBox>(table);
        ASSERT_NE(combo, nullptr);
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentText(), "-");
        EXPECT_EQ(layers().getState(5) & C_layer_table::editable, 0);
        EXPECT_LT(drawnPixels(), drawnBefore);
        QTest::keyClick(combo, Qt::Key_Return);

        doubleClickCell(table, 5, C_layer_document::colourColumn);
        typeColour(table, "4");
        EXPECT_EQ(settings().getLayerColorEntry(5), 4);

        doubleClickCell(table, 5, C_layer_document::nameColumn);
        auto *line = editorOf<QLineEdit>(table);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, "Mittellinien");
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(layers().getName(5), C_string("Mittellinien"));
        EXPECT_EQ(table->item(4, C_layer_document::nameColumn)->text(), "Mittellinien");
        edited = true;
        dialog.close();
    });
    EXPECT_TRUE(clickNestedEntry("extra", "datei", 50, 0));
    EXPECT_TRUE(edited);
    EXPECT_EQ(layerWindowOpen, 0);
    EXPECT_LT(drawnPixels(), drawnBefore);
    EXPECT_EQ(pickedLine(), nullptr);
}

// A right click on the name of layer 5 opens it in the text editor, whose first line becomes the
// name; one on its colour opens the colour's editor.
TEST_F(LayerMenuTest, RightClicksOnALayerRowEditNameAndColour)
{
    EnvironmentGuard path{"PATH"};
    fakeTextEditor(root / "bin", "printf 'Bohrungen\\r\\n' > \"$1\"");
    bool edited = false;
    whenDialogShows(&program->getWindow(), [&](QDialog &dialog) {
        QTableWidget *table = dynamic_cast<C_layer_document &>(dialog).table();
        clickCell(table, 5, C_layer_document::nameColumn, Qt::RightButton);
        EXPECT_EQ(layers().getName(5), C_string("Bohrungen"));
        EXPECT_EQ(table->item(4, C_layer_document::nameColumn)->text(), "Bohrungen");

        clickCell(table, 5, C_layer_document::colourColumn, Qt::RightButton);
        typeColour(table, "6");
        EXPECT_EQ(settings().getLayerColorEntry(5), 6);
        EXPECT_EQ(table->item(4, C_layer_document::colourColumn)->text(), "6");
        edited = true;
        dialog.close();
    });
    EXPECT_TRUE(clickNestedEntry("extra", "datei", 50, 0));
    EXPECT_TRUE(edited);
}

// The merge mode is asked again until it is 1 to 3; the names go only after a yes.
TEST_F(LayerMenuTest, TheNameEntriesSetTheMergeModeAndClearNames)
{
    shell->answer("4");
    shell->answer("3");
    EXPECT_TRUE(clickNestedEntry("extra", "datei", 50, 9));
    EXPECT_EQ(layers().getMergeMode(), C_layer_table::mergeAppend);

    layers().setMergeMode(C_layer_table::mergeReplace);
    layers().setName(5, "Kontur");
    shell->no();
    EXPECT_TRUE(clickNestedEntry("extra", "datei", 50, 7));
    EXPECT_EQ(layers().getName(5), C_string("Kontur"));
    shell->yes();
    EXPECT_TRUE(clickNestedEntry("extra", "datei", 50, 7));
    EXPECT_EQ(layers().getName(5).length(), 0);
    EXPECT_EQ(shell->unanswered(), 0u);
}

TEST_F(LayerMenuTest, TheSystemFlagEntrySwitchesTheFlag)
{
    EXPECT_TRUE(clickNestedEntry("extra", "datei", 12, 0));
    EXPECT_EQ(frame().getSystemFlag(), 1);
    EXPECT_TRUE(clickNestedEntry("extra", "datei", 12, 0));
    EXPECT_EQ(frame().getSystemFlag(), 0);
}

TEST_F(LayerMenuTest, TheAllLayersDialogSetsEveryLayer)
{
    whenDialogShows(&program->getWindow(), [](QDialog &dialog) {
        auto *change = dynamic_cast<C_change_all_layers *>(&dialog);
        ASSERT_NE(change, nullptr);
        // On the box itself: the row is wider than the box and its text.
        QCheckBox *box = change->displayOnlyBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_TRUE(box->isChecked());
        clickButton(dialog, confirmText());
    });
    EXPECT_TRUE(clickNestedEntry("extra", "datei", 50, 27));
    for (int layer = 0; layer <= 254; ++layer)
        ASSERT_TRUE(layers().getState(layer) & C_layer_table::displayOnly) << layer;
}

// With every layer switched off nothing is drawn, on screen or in the PDF output.
TEST_F(LayerMenuTest, AllLayersOffHidesTheDrawingOnScreenAndInThePdf)
{
    const std::filesystem::path drawing = root / "platte.kvd";
    fileFolders().drawingPath = drawing.c_str();
    fileFolders().quickSaveName = drawing.c_str();
    const std::filesystem::path pdf = root / "platte.pdf";
    const auto pdfDrawing = [&] {
        std::filesystem::remove(pdf);
        EXPECT_TRUE(clickMainEntry(13, 48));
        return darkPixelBox(renderedPage(pdf.string(), (root / "page").string(), 50));
    };
    ASSERT_TRUE(clickMainEntry(10, 397));
    EXPECT_FALSE(pdfDrawing().isEmpty());

    whenDialogShows(&program->getWindow(), [](QDialog &dialog) {
        auto *change = dynamic_cast<C_change_all_layers *>(&dialog);
        ASSERT_NE(change, nullptr);
        change->offBox()->click();
        clickButton(dialog, confirmText());
    });
    EXPECT_TRUE(clickNestedEntry("extra", "datei", 50, 27));
    EXPECT_EQ(drawnPixels(), 0);
    EXPECT_TRUE(pdfDrawing().isEmpty());
}

#include "database/database.h"
#include "devices/input_receiver.h"
#include "elements/line.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "support/drawing_files.h"
#include "support/failing_rename.h"
#include "support/output_faults.h"
#include "support/pdf_print_chooser.h"
#include "support/scripted_selector.h"
#include "support/started_program.h"
#include "ui/prompt_box.h"

#include <QFontMetrics>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string messageText(int n)
{
    return C_message(n).getText();
}

std::string fileBytes(const fs::path &file)
{
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

// The main menu's output entries over a drawing saved before as "platte.kvd".
class OutputMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        drawing = root / "platte.kvd";
        currentDatabase()->add(new CLINE(C_line_geometry({10, 10}, {200, 100})));
        fileFolders().drawingPath = drawing.c_str();
        fileFolders().quickSaveName = drawing.c_str();
    }

    void click(int module, int command)
    {
        C_picture *entry = mainEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << " " << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
    // The entry's state; -1 when the main menu has no such entry.
    int stateOf(int module, int command)
    {
        const C_picture *entry = mainEntry(module, command);
        return entry ? entry->getState() : -1;
    }
    QString statusRow() { return frame().titleField().textEdit()->toPlainText(); }
    // Enough lines that no drawing or picture of them fits into a few kilobytes.
    void addLines(int count)
    {
        for (int i = 0; i < count; ++i)
            currentDatabase()->add(new CLINE(C_line_geometry({i * 0.1, 0}, {200, i * 0.07})));
    }
    // "Bereich als PDF" (Extras, Datei) over most of the canvas.
    void outputAreaPdf()
    {
        ASSERT_TRUE(clickNestedEntry("extra", "datei", 20, 302));
        handleEvents();
        moveAndClick(QPoint(100, 100));
        moveAndClick(QPoint(400, 300));
        handleEvents();
    }

    fs::path drawing;
};

// While the PDF output is on its entry stays pressed and the status row says so; a save then
// writes "platte.pdf", as the conversion of a folder names it, and says where. The drawing
// output puts the saves back to the drawing file.
TEST_F(OutputMenuTest, ThePdfOutputShowsWhileOnAndItsSaveSaysWhichFileItWrote)
{
    const QString title = statusRow();
    click(10, 397);
    EXPECT_EQ(stateOf(10, 397), 1);
    EXPECT_EQ(stateOf(10, 153), 0);
    EXPECT_EQ(statusRow(), QStringLiteral("PDF-Ausgabe"));
    const QTextEdit *field = frame().titleField().textEdit();
    EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(statusRow()), field->viewport()->width())
        << "the status row shows the whole text";

    click(13, 48);
    const fs::path pdf = root / "platte.pdf";
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(root / "platte.kvd.pdf"));
    EXPECT_FALSE(fs::exists(drawing));
    ASSERT_EQ(shell->messages.size(), 1u);
    EXPECT_EQ(shell->messages[0], messageText(1485) + " " + pdf.string());

    // A key bound to the TIFF output switches it as its entry would.
    frame().getMenu()->getReceiver()->call(10, 382, "");
    handleEvents();
    EXPECT_EQ(stateOf(10, 382), 1);
    EXPECT_EQ(stateOf(10, 397), 0);
    EXPECT_EQ(statusRow(), QStringLiteral("TIFF-Ausgabe"));

    click(10, 153);
    EXPECT_EQ(stateOf(10, 382), 0);
    EXPECT_EQ(stateOf(10, 397), 0);
    EXPECT_EQ(stateOf(10, 153), 1);
    EXPECT_EQ(statusRow(), title);
    shell->answer("Platte");
    click(13, 48);
    EXPECT_TRUE(fs::exists(drawing));
}

// A PDF that cannot be written whole (here a file size limit stands for a full disk) leaves the
// earlier PDF of the name as it was, and no half file beside it, and says that the write failed.
// The earlier PDF is written over only after the question, answered yes here.
TEST_F(OutputMenuTest, APdfThatCannotBeWrittenWholeKeepsTheEarlierOne)
{
    const fs::path pdf = root / "platte.pdf";
    std::ofstream(pdf) << "the earlier page";
    addLines(3000);
    click(10, 397);
    shell->yes();
    {
        const C_file_size_limit limit(8192);
        click(13, 48);
    }
    EXPECT_EQ(fileText(pdf), "the earlier page");
    for (const fs::directory_entry &entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().rfind("platte.pdf.", 0), std::string::npos)
            << entry.path();
    EXPECT_EQ(shell->messages, std::vector<std::string>{messageText(822)});
    click(10, 153);
}

// A PDF of an area is a one-off: the drawing saved before reopens beside its PDF of the same
// name, and the next save writes the drawing again. An output mode chosen before stays chosen,
// and its save writes the drawing's own file, never the area's.
TEST_F(OutputMenuTest, AnAreaPdfLeavesSavingAndOpeningAsTheyWere)
{
    const QString title = statusRow();
    const fs::path a1 = root / "a1.kvd";
    C_scripted_selector selector;
    selector.chooseFile(root.string(), a1.string());
    shell->answer("A1");
    click(13, 3);
    ASSERT_TRUE(fs::exists(a1));

    const auto areaPdf = [&](const fs::path &pdf) {
        selector.chooseFile(root.string(), pdf.string());
        outputAreaPdf();
        ASSERT_TRUE(fs::exists(pdf));
    };
    areaPdf(root / "a1.pdf");
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::drawing);
    EXPECT_EQ(statusRow(), title);
    EXPECT_EQ(stateOf(10, 153), 1);

    click(43, 0);
    shell->messages.clear();
    selector.chooseFile(root.string(), a1.string());
    click(13, 2);
    EXPECT_EQ(drawingMembers().size(), 1u);
    EXPECT_EQ(fileFolders().quickSaveName, a1.c_str());
    EXPECT_TRUE(shell->messages.empty()) << shell->messages.front();

    // The next save writes the drawing, not a PDF.
    selector.chooseFile(root.string(), (root / "b.kvd").string());
    shell->answer("B");
    click(13, 3);
    EXPECT_TRUE(fs::exists(root / "b.kvd"));
    EXPECT_FALSE(fs::exists(root / "b.pdf"));

    click(10, 397);
    areaPdf(root / "c.pdf");
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::pdf);
    EXPECT_EQ(statusRow(), QStringLiteral("PDF-Ausgabe"));

    // The PDF output's save writes the drawing's own PDF, not the area's file. The a1.pdf there
    // is the area of before, which nobody named in this step: the save asks first, once.
    const std::string areaBytes = fileBytes(root / "c.pdf");
    const std::string earlierA1 = fileBytes(root / "a1.pdf");
    shell->messages.clear();
    shell->questions.clear();
    shell->yes();
    click(13, 48);
    EXPECT_EQ(shell->unanswered(), 0u);
    ASSERT_EQ(shell->questions.size(), 1u);
    EXPECT_NE(shell->questions[0].find((root / "a1.pdf").string()), std::string::npos)
        << shell->questions[0];
    EXPECT_EQ(shell->messages,
              std::vector<std::string>{messageText(1485) + " " + (root / "a1.pdf").string()});
    EXPECT_NE(fileBytes(root / "a1.pdf"), earlierA1);
    click(13, 48);
    EXPECT_EQ(shell->questions.size(), 1u) << "the drawing's own PDF is written over at once";
    EXPECT_EQ(fileBytes(root / "c.pdf"), areaBytes);
    click(10, 153);
}

// "Speichern" and "Speichern mit Datum" that cannot write the drawing whole say why under their
// message: here the file-size limit stands for a full disk.
TEST_F(OutputMenuTest, ASaveThatCannotWriteTheDrawingSaysWhy)
{
    addLines(3000);
    const fs::path dated = root / "datum.kvv";
    C_scripted_selector selector;
    selector.chooseFile(root.string(), dated.string());
    shell->answer("Platte");
    {
        const C_file_size_limit limit(8192);
        click(13, 48);
        click(13, 105);
    }
    EXPECT_FALSE(fs::exists(drawing));
    EXPECT_FALSE(fs::exists(dated));
    const std::string why = ":\n" + messageText(94) + "\n" + messageText(1664);
    EXPECT_EQ(shell->messages, (std::vector<std::string>{drawing.string() + why,
                                                         dated.string() + why}));
    // Without the limit the save writes the drawing and says nothing.
    shell->messages.clear();
    shell->answer("Platte");
    click(13, 48);
    EXPECT_TRUE(fs::exists(drawing));
    EXPECT_TRUE(shell->messages.empty()) << shell->messages.front();
}

// A PDF or a drawing written whole whose rename over the earlier file fails (here as on a failing
// disk) names the system's reason, and the earlier file stays.
TEST_F(OutputMenuTest, AFailedRenameNamesTheSystemsReason)
{
    const std::string why = messageText(1725) + " " + std::strerror(EIO);
    const fs::path pdf = root / "platte.pdf";
    std::ofstream(pdf) << "the earlier page";
    click(10, 397);
    shell->yes();
    {
        const C_failing_rename failing(pdf.string(), EIO);
        click(13, 48);
    }
    EXPECT_EQ(fileText(pdf), "the earlier page");
    EXPECT_EQ(shell->messages, std::vector<std::string>{why});
    click(10, 153);

    shell->answer("Platte");
    click(13, 48);
    const std::string earlier = fileBytes(drawing);
    addLines(1);
    shell->messages.clear();
    {
        const C_failing_rename failing(drawing.string(), EIO);
        click(13, 48);
    }
    EXPECT_EQ(fileBytes(drawing), earlier);
    EXPECT_EQ(shell->messages,
              std::vector<std::string>{drawing.string() + ":\n" + messageText(94) + "\n" + why});
}

// An area output that cannot be written says so, as the output of the whole drawing does, and
// the earlier file of the name stays.
TEST_F(OutputMenuTest, AnAreaPdfThatCannotBeWrittenSaysSo)
{
    addLines(3000);
    const fs::path pdf = root / "bereich.pdf";
    std::ofstream(pdf) << "the earlier page";
    C_scripted_selector selector;
    selector.chooseFile(root.string(), pdf.string());
    shell->yes(); // the earlier file may be written over
    {
        const C_file_size_limit limit(2048);
        outputAreaPdf();
    }
    EXPECT_EQ(fileText(pdf), "the earlier page");
    EXPECT_EQ(shell->messages, std::vector<std::string>{messageText(822)});
}

TEST_F(OutputMenuTest, PrintingWithoutAPrinterSaysSoInTheUsersWords)
{
    C_pdf_print_chooser chooser((root / "print.pdf").string());
    chooser.hasPrinter = false;
    click(7, 2);
    EXPECT_EQ(shell->messages, std::vector<std::string>{messageText(1484)});
    EXPECT_FALSE(fs::exists(root / "print.pdf"));
}

} // namespace

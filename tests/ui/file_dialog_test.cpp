#include "ui/file_dialog.h"

#include "support/temp_installation.h"
#include "ui/startup.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileDialogTest : public TempInstallation
{
protected:
    // Types the name into the dialog that opens next, as a user does, and presses Return.
    static void typeIntoTheNextDialog(const QString &name)
    {
        QTimer::singleShot(0, [name] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QLineEdit *field = dialog->findChild<QLineEdit *>();
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, name);
            QTest::keyClick(field, Qt::Key_Return);
        });
    }

    C_dialog_file_selector selector{nullptr};
};

TEST_F(FileDialogTest, ANameTypedWithoutItsExtensionFindsAndNamesTheDrawing)
{
    const fs::path folder = root / "drawings";
    fs::create_directories(folder);
    std::ofstream(folder / "welle.kvd") << "drawing";

    typeIntoTheNextDialog("welle");
    const C_selector_answer opened = selector.select(1, folder.c_str(), 0, T_selection::file);
    EXPECT_EQ(opened.exitCode, 1);
    EXPECT_EQ(opened.file, (folder / "welle.kvd").c_str());

    // An existing name is not questioned by the dialog: the file commands ask themselves.
    typeIntoTheNextDialog("welle");
    const C_selector_answer saved = selector.select(0, folder.c_str(), 0, T_selection::file);
    EXPECT_EQ(saved.exitCode, 1);
    EXPECT_EQ(saved.file, (folder / "welle.kvd").c_str());
    EXPECT_EQ(saved.folder, folder.c_str());
}

// The folder of "make a folder" does not exist yet: the dialog takes its typed name; the other
// folder selections take an existing folder.
TEST_F(FileDialogTest, ANewFolderIsNamedByTypingItsName)
{
    const fs::path base = root / "work";
    fs::create_directories(base / "old");

    typeIntoTheNextDialog("neu");
    const C_selector_answer made = selector.select(1, base.c_str(), 0, T_selection::newFolder);
    EXPECT_EQ(made.exitCode, 1);
    EXPECT_EQ(made.folder, (base / "neu").c_str());

    typeIntoTheNextDialog("old");
    const C_selector_answer changed = selector.select(1, base.c_str(), 0, T_selection::folder);
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_EQ(changed.folder, (base / "old").c_str());
}

// The program speaks German whatever the system's language, and so do Qt's own dialogs once
// Qt's German translations are installed at the start.
TEST_F(FileDialogTest, WithQtsGermanTranslationsTheFileDialogSpeaksGerman)
{
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(translations + QStringLiteral("/qtbase_de.qm")))
        GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";
    QTranslator *german = installQtTranslation(*QCoreApplication::instance());
    ASSERT_NE(german, nullptr);

    QStringList buttons;
    QString lookIn;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            buttons.push_back(button->text());
        lookIn = dialog->labelText(QFileDialog::LookIn);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    selector.select(0, root.c_str(), 0, T_selection::file);
    QCoreApplication::removeTranslator(german);
    delete german;

    EXPECT_TRUE(buttons.contains(QStringLiteral("Abbrechen"))) << buttons.join(u',').toStdString();
    EXPECT_EQ(lookIn, QStringLiteral("Suchen in:"));
}

} // namespace

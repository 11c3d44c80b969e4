/*
 * Brings menus into the main frame, either named by the caller or picked by the user. For a
 * choice, chooseAndOpenMenuFile has the menu files listed into a text file in the temporary
 * folder, LoadMenuDialog reads that file while it is built, and the name picked goes to the frame.
 * The text file is the only link between the two steps, so it must be written before the dialog is
 * constructed.
 */
#include "ui/menu_select.h"

#include "modules/screws/screw_joint.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "surfaces/qt_strings.h"
#include "ui/main_frame.h"
#include "ui/main_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace {

constexpr int messageMenuName = 47;
constexpr int messageChooseMenu = 347;
constexpr int messageConfirm = 1294;
constexpr int messageCancel = 1295;

enum T_menu_select_code
{
    loadMainMenuCode = 0,
    openMenuFileCode = 1,
    askMainMenuCode = 2,
    chooseMenuFileCode = 3,
};

int askAndLoadMainMenu(C_mainframe &frame)
{
    C_string name;
    // Any answer but 1 leaves the current main menu alone and counts as 0.
    if (C_message(messageMenuName).askText(name) != 1)
        return 0;
    return frame.loadMainMenu(name.c_str());
}

QStringList linesOf(const C_string &path)
{
    QStringList lines;
    if (path.length() == 0)
        return lines;
    int status = 0;
    C_instream in(path.c_str(), status);
    if (status != 0)
        return lines;
    C_string line;
    // The dialog works with Qt strings; chooseAndOpenMenuFile converts the chosen line back to
    // Windows-1252 before the frame gets it.
    while (in.readTextLine(line, 0))
        lines.append(fromCp1252(line.c_str()));
    return lines;
}

void removeFile(const C_string &path)
{
    std::error_code error;
    // With an error code passed, a file that is absent or cannot be removed raises no exception;
    // the result is ignored.
    std::filesystem::remove(path.c_str(), error);
}

int chooseAndOpenMenuFile(C_mainframe &frame, C_mainwindow &window)
{
    const C_string list = menuChoiceFile();
    if (list.length() > 0) {
        // The old list goes first, so that lines of an earlier choice are not offered again if no
        // new list gets written.
        removeFile(list);
        removeFile(tempFolder() + "/aktuelles_menu.txt");
        listFilesInFolders("menu", list.c_str());
    }
    LoadMenuDialog dialog(&window);
    dialog.setFont(window.smallFont());
    dialog.setWindowTitle(QStringLiteral(" "));
    if (dialog.exec() != 1)
        return 0;
    // The converted name is a temporary that lives until openMenuFile returns; its pointer must
    // not be kept beyond this statement.
    return frame.openMenuFile(toCp1252(dialog.selectedName()).c_str());
}

} // namespace

int D_menu_select::execute(int code, const char *text)
{
    C_mainframe *frame = mainFrame();
    if (!frame)
        return 0;
    switch (code) {
    case loadMainMenuCode:
        return frame->loadMainMenu(text);
    case openMenuFileCode:
        return frame->openMenuFile(text);
    case askMainMenuCode:
        return askAndLoadMainMenu(*frame);
    case chooseMenuFileCode:
        return chooseAndOpenMenuFile(*frame, *mainWindow());
    default:
        return 0;
    }
}

int D_screw_menu::execute(int code, const char *text)
{
    if (code != 1)
        return 0;
    // The boxes are cleared before the menu opens, and also when there is no main frame.
    screwJoint().clearBoxes();
    if (C_mainframe *frame = mainFrame())
        frame->openMenuFile(text);
    return 0;
}

C_string menuChoiceFile()
{
    const C_string folder = tempFolder();
    return folder.length() > 0 ? folder + "/menuauswahl.txt" : C_string("");
}

LoadMenuDialog::LoadMenuDialog(QWidget *parent) : C_shell_dialog(parent), names(new QListWidget)
{
    auto *label = new QLabel(fromCp1252(C_message(messageChooseMenu).getText()));
    names->insertItems(0, linesOf(menuChoiceFile()));
    auto *choice = new QGridLayout;
    choice->setRowMinimumHeight(0, 20);
    choice->setColumnMinimumWidth(0, 20);
    choice->addWidget(label, 0, 0, Qt::AlignLeft);
    choice->addWidget(names, 1, 0, Qt::AlignLeft);
    choice->setRowMinimumHeight(2, 20);

    QPushButton *confirm = makeButton(messageConfirm, &C_shell_dialog::verify);
    confirm->setDefault(true);
    auto *buttons = new QGridLayout;
    // Rows 0 and 3 hold no widget; their minimum heights keep space above and below the two
    // buttons.
    buttons->setRowMinimumHeight(0, 100);
    buttons->setRowMinimumHeight(3, 100);
    buttons->setColumnMinimumWidth(0, 20);
    buttons->setColumnMinimumWidth(2, 20);
    buttons->addWidget(confirm, 1, 1);
    buttons->addWidget(makeButton(messageCancel, &C_shell_dialog::no_verify), 2, 1);

    auto *frame = new QHBoxLayout;
    frame->addLayout(choice, 0);
    frame->addLayout(buttons, 0);
    // The widgets were made without a parent. Setting the layout makes them children of the
    // dialog, which deletes them with itself.
    setLayout(frame);
}

QString LoadMenuDialog::selectedName() const
{
    const QListWidgetItem *current = names->currentItem();
    return current ? current->text() : QString();
}

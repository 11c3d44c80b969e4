#pragma once

#include "foundation/strings.h"
#include "foundation/system_function.h"
#include "ui/dialogs.h"

class QListWidget;

// Loads menus into the window's panels (function 3). Code 0 loads the menu named by the text as
// the main menu, code 1 opens the menu file named by the text in the panel beside it (replacing
// the one opened there before), code 2 asks a menu name and loads it as the main menu, code 3
// lets the user choose a file of the menu folders and opens it beside the main menu. The answer
// is the main frame's (0, or the message number of a missing or damaged menu file); 0 also for a
// cancelled question or choice, an empty name, other codes and a program without a window.
class D_menu_select : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Opens a menu of the screw library beside the main menu (function 56, code 1, the menu named by
// the text), with the stack boxes of the screw joint cleared for the joint the menu builds.
// Other codes do nothing. The answer is 0.
class D_screw_menu : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The file that lists the menu files to choose from, "menuauswahl.txt" in the temporary folder;
// empty when there is no temporary folder.
C_string menuChoiceFile();

// The list of the menu files to choose from, read from the lines of menuChoiceFile() in file
// order (empty lines too; a missing file gives an empty list), with buttons to confirm (the
// default) and to cancel at its right.
class LoadMenuDialog : public C_shell_dialog
{
public:
    explicit LoadMenuDialog(QWidget *parent);

    // The current line; empty when there is none.
    QString selectedName() const;
    QListWidget &list() const { return *names; }

private:
    QListWidget *names;
};

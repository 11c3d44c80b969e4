#include "ui/menu_select.h"

#include "settings/messages.h"
#include "ui/main_frame.h"
#include "ui/main_window.h"

namespace {

constexpr int messageMenuName = 47;

enum T_menu_select_code { loadMainMenuCode = 0, openMenuFileCode = 1, askMainMenuCode = 2 };

C_mainframe *frame()
{
    C_mainwindow *window = mainWindow();
    return window ? window->getMainFrame() : nullptr;
}

int askAndLoadMainMenu(C_mainframe &frame)
{
    C_string name;
    if (C_message(messageMenuName).askText(name) != 1)
        return 0;
    return frame.loadMainMenu(name.c_str());
}

} // namespace

int D_menu_select::execute(int code, const char *text)
{
    C_mainframe *mainFrame = frame();
    if (!mainFrame)
        return 0;
    switch (code) {
    case loadMainMenuCode:
        return mainFrame->loadMainMenu(text);
    case openMenuFileCode:
        return mainFrame->openMenuFile(text);
    case askMainMenuCode:
        return askAndLoadMainMenu(*mainFrame);
    default:
        return 0;
    }
}

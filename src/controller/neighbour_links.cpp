/*
 * Holds the current link to each neighbour, starting at idle objects that live as long as the
 * program, so the getters can return references without a null check.
 */
#include "controller/neighbour_links.h"

namespace {

C_file_commands_link idleFileCommands;
C_main_window_link idleMainWindow;

C_file_commands_link *fileCommands = &idleFileCommands;
C_main_window_link *mainWindow = &idleMainWindow;

} // namespace

C_file_commands_link &fileCommandsLink()
{
    return *fileCommands;
}

void setFileCommandsLink(C_file_commands_link *link)
{
    fileCommands = link ? link : &idleFileCommands;
}

C_main_window_link &mainWindowLink()
{
    return *mainWindow;
}

void setMainWindowLink(C_main_window_link *link)
{
    mainWindow = link ? link : &idleMainWindow;
}

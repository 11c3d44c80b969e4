#include "exchange/file_commands.h"

#include "controller/system_function_registry.h"
#include "settings/file_folders.h"
#include "settings/messages.h"

namespace {

constexpr int messageUnavailable = 49;
constexpr int messageNotInThisVersion = 494;
constexpr int messageOnlyWithPdm = 638;

C_filecommands *instance = nullptr;

C_system_function *makeFileCommands(C_function_table *controller)
{
    return new C_filecommands(controller);
}

int showAndAnswerZero(int message)
{
    C_message(message).show();
    return 0;
}

} // namespace

C_filecommands::C_filecommands(C_function_table *controller) : C_system_function(controller)
{
    instance = this;
}

C_filecommands::~C_filecommands()
{
    if (instance == this)
        instance = nullptr;
}

int C_filecommands::execute(int command, const char *text)
{
    switch (command) {
    case 24:
        return showAndAnswerZero(messageNotInThisVersion);
    case 26:
    case 27:
        return showAndAnswerZero(messageOnlyWithPdm);
    case 49:
        // Only the first character counts: "0..." switches the selector off, anything else on.
        useFileSelector = text && text[0] == '0' ? 0 : 1;
        return 0;
    default:
        return showAndAnswerZero(messageUnavailable);
    }
}

void C_filecommands::setQuickSaveName(const C_string &name)
{
    fileFolders().quickSaveName = name;
}

void C_filecommands::setBaseFolder(const C_string &folder)
{
    fileFolders().baseFolder = folder;
}

C_string C_filecommands::getQuickSaveName() const
{
    return fileFolders().quickSaveName;
}

C_string C_filecommands::getBaseFolder() const
{
    return fileFolders().baseFolder;
}

C_filecommands *fileCommands()
{
    return instance;
}

void registerFileCommands(C_system_function_registry &registry)
{
    registry.registerFunction(13, makeFileCommands);
}

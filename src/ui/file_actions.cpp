/*
 * Hands the shell's file requests on to the file commands through an exchangeable set of actions.
 * Callers reach the set through a single pointer, which starts at a built-in object and can be
 * redirected. Each built-in action looks the file commands up anew and has its own answer for when
 * there are none.
 */
#include "ui/file_actions.h"

#include "controller/function_table.h"
#include "database/drawing_file.h"
#include "exchange/batch_report_file.h"
#include "exchange/file_commands.h"

#include <cstdio>

namespace {

C_file_actions ownActions;
// Never null: setFileActions turns a null argument back into the built-in actions, so fileActions
// dereferences it unchecked. An installed set must stay alive until it is replaced.
C_file_actions *current = &ownActions;

} // namespace

// The file commands open it as their command 16 does, so the names, the lock and the title
// follow the drawing, and the controller shows a failure with the file's name.
int C_file_actions::openDrawing(const C_string &path)
{
    C_filecommands *files = fileCommands();
    if (!files || !files->getContext())
        return messageCannotRead;
    return files->getContext()->call(13, 16, path.c_str());
}

int C_file_actions::importTitleBlock(const C_string &dxfPath, const C_string &substitutionPath)
{
    C_filecommands *files = fileCommands();
    return files ? files->importTitleBlock(dxfPath, substitutionPath) : 0;
}

int C_file_actions::convertFolder(T_batch conversion, const C_string &folder,
                                  const C_batch_share &share, bool processEnds)
{
    C_filecommands *files = fileCommands();
    if (!files) {
        std::fprintf(stderr, "tolvix: ohne Dateibefehle kann '%s' nicht umgewandelt werden.\n",
                     folder.c_str());
        return 1;
    }
    const C_batch_report &report =
        files->batchConversion().convertFolderFromCommandLine(conversion, folder, share,
                                                              processEnds);
    for (const auto &[path, result] : report.failed)
        std::fprintf(stderr, "tolvix: %s: %s\n", path.c_str(), batchFailureUtf8(result).c_str());
    // The report is written even when drawings failed, and a failed write outranks them: three
    // failures with an unwritable report answer 2, not 1.
    if (!share.reportFile.empty() && !writeBatchReport(share.reportFile, report)) {
        std::fprintf(stderr, "tolvix: der Bericht '%s' kann nicht geschrieben werden.\n",
                     share.reportFile.c_str());
        return 2;
    }
    return report.failed.empty() ? 0 : 1;
}

void C_file_actions::autosave()
{
    if (C_filecommands *commands = fileCommands())
        commands->autosave();
}

C_file_actions &fileActions()
{
    return *current;
}

void setFileActions(C_file_actions *actions)
{
    current = actions ? actions : &ownActions;
}

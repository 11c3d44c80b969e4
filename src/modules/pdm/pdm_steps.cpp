/*
 * Both steps take the picked element, read the drawing number and index from its tags and run the
 * PDM client for the operation held in pdmState(), which they read but do not change. Storing
 * writes the element as the exchange drawing first and runs the client only after that write
 * succeeded, since the file is how the client gets the drawing. The group operation writes no
 * drawing; after operation 6 it turns the client's answer into the tags of the picked element.
 */
#include "modules/pdm/pdm_steps.h"

#include "drafting/groups_clipboard/clipboard_steps.h"
#include "modules/pdm/pdm_link.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "exchange/file_commands.h"
#include "foundation/lists.h"
#include "settings/messages.h"

#include <memory>

namespace {

constexpr int messageNothingPicked = 233;
constexpr int messageNotWritten = 251;
constexpr int messageExchangeNameText = 943;
constexpr int questionNoNumberStore = 1128;
constexpr int messageNoNumber = 1133;

C_geometric *pickedElement(C_asm_data *data)
{
    return C_tlist_iterator<C_geometric>(*data->getElementList()).next();
}

// Everything up to 2 counts, so 0, no pending operation, also leads to a client run, which then
// goes out as operation 1. For 3, say, the step ends once the file is written.
bool storesDrawing(int operation)
{
    return operation <= 2 || operation == 5 || operation == 8;
}

// Writes a copy of the element as the exchange drawing with the origin: 0 when written, else
// the step's answer after the message.
short writeExchangeDrawing(C_geometric &element, const C_point &origin)
{
    makePdmWorkFolder();
    std::unique_ptr<C_group> group(groupCopyOf(element));
    const C_string path = pdmState().workFolder + pdmExchangeDrawing;
    const T_save_result written =
        writeGroupExport(path.c_str(), *group, C_message(messageExchangeNameText).getText(),
                         origin, T_output_mode::drawing, false);
    deleteQuietly(group);
    switch (written) {
    case T_save_result::saved:
        // -1 lies below the step answers 0 and 1, so the caller's test for >= 0 ends the step
        // after a failure and lets only a written drawing go on to the client.
        return -1;
    case T_save_result::writeFailed:
        C_message(messageWriteFailed).show();
        return 0;
    default:
        C_message(messageNotWritten).show();
        return 1;
    }
}

} // namespace

short A_pdm_store_group::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *picked = pickedElement(data);
    if (!picked) {
        C_message(messageNothingPicked).show();
        return 1;
    }
    const int operation = pdmState().pendingOperation;
    C_string number("NULL"), index("NULL");
    if (operation > 1) {
        // The number is read raw, because pdmTagValue would turn a missing one into "NULL" and the
        // question below could not be asked.
        number = picked->getTag(C_string(pdmNumberTag));
        index = pdmTagValue(*picked, pdmIndexTag);
        if (number.length() == 0) {
            if (!C_message(questionNoNumberStore).askYesNo())
                return 0;
            number = "NULL";
        }
    }
    if (!currentDatabase()) {
        C_message(messageNotWritten).show();
        return 1;
    }
    if (!confirmInactiveLayers())
        return 1;
    if (const short failed = writeExchangeDrawing(*picked, *data->getPoint(0)); failed >= 0)
        return failed;
    if (!storesDrawing(operation))
        return 0;
    const int exitCode = runPdmClient(pdmClientArguments(operation == 0 ? 1 : operation,
                                                         number.c_str(), index.c_str(),
                                                         currentPdmSheetCode()));
    if (exitCode != 0)
        reportPdmClientError(exitCode);
    return 0;
}

short A_pdm_group_operation::DoIt(C_asm_data *data, C_point, int)
{
    const int operation = pdmState().pendingOperation;
    // This test comes before the pick is looked at, so an operation not handled here ends with 0
    // and no message even when nothing was picked.
    if (operation != 6 && operation != 7 && operation != 9 && operation != 10)
        return 0;
    C_geometric *picked = pickedElement(data);
    if (!picked) {
        C_message(messageNothingPicked).show();
        return 1;
    }
    const C_string number = picked->getTag(C_string(pdmNumberTag));
    if (number.length() == 0) {
        C_message(messageNoNumber).show();
        return 0;
    }
    makePdmWorkFolder();
    const int exitCode = runPdmClient(pdmClientArguments(
        operation, number.c_str(), pdmTagValue(*picked, pdmIndexTag).c_str(), ""));
    if (exitCode != 0) {
        reportPdmClientError(exitCode);
        return 0;
    }
    if (operation == 6)
        tagWithPdmAnswer(*picked);
    return 0;
}

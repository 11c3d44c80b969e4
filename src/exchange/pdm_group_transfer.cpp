/*
 * Saves the drawing through the file commands once its selection is fit for the PDM system, and
 * offers a lighter check of the selection alone. The transfer tests its conditions in turn and
 * stops at the first that fails, showing a message and answering 0. A good save answers 0 too, so
 * only a nonzero result tells of a failed one.
 */
#include "exchange/pdm_group_transfer.h"

#include "database/database.h"
#include "database/drawing_header.h"
#include "database/type_codes.h"
#include "exchange/file_commands.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cstring>

namespace {

constexpr int messageNotSaved = 621;
constexpr int messageOnlyWithPdm = 638;
constexpr int messageNothingSelected = 742;
constexpr int messageNoPdmGroup = 743;
constexpr int messageNoPartNumber = 775;

bool startsWith(const C_string &text, const char *lead)
{
    // A null text counts as empty, since strncmp must not be given a null pointer.
    return std::strncmp(text.c_str() ? text.c_str() : "", lead, std::strlen(lead)) == 0;
}

// A group or parts-list entry that the PDM system knows: its "DB" tag names a document, or it
// carries an "ST" tag.
bool isPdmGroup(C_geometric &element)
{
    if (element.type() != typeGroup && element.type() != typePartsEntry)
        return false;
    const C_string document = element.getTag(C_string("DB"));
    // Only the start is compared: "NONE-1" names no document either, and the "ST" tag then
    // decides.
    if (document.length() > 0 && !startsWith(document, "NONE"))
        return true;
    return element.getTag(C_string("ST")).length() > 0;
}

bool selectionHolds(C_element_list &selection, bool (*wanted)(C_geometric &))
{
    // One match is enough; the other selected elements may be of any kind.
    C_tlist_iterator<C_geometric> elements(selection);
    while (C_geometric *element = elements.next())
        if (wanted(*element))
            return true;
    return false;
}

int showAndAnswer(int message, int answer)
{
    C_message(message).show();
    return answer;
}

} // namespace

int transferPdmGroup(C_filecommands &files)
{
    if (settings().getOutputMode() != T_output_mode::browser)
        return showAndAnswer(messageOnlyWithPdm, 0);
    C_database *database = currentDatabase();
    if (!database || database->getTmpList().isEmpty())
        return showAndAnswer(messageNothingSelected, 0);
    // The header is read only after the test above has ruled out a missing database.
    const C_string partNumber = database->getHeader().getPartNumber();
    if (partNumber.length() == 0 || startsWith(partNumber, "NONE"))
        return showAndAnswer(messageNoPartNumber, 0);
    if (!selectionHolds(database->getTmpList(), isPdmGroup))
        return showAndAnswer(messageNoPdmGroup, 0);
    const int saved = files.saveAs();
    if (saved != 0)
        C_message(messageNotSaved).show();
    return saved;
}

int checkPdmGroup()
{
    C_database *database = currentDatabase();
    if (!database || database->getTmpList().isEmpty())
        return showAndAnswer(messageNothingSelected, 0);
    // Only the type counts here: a group without tags passes, while a parts-list entry alone
    // brings the message, unlike in transferPdmGroup.
    const auto isGroup = [](C_geometric &element) { return element.type() == typeGroup; };
    if (!selectionHolds(database->getTmpList(), isGroup))
        C_message(messageNoPdmGroup).show();
    return 0;
}

/*
 * Lets a separate program edit the title block: the texts of fields 1 to 49 go into a file in the
 * temporary folder, the program runs, and its answer file is read back into the fields. The fields
 * change only after all 49 answers have been read, so a failure on the way leaves them as they
 * were and shows a message. The small text helpers convert between a field's stored line ends and
 * the typed or exchanged form.
 */
#include "drafting/title_block/title_block_fields.h"

#include "annotation/field_text.h"
#include "controller/system_function_registry.h"
#include "controller/window_functions.h"
#include "database/database.h"
#include "database/group.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/messages.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr int titleBlockFunction = 132;
constexpr int exchangedFields = 49;
constexpr int messageNotWritten = 251;
constexpr int messageNoAnswer = 1457;
// Five sharp s in Windows-1252: the program's way of saying "this field is empty".
constexpr char emptyFieldAnswer[] = "\xDF\xDF\xDF\xDF\xDF";

C_string inTempFolder(const C_string &folder, const char *name)
{
    return folder + "/" + name;
}

// The field's text as the exchange file carries it; a single blank for a field the drawing does
// not have.
C_string exchangedText(const C_field_text *field)
{
    return field ? withoutClosingLineBreak(field->getText()) : C_string(" ");
}

// The 49 texts of the fields 1 to 49 into the exchange file; false when it was not written whole.
bool writeExchangeFile(const C_string &path, const std::vector<C_field_text *> &fields)
{
    // Cleared first, so that an earlier failure does not count against this file.
    clearStreamWriteError();
    bool written = false;
    {
        int status = 0;
        C_outstream out(path.c_str(), status);
        if (status != 0)
            return false;
        for (int number = 1; number <= exchangedFields; ++number)
            out.writeString(exchangedText(fields[size_t(number)]));
        written = out.flush() == 1 && !streamWriteFailed();
    }
    clearStreamWriteError();
    return written;
}

void takeAnswer(const std::vector<C_string> &answer, const std::vector<C_field_text *> &fields)
{
    // Fields are indexed by their number, answers from 0: field 49 is fields[49] and takes
    // answer[48].
    for (int number = 1; number <= exchangedFields; ++number) {
        C_field_text *field = fields[size_t(number)];
        if (!field)
            continue;
        const C_string &value = answer[size_t(number - 1)];
        if (value == emptyFieldAnswer || value.length() == 0)
            field->setText("");
        else
            replaceFieldText(*field, value);
    }
}

} // namespace

std::vector<C_field_text *> titleBlockFields(int size)
{
    if (C_database *database = currentDatabase())
        return fieldTextsByNumber(*database->getRootGroup(), size);
    // Without a drawing every slot is null: the exchange file then holds blanks and takeAnswer
    // skips each field.
    return std::vector<C_field_text *>(size_t(size), nullptr);
}

C_string withoutClosingLineBreak(const C_string &text)
{
    std::string line = text.c_str();
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line.c_str();
}

C_string withTypedLineBreaks(const C_string &typed)
{
    std::string text = typed.c_str();
    // A typed backslash and n, two characters, become a blank and a line end, also two, so the
    // search goes on just past them at + 2.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2))
        text.replace(at, 2, " \n");
    return text.c_str();
}

bool readTitleBlockStrings(const char *path, std::vector<C_string> &strings)
{
    int status = 0;
    C_instream in(path, status);
    if (status != 0)
        return false;
    strings.assign(exchangedFields, C_string(""));
    // A file with fewer than 49 readable strings is refused; further ones are not read.
    for (C_string &text : strings)
        if (in.readString(text) != 2)
            return false;
    return true;
}

int D_title_block_file::execute(int, const char *)
{
    // One slot more than the exchanged fields, so that a field's number is its index; slot 0 is
    // not exchanged.
    const std::vector<C_field_text *> fields = titleBlockFields(exchangedFields + 1);
    const C_string folder = tempFolder();
    const C_string exchange = inTempFolder(folder, titleBlockExchangeFile);
    const C_string answerPath = inTempFolder(folder, titleBlockAnswerFile);
    // The folder is tested before writing, as an empty one would put the file directly under the
    // root.
    if (folder.length() == 0 || !writeExchangeFile(exchange, fields)) {
        C_message(2, exchange.c_str(), 2, ":\n", 1, messageNotWritten, 0).show();
        return 0;
    }
    // A leftover answer would pass for a new one if the program ended without writing.
    std::remove(answerPath.c_str());
    std::vector<C_string> answer;
    const bool answered = runProgramWait(titleBlockProgram) == 0 &&
                          readTitleBlockStrings(answerPath.c_str(), answer);
    std::remove(answerPath.c_str());
    if (!answered) {
        C_message(messageNoAnswer).show();
        return 0;
    }
    takeAnswer(answer, fields);
    D_redraw::redrawAllViews();
    return 0;
}

void registerTitleBlockFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(titleBlockFunction, makeSystemFunction<D_title_block_file>);
}

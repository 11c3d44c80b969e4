/*
 * Lets the user edit one short text of a picked element: its name, its "ST" tag or a strand
 * length. Each step takes the pick through pickedElement, offers the current text through
 * askShortText, and only on true stores the answer and marks the element as changed in the
 * database. A failed pick or a rejected answer therefore leaves the element untouched.
 */
#include "inputs/element_name_steps.h"

#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/geometric.h"
#include "elements/strand_pieces.h"
#include "settings/messages.h"

#include <string>
#include <string_view>

namespace {

constexpr int messageNothingPicked = 791;
constexpr int messageAskName = 797;
constexpr int messageNameTooLong = 792;
constexpr int messageAskTag = 799;
constexpr int messageTagTooLong = 800;
constexpr int messageAskStraightLength = 926;
constexpr int messageAskBendLength = 927;
constexpr int longestText = 50;
constexpr const char *strandTag = "ST";
constexpr std::string_view strandPrefix = "1 1 ";

// The picked element, flashed; null (after message 791) when there is none.
C_geometric *pickedElement(C_asm_data *data)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element)) {
        C_message(messageNothingPicked).show();
        return nullptr;
    }
    flashOnCanvas(element);
    return element;
}

// Asks the question with the text as the default; true when an answer that is neither empty
// nor too long (refused with tooLong and the limit) replaced the text.
bool askShortText(int question, int tooLong, C_string &text)
{
    // The input works on a copy, so the caller's text survives a cancel or a refusal.
    C_string answer = text;
    if (C_message(question).inputText(answer) != 0)
        return false;
    // The limit is inclusive: 50 characters pass, 51 are refused.
    if (answer.length() > longestText) {
        const std::string limit = " " + std::to_string(longestText) + " ";
        C_message(1, tooLong, 2, limit.c_str(), 0).show();
        return false;
    }
    text = answer;
    return true;
}

} // namespace

short A_rename_group::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = pickedElement(data);
    if (!element)
        return 0;
    C_string name = element->getName();
    if (askShortText(messageAskName, messageNameTooLong, name)) {
        element->setName(name);
        currentDatabase()->markChanged(element);
    }
    return 0;
}

short A_set_st_tag::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = pickedElement(data);
    if (!element)
        return 0;
    const C_string tag = element->getTag(strandTag);
    // The view points into tag, which must outlive it. A stored "1 1 A7" is offered as "A7"; a tag
    // without the prefix is offered whole and gains the prefix once confirmed.
    std::string_view stored = tag.c_str();
    if (stored.starts_with(strandPrefix))
        stored.remove_prefix(strandPrefix.size());
    C_string value(std::string(stored).c_str());
    if (askShortText(messageAskTag, messageTagTooLong, value)) {
        // The length check saw only the answer, so with the four prefix characters the tag can
        // reach 54.
        element->setTag(strandTag, (std::string(strandPrefix) + value.c_str()).c_str());
        currentDatabase()->markChanged(element);
    }
    return 0;
}

short A_edit_strand_length::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = pickedElement(data);
    if (!element)
        return 0;
    C_string tagName(bendLengthTag);
    int question = messageAskBendLength;
    C_string value = element->getTag(tagName);
    // An empty bend length counts as none. Tag name, question and value switch together, so the
    // answer goes back to the tag that supplied the default.
    if (value.length() == 0) {
        tagName = straightLengthTag;
        question = messageAskStraightLength;
        value = element->getTag(tagName);
    }
    if (askShortText(question, messageTagTooLong, value)) {
        element->setTag(tagName, value);
        currentDatabase()->markChanged(element);
    }
    return 0;
}

#include "drafting/groups_clipboard/group_reports.h"

#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "exchange/report_copies.h"
#include "foundation/chunked_lists.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int messageNoGroup = 796;
constexpr int messageCount = 793;
constexpr int messageName = 794;
constexpr int messageDescription = 795;
constexpr int messageLength = 883;
constexpr int messageCopyName = 885;
// What the text question answers when the user cancels it.
constexpr int textCancelled = 2;

constexpr char hierarchyName[] = "~gruppen_hierarchie";
constexpr char pdmHierarchyName[] = "~oracle_hierarchie";
constexpr char quantityListName[] = "~mengenstueckliste";
constexpr char quantitySeparator[] =
    "------+----------------------+-------------------------------------------------+---------";

constexpr int lineEndLf = 0;
constexpr int lineEndCrLf = 1;
// Descriptions of up to this length are shown whole: no profile follows the strand prefix.
constexpr size_t shortDescription = 4;
constexpr int hierarchyBlockSize = 100;

// The selected groups with everything their collect operation lists, depth first.
std::vector<C_geometric *> collectSelectedGroups(C_database &database)
{
    C_mglist list(hierarchyBlockSize);
    for (C_geometric *element : elementsOf(database.getTmpList()))
        if (element->type() == C_group::typeCode)
            element->collect(list);
    return elementsOf(list);
}

// The listed groups, or none after message 796 when the selection holds no group.
std::vector<C_geometric *> groupsToReport()
{
    C_database *database = currentDatabase();
    std::vector<C_geometric *> groups;
    if (database)
        groups = collectSelectedGroups(*database);
    if (groups.empty())
        C_message(messageNoGroup).show();
    return groups;
}

// Writes the lines into a report of the user folder; the first line that fails ends it, and
// the stream deletes the incomplete file.
void writeReport(const char *name, const std::vector<std::string> &lines, int lineEnd)
{
    clearStreamWriteError();
    int status = 0;
    C_outstream out(expandPath(name).c_str(), status);
    if (status != 0)
        return;
    for (const std::string &line : lines)
        if (!out.writeLine(line.c_str(), lineEnd))
            return;
}

std::string indentOf(const C_geometric &group)
{
    return std::string(static_cast<size_t>(std::max(group.getGroupLevel() - 1, 0)), '\t');
}

const char *orDash(const C_string &text)
{
    return text.length() == 0 ? "-" : text.c_str();
}

// The text after its second blank: the profile of a strand tag "1 1 <profile>".
C_string profileOf(const C_string &st)
{
    const char *first = std::strchr(st.c_str(), ' ');
    const char *second = first ? std::strchr(first + 1, ' ') : nullptr;
    return C_string(second ? second + 1 : "");
}

// One row of the quantity list. While the rows are built the count holds the group's level;
// after the leaf selection the number of equal parts, 0 for a row merged into an earlier one.
struct C_quantity_item
{
    int count;
    C_string name;
    C_string st;
    C_string length;
};

std::vector<C_quantity_item> itemsOf(const std::vector<C_geometric *> &groups)
{
    std::vector<C_quantity_item> items;
    for (C_geometric *group : groups)
        items.push_back({group->getGroupLevel(), group->getName(), group->getTag(C_string("ST")),
                         group->getTag(C_string("ST.LAENGE"))});
    return items;
}

// Keeps the groups without subgroups, each counted once: a row followed by a deeper one has
// subgroups.
std::vector<C_quantity_item> partsOf(const std::vector<C_quantity_item> &items)
{
    std::vector<C_quantity_item> parts;
    for (size_t i = 0; i < items.size(); ++i) {
        const bool hasSubgroups = i + 1 < items.size() && items[i].count < items[i + 1].count;
        if (!hasSubgroups) {
            parts.push_back(items[i]);
            parts.back().count = 1;
        }
    }
    return parts;
}

C_string keyOf(const C_quantity_item &item, bool byStrand)
{
    return byStrand ? item.name + item.st : item.name;
}

bool sameParts(const C_quantity_item &a, const C_quantity_item &b, bool byStrand)
{
    const C_string keyA = keyOf(a, byStrand);
    const C_string keyB = keyOf(b, byStrand);
    if (keyA.length() != 0 || keyB.length() != 0)
        return keyA.length() != 0 && keyA.sameText(keyB);
    return a.st.length() != 0 && a.st.sameText(b.st);
}

// Each later part equal to an earlier one is counted in the earlier row, its length added.
void mergeEqualParts(std::vector<C_quantity_item> &parts)
{
    const bool byStrand = (settings().getSortMode() & 0xFFFF) != 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].count == 0)
            continue;
        for (size_t j = i + 1; j < parts.size(); ++j) {
            if (parts[j].count == 0 || !sameParts(parts[i], parts[j], byStrand))
                continue;
            ++parts[i].count;
            if (parts[i].length.length() != 0)
                parts[i].length = C_string(ringSprintf(
                    "%.2f", std::atof(parts[i].length.c_str()) + std::atof(parts[j].length.c_str())));
            parts[j].count = 0;
        }
    }
}

const char *textOf(int message)
{
    return C_message(message).getText();
}

std::vector<std::string> quantityLines(const std::vector<C_quantity_item> &parts)
{
    std::vector<std::string> lines{
        ringSprintf("%5s | %-20s | %-47s | %s\n", textOf(messageCount), textOf(messageName),
                    textOf(messageDescription), textOf(messageLength)),
        quantitySeparator};
    for (const C_quantity_item &part : parts) {
        if (part.count == 0)
            continue;
        const C_string description =
            std::strlen(part.st.c_str()) > shortDescription ? profileOf(part.st) : part.st;
        lines.emplace_back(ringSprintf("%5d | %-20s | %-47s | %s\n", part.count,
                                       part.name.c_str(), description.c_str(),
                                       part.length.c_str()));
    }
    return lines;
}

} // namespace

void writeGroupHierarchy()
{
    std::vector<std::string> lines;
    for (C_geometric *group : groupsToReport())
        lines.emplace_back(
            ringSprintf("%s|--> %s\n", indentOf(*group).c_str(), orDash(group->getName())));
    if (!lines.empty())
        writeReport(hierarchyName, lines, lineEndLf);
}

void writePdmHierarchy()
{
    std::vector<std::string> lines;
    for (C_geometric *group : groupsToReport()) {
        const C_string st = group->getTag(C_string("ST"));
        lines.emplace_back(ringSprintf("%s|--> DB : %-25s ST : %s\n", indentOf(*group).c_str(),
                                       orDash(group->getTag(C_string("DB"))),
                                       st.length() == 0 ? "-" : profileOf(st).c_str()));
    }
    if (!lines.empty())
        writeReport(pdmHierarchyName, lines, lineEndLf);
}

int writeQuantityList()
{
    const std::vector<C_geometric *> groups = groupsToReport();
    if (groups.empty())
        return 0;
    std::vector<C_quantity_item> parts = partsOf(itemsOf(groups));
    mergeEqualParts(parts);
    writeReport(quantityListName, quantityLines(parts), lineEndCrLf);
    return 1;
}

int convertQuantityList()
{
    C_string copyPath;
    if (C_message(messageCopyName).inputText(copyPath) == textCancelled)
        return 0;
    clearStreamWriteError();
    writeTabSeparatedCopy(expandPath(quantityListName).c_str(), copyPath.c_str(),
                          T_blank_fields::keepOneBlank);
    return 0;
}

#include "drafting/groups_clipboard/clipboard_steps.h"

#include "inputs/new_elements.h"
#include "controller/asm_data.h"
#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/element_lists.h"
#include "database/type_codes.h"
#include "dimension/dimension.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "exchange/file_selection.h"
#include "settings/file_folders.h"
#include "foundation/chunked_lists.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int messageEmptySelection = 233;
constexpr int messageNotWritten = 251;
constexpr int messageEmptyCutout = 919;
constexpr int promptExportFile = 225;
constexpr int dialogExport = 54;
// The export's file kind when the output mode has none of its own: a symbol file.
constexpr short kindSymbol = 1;
// The search reaches every nesting level of groups.
constexpr int everyLevel = 1000;

// The kinds a region takes. Hatches are searched apart: they are taken whole or not at all.
constexpr C_type_set regionTypes(7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26,
                                 31, 32, 34, 35, 36, 0);
// Filled areas and variable texts too, when the settings say so.
constexpr C_type_set colouredAreaTypes(27, 28, 0);
// The hatches, taken whole or not at all.
constexpr C_type_set hatchTypes(typeHatch, typeSecondHatch, 0);

// The copies of the last cut-out, in a group outside the drawing.
std::unique_ptr<C_group> &cutout()
{
    static std::unique_ptr<C_group> copies;
    return copies;
}



// The export's file: from the file selector, else typed. False when none was given; result is
// then the step's answer.
bool askExportFile(C_filecommands &files, short &result)
{
    if (files.getUseFileSelector()) {
        result = 0;
        return files.selectFile(dialogExport, fileKindByOutputMode(kindSymbol, true)) == 1;
    }
    result = 1;
    return C_message(promptExportFile).inputText(fileFolders().auxFilePath) != 2;
}

// The closed border of the region: the first point is repeated at the end.
class C_border
{
public:
    explicit C_border(C_asm_data *data)
    {
        if (data->getPointCount() == 2) {
            const C_point p1 = *data->getPoint(1), p0 = *data->getPoint(0);
            for (const C_point &p : {p0, C_point(p0.x, p1.y), p1, C_point(p1.x, p0.y), p0})
                points.append(new C_point(p));
        } else {
            data->pushPoint(*data->getPoint(data->getPointCount() - 1));
            for (int i = data->getPointCount(); i-- > 0;)
                points.append(new C_point(*data->getPoint(i)));
        }
        C_tlist_iterator<C_point> each(points);
        const C_point *from = each.next();
        while (const C_point *to = each.next()) {
            edges.push_back(std::make_unique<CLINE>(*from, *to));
            cutters.append(edges.back().get());
            from = to;
        }
    }
    ~C_border() { points.deleteAll(); }
    C_border(const C_border &) = delete;
    C_border &operator=(const C_border &) = delete;

    // The edges drawn once and then taken away again.
    void show()
    {
        for (const auto &edge : edges) {
            edge->assignLineType(0);
            drawOnCanvas(edge.get());
        }
        for (const auto &edge : edges)
            eraseFromCanvas(edge.get());
    }
    bool encloses(C_geometric *piece)
    {
        C_point p;
        piece->significantPoint(p);
        return p.isInsidePolygon(points);
    }
    // A dimension lies inside with both measured points and its text.
    bool enclosesDimension(const CDIMENSION &dimension)
    {
        C_point p1, p2, text;
        dimension.getPoint(p1, 1);
        dimension.getPoint(p2, 2);
        dimension.getTextPoint(text);
        return p1.isInsidePolygon(points) && p2.isInsidePolygon(points) &&
               text.isInsidePolygon(points);
    }

    C_point_list points;
    C_mglist cutters;

private:
    std::vector<std::unique_ptr<CLINE>> edges;
};

// The copy joins the cut-out and the selection; a copy that could not be made is none.
void take(C_geometric *copy, C_database &database)
{
    if (!copy)
        return;
    copy->link(cutout().get());
    database.addToTmpList(copy);
}

// An element that nothing cuts is copied whole; of a cut element the pieces inside are taken.
void takeInside(C_geometric *element, C_border &border, C_address_map &map, C_database &database)
{
    C_mglist pieces;
    element->appendCopy(border.cutters, pieces);
    if (pieces.count() == 1) {
        delete pieces[0];
        take(element->copyWithMap(map), database);
        return;
    }
    for (int i = 0; i < pieces.count(); ++i) {
        if (border.encloses(pieces[i]))
            take(pieces[i], database);
        else
            delete pieces[i];
    }
}

// Whether the border crosses one of the hatch's members.
bool isCut(C_geometric *hatch, C_border &border)
{
    C_group_iterator members(static_cast<C_group *>(hatch));
    while (C_geometric *member = members.next()) {
        C_mglist pieces;
        member->appendCopy(border.cutters, pieces);
        const int count = pieces.count();
        for (int i = 0; i < count; ++i)
            delete pieces[i];
        if (count > 1)
            return true;
    }
    return false;
}

// The hatches of the hot group's level in the region that the border crosses nowhere; they are
// taken whole.
std::vector<C_geometric *> uncutHatches(C_border &border, C_database &database)
{
    std::vector<C_geometric *> uncut;
    C_element_list hatches;
    database.selectInPolygon(border.points, hatches, 0, database.getHotGroup(), hatchTypes);
    while (C_geometric *hatch = hatches.get())
        if (!isCut(hatch, border))
            uncut.push_back(hatch);
    return uncut;
}

// Whether the element belongs to one of the hatches.
bool liesIn(C_geometric *element, const std::vector<C_geometric *> &hatches)
{
    for (C_group *group = element->getGroup(); group; group = group->getGroup())
        if (std::find(hatches.begin(), hatches.end(), group) != hatches.end())
            return true;
    return false;
}

// The group of copies leaves the selection; the group is still whole.
void unselect(C_group &group)
{
    C_database *database = currentDatabase();
    C_group_iterator members(&group);
    while (C_geometric *member = members.next()) {
        if (database)
            database->removeOneFromTmpList(member);
        if (member->isInList()) {
            member->putOutList();
            drawOnCanvas(member);
        }
    }
}

} // namespace

C_group *groupCopyOf(C_geometric &element)
{
    C_address_map map;
    C_geometric *copy = element.copyWithMap(map);
    copy->clearOrigin(map);
    if (auto *group = dynamic_cast<C_group *>(copy))
        return group;
    auto *group = new C_group();
    copy->link(group);
    return group;
}


void dropCutout()
{
    if (!cutout())
        return;
    unselect(*cutout());
    deleteQuietly(cutout());
}

int writeClipboardDrawing(const C_point &base, C_group &group)
{
    const C_string path = expandPath("~CandP");
    if (writeGroupDrawing(path.c_str(), group, "CandP", base) != T_save_result::saved) {
        C_message(messageNotWritten).show();
        return 1;
    }
    return 0;
}

short A_cut_paste_region::DoIt(C_asm_data *data, C_point, int)
{
    C_database *database = currentDatabase();
    if (!database)
        return 0;
    C_border border(data);
    const C_type_set types =
        settings().getCutPastePlanes() == 1 ? regionTypes | colouredAreaTypes : regionTypes;
    C_element_list found;
    database->selectInPolygon(border.points, found, everyLevel, database->getHotGroup(), types);
    if (found.isEmpty())
        return 0;
    border.show();

    dropCutout();
    cutout() = std::make_unique<C_group>();
    C_address_map map;
    // A hatch taken whole brings its members along: they are not copied a second time, which
    // would leave the address map one copy of a member for relations that need the other.
    const std::vector<C_geometric *> hatches = uncutHatches(border, *database);
    for (C_geometric *hatch : hatches)
        take(hatch->copyWithMap(map), *database);
    while (C_geometric *element = found.get()) {
        if (element->type() == typeDimension) {
            if (border.enclosesDimension(*static_cast<CDIMENSION *>(element)))
                take(element->copyWithMap(map), *database);
        } else if (element->hasDisplayFlag() && !liesIn(element, hatches)) {
            takeInside(element, border, map, *database);
        }
    }
    // The copies, the hatches' too, keep only the relations among themselves.
    C_group_iterator copies(cutout().get());
    while (C_geometric *copy = copies.next())
        copy->clearOrigin(map);
    flashElements(database->getTmpList());
    return 0;
}

short A_cut_to_clipboard::DoIt(C_asm_data *data, C_point, int)
{
    if (!cutout() || cutout()->isEmpty()) {
        C_message(messageEmptyCutout).show();
        return 1;
    }
    unselect(*cutout());
    const int result = writeClipboardDrawing(*data->getPoint(0), *cutout());
    deleteQuietly(cutout());
    if (C_database *database = currentDatabase())
        database->clearTmpList();
    return static_cast<short>(result);
}

short A_copy_to_clipboard::DoIt(C_asm_data *data, C_point, int)
{
    C_database *database = currentDatabase();
    if (!database || database->getTmpList().isEmpty()) {
        C_message(messageEmptySelection).show();
        return 1;
    }
    auto copies = std::make_unique<C_group>();
    C_address_map map;
    C_tlist_iterator<C_geometric> each(database->getTmpList());
    while (C_geometric *element = each.next()) {
        element->copyWithMap(map)->link(copies.get());
        element->putOutList();
        drawOnCanvas(element);
    }
    copies->clearOrigin(map);
    const int result = writeClipboardDrawing(*data->getPoint(0), *copies);
    deleteQuietly(copies);
    database->clearTmpList();
    return static_cast<short>(result);
}

short A_export_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *picked = C_tlist_iterator<C_geometric>(*data->getElementList()).next();
    if (!picked) {
        C_message(messageEmptySelection).show();
        return 1;
    }
    C_filecommands *files = fileCommands();
    if (!currentDatabase() || !files)
        return 1;
    files->takeExportGroup(groupCopyOf(*picked), *data->getPoint(0));
    short result = 0;
    if (!askExportFile(*files, result))
        return result;
    return static_cast<short>(files->exportDrawing());
}

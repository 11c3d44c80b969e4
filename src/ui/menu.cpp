/*
 * Fills a fixed row of panel slots from menu files and keeps the on/off state of each recorded
 * call apart from the entry that shows it. addMenu takes a free slot and gives it a view, openMenu
 * finds the file, readMenu parses it and createEntry turns its lines into entries. A slot must
 * have its view before a file is read into it. Entries report their state through setEntryOn and
 * setEntryOff; when one goes, keepEntryState leaves the state behind for a successor with the same
 * module and command. The grid unit and the receiver are shared by all panels, so the latest file
 * read and the latest addMenu decide them.
 */
#include "ui/menu.h"

#include "devices/input_receiver.h"
#include "devices/shortcuts.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "surfaces/qt_input_codes.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>

int16_t layerWindowOpen = 0;

namespace {

constexpr const char *menuSearchList = "~menu,!menu,$menu";
// The hidden pages read into the main menu's panel before "std" itself: they set the states of
// toggles and radio entries that other panels show.
constexpr const char *statePages[] = {"P_TEXT",      "P_DIM",       "P_DIM-PFEIL", "P_DIM_UNIT2",
                                      "P_DIM_ANGLE", "P_ALGROUP",   "P_IO",        "P_COLOR"};
constexpr int copyPlaces = 5;
constexpr int copySpacing = 25;
// The layer table's own entry: the push entry that opens the layer window.
constexpr int layerModule = 50;

bool isLeftLayout()
{
    return settings().getMenuBarPosition() == 1;
}

} // namespace

C_menuview::C_menuview(C_menu &owner, QWidget *sidePanel) : QWidget(sidePanel), owner(owner) {}

void C_menuview::mousePressEvent(QMouseEvent *event)
{
    // Lives until the handler returns, so it covers the shortcut's call as well as the repaint
    // request after it.
    const C_entry_firing firing;
    event->accept();
    if (!isInputButton(event->button()) && runShortcut(event->button(), owner.getReceiver()))
        update();
}

void C_menuview::keyPressEvent(QKeyEvent *event)
{
    const C_entry_firing firing;
    event->accept();
    if (runShortcut(event->key(), owner.getReceiver()))
        update();
}

// A negative count gives no slots; cast to size_t unclamped, it would ask for a huge vector. Slot
// numbers are indices into this vector.
C_menu::C_menu(int panelCount, QWidget *sidePanel, const C_menu_style &style)
    : sidePanel(sidePanel), style(style), panels(static_cast<size_t>(std::max(panelCount, 0)))
{
}

C_menu::~C_menu()
{
    // Entries go before the view they were created on. The QPointer is null if the view has
    // already been deleted elsewhere, and deleting null does nothing.
    for (Slot &slot : panels) {
        slot.entries.clear();
        delete slot.view.data();
    }
}

int C_menu::addMenu(C_input_receiver *receiver, int x, int y, int w, int h, const char *name,
                    int &id)
{
    auto freeSlot = std::find_if(panels.begin(), panels.end(), [](const Slot &s) { return s.isFree(); });
    if (freeSlot == panels.end()) {
        id = -1;
        return 43;
    }
    id = static_cast<int>(freeSlot - panels.begin());
    Slot &slot = *freeSlot;
    slot.width = w;
    slot.height = h;
    // Replaces the receiver for the whole manager: shortcuts pressed in older panels go to this
    // one too.
    this->receiver = receiver;
    slot.view = new C_menuview(*this, sidePanel);
    placePanel(id, QRect(x, y, w, h));
    slot.view->setCursor(style.cursor);
    slot.view->show();
    // Results of the state pages are dropped, so one that cannot be read does not stop the main
    // menu. "std" comes last, and its row count therefore sets the grid unit.
    if (std::string_view(name) == "std")
        for (const char *page : statePages)
            openMenu(id, page, true);
    return openMenu(id, name, false);
}

int C_menu::openMenu(int id, const char *name, bool additional)
{
    C_string path;
    std::string bytes;
    const C_string leftName = C_string(name) + "_li";
    // A left-layout file that is found but cannot be read falls back to the plain name, just like
    // a missing one: "P_DIM_li" first, then "P_DIM".
    const bool leftFile = isLeftLayout() && searchPath(leftName.c_str(), menuSearchList, path) &&
                          readMenuFile(path.c_str(), bytes);
    if (!leftFile &&
        !(searchPath(name, menuSearchList, path) && readMenuFile(path.c_str(), bytes)))
        return 41;
    return readMenu(id, bytes, additional);
}

int C_menu::readMenu(int id, const std::string &bytes, bool additional)
{
    if (!isSlot(id))
        return 43;
    Slot &slot = panels[id];
    if (!slot.view)
        return 43;
    C_menu_contents contents;
    const int result = parseMenu(bytes, isLeftLayout(), additional, contents);
    if (result == 42)
        return 42;
    const int rows = contents.header.rows;
    // The strip's thickness less one pixel is split into rows - 1 steps: thickness 101 with 11
    // rows gives 100 / 10 = 10.0. It must be set before the entries are created, as they take it
    // in their constructors.
    gridUnit = double(style.panelThickness - 1) / double(rows - 1);
    for (const C_menu_line &line : contents.entries)
        slot.entries.push_back(createEntry(line, slot.view, additional));
    return result;
}

std::unique_ptr<C_picture> C_menu::createEntry(const C_menu_line &line, QWidget *view,
                                               bool hidden)
{
    const C_entry_kind kind = parseKind(line.kind.c_str());
    const C_entry_source source{line.module,
                                line.command,
                                line.label,
                                line.text,
                                line.cell,
                                iconBitmap(line.icon, line.cell.width, line.cell.height),
                                entryColours(kind, style.menuColours, style.roles)};
    switch (kind.letter) {
    case 'G':
        return std::make_unique<C_toggle_entry>(source, kind.sign, *this, view, gridUnit, hidden);
    case 'R':
    case 'r':
        return std::make_unique<C_radio_entry>(source, kind.group, kind.letter == 'R', kind.sign,
                                               *this, view, gridUnit, hidden);
    // Every letter other than G, R and r becomes a push entry.
    default:
        return std::make_unique<C_push_entry>(source, *this, view, gridUnit, hidden);
    }
}

bool C_menu::staysOpen(const C_picture &entry) const
{
    return entry.getKind() == 'T' && entry.getModule() == layerModule &&
           entry.getCommand() == 0 && layerWindowOpen;
}

void C_menu::removeMenu(int id, int flag)
{
    if (!isSlot(id) || panels[id].isFree())
        return;
    Slot &slot = panels[id];
    std::unique_ptr<C_picture> kept;
    // Taken from the back, each entry leaves the vector before it is destroyed. Should several
    // match staysOpen, the one read first is kept, since it is met last.
    while (!slot.entries.empty()) {
        std::unique_ptr<C_picture> entry = std::move(slot.entries.back());
        slot.entries.pop_back();
        if (staysOpen(*entry))
            kept = std::move(entry);
    }
    // The kept entry needs its view, so flag is ignored here and the slot stays taken until a
    // later call finds the layer window closed.
    if (kept) {
        slot.entries.push_back(std::move(kept));
        return;
    }
    // Deleting the view also clears the QPointer, which makes isFree() true. Without flag the
    // empty view keeps the slot taken.
    if (flag)
        delete slot.view.data();
}

void C_menu::hideMenu(int id)
{
    if (!isSlot(id))
        return;
    for (const std::unique_ptr<C_picture> &entry : panels[id].entries)
        if (C_picture_label *label = entry->getLabelWidget())
            label->hide();
}

void C_menu::showEntryState(int module, int command, const char *value)
{
    auto found = entryStates.find({module, command});
    if (found == entryStates.end())
        return;
    if (found->second.entry) {
        found->second.entry->showState(value);
        return;
    }
    // Only a value starting with '1' means on; null and an empty string mean off.
    const int on = value && value[0] == '1';
    // Must come before the state is stored: this call belongs to the same group and would
    // otherwise be switched off again.
    if (on)
        releaseGoneMembers(found->second.group);
    found->second.state = on;
}

void C_menu::record(int module, int command, C_picture *entry, int state)
{
    // Overwrites the whole record, so a group remembered for a gone entry returns to noGroup once
    // a living entry takes over the call.
    entryStates[{module, command}] = {entry, state};
}

void C_menu::setEntryOn(int module, int command, C_picture *entry)
{
    record(module, command, entry, 1);
}

void C_menu::setEntryOff(int module, int command, C_picture *entry)
{
    record(module, command, entry, 0);
}

int C_menu::getEntryState(int module, int command) const
{
    auto found = entryStates.find({module, command});
    return found == entryStates.end() ? -1 : found->second.state;
}

void C_menu::keepEntryState(int module, int command, const C_picture *entry, int group)
{
    auto found = entryStates.find({module, command});
    // If another entry has since recorded itself for the same call, the record is its own and the
    // departing entry must leave it alone.
    if (found == entryStates.end() || found->second.entry != entry)
        return;
    found->second.entry = nullptr;
    found->second.group = group;
}

void C_menu::releaseGoneMembers(int group)
{
    // Gone entries that are not radio entries carry noGroup as well; without this return they
    // would all be switched off together.
    if (group == noGroup)
        return;
    for (auto &[call, kept] : entryStates)
        if (!kept.entry && kept.group == group)
            kept.state = 0;
}

void C_menu::copyToSideMenu(const C_picture &entry)
{
    if (!isSlot(sideMenu) || !panels[sideMenu].view)
        return;
    Slot &side = panels[sideMenu];
    // Works on a copy of the source, so moving the cell leaves the original entry in its place.
    // The copy is a push entry whatever kind the original was.
    C_entry_source copy = entry.source();
    // Successive copies land at offsets 0, 25, 50, 75 and 100, then at 0 again; they run along x
    // in the left layout, otherwise along y.
    const int offset = copyPlace * copySpacing;
    copy.cell.x = isLeftLayout() ? offset : 0;
    copy.cell.y = isLeftLayout() ? 0 : offset;
    side.entries.push_back(std::make_unique<C_push_entry>(copy, *this, side.view, gridUnit, false));
    copyPlace = (copyPlace + 1) % copyPlaces;
}

// The group indexes the array directly, so it must lie within 0 to radioGroupCount - 1. The
// pointers are not owned: an entry has to leave its group before it is destroyed.
void C_menu::joinRadioGroup(int group, C_radio_entry *entry)
{
    radioGroups[group].push_back(entry);
}

void C_menu::leaveRadioGroup(int group, C_radio_entry *entry)
{
    std::erase(radioGroups[group], entry);
}

void C_menu::placePanel(int id, const QRect &place)
{
    if (QWidget *view = getView(id))
        view->setGeometry(place.x(), place.y(), isLeftLayout() ? place.width() - 1 : place.width(),
                          place.height());
}

QWidget *C_menu::getView(int id) const
{
    return isSlot(id) ? panels[id].view.data() : nullptr;
}

const std::vector<std::unique_ptr<C_picture>> &C_menu::getEntries(int id) const
{
    // Static, so the reference returned for an invalid id stays valid after the call.
    static const std::vector<std::unique_ptr<C_picture>> none;
    return isSlot(id) ? panels[id].entries : none;
}

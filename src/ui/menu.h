#pragma once

#include "ui/colours_file.h"
#include "ui/menu_entry.h"

#include <QCursor>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class C_input_receiver;
class C_menu;

// Set while the layer table window is open: its own menu entry, the push entry (50, 0), then
// stays when its panel is removed, and so does the panel's view.
extern int16_t layerWindowOpen;

// What the menu panels take from the top-level window.
struct C_menu_style
{
    C_colour_roles roles;
    C_menu_colours menuColours;
    QCursor cursor;          // over the panels
    int panelThickness = 0;  // of the menu strip: the grid unit follows from it
};

// The view of one panel on the side panel. Presses and keys run their shortcuts (extra mouse
// buttons and keys bound in the shortcut file); everything else is left to the entries.
class C_menuview : public QWidget
{
public:
    C_menuview(C_menu &owner, QWidget *sidePanel);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    C_menu &owner;
};

// The menu manager: a fixed number of panel slots on the side panel, each a view with the entries
// read from one menu file (or several: the main menu "std" first reads its hidden state pages);
// the table of entry states by call (A, B) that outlives panels, and the radio groups.
class C_menu
{
public:
    static constexpr int radioGroupCount = 200;
    static constexpr int noGroup = -1;

    C_menu(int panelCount, QWidget *sidePanel, const C_menu_style &style);
    ~C_menu();
    C_menu(const C_menu &) = delete;
    C_menu &operator=(const C_menu &) = delete;

    // A panel in the first free slot at (x, y), w x h on the side panel, read from menu file
    // `name` with the receiver of its entries' calls: 0, 41 (no such file), 42 (not a menu file)
    // or 43 (no free slot, no entry, an entry that cannot be read). id is the slot, -1 when none
    // was free; on 41 to 43 the slot stays taken until the panel is removed.
    int addMenu(C_input_receiver *receiver, int x, int y, int w, int h, const char *name, int &id);
    // Reads menu file `name`, in the left layout "<name>_li" when there is one, into the panel.
    int openMenu(int id, const char *name, bool additional);
    // Reads the bytes of a menu file into the panel: 0, 42 or 43. On 43 the panel keeps none of
    // the file's entries.
    int readMenu(int id, const std::string &bytes, bool additional);
    // Deletes the panel's entries and with flag set its view, so the slot is free again; the
    // layer window's own entry and its view stay while that window is open.
    void removeMenu(int id, int flag);
    // Hides every entry of the panel.
    void hideMenu(int id);

    // The entry recorded for (A, B) shows the state without calling anything; without an entry
    // the state is only recorded.
    void showEntryState(int module, int command, const char *value);
    void setEntryOn(int module, int command, C_picture *entry);
    void setEntryOff(int module, int command, C_picture *entry);
    // 1 on, 0 off, -1 when nothing is recorded for (A, B).
    int getEntryState(int module, int command) const;
    // The entry goes, its state stays recorded: an entry (A, B) read later, when its panel is
    // opened again, comes up in that state. A radio entry's state stays a member of its group.
    void keepEntryState(int module, int command, const C_picture *entry, int group = noGroup);
    // The states kept for the gone entries of the radio group go off: another member is pressed.
    void releaseGoneMembers(int group);

    // The side menu, where entries that open a menu file leave a copy of themselves (-1: none).
    void setSideMenu(int id) { sideMenu = id; }
    // Puts a copy of the entry into the side menu, in the next of its five places.
    void copyToSideMenu(const C_picture &entry);

    void joinRadioGroup(int group, C_radio_entry *entry);
    void leaveRadioGroup(int group, C_radio_entry *entry);
    const std::vector<C_radio_entry *> &radioGroup(int group) const { return radioGroups[group]; }

    C_input_receiver *getReceiver() const { return receiver; }
    QWidget *getView(int id) const;
    // Moves the panel's view to the place (in the left layout one pixel narrower).
    void placePanel(int id, const QRect &place);
    const std::vector<std::unique_ptr<C_picture>> &getEntries(int id) const;
    double getGridUnit() const { return gridUnit; }
    int getPanelCount() const { return static_cast<int>(panels.size()); }

private:
    struct Slot
    {
        std::vector<std::unique_ptr<C_picture>> entries;   // in the order they were read
        QPointer<C_menuview> view;
        int width = 0;
        int height = 0;
        bool isFree() const { return entries.empty() && !view; }
    };
    struct EntryState
    {
        C_picture *entry;   // null once the entry has gone
        int state;
        int group = noGroup;   // of a gone radio entry
    };

    bool isSlot(int id) const { return id >= 0 && id < getPanelCount(); }
    std::unique_ptr<C_picture> createEntry(const C_menu_line &line, QWidget *view, bool hidden);
    void record(int module, int command, C_picture *entry, int state);
    bool staysOpen(const C_picture &entry) const;

    QWidget *sidePanel;
    C_menu_style style;
    std::vector<C_radio_entry *> radioGroups[radioGroupCount];
    std::map<std::pair<int, int>, EntryState> entryStates;
    C_input_receiver *receiver = nullptr;
    double gridUnit = 1.0;
    int sideMenu = -1;
    int copyPlace = 0;
    // Last, so that entries still find the state table and the radio groups when they go.
    std::vector<Slot> panels;
};

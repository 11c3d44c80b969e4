#pragma once

#include "controller/window_functions.h"
#include "foundation/strings.h"
#include "ui/dialog_shell.h"
#include "ui/main_window.h"

#include <QFrame>
#include <QRect>
#include <QShortcut>

#include <cstdint>
#include <memory>
#include <vector>

class C_btx;
class C_canvas;
class C_input_receiver;
class C_menu;

// The places of the status fields in the window: along the menu strip at the top, with the title
// t pixels wide; or in a row above the canvas in the left layout, which has an extra field.
struct C_status_places
{
    QRect title;
    QRect layer;
    QRect scale;
    QRect angle;
    QRect sheetFormat;
    QRect coordinates;
    QRect prompt;
    QRect extra;   // empty in the top layout
};

C_status_places statusFieldPlaces(const C_window_geometry &window, int titleWidth);

// The title field's text.
C_string titleText(bool leftLayout);

// The inside of the top-level window: the canvas, the side panel carrying the menu panels, the
// status fields and the menu manager. Menu requests made while an event is handled (a click on
// an entry of the very panel to be replaced) are queued and carried out before the next event;
// a replaced panel is hidden at once and deleted by a close event posted to the window, after
// the click that asked for it has finished.
class C_mainframe
{
public:
    static constexpr int panelSlots = 100;

    // Builds the inside of the window with the receiver of the canvas's input and the menu
    // entries' calls, and queues the start menus "std" and "prot".
    C_mainframe(C_input_receiver *receiver, C_mainwindow &window);
    virtual ~C_mainframe();
    C_mainframe(const C_mainframe &) = delete;
    C_mainframe &operator=(const C_mainframe &) = delete;

    // Carries out the queued requests in order, showing every failure as a message.
    virtual void runQueuedRequests();
    bool isRunningRequests() const { return running; }

    // Queued while no queue is being worked (answering 0); else carried out: 0 or 41 (no menu
    // file), 42 (not a menu file), 43 (no free slot, an unreadable entry). On failure the panel
    // shown before stays.
    int loadMainMenu(const char *name);
    // A further menu file, replacing the one opened before this way (not the main menu).
    int openMenuFile(const char *name);
    // The side menu; one loaded before stays.
    int loadSideMenu(const char *name);
    void closeMainPanel();
    void closeSecondPanel();
    // Deletes the panels retired since the last close event.
    void removeRetiredPanels();

    // The window's inside took a new size: the canvas, the side panel, the status fields and
    // the panels along the strip follow it, and the drawing is shown anew. The strip keeps its
    // thickness, so the icons keep their size.
    void followWindowSize(const QSize &size);

    // The title field names the output format a save writes; the program's title again for an
    // empty text.
    void showOutputMode(const char *text);
    // The layer field shows what new elements take, as the settings hold it now: the writing
    // layer with the pen's width (" Layer   1  0,35 mm") and below it the line type by its name
    // (in the left layout the extra field holds the width and the line type). A text as shown
    // before is not set again.
    void showWritingAttributes();

    // The entry (A, B) shows the state without calling anything.
    void showMenuEntryState(int module, int command, const char *value);

    // A flag that system function 12 keeps for the menus; 0 when the frame is built. Nothing in
    // the program reads it.
    void setSystemFlag() { systemFlag = 1; }
    void clearSystemFlag() { systemFlag = 0; }
    int16_t getSystemFlag() const { return systemFlag; }
    // The remembered text, which pasting into texts writes, becomes a copy of the text.
    void setTextBuffer(const char *text);

    C_canvas *getCanvas() const { return canvas.get(); }
    // The controller that the canvas and the menus talk to.
    C_input_receiver *getReceiver() const { return receiver; }
    C_menu *getMenu() const { return menu.get(); }
    QFrame *getSidePanel() const { return sidePanel.get(); }
    int getMainPanelId() const { return mainPanel; }
    int getSecondPanelId() const { return secondPanel; }
    int getSidePanelId() const { return sidePanelId; }
    C_btx &titleField() const { return *title; }
    C_btx &promptField() const { return *prompt; }
    C_btx &coordinatesField() const { return *coordinates; }
    C_btx &angleField() const { return *angle; }
    C_btx &sheetFormatField() const { return *sheetFormat; }
    C_btx &scaleField() const { return *scale; }
    C_btx &layerField() const { return *layer; }
    // The shell that shows prompts, questions and messages in this frame's fields and dialogs.
    C_dialog_shell &dialogShell() const { return *shell; }

private:
    enum class T_request
    {
        loadMainMenu = 1,
        openMenuFile = 2,
        closeMainPanel = 3,
        closeSecondPanel = 4,
        loadSideMenu = 5,
    };
    struct C_request
    {
        T_request kind;
        C_string name;
    };

    void createStatusFields(const C_status_places &places);
    // Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, wherever the focus is in the window, as the
    // menu entries do; a text field keeps its own.
    void bindHistoryKeys();
    void placeStatusFields(const C_status_places &places);
    int carryOut(const C_request &request);
    // Queued when no queue is being worked: then true.
    bool queued(T_request kind, const char *name);
    int replacePanel(const char *name, const QRect &place, int &panelId);
    void retirePanel(int id);

    C_mainwindow &window;
    C_input_receiver *receiver;
    C_window_geometry geometry;
    int titleWidth = 0;
    C_string shownAttributes;
    int mainPanel = -1;
    int secondPanel = -1;
    int sidePanelId = -1;
    int16_t systemFlag = 0;
    std::vector<C_request> requests;
    std::vector<int> retired;
    bool immediate = false;
    bool running = false;
    std::unique_ptr<QFrame> sidePanel;
    std::unique_ptr<C_menu> menu;
    std::unique_ptr<C_canvas> canvas;
    std::unique_ptr<C_btx> title;
    std::unique_ptr<C_btx> angle;
    std::unique_ptr<C_btx> coordinates;
    std::unique_ptr<C_btx> prompt;
    std::unique_ptr<C_btx> sheetFormat;
    std::unique_ptr<C_btx> scale;
    std::unique_ptr<C_btx> layer;
    std::unique_ptr<C_btx> extra;
    std::unique_ptr<C_dialog_shell> shell;
    std::vector<std::unique_ptr<QShortcut>> historyKeys;
};

// The main frame of the program's window; null while there is no window.
C_mainframe *mainFrame();

/*
 * Lays out and runs the inside of the program's window from one copy of the window geometry, which
 * the place functions turn into rectangles for the canvas, the menu strip and the status fields.
 * Menu loads and closes go through queued(): outside runQueuedRequests they are stored and
 * answered with 0, inside it carryOut calls the same methods again and they take effect. A panel
 * that is replaced, closed or failed to load passes through retirePanel, which hides it and posts
 * a close event; the window answers that event with removeRetiredPanels. The title width and the
 * last shown attributes are remembered between calls, so that resizing and repeated updates work
 * from what is on screen.
 */
#include "ui/main_frame.h"

#include "drafting/texts/text_entry_steps.h"
#include "controller/drawing_functions.h"
#include "devices/input_receiver.h"
#include "foundation/shell.h"
#include "settings/line_style_names.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "surfaces/canvas.h"
#include "surfaces/qt_strings.h"
#include "ui/menu.h"
#include "ui/menu_entry.h"
#include "ui/program_identity.h"
#include "ui/prompt_box.h"
#include "ui/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPalette>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace {

constexpr char menuSearchList[] = "~menu,!menu,$menu";

struct C_panel_places
{
    QRect main;
    QRect second;
    QRect side;
};

// The main panel's place depends on the panel length and thickness alone, which is why
// followWindowSize moves only the other two. In the top layout with W 1272, L 684 and T 137, the
// second panel starts at x 684 and is 1272 - 684 - 176 = 412 wide, ending just before the side
// panel at x 1098. The columns from W - 145 on belong to the status fields.
C_panel_places panelPlaces(const C_window_geometry &g)
{
    const int W = g.frame.width();
    const int H = g.frame.height();
    const int L = g.panelLength;
    const int T = g.panelThickness;
    // The panel length is 25 of 41 parts of the height, so 1.6 times it is 40 parts, near the
    // lower edge. With H 999 and L 610 the second panel covers y 609 to 972 and the side panel
    // starts at 975.
    if (g.leftLayout)
        return {QRect(0, 0, T, L), QRect(0, L - 1, T, H - L - 25),
                QRect(0, static_cast<int>(std::floor(1.6 * L - 1)), T, 40)};
    return {QRect(-1, -1, L, T), QRect(L, -1, W - L - 176, T), QRect(W - 174, -1, 30, T)};
}

// The offsets must match statusFieldPlaces: 51 clears the two rows of 25 pixels in the left
// layout, and T + 22 clears the title and prompt row, which starts at T - 1 and is 22 high.
QRect canvasPlace(const C_window_geometry &g)
{
    const int W = g.frame.width();
    const int H = g.frame.height();
    const int T = g.panelThickness;
    return g.leftLayout ? QRect(T, 51, W - T, H - 52) : QRect(-1, T + 22, W + 1, H - T - 24);
}

QRect sidePanelPlace(const C_window_geometry &g)
{
    const int W = g.frame.width();
    const int H = g.frame.height();
    const int T = g.panelThickness;
    return g.leftLayout ? QRect(0, 0, T, H) : QRect(1, 1, W - 145, T);
}

// Opens the file instead of testing that it exists, so a file without read permission counts as
// missing too. The temporary QFile closes it again at the end of the statement.
bool menuFileReadable(const char *name)
{
    C_string path;
    return searchPath(name, menuSearchList, path) && QFile(QString::fromLocal8Bit(path.c_str()))
                                                         .open(QIODevice::ReadOnly);
}

} // namespace

// The initialisers follow the member order of C_status_places, not the order on screen. In the
// left layout the title width is not used, and the extra field fills the gap between the sheet
// format and the coordinates: it starts at 2T + 680 and ends at W - 240.
C_status_places statusFieldPlaces(const C_window_geometry &window, int titleWidth)
{
    const int W = window.frame.width();
    const int T = window.panelThickness;
    if (window.leftLayout)
        return {QRect(T - 1, 0, T, 50),
                QRect(2 * T, 0, 140, 25),
                QRect(2 * T + 140, 0, 140, 25),
                QRect(2 * T + 280, 0, 140, 25),
                QRect(2 * T + 420, 0, 260, 25),
                QRect(W - 240, 0, 240, 25),
                QRect(2 * T, 25, W - 2 * T, 25),
                QRect(2 * T + 680, 0, W - 2 * T - 920, 25)};
    const int t = titleWidth;
    // On screen the right column runs from the top as layer, scale, sheet format, angle,
    // coordinates. The last four keep fixed heights and hang at fixed distances from T, so a
    // thicker strip makes only the layer field higher: T 137 gives it 22 pixels. The prompt takes
    // what the title leaves, up to one pixel before that column.
    return {QRect(0, T - 1, t, 22),
            QRect(W - 145, -1, 144, T - 115),
            QRect(W - 145, T - 115, 144, 20),
            QRect(W - 145, T - 40, 144, 21),
            QRect(W - 145, T - 94, 144, 53),
            QRect(W - 145, T - 18, 144, 39),
            QRect(t + 1, T - 1, W - t - 147, 22),
            QRect()};
}

C_string titleText(bool leftLayout)
{
    return C_string(leftLayout ? "   " : "") + productName + " " + versionYear + " ";
}

namespace {

// The title field's width for the text, with a tenth to spare.
int titleFieldWidth(const QFont &font, const C_string &text)
{
    return static_cast<int>(
        std::floor(1.1 * QFontMetrics(font).horizontalAdvance(fromCp1252(text.c_str()))));
}

} // namespace

// The order of the steps matters: the title width is needed for the field places, the menu takes
// the side panel, and the shell takes the status fields, so each must exist before its user is
// built.
C_mainframe::C_mainframe(C_input_receiver *receiver, C_mainwindow &window)
    : window(window), receiver(receiver), geometry(window.getGeometry())
{
    canvas = std::make_unique<C_canvas>(receiver, canvasPlace(geometry).x(),
                                        canvasPlace(geometry).y(), canvasPlace(geometry).width(),
                                        canvasPlace(geometry).height(), &window);
    canvas->setObjectName(QStringLiteral("brevane"));
    canvas->show();

    sidePanel = std::make_unique<QFrame>(&window);
    sidePanel->setGeometry(sidePanelPlace(geometry));
    QPalette colours = sidePanel->palette();
    colours.setColor(QPalette::Button, window.roles().foreground);
    colours.setColor(QPalette::Window, window.roles().background);
    sidePanel->setPalette(colours);
    sidePanel->setAutoFillBackground(true);
    sidePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    sidePanel->setLineWidth(1);
    sidePanel->show();

    const C_string text = titleText(geometry.leftLayout);
    titleWidth = titleFieldWidth(window.windowFont(), text);
    createStatusFields(statusFieldPlaces(geometry, titleWidth));
    window.setCursor(window.namedCursor(cursorStd));
    title->setText(text.c_str());

    const C_menu_style style{window.roles(), window.menuColours(),
                             window.namedCursor(cursorMenu), geometry.panelThickness};
    menu = std::make_unique<C_menu>(panelSlots, sidePanel.get(), style);
    shell = std::make_unique<C_dialog_shell>(
        &window, window.windowFont(), window.roles(),
        C_status_fields{*prompt, *scale, *angle, *coordinates, *sheetFormat});

    // Still outside runQueuedRequests, so both loads are merely queued; they run when the window,
    // once it holds this frame, handles an event.
    loadMainMenu("std");
    loadSideMenu("prot");
    bindHistoryKeys();
}

void C_mainframe::bindHistoryKeys()
{
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), undoFunction},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), redoFunction},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), redoFunction},
    };
    for (const auto &[sequence, function] : keys) {
        auto key = std::make_unique<QShortcut>(sequence, &window);
        // The init capture copies the number, since a lambda cannot capture a structured binding
        // directly before C++20. The captured this stays valid because the shortcuts belong to the
        // frame and their connections end with them.
        QObject::connect(key.get(), &QShortcut::activated, [this, number = function] {
            if (!receiver)
                return;
            // Lives for the length of the call: while a firing runs, the window's event handler
            // neither works the request queue nor deletes retired panels, even if the function
            // opens a dialog.
            const C_entry_firing firing;
            receiver->call(number, 0, "");
        });
        historyKeys.push_back(std::move(key));
    }
}

// The global shell is cleared only if it is still this frame's, so a shell set by someone else
// survives. This happens before the members are destroyed, which then go in reverse order of
// declaration: the shell before the fields it uses, the menu before the side panel.
C_mainframe::~C_mainframe()
{
    if (&::shell() == shell.get())
        setShell(nullptr);
}

void C_mainframe::createStatusFields(const C_status_places &places)
{
    const C_colour_roles &roles = window.roles();
    const QFont &small = window.smallFont();
    const QFont &font = window.windowFont();
    QWidget *parent = &window;
    // Only this branch creates the extra field; elsewhere a null extra stands for the top layout.
    if (geometry.leftLayout) {
        auto field = [&](const QRect &place, int line, const QFont &f) {
            return std::make_unique<C_newbtx>(parent, place, line, f, roles, false, true);
        };
        title = field(places.title, 2, window.largeFont());
        layer = field(places.layer, 2, small);
        scale = field(places.scale, 2, small);
        angle = field(places.angle, 2, small);
        sheetFormat = field(places.sheetFormat, 2, small);
        coordinates = field(places.coordinates, 2, small);
        extra = field(places.extra, 2, small);
        prompt = field(places.prompt, 1, font);
        return;
    }
    auto field = [&](const QRect &place, const QFont &f, bool keep) {
        return std::make_unique<C_btx>(parent, place, 1, f, roles, keep, true);
    };
    title = field(places.title, font, true);
    coordinates = field(places.coordinates, small, false);
    angle = field(places.angle, small, true);
    sheetFormat = field(places.sheetFormat, small, true);
    scale = field(places.scale, small, true);
    layer = field(places.layer, small, true);
    // Two lines, the layer with the pen's width and the line type, in the height of the field:
    // no margin above and below them, the usual one to the left as in the fields below.
    QTextEdit &layerBox = *layer->textEdit();
    // Has to be read before the margin is set to 0, or the left padding would become 0 as well.
    const int sideMargin = static_cast<int>(layerBox.document()->documentMargin());
    layerBox.document()->setDocumentMargin(0);
    layerBox.setStyleSheet(QStringLiteral("QTextEdit { padding-left: %1px; }").arg(sideMargin));
    prompt = field(places.prompt, font, true);
}

// The field takes the width of what it shows, so the text is never cut; the prompt row beside it
// makes room.
void C_mainframe::showOutputMode(const char *text)
{
    const C_string shown = text && *text ? C_string(text) : titleText(geometry.leftLayout);
    // Kept in the member because followWindowSize lays out the row again with the same width; a
    // local value would let the next resize fall back to the old one.
    titleWidth = titleFieldWidth(window.windowFont(), shown);
    placeStatusFields(statusFieldPlaces(geometry, titleWidth));
    title->setText(shown.c_str());
}

void C_mainframe::showWritingAttributes()
{
    const C_defaults &s = settings();
    const C_string layerText = layerFieldText(s.getWritingLayer());
    const C_string pen = penName(s.getCurrentPen());
    const C_string lineType = lineTypeName(s.getCurrentLineType());
    const C_string shown = layerText + "  " + pen + "\n " + lineType;
    // The combined text serves as the key in both layouts, although the left one splits it over
    // two fields, so a change of layer, pen or line type is noticed either way.
    if (shown == shownAttributes)
        return;
    shownAttributes = shown;
    if (extra) {
        layer->setText(layerText.c_str());
        extra->setText((C_string(" ") + lineType + "  " + pen).c_str());
    } else {
        layer->setText(shown.c_str());
    }
}

void C_mainframe::placeStatusFields(const C_status_places &places)
{
    const std::pair<C_btx *, QRect> fields[] = {
        {title.get(), places.title},     {layer.get(), places.layer},
        {scale.get(), places.scale},     {angle.get(), places.angle},
        {sheetFormat.get(), places.sheetFormat}, {coordinates.get(), places.coordinates},
        {prompt.get(), places.prompt},   {extra.get(), places.extra},
    };
    for (const auto &[field, place] : fields)
        if (field)
            field->setPlace(place);
}

// Only the frame size changes in the geometry; panel length and thickness stay as they were. With
// L 684 in the top layout, widening from 1272 to 1472 takes the second panel from 412 to 612
// pixels and moves the side panel from x 1098 to 1298.
void C_mainframe::followWindowSize(const QSize &size)
{
    geometry.frame.setSize(size);
    canvas->placeFrame(canvasPlace(geometry));
    sidePanel->setGeometry(sidePanelPlace(geometry));
    placeStatusFields(statusFieldPlaces(geometry, titleWidth));
    const C_panel_places panels = panelPlaces(geometry);
    menu->placePanel(secondPanel, panels.second);
    menu->placePanel(sidePanelId, panels.side);
    window.redraw();
}

void C_mainframe::runQueuedRequests()
{
    // Tells the window's event handler not to start the queue again when an event arrives while a
    // request or its failure message is being handled.
    running = true;
    if (!requests.empty()) {
        immediate = true;
        // Requests made while these run are carried out at once, not queued.
        const std::vector<C_request> work = std::move(requests);
        requests.clear();
        for (const C_request &request : work) {
            const int result = carryOut(request);
            // Set whatever the result was: it says that the load was tried, not that a menu is
            // shown.
            if (request.kind == T_request::loadMainMenu)
                mainMenuLoaded = 1;
            if (result != 0)
                C_message(result).show();
        }
        immediate = false;
    }
    running = false;
}

// Relies on immediate being set: without it the methods called here would put the request back
// into the queue.
int C_mainframe::carryOut(const C_request &request)
{
    const char *name = request.name.c_str();
    switch (request.kind) {
    case T_request::loadMainMenu:
        return loadMainMenu(name);
    case T_request::openMenuFile:
        return openMenuFile(name);
    case T_request::closeMainPanel:
        closeMainPanel();
        return 0;
    case T_request::closeSecondPanel:
        closeSecondPanel();
        return 0;
    case T_request::loadSideMenu:
        return loadSideMenu(name);
    }
    return 0;
}

bool C_mainframe::queued(T_request kind, const char *name)
{
    if (immediate)
        return false;
    requests.push_back({kind, C_string(name)});
    return true;
}

// The 0 of a queued call says nothing about the file; a failure then appears as a message from
// runQueuedRequests.
int C_mainframe::loadMainMenu(const char *name)
{
    if (queued(T_request::loadMainMenu, name))
        return 0;
    return replacePanel(name, panelPlaces(geometry).main, mainPanel);
}

int C_mainframe::openMenuFile(const char *name)
{
    if (queued(T_request::openMenuFile, name))
        return 0;
    // Checked when the request is carried out, not when it is made, and before a panel is added,
    // so a missing file leaves the second panel untouched.
    if (!menuFileReadable(name))
        return 41;
    return replacePanel(name, panelPlaces(geometry).second, secondPanel);
}

int C_mainframe::loadSideMenu(const char *name)
{
    if (queued(T_request::loadSideMenu, name))
        return 0;
    int id = -1;
    const QRect place = panelPlaces(geometry).side;
    const int result =
        menu->addMenu(receiver, place.x(), place.y(), place.width(), place.height(), name, id);
    if (result != 0) {
        // A failed load may already have been given an id, and that panel must go; if the id is
        // still -1, retirePanel does nothing.
        retirePanel(id);
        return result;
    }
    sidePanelId = id;
    menu->setSideMenu(id);
    return 0;
}

void C_mainframe::closeMainPanel()
{
    if (queued(T_request::closeMainPanel, ""))
        return;
    // Closing twice does no harm, since the id is -1 after the first time and retirePanel skips
    // negative ids.
    retirePanel(mainPanel);
    mainPanel = -1;
}

void C_mainframe::closeSecondPanel()
{
    if (queued(T_request::closeSecondPanel, ""))
        return;
    retirePanel(secondPanel);
    secondPanel = -1;
}

// The new panel takes the place of the one with the id; a panel that failed to load goes and the
// one shown before stays.
int C_mainframe::replacePanel(const char *name, const QRect &place, int &panelId)
{
    int id = -1;
    const int result =
        menu->addMenu(receiver, place.x(), place.y(), place.width(), place.height(), name, id);
    if (result != 0) {
        retirePanel(id);
        return result;
    }
    // Retired only after the new panel has loaded, so for a while both exist. On the first load
    // panelId is -1 and nothing is retired.
    retirePanel(panelId);
    panelId = id;
    return 0;
}

// Hidden now, deleted by the close event: the click being handled may belong to one of its
// entries. Every retired panel is remembered until then, so none stays hidden in its slot.
void C_mainframe::retirePanel(int id)
{
    if (id < 0)
        return;
    if (QWidget *view = menu->getView(id))
        view->hide();
    retired.push_back(id);
    // Qt takes ownership of a posted event and deletes it. Each retired panel posts its own, but
    // the first one handled removes the whole list: after retiring 3 and 5, the second event finds
    // nothing left.
    QCoreApplication::postEvent(&window, new QEvent(C_mainwindow::closePanelEvent));
}

void C_mainframe::removeRetiredPanels()
{
    // The list is taken out first, so a panel retired during the removal goes into the emptied
    // member for its own close event and does not disturb the loop.
    const std::vector<int> panels = std::move(retired);
    retired.clear();
    for (int id : panels)
        menu->removeMenu(id, 1);
}

void C_mainframe::showMenuEntryState(int module, int command, const char *value)
{
    if (menu)
        menu->showEntryState(module, command, value);
}

void C_mainframe::setTextBuffer(const char *text)
{
    rememberedText() = C_string(text ? text : "");
}

C_mainframe *mainFrame()
{
    C_mainwindow *window = mainWindow();
    return window ? window->getMainFrame() : nullptr;
}

/*
 * Collects the pieces of a sheet-metal blank, writes them as a text description, has an outside
 * program develop it and imports the DXF that comes back. Pieces enter through addPiece or
 * appendConnected, which share one pair of chain ends and one last source across the three lists.
 * developBlank runs the later steps in a fixed order and stops when the description or the program
 * run fails. One file-scope blank is current at a time, and newBlank, releaseBlank and
 * discardBlank replace or end it.
 */
#include "modules/sheet_metal/sheet_metal_blank.h"

#include "database/attr_geometric.h"
#include "database/database.h"
#include "database/group.h"
#include "exchange/file_commands.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int messageNotReadable = 249;
constexpr int messageCannotWrite = 594;
constexpr int messageNotPositive = 552;
constexpr int messageAskStripWidth = 895;
constexpr int messageProgramNotStarted = 1373;
constexpr int messageProgramFailed = 1374;

constexpr int commandPlaceOnEditableLayers = 106;
constexpr uint8_t markingLineType = 4;

std::unique_ptr<C_blech_blank> blank;
// The width of the strip described last, offered for the next; 0 until a width is given.
double lastStripWidth = 0.0;

C_string blankFolder()
{
    return expandPath("~blech");
}

C_string resultPath()
{
    return blankFolder() + "/blech.dxf";
}

bool isStrip(int mode)
{
    return mode == 0 || mode == 1;
}

const char *kindName(int mode)
{
    switch (mode) {
    case 0:
    case 1:
        return "STREIFEN";
    case 2:
        return "WANNE";
    case 3:
        return "KORREKTUR";
    default:
        return "";
    }
}

// Asks the strip width until it is greater than 0, offering the width given last (nothing
// before the first). False when the question is cancelled or left empty.
bool askStripWidth(double &width)
{
    const C_message question(messageAskStripWidth);
    // While no width above 0 is known, the question is put without a default, so the initial 0 is
    // not offered as an answer.
    const auto ask = [&](double &answer) {
        return answer > 0.0 ? question.askDoubleConfirmed(answer)
                            : question.askDoubleWithoutDefault(answer);
    };
    width = lastStripWidth;
    if (!askUntilValid(width, ask, [](double answer) { return answer > 0.0; },
                       C_message(messageNotPositive)))
        return false;
    lastStripWidth = width;
    return true;
}

// The element is drawn once in the marking look, its own attributes given back at once.
void drawMarked(C_geometric *element, C_display *display, T_drawmode mode)
{
    auto *attributed = dynamic_cast<C_attr_geometric *>(element);
    if (!attributed || !display)
        return;
    const C_attributes own = attributed->getAttributes();
    C_attributes marked = own;
    marked.lineType = markingLineType;
    attributed->setAttributes(marked);
    attributed->draw(display, mode);
    attributed->setAttributes(own);
}

bool holds(C_database *database, C_geometric *element)
{
    return database && database->getRootGroup()->containsElement(element);
}

// The lines of the description file, each without its line end.
class C_description
{
public:
    void add(const std::string &line) { lines.push_back(line); }
    void addPieces(const C_blech_blank::T_entries &entries, double scale)
    {
        // An empty entry becomes the heading of the next cut: a cut list of A, empty, B, after the
        // heading writeContour adds, gives SCHNITT, A, SCHNITT, B.
        for (const auto &piece : entries)
            add(piece ? piece->descriptionLine(scale) : "SCHNITT: ");
    }
    bool writeTo(const C_string &path) const
    {
        clearStreamWriteError();
        int status = 0;
        C_outstream out(path.c_str(), status);
        if (status != 0)
            return false;
        for (const std::string &line : lines)
            if (!out.writeLine(line.c_str(), 0))
                return false;
        // Output may still be buffered after the last line, so a write that fails only on flushing
        // also answers false.
        return out.flush() != 0;
    }

private:
    std::vector<std::string> lines;
};

} // namespace

C_blech_blank::C_blech_blank() : descriptionPath(blankFolder() + "/blech.kontur")
{
    // An error here is not reported; without the folder the description file cannot be opened, and
    // writeContour then shows its message.
    std::error_code ignored;
    std::filesystem::create_directories(blankFolder().c_str(), ignored);
}

// Defined here because the header only forward-declares C_database, and deleting it through
// unique_ptr needs the complete type.
C_blech_blank::~C_blech_blank() = default;

void C_blech_blank::addPiece(List list, std::unique_ptr<C_blech_geometric> piece)
{
    piece->set_points(chainTail, chainFront);
    // The source must be read before the move, which leaves piece null.
    lastSource = piece->getSource();
    lists[list].push_back(std::move(piece));
}

void C_blech_blank::addSeparator()
{
    lists[cutList].push_back(nullptr);
}

// Unequal chain ends mean that one piece lies there with both ends open. With a piece from (0,0)
// to (10,0), a new one from (0,0) to (0,5) meets the tail: the first is turned round and both ends
// become (0,5). The next piece must then touch (0,5).
bool C_blech_blank::appendConnected(List list, std::unique_ptr<C_blech_geometric> &piece)
{
    if (piece->getSource() == lastSource)
        return false;
    T_entries &entries = lists[list];
    // A copy is tried, so that chainTail keeps its value if the piece turns out not to touch that
    // end.
    C_point tail = chainTail;
    if (!(chainTail == chainFront) && !entries.empty() && piece->swap(tail)) {
        // The piece meets the start of the chain's only piece, which is turned round.
        entries.back()->swap(chainFront);
        chainFront = tail;
    } else if (!piece->swap(chainFront)) {
        return false;
    }
    // Equal ends close the tail side: later calls skip the first branch and try only the front.
    chainTail = chainFront;
    lastSource = piece->getSource();
    entries.push_back(std::move(piece));
    return true;
}

void C_blech_blank::clearList(List list)
{
    lists[list].clear();
    // With no last source, the element picked last can be picked again; the chain ends stay as
    // they were.
    lastSource = nullptr;
}

// Going through addPiece moves the chain ends along, so they finish at the ends of the last piece
// moved. The chain must hold no empty entry, as addPiece uses the piece without a check.
void C_blech_blank::moveChainIntoCuts()
{
    lastSource = nullptr;
    T_entries chain = std::move(lists[chainList]);
    for (auto &piece : chain)
        addPiece(cutList, std::move(piece));
    // addPiece has set the last source again for each piece; this clears it.
    clearList(chainList);
}

void C_blech_blank::orientLikeArea(C_blech_geometric &piece) const
{
    for (const auto &area : lists[areaList])
        if (area)
            piece.adoptDirectionOf(*area);
}

void C_blech_blank::redrawList(List list, C_display *display) const
{
    C_database *drawing = currentDatabase();
    for (const auto &piece : lists[list]) {
        C_geometric *source = piece ? piece->getSource() : nullptr;
        // The piece keeps a plain pointer that does not keep its element alive, so the element is
        // looked up in both databases before it is drawn.
        if (!source || !(holds(drawing, source) || holds(contourDatabase.get(), source)))
            continue;
        // Mode 1 goes over the marking look that markElement drew in mode 0; the element's own
        // look follows in mode 0.
        drawMarked(source, display, 1);
        if (display)
            source->draw(display, 0);
    }
}

// Every kind gets the same four heading lines, with the width left at 0.000000 for a tray or
// correction. A strip writes the chain list, a tray the area and cut lists, a correction its start
// point, the area and the chain list.
bool C_blech_blank::writeContour()
{
    const C_defaults &s = settings();
    const int mode = s.getSheetMetalMode();
    double width = 0.0;
    if (isStrip(mode) && !askStripWidth(width))
        return false;
    const double scale = s.getScale();

    C_description file;
    file.add(ringSprintf("DICKE: %.6f", s.getSheetThickness()));
    file.add(ringSprintf("BREITE: %.6f", width));
    file.add(mode == 1 ? "MASS: MAXIMAL" : "MASS: NEUTRAL");
    file.add(std::string("ART: ") + kindName(mode));
    if (isStrip(mode)) {
        file.addPieces(lists[chainList], scale);
    } else if (mode == 2) {
        file.add("FLAECHE: ");
        file.addPieces(lists[areaList], scale);
        file.add("SCHNITT: ");
        file.addPieces(lists[cutList], scale);
    } else if (mode == 3) {
        // The origin stays in drawing units: the program measures the correction from it.
        file.add(ringSprintf("START: %.6f %.6f", startPoint.x, startPoint.y));
        file.add("FLAECHE: ");
        file.addPieces(lists[areaList], scale);
        file.add("SCHNITT: ");
        file.addPieces(lists[chainList], scale);
    }
    if (!file.writeTo(descriptionPath)) {
        C_message(messageCannotWrite).show();
        return false;
    }
    // Reached only after a successful write, so a cancelled question or a failed file leaves the
    // chain ends untouched.
    setChainPoints({0.0, 0.0});
    return true;
}

// The import takes its file name and output mode from shared settings, so both are replaced for
// the call and put back before any message appears. A missing file, absent file commands and a
// failed import all end in the same message.
bool C_blech_blank::readResultDxf()
{
    C_file_folders &folders = fileFolders();
    const C_string savedName = folders.auxFilePath;
    const C_string path = resultPath();
    C_filecommands *commands = fileCommands();
    bool read = false;
    if (commands && pathExists(path)) {
        C_defaults &s = settings();
        const T_output_mode savedMode = s.getOutputMode();
        s.setOutputMode(T_output_mode::sheetMetal);
        folders.auxFilePath = path;
        read = commands->clipboardDrawings().importDxfDwg(commandPlaceOnEditableLayers) == 0;
        s.setOutputMode(savedMode);
    }
    folders.auxFilePath = savedName;
    if (!read)
        C_message(2, path.c_str(), 2, ":\n", 1, messageNotReadable, 0).showLong();
    return read;
}

void C_blech_blank::setContourDatabase(std::unique_ptr<C_database> database)
{
    contourDatabase = std::move(database);
}

C_blech_blank *currentBlank()
{
    return blank.get();
}

void releaseBlank()
{
    if (!blank)
        return;
    // The sources may lie in the blank's own contour database, so redrawing has to come before the
    // reset.
    blank->redrawList(C_blech_blank::chainList, mainDisplay());
    blank->redrawList(C_blech_blank::cutList, mainDisplay());
    blank.reset();
}

void discardBlank()
{
    blank.reset();
    lastStripWidth = 0.0;
}

C_blech_blank &newBlank()
{
    // Assigning the new blank directly would delete the old one with its marks still on the
    // canvas. The returned reference ends with the next newBlank, releaseBlank or discardBlank.
    releaseBlank();
    blank = std::make_unique<C_blech_blank>();
    return *blank;
}

void markElement(C_geometric *element)
{
    drawMarked(element, mainDisplay(), 0);
}

bool runDevelopmentProgram()
{
    std::error_code ignored;
    // A missing file is the normal case here, so the error code is dropped.
    std::filesystem::remove(resultPath().c_str(), ignored);
    const C_program_run run = runProgramCollectingErrors("kvd_blech", {blankFolder().c_str()});
    // Both codes are also nonzero, so this test must come before the general one; 127 is the
    // shell's usual code for a command not found. An exit code of 2, say, passes on to the failure
    // message with the collected errors.
    if (run.exitCode == -1 || run.exitCode == 127) {
        C_message(messageProgramNotStarted).show();
        return false;
    }
    if (run.exitCode != 0) {
        showProgramFailure(messageProgramFailed, run.errors);
        return false;
    }
    return true;
}

bool developBlank(C_blech_blank &blank, C_blech_blank::List marked)
{
    // The program reads what writeContour has just written, so it is not started when that fails;
    // the marks then stay on the canvas.
    if (!blank.writeContour() || !runDevelopmentProgram())
        return false;
    blank.redrawList(marked, mainDisplay());
    return blank.readResultDxf();
}

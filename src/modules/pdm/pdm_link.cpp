#include "modules/pdm/pdm_link.h"

#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/group.h"
#include "database/layer_records.h"
#include "devices/display.h"
#include "exchange/converters.h"
#include "exchange/file_commands.h"
#include "exchange/outside_programs.h"
#include "foundation/streams.h"
#include "inputs/new_elements.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

namespace {

constexpr int commandLauncher = 20;
constexpr int newDrawingFunction = 43;
constexpr int messageNoResult = 1129;
constexpr int messageClientRefused = 1130;
constexpr int messageFrameNotImported = 1131;
constexpr int messageClientMissing = 1402;
constexpr int messageDeliveredUnreadable = 249;
constexpr int messageNoDrawing = 94;
constexpr const char *frameName = "CDB_Rahmen";
constexpr const char *resultFile = "/qd_aus.dat";
constexpr const char *errorFile = "/qderror.dat";
constexpr const char *frameDxf = "/RAHMEN_AKT.dxf";
constexpr const char *frameDrawing = "/RAHMEN_AKT.kvd";
// A frame file older than this has no layer records.
constexpr int firstVersionWithLayers = 400;
// The answer file holds two short lines; more than this is not read.
constexpr std::streamsize maxAnswerBytes = 64 << 10;

// The client's operation codes, by operation 1 to 10, and whether the operation stores a
// drawing (its client line then ends with the sheet code).
struct C_pdm_operation
{
    const char *code;
    bool passesSheet;
};
constexpr std::array<C_pdm_operation, 10> operations = {{
    {"OP_10", true},
    {"OP_11", true},
    {"OP_13_1", false},
    {"OP_13_2", false},
    {"OP_14", true},
    {"OP_18", false},
    {"OP_64", false},
    {"OP_11_1", true},
    {"OP_16", false},
    {"OP_17", false},
}};

bool isOperation(int operation)
{
    return operation >= 1 && operation <= int(operations.size());
}

const C_pdm_operation &operationOf(int operation)
{
    return operations[size_t(operation - 1)];
}

C_string pathInWorkFolder(const char *name)
{
    return pdmState().workFolder + name;
}

C_pdm_state makeState()
{
    C_pdm_state state;
    const char *home = environmentValue("HOME");
    state.workFolder = (home ? C_string(home) : tempFolder()) + "/CDB_CAD";
    if (const char *client = environmentValue("CADDOK_HOME"))
        state.clientProgram = C_string(client) + "/tolvix_system/system/qd_main";
    return state;
}

std::optional<C_pdm_state> &heldState()
{
    static std::optional<C_pdm_state> state;
    return state;
}

bool isExecutableFile(const C_string &path)
{
    struct stat info{};
    return path.length() > 0 && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The first word of the line (words end at a blank or a tab); empty when it holds none. A zero
// byte ends a word too: the number is kept as a text, which ends there.
std::string_view firstAnswerWord(std::string_view line)
{
    constexpr std::string_view separators(" \t\0", 3);
    const size_t start = line.find_first_not_of(separators);
    if (start == std::string_view::npos)
        return {};
    const size_t end = line.find_first_of(separators, start);
    return line.substr(start, end == std::string_view::npos ? end : end - start);
}

// The next line of the text from at on, without its LF or CR LF; false when none is left.
bool nextLine(std::string_view text, size_t &at, std::string_view &line)
{
    if (at >= text.size())
        return false;
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        end = text.size();
    line = text.substr(at, end - at);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    at = end + 1;
    return true;
}

// The frame groups leave the drawing while the drawing goes to the client, which delivers the
// frame anew; when the operation fails, they come back, so that the drawing never loses its
// frame to a failed run. The groups that eraseFrame takes out are found first, to be erased from
// the canvas and kept for their return.
class C_removed_frames
{
public:
    C_removed_frames()
    {
        C_database *database = currentDatabase();
        if (!database)
            return;
        C_group &drawing = *database->getRootGroup();
        C_element_list found;
        drawing.findNamedGroups(frameName, true, found);
        while (C_geometric *frame = found.get()) {
            eraseFromCanvas(frame);
            frames.push_back(frame);
        }
        drawing.eraseFrame(*database);
    }
    ~C_removed_frames()
    {
        if (kept)
            return;
        C_database *database = currentDatabase();
        for (C_geometric *frame : frames)
            if (database && database->restoreErased(frame))
                drawOnCanvas(frame);
    }
    C_removed_frames(const C_removed_frames &) = delete;
    C_removed_frames &operator=(const C_removed_frames &) = delete;

    // The operation went through: the frames stay removed.
    void keepRemoved() { kept = true; }

private:
    std::vector<C_geometric *> frames;
    bool kept = false;
};

// The client's result, the frame import of a successful run. A frame that cannot be imported
// shows message 1131; the operation itself has gone through.
void importFrameOrSay()
{
    if (D_pdm_link::importFrame() != 0)
        C_message(messageFrameNotImported).show();
}

// Runs the client for the operation with the number and index in hand; a failed run is
// reported. True when the client answered 0.
bool runOperation(int operation)
{
    const C_pdm_state &state = pdmState();
    const int exitCode = runPdmClient(pdmClientArguments(
        operation, state.number.c_str(), state.index.c_str(), currentPdmSheetCode()));
    if (exitCode == 0)
        return true;
    reportPdmClientError(exitCode);
    return false;
}

// The whole drawing as the exchange drawing: 0, 94 without a drawing, 822 when it could not be
// written.
int storeExchangeDrawing()
{
    if (!currentDatabase())
        return messageNoDrawing;
    const C_string path = pathInWorkFolder(pdmExchangeDrawing);
    // The client reads drawing files in the program's own format.
    if (writeDrawingFile(path.c_str(), T_output_mode::drawing, 1, 0) != T_save_result::saved)
        return messageWriteFailed;
    return 0;
}

// The exchange drawing replaces the current drawing. The drawing is discarded as a new drawing
// discards it, asking first when it changed: kept, nothing is read. A delivery that is no
// drawing file leaves the drawing as it was. Answers 0 when it was read, 1 when the user kept
// the drawing, else the message number of the failed read.
int loadExchangeDrawing(C_function_table *controller)
{
    C_filecommands *files = fileCommands();
    if (!files || !controller)
        return messageNoDrawing;
    const C_string path = pathInWorkFolder(pdmExchangeDrawing);
    if (!looksLikeDrawingFile(path.c_str()))
        return messageCannotRead;
    controller->call(newDrawingFunction, 0, "");
    C_database *database = currentDatabase();
    if (!database || database->countElements() > 1)
        return 1;
    fileFolders().drawingPath = path;
    return files->readDrawing(0);
}

} // namespace

C_pdm_state &pdmState()
{
    std::optional<C_pdm_state> &state = heldState();
    if (!state)
        state = makeState();
    return *state;
}

void makePdmWorkFolder()
{
    mkdir(pdmState().workFolder.c_str(), 0700);
}

void resetPdmState()
{
    heldState().reset();
}

C_pdm_answer parsePdmAnswer(std::string_view text)
{
    C_pdm_answer answer;
    size_t at = 0;
    std::string_view line;
    if (!nextLine(text, at, line) || firstAnswerWord(line).empty())
        return answer;
    answer.number = firstAnswerWord(line);
    if (nextLine(text, at, line) && !firstAnswerWord(line).empty())
        answer.index = firstAnswerWord(line);
    return answer;
}

std::string pdmSheetCode(int sheetFormat, int keepA3)
{
    if (sheetFormat < 0 || sheetFormat > 6)
        return "AX";
    if (sheetFormat == 3 && keepA3 == 0)
        return "A4-H";
    return "A" + std::to_string(sheetFormat);
}

std::string currentPdmSheetCode()
{
    return pdmSheetCode(settings().getSheetFormat(), settings().getKeepA3Code());
}

std::vector<std::string> pdmClientArguments(int operation, const std::string &number,
                                            const std::string &index, const std::string &sheet)
{
    if (!isOperation(operation))
        return {};
    const bool newDrawing = operation == 1 || operation == 3 || operation == 4;
    std::vector<std::string> arguments = {newDrawing ? "Top" : number,
                                          newDrawing ? "NULL" : index, operationOf(operation).code};
    if (operationOf(operation).passesSheet)
        arguments.push_back(sheet);
    return arguments;
}

C_string pdmTagValue(const C_geometric &element, const char *tag)
{
    const C_string value = element.getTag(C_string(tag));
    return value.length() > 0 ? value : C_string("NULL");
}

int runPdmClient(const std::vector<std::string> &arguments)
{
    const C_string &client = pdmState().clientProgram;
    if (!isExecutableFile(client)) {
        C_message(1, messageClientMissing, 2, client.c_str(), 0).show();
        return -1;
    }
    const int exitCode = runProgramWait(client.c_str(), arguments);
    // The operations that store a drawing leave a trace of the code and sheet passed.
    if (arguments.size() == 4) {
        std::printf("%s  %s\n", arguments[2].c_str(), arguments[3].c_str());
        std::fflush(stdout);
    }
    return exitCode;
}

void reportPdmClientError(int exitCode)
{
    if (exitCode == 1)
        C_message(messageClientRefused).show();
    else if (exitCode != -1)
        runTextEditor(pathInWorkFolder(errorFile).c_str());
}

bool readPdmResultFile()
{
    std::ifstream in(pathInWorkFolder(resultFile).c_str(), std::ios::binary);
    if (!in) {
        C_message(messageNoResult).show();
        return false;
    }
    std::string text(size_t(maxAnswerBytes), '\0');
    in.read(text.data(), maxAnswerBytes);
    text.resize(size_t(in.gcount()));
    const C_pdm_answer answer = parsePdmAnswer(text);
    pdmState().number = answer.number.c_str();
    pdmState().index = answer.index.c_str();
    return true;
}

void tagWithPdmAnswer(C_geometric &element)
{
    C_pdm_state &state = pdmState();
    const C_string keptNumber = state.number, keptIndex = state.index;
    if (readPdmResultFile()) {
        element.setTag(C_string(pdmNumberTag), state.number);
        element.setTag(C_string(pdmIndexTag), state.index);
    }
    state.number = keptNumber;
    state.index = keptIndex;
}

int D_pdm_link::importFrame()
{
    C_database *database = currentDatabase();
    const C_string converted = pathInWorkFolder(frameDrawing);
    if (!database || runConverter("dxfin", pathInWorkFolder(frameDxf), converted) != 0)
        return 1;
    int status = 0;
    C_instream in(converted.c_str(), status);
    if (status != 0)
        return 1;
    C_drawing_header &header = database->getHeader();
    const int version = header.retrieve(in, 1);
    if (version <= 0)
        return 1;
    settings().setScale(header.getScale());
    if (version < firstVersionWithLayers)
        return 0;
    if (!retrieveLayers(settings().getLayerTable(), in))
        return 1;
    auto frame = std::make_unique<C_group>();
    if (!frame->readDrawingStream(in, version, C_point(0, 0)))
        return 1;
    frame->setName(C_string(frameName));
    C_group *inserted = frame.release();
    database->add(inserted);
    drawOnCanvas(inserted);
    return 0;
}

int D_pdm_link::execute(int operation, const char *)
{
    makePdmWorkFolder();
    pdmState().pendingOperation = 0;
    if (!isOperation(operation))
        return 0;
    const bool direct = settings().getPdmDirectMode() != 0;
    switch (operation) {
    case 1:
    case 2:
    case 5:
    case 8:
        return storeDrawing(operation, direct);
    case 3:
    case 4:
        return deliverDrawing(operation, direct);
    default:
        return operateOnDrawing(operation, direct);
    }
}

int D_pdm_link::startCommand(int command)
{
    C_function_table *controller = getContext();
    return controller ? controller->call(commandLauncher, command, "arg") : 0;
}

int D_pdm_link::storeDrawing(int operation, bool direct)
{
    if (!direct) {
        pdmState().pendingOperation = operation;
        return startCommand(commandPdmStoreGroup);
    }
    C_removed_frames frames;
    if (operation == 1) {
        pdmState().number = "NULL";
        pdmState().index = "NULL";
    }
    if (const int stored = storeExchangeDrawing())
        return stored;
    if (!runOperation(operation))
        return 0;
    frames.keepRemoved();
    if (operation == 1 || operation == 8)
        readPdmResultFile();
    importFrameOrSay();
    return 0;
}

int D_pdm_link::deliverDrawing(int operation, bool direct)
{
    if (operation == 3 && direct) {
        pdmState().number = "NULL";
        pdmState().index = "NULL";
    }
    if (!runOperation(operation))
        return 0;
    if (!direct)
        return placeDelivered(operation);
    // A drawing that was not read is not followed by its result or frame.
    const int loaded = loadExchangeDrawing(getContext());
    if (loaded == 1)
        return 0;
    if (loaded != 0)
        return loaded;
    if (operation == 3) {
        readPdmResultFile();
        importFrameOrSay();
    }
    return 0;
}

// The delivered drawing waits as the paste group; after operation 3 it carries the number and
// index of the client's answer, while the number and index in hand stay as they were.
int D_pdm_link::placeDelivered(int operation)
{
    C_filecommands *files = fileCommands();
    C_group *group =
        files ? files->getPasteGroup().loadKeepingNames(pathInWorkFolder(pdmExchangeDrawing))
              : nullptr;
    if (!group)
        return messageDeliveredUnreadable;
    if (operation == 3)
        tagWithPdmAnswer(*group);
    return startCommand(settings().getInsertLayerMode());
}

int D_pdm_link::operateOnDrawing(int operation, bool direct)
{
    if (!direct) {
        pdmState().pendingOperation = operation;
        return startCommand(commandPdmGroupOperation);
    }
    const bool framed = operation == 6 || operation == 7;
    std::optional<C_removed_frames> frames;
    if (framed)
        frames.emplace();
    if (!runOperation(operation))
        return 0;
    if (!framed)
        return 0;
    frames->keepRemoved();
    if (operation == 6)
        readPdmResultFile();
    importFrameOrSay();
    return 0;
}

void registerPdmLink(C_system_function_registry &registry)
{
    registry.registerFunction(pdmLinkFunction, makeSystemFunction<D_pdm_link>);
}

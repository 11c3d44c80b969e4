#include "ui/startup.h"

#include "inputs/info_forms.h"
#include "inputs/command_table.h"
#include "inputs/point_input.h"
#include "controller/function_table.h"
#include "database/database.h"
#include "devices/shortcuts.h"
#include "dimension/param_tables.h"
#include "foundation/shell.h"
#include "platform/command_line.h"
#include "platform/folders.h"
#include "platform/heap.h"
#include "platform/huge_pages.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/sheet_formats.h"
#include "surfaces/canvas.h"
#include "surfaces/preview_renderer.h"
#include "surfaces/qt_strings.h"
#include "ui/colours_file.h"
#include "ui/fatal_signals.h"
#include "ui/file_actions.h"
#include "ui/file_dialog.h"
#include "ui/info_dialogs.h"
#include "ui/main_frame.h"
#include "ui/main_window.h"
#include "ui/print_dialog.h"
#include "ui/program_identity.h"
#include "ui/prompt_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr C_usage programUsage = {
    "tolvix",
    "Usage: tolvix [DRAWING]\n"
    "       tolvix -pdf_convert|-tiff_convert FOLDER [--shard I/N] [--list FILE] [--report FILE]\n"
    "       tolvix -pdf_convert|-tiff_convert TITLEBLOCK.dxf SUBSTITUTIONS\n"
    "       tolvix --help|--version\n"
    "Opens the drawing DRAWING in the window, or a new drawing.\n"
    "  -pdf_convert FOLDER   converts every drawing below FOLDER to a PDF file in FOLDER, without\n"
    "                        a window, and ends: status 0 when every drawing was converted, 1\n"
    "                        when one was not, 2 for wrong options, a list that cannot be read\n"
    "                        or a report that cannot be written\n"
    "  -tiff_convert FOLDER  the same to TIFF files\n"
    "  --shard I/N           converts only the I-th of N disjoint shares of the drawings\n"
    "  --list FILE           converts the drawings FILE names, one path a line, relative to\n"
    "                        FOLDER or inside it, instead of every file below FOLDER\n"
    "  --report FILE         writes the counts and each drawing not converted into FILE\n"
    "  TITLEBLOCK.dxf SUBSTITUTIONS\n"
    "                        after a switch, a file and no folder: the new drawing with the\n"
    "                        title block filled in by the substitution file\n"
    "  --help                prints this text and ends\n"
    "  --version             prints the version and ends\n"};

constexpr char pdfSwitch[] = "-pdf_convert";
constexpr char tiffSwitch[] = "-tiff_convert";
// The program, a conversion switch, the title block and its substitution file.
constexpr size_t titleBlockWordCount = 4;

C_start_state state;

bool isConversionSwitch(const std::string &word)
{
    return word == pdfSwitch || word == tiffSwitch;
}

// Word `first` as a path: a quoted path runs on over the following words, joined by single
// blanks, up to its closing quote.
C_string pathFrom(const std::vector<std::string> &words, size_t first)
{
    const std::string &word = words[first];
    if (word.empty() || word[0] != '"')
        return C_string(word.c_str());
    std::string path = word.substr(1);
    for (size_t i = first + 1; i < words.size(); ++i)
        path += " " + words[i];
    return C_string(path.substr(0, path.find('"')).c_str());
}

// The word after the path that begins at word `first`: a quoted path ends with the word that
// holds its closing quote.
size_t wordAfterPath(const std::vector<std::string> &words, size_t first)
{
    const std::string &word = words[first];
    if (word.empty() || word[0] != '"' || word.find('"', 1) != std::string::npos)
        return first + 1;
    for (size_t i = first + 1; i < words.size(); ++i)
        if (words[i].find('"') != std::string::npos)
            return i + 1;
    return words.size();
}

// A conversion the command line cannot run ends at once and says why; nothing is converted.
int refuseConversion(const std::string &reason)
{
    std::fprintf(stderr, "tolvix: %s; es wurde nichts umgewandelt.\n", reason.c_str());
    return 2;
}

// The start modes that end at once, answered on the terminal: the exit code; -1 for the others.
int answerOnTerminal(const C_start_request &request)
{
    switch (request.mode) {
    case startShowUsage:
        return showUsage(programUsage);
    case startShowVersion:
        return showVersion(programUsage);
    case startUnknownOption:
        return refuseOption(programUsage, request.refusal.c_str());
    case startRefusedConversion: {
        const int code = refuseConversion(request.refusal);
        printUsageError(programUsage);
        return code;
    }
    default:
        return -1;
    }
}

std::vector<std::string> commandLineWords(int argc, char **argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

} // namespace

// The program speaks German whatever the system's language: Qt's own dialogs (the file dialogs,
// the standard buttons) speak it too when Qt's German translations are installed.
QTranslator *installQtTranslation(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_de"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

namespace {

void showStatusFields(C_mainframe &frame)
{
    const C_defaults &s = settings();
    frame.showWritingAttributes();
    frame.scaleField().setText(scaleFieldText(s.getScale()).c_str());
    frame.angleField().setText(angleFieldText(s.getAngleUnit()).c_str());
    frame.sheetFormatField().setText(sheetFormatFieldText(settings()));
}

// The folder, when it exists, becomes the working folder: the file dialogs start there and a
// bare name typed there is read from there.
void workIn(const C_string &folder)
{
    if (isFolder(folder))
        fileFolders().baseFolder = enterFolder(folder);
}

// The user works where the drawing named on the command line lies, as a drawing chosen in the
// file dialog makes its folder the working folder.
void workInFolderOf(const C_string &drawing)
{
    const std::filesystem::path path = expandPath(drawing.c_str()).c_str();
    workIn(path.parent_path().c_str());
}

// The start mode's action before the window is shown: open the drawing, or insert the title
// block. Answers -1 to go on.
int performStartMode(const C_start_request &request)
{
    if (request.mode == startWithDrawing) {
        fileActions().openDrawing(request.drawingPath);
        workInFolderOf(request.drawingPath);
    }
    if (request.mode == startWithTitleBlock)
        fileActions().importTitleBlock(request.titleBlockDxf, request.substitutionFile);
    return -1;
}

// A file the command line names is taken from the folder the program was started in, as the
// user sees it in the shell: the settings read at the start enter the working folder they keep.
// A name with a folder prefix ("~", "$", "!") stays for the file commands to expand.
C_string fromStartFolder(const C_string &path)
{
    if (path.length() == 0 || expandPath(path.c_str()) != path)
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path.c_str(), error);
    return error ? path : C_string(absolute.c_str());
}

C_start_request takenFromStartFolder(C_start_request request)
{
    request.drawingPath = fromStartFolder(request.drawingPath);
    request.titleBlockDxf = fromStartFolder(request.titleBlockDxf);
    request.substitutionFile = fromStartFolder(request.substitutionFile);
    return request;
}

bool isConversion(T_start_mode mode)
{
    return mode == startPdfConversion || mode == startTiffConversion;
}

// A window can be had when Qt is told which platform to use or a display is named.
bool displayAvailable()
{
    return environmentValue("QT_QPA_PLATFORM") || environmentValue("DISPLAY") ||
           environmentValue("WAYLAND_DISPLAY");
}

// A conversion asked for on the command line runs without a window: the settings, the plot
// colours of the user's colours file, a drawing and the controller with its file commands, and
// the rescue of the fatal signals. Nothing waits for
// a user: no question is asked and the messages go to standard error. The process ends with the
// run, so the memory of one drawing is kept for the next; a process that ends right after
// (processEnds) leaves its last drawing to the end of the process. Answers the exit code: 0 when
// every drawing was converted, 1 when one was not, 2 when the list or the report file failed.
int convertFromCommandLine(const C_start_request &request, bool processEnds)
{
    keepFreedMemory();
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::absolute(request.batchFolder.c_str(), error);
    // The run changes the current folder: the files the options name are taken from where the
    // program started.
    C_batch_share share = request.share;
    if (!share.reportFile.empty())
        share.reportFile = std::filesystem::absolute(share.reportFile, error).string();
    if (!share.listFile.empty())
        share.listFile = std::filesystem::absolute(share.listFile, error).string();
    state.batch = 1;
    state.batchFolder = folder.c_str();
    state.currentFolder = state.batchFolder;
    initUserFolder();
    tempFolder();
    settings().readFile();
    // Read before the list is refused, so that the settings written at the end are the user's.
    if (const std::string wrong = readBatchList(folder.string(), share); !wrong.empty())
        return refuseConversion(wrong);
    setUpExternalPrograms();
    replaceCurrentDatabase();
    // The plots take the user's screen and fill colours, as they do from the window.
    setPlotColours(plotColoursOf(loadWindowColours(coloursFilePath().c_str())));
    int code = 0;
    {
        const C_function_table controller;
        installFatalSignalHandlers();
        code = fileActions().convertFolder(
            request.mode == startPdfConversion ? T_batch::pdf : T_batch::tiff, state.batchFolder,
            share, processEnds);
    }
    resetPlotColours();
    dropCurrentDatabase();
    return code;
}

// A conversion's process ends with its run: its files are closed and its settings written, so
// it ends at once, without the cleanup of every library at exit, which takes time and brings
// pages of their code back into memory only to run it once. A build with AddressSanitizer
// ends normally, so that its leak check runs.
void endConversionProcess(int code)
{
    if (addressSanitized)
        return;
    std::fflush(nullptr);
    std::_Exit(code);
}

// A conversion's process that ends with it says so (processEnds).
int runRequest(const C_start_request &request, bool processEnds = false)
{
    state.drawingPath = request.drawingPath;
    state.batchFolder = request.batchFolder;
    int code = 0;
    if (isConversion(request.mode)) {
        code = convertFromCommandLine(request, processEnds);
    } else {
        C_program program(request);
        code = program.run();
    }
    settings().writeFileAtExit();
    return code;
}

} // namespace

void C_program::buildWindow()
{
    initUserFolder();
    tempFolder();
    window = std::make_unique<C_mainwindow>(productName);
    settings().readFile();
    // The settings enter the working folder they keep from an earlier run; the program works
    // where the user started it instead. The kept folder serves only when that one is gone.
    workIn(startFolder);
    window->placeAndShow();
    readShortcutsWhenOn();
    setUpExternalPrograms();
}

void C_program::buildDrawing()
{
    replaceCurrentDatabase();
    renewParamRegistry();
    installOffscreenPreview();
    controller = std::make_unique<C_function_table>();
    window->setMainFrame(std::make_unique<C_mainframe>(controller.get(), *window));
    C_canvas *canvas = window->getMainFrame()->getCanvas();
    setMainDisplay(canvas);
    canvas->setWindow(C_box(0, 0, 500, 300), 1);
    selector = std::make_unique<C_dialog_file_selector>(window.get());
    setFileSelector(selector.get());
    printerChooser = std::make_unique<C_dialog_print_chooser>(window.get());
    setPrintChooser(printerChooser.get());
    infoForms = std::make_unique<C_window_info_dialogs>(*window);
    setInfoDialogs(infoForms.get());
}

C_program::C_program(const C_start_request &request)
    : request(takenFromStartFolder(request)), startFolder(currentFolder())
{
}

C_program::~C_program()
{
    if (window && window->getMainFrame()) {
        if (&shell() == &window->getMainFrame()->dialogShell())
            setShell(nullptr);
        window->setMainFrame(nullptr);
    }
    setMainDisplay(nullptr);
    setFileSelector(nullptr);
    setPrintChooser(nullptr);
    setInfoDialogs(nullptr);
    controller.reset();
    dropCurrentDatabase();
}

int C_program::start()
{
    buildWindow();
    buildDrawing();
    C_mainframe &frame = *window->getMainFrame();
    setShell(&frame.dialogShell());
    if (controller->createIdleAutomaton(checkOf<C_point_input>) != 0)
        return 1;
    currentDatabase()->redrawAll(mainDisplay());
    showStatusFields(frame);
    installFatalSignalHandlers();
    const int ended = performStartMode(request);
    if (ended >= 0)
        return ended;
    window->show();
    // Keys typed from the start go to the drawing area, not only after a click into it.
    window->getMainFrame()->getCanvas()->setFocus(Qt::OtherFocusReason);
    return -1;
}

int C_program::run()
{
    const int ended = start();
    if (ended >= 0)
        return ended;
    if (request.mode == startMissingBatchFolder)
        C_message(238).show();
    return runMainLoop();
}

C_start_request parseStartMode(const std::vector<std::string> &words,
                               const std::function<bool(const C_string &)> &exists)
{
    C_start_request request;
    if (words.size() < 2)
        return request;
    if (words[1] == helpOption || words[1] == versionOption) {
        request.mode = words[1] == helpOption ? startShowUsage : startShowVersion;
        return request;
    }
    if (isOption(words[1]) && !isConversionSwitch(words[1])) {
        request.mode = startUnknownOption;
        request.refusal = words[1];
        return request;
    }
    if (words.size() < 3 || !isConversionSwitch(words[1])) {
        request.mode = startWithDrawing;
        request.drawingPath = pathFrom(words, 1);
        return request;
    }
    request.batchFolder = pathFrom(words, 2);
    if (!exists(request.batchFolder) && words.size() == titleBlockWordCount) {
        request.mode = startWithTitleBlock;
        request.batchFolder = C_string();
        request.titleBlockDxf = C_string(words[2].c_str());
        request.substitutionFile = C_string(words[3].c_str());
    } else if (!exists(request.batchFolder)) {
        request.mode = startMissingBatchFolder;
    } else {
        request.refusal = parseBatchShare(words, wordAfterPath(words, 2), request.share);
        if (!request.refusal.empty())
            request.mode = startRefusedConversion;
        else
            request.mode = words[1] == pdfSwitch ? startPdfConversion : startTiffConversion;
    }
    return request;
}

C_start_state &startState()
{
    return state;
}

C_string layerFieldText(int layer)
{
    char text[64];
    std::snprintf(text, sizeof text, " %s %3d", catalogueEntryText(256), layer);
    return C_string(text);
}

C_string scaleFieldText(double n)
{
    char text[128];
    if (n >= 1.0)
        std::snprintf(text, sizeof text, " %s 1:%6.2f", catalogueEntryText(603), n);
    else
        std::snprintf(text, sizeof text, " %s %6.2f:1", catalogueEntryText(603), 1.0 / n);
    return C_string(text);
}

C_string angleFieldText(int angleUnit)
{
    return C_string(" ") + catalogueEntryText(angleUnit == 400 ? 961 : 962);
}

int runProgram(const std::vector<std::string> &words)
{
    const C_start_request request = parseStartMode(words, isFolder);
    if (const int answered = answerOnTerminal(request); answered >= 0)
        return answered;
    return runRequest(request);
}

int runProgram(int argc, char **argv)
{
    const C_start_request request = parseStartMode(commandLineWords(argc, argv), isFolder);
    if (const int answered = answerOnTerminal(request); answered >= 0)
        return answered;
    if (isConversion(request.mode)) {
        int code = 0;
        {
            QCoreApplication application(argc, argv);
            std::setlocale(LC_NUMERIC, "C");
            code = runRequest(request, !addressSanitized);
        }
        endConversionProcess(code);
        return code;
    }
    // Without a display the window of an ordinary start cannot open: the folder was meant to be
    // converted, so say what is wrong and end.
    if (request.mode == startMissingBatchFolder && !displayAvailable()) {
        std::fprintf(stderr,
                     "tolvix: der Ordner '%s' existiert nicht; es wurde nichts umgewandelt.\n",
                     request.batchFolder.c_str());
        return 1;
    }
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    installQtTranslation(application);
    return runRequest(request);
}

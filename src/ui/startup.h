#pragma once

#include "exchange/batch_share.h"
#include "foundation/strings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_dialog_file_selector;
class C_dialog_print_chooser;
class C_function_table;
class C_mainwindow;
class C_window_info_dialogs;
class QCoreApplication;
class QTranslator;

// What the command line asks the program to do.
enum T_start_mode
{
    startEmpty = 0,              // no argument
    startWithDrawing = 1,        // open the drawing named
    startPdfConversion = 3,      // "-pdf_convert <folder>": convert the folder, then end
    startTiffConversion = 4,     // "-tiff_convert <folder>": the same to TIFF
    startMissingBatchFolder = 5, // a conversion of a folder that does not exist: start as usual
    startWithTitleBlock = 6,     // "-pdf_convert|-tiff_convert <title block.dxf> <substitutions>":
                                 // insert the filled title block into the new drawing
    startRefusedConversion = 7,  // a conversion whose options are wrong: say so and end
    startShowUsage = 8,          // "--help": print the usage and end
    startShowVersion = 9,        // "--version": print the version and end
    startUnknownOption = 10,     // word 1 an option the program does not know: say so and end
};

struct C_start_request
{
    T_start_mode mode = startEmpty;
    C_string drawingPath;
    C_string batchFolder;
    // The title block and its substitution file; empty in a request that names only the fields
    // above.
    C_string titleBlockDxf = C_string();
    C_string substitutionFile = C_string();
    // The options after a conversion's folder ("--shard I/N", "--list FILE", "--report FILE"),
    // and what is wrong with them in a refused conversion; the option itself when it is unknown.
    C_batch_share share = C_batch_share();
    std::string refusal = std::string();
};

// The start mode of the command line words (word 0 is the program). "--help" and "--version" as
// word 1 ask for the usage and the version; any other option there but the conversion switches
// is unknown. A path that begins with a double quote is the quote's words joined again by single
// blanks, up to the closing quote.
// folderExists tells whether the batch folder is there. Exactly three words after the program,
// a conversion switch and a file that is no folder ask for the title-block start. The words after
// an existing folder are the conversion's options; wrong ones refuse the conversion.
C_start_request parseStartMode(const std::vector<std::string> &words,
                               const std::function<bool(const C_string &)> &folderExists);

// The state of the start that the file commands read.
struct C_start_state
{
    C_string drawingPath;
    C_string batchFolder;
    // The folder drawings are converted in: the batch folder when it exists.
    C_string currentFolder;
    // 1 while a batch conversion runs: nothing may then wait for a user.
    int16_t batch = 0;
};

C_start_state &startState();

// The texts of the status fields: the current layer, the scale 1:n (n below 1 as 1/n:1), the
// angle unit (400 is gon).
C_string layerFieldText(int layer);
C_string scaleFieldText(double n);
C_string angleFieldText(int angleUnit);

// Installs Qt's German translations in the application: the installed translator (the
// application owns it), or null when Qt's translation files are not installed.
QTranslator *installQtTranslation(QCoreApplication &application);

// The whole run of the program, once main has filled the program's tables: builds the window,
// the drawing, the controller and the main frame, performs the start mode and runs the event
// loop until the window is closed. Answers the exit code. The usage, the version and a command
// line that cannot be run are answered on the terminal, without a window.
int runProgram(int argc, char **argv);
// The same in the application that exists already, with the command line's words.
int runProgram(const std::vector<std::string> &words);

// The objects of a run, in the order they are built; the members go in the reverse order, the
// main frame (with the canvas that talks to the controller) before the controller. The drawing
// is the database floor's current one (a new drawing replaces it): made here, dropped last.
class C_program
{
public:
    // The files the request names by relative paths are taken from the current folder now, and
    // the program works in that folder: the start does not stay in the stored working folder.
    explicit C_program(const C_start_request &request);
    ~C_program();
    C_program(const C_program &) = delete;
    C_program &operator=(const C_program &) = delete;

    // Builds the window, the drawing, the controller and the main frame, performs the start mode
    // and shows the window: -1 when the program goes on to its event loop, else the exit code.
    int start();
    // start, then the event loop until the window is closed; answers the exit code.
    int run();

    C_mainwindow &getWindow() { return *window; }
    C_function_table &getController() { return *controller; }

private:
    void buildWindow();
    void buildDrawing();

    C_start_request request;
    // The folder the program was started in.
    C_string startFolder;
    std::unique_ptr<C_mainwindow> window;
    std::unique_ptr<C_function_table> controller;
    std::unique_ptr<C_dialog_file_selector> selector;
    std::unique_ptr<C_dialog_print_chooser> printerChooser;
    std::unique_ptr<C_window_info_dialogs> infoForms;
};

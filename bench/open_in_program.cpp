// Opening a drawing in the running program, as a user meets it: a fresh process starts the
// program on the off-screen platform with its window, menus and canvas, then the file command
// opens the drawing. The figure is the time from the command to the first complete picture on
// the canvas; bench/run_open_in_program runs it several times and prints the median.
//
//   open_in_program FILE

#include "bench_drawing.h"

#include "drafting/drafting.h"
#include "inputs/command_registry.h"
#include "controller/function_table.h"
#include "controller/controller_functions.h"
#include "controller/system_function_registry.h"
#include "elements/element_classes.h"
#include "exchange/file_commands.h"
#include "surfaces/canvas.h"
#include "ui/main_frame.h"
#include "ui/main_window.h"
#include "ui/startup.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using C_clock = std::chrono::steady_clock;

// The tables as the program's main fills them.
void registerProgramTables()
{
    registerGeometricElements();
    registerControllerSystemFunctions();
    registerFileCommands(systemFunctionRegistry());
    registerDrafting();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: open_in_program FILE\n", stderr);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string path = std::filesystem::absolute(argv[1]).string();
    QApplication application(argc, argv);
    C_temp_root root;
    registerProgramTables();
    C_program program(C_start_request{});
    if (program.start() != -1)
        return 1;
    // The menus arrive with the first events.
    QCoreApplication::processEvents();

    const C_clock::time_point start = C_clock::now();
    const int result = fileCommands()->getContext()->call(13, 16, path.c_str());
    program.getWindow().getMainFrame()->getCanvas()->repaint();
    const double milliseconds =
        std::chrono::duration<double, std::milli>(C_clock::now() - start).count();
    if (result != 0) {
        std::fprintf(stderr, "open_in_program: the file command answered %d\n", result);
        return 1;
    }
    std::printf("open_ms %.3f\n", milliseconds);
    std::printf("elements %d\n", currentDatabase()->countElements());
    return 0;
}

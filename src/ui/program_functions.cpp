/*
 * Runs outside programs and switches the state of the main frame and the canvas. The functions
 * keep no state of their own: they fetch the frame or canvas at the call and do nothing without
 * it. Only D_system reports how its program ended.
 */
#include "ui/program_functions.h"

#include "devices/display.h"
#include "foundation/format_ring.h"
#include "platform/programs.h"
#include "settings/paths.h"
#include "ui/main_frame.h"
#include "ui/program_identity.h"

#include <cstdio>

namespace {

constexpr int messageCommandNotRun = 381;
constexpr int messageCommandFailed = 148;

} // namespace

int D_font_editor::execute(int, const char *)
{
    runProgramNoWait("fontedit");
    return 0;
}

int D_main_frame_flag::execute(int, const char *text)
{
    C_mainframe *frame = mainFrame();
    if (!frame)
        return 0;
    // Only the first character counts, and a null text sets the flag too.
    if (text && text[0] == '0')
        frame->clearSystemFlag();
    else
        frame->setSystemFlag();
    return 0;
}

int D_menu_editor::execute(int, const char *)
{
    runProgramNoWait("menuedit");
    return 0;
}

int D_system::execute(int, const char *text)
{
    if (!text || !*text)
        return 0;
    std::fputs("D_system unter NT nicht moeglich\n", stdout);
    // Flushed here so that this line comes out before anything the command prints.
    std::fflush(stdout);
    // The whole text goes to the shell as one argument: nothing of it is cut or rebuilt.
    const int status = runCommandLine(text);
    if (status == 0)
        return 0;
    return status < 0 ? messageCommandNotRun : messageCommandFailed;
}

int D_cursor::execute(int, const char *text)
{
    C_display *canvas = mainDisplay();
    if (!canvas || !text)
        return 0;
    const bool on = canvas->isCrossOn();
    // For '2' the state read above decides: a cross that is on fails this test and is switched off
    // below.
    if (text[0] == '1' || (text[0] == '2' && !on))
        canvas->crossOn();
    else if (text[0] == '0' || text[0] == '2')
        canvas->crossOff();
    return 0;
}

C_string lineStyleFile(int number)
{
    return expandPath(ringSprintf("~/lib/linestyles/%d", number));
}

int D_line_style_file::execute(int code, const char *)
{
    runProgramWait(externalPrograms().textEditor.c_str(), {lineStyleFile(code).c_str()});
    return 0;
}

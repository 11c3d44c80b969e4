/*
 * Runs the codes that open, use and close the program's single digitizer connection. connect
 * checks the device path, the key file and the line speed in turn, and stores the new connection
 * only when its constructor reported no error. The other codes and openDigitizer read the same
 * stored pointer, so a pointer handed out earlier dangles once the connection is closed.
 */
#include "ui/digitizer_function.h"

#include "controller/function_table.h"
#include "devices/digitizer.h"
#include "devices/plotter_config.h"
#include "platform/folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "ui/main_frame.h"

#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int messageFileMissing = 41;
constexpr int messageNoDevice = 493;
constexpr int messageCannotOpen = 597;
constexpr int messageLineSpeed = 622;
constexpr int launcherFunction = 20;
constexpr const char *keyFile = "DIGITALTASTEN";
constexpr const char *digitizerMenu = "DIGITIZER";

// Returned by reference so that connect can store into the owning pointer and disconnect can empty
// it.
std::unique_ptr<C_digitizer> &connection()
{
    static std::unique_ptr<C_digitizer> digitizer;
    return digitizer;
}

// The catalogue text followed by " : " and the name.
void showWithName(int message, const char *name)
{
    C_message(1, message, 2, (std::string(" : ") + name).c_str(), 0).show();
}

bool isKnownCursorType(int type)
{
    return type == 1 || type == 4 || type == 16;
}

void connect()
{
    const C_string path = C_digitizer_config::getDevicePath();
    if (!pathExists(path)) {
        showWithName(messageNoDevice, path.c_str());
        return;
    }
    C_string found;
    if (!searchPath(keyFile, "~menu,!menu,$menu", found)) {
        showWithName(messageFileMissing, keyFile);
        return;
    }
    const int lineSpeed = C_digitizer_config::getLineSpeed();
    if (lineSpeed != 9600 && lineSpeed != 2400) {
        C_message(messageLineSpeed).show();
        return;
    }
    C_defaults &s = settings();
    if (!isKnownCursorType(s.getDigitizerCursorType()))
        s.setDigitizerCursorType(16);
    // A repeated connect skips the building and goes straight on to the menu.
    if (!connection()) {
        int error = 0;
        // The error is checked before the object is stored, so a failed one is destroyed on
        // return. Only -1 shows a message; other errors end silently.
        auto digitizer = std::make_unique<C_digitizer>(path.c_str(), lineSpeed, error);
        if (error != 0) {
            if (error == -1)
                C_message(messageCannotOpen).show();
            return;
        }
        connection() = std::move(digitizer);
        std::cerr << "new Digitizer Connection" << std::endl;
    }
    if (C_mainframe *frame = mainFrame(); frame && frame->openMenuFile(digitizerMenu) != 0)
        showWithName(messageFileMissing, digitizerMenu);
}

void disconnect()
{
    // With no connection open the second panel is left alone.
    if (!connection())
        return;
    connection().reset();
    if (C_mainframe *frame = mainFrame())
        frame->closeSecondPanel();
}

} // namespace

int D_digitizer::execute(int code, const char *)
{
    C_digitizer *digitizer = connection().get();
    switch (code) {
    case 0:
        connect();
        break;
    case 1:
        disconnect();
        break;
    case 2:
    case 3:
        if (digitizer)
            digitizer->mark = 1;
        // The launcher runs even when no digitizer is there to be marked.
        if (getContext())
            getContext()->call(launcherFunction, code == 2 ? 95 : 94, "arg");
        break;
    case 4:
    case 5:
    case 6:
        if (digitizer)
            digitizer->buttonCode = static_cast<int16_t>(1007 - code);
        break;
    default:
        break;
    }
    return 0;
}

C_digitizer *openDigitizer()
{
    return connection().get();
}

void closeDigitizer()
{
    // Unlike code 1, this leaves the second panel of the main frame as it is.
    connection().reset();
}

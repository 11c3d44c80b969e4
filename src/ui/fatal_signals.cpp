#include "ui/fatal_signals.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "database/layer_table.h"
#include "foundation/error_hook.h"
#include "foundation/messages.h"
#include "foundation/paths.h"
#include "foundation/settings.h"
#include "foundation/shell.h"
#include "platform/folders.h"
#include "ui/program_identity.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Asynchronous requests to end: rescued from the event loop.
constexpr int forwardedSignals[] = {SIGHUP, SIGINT, SIGTERM};
// Faults of the program itself (and the quit key): rescued in the handler.
constexpr int faultSignals[] = {SIGQUIT, SIGILL, SIGTRAP, SIGBUS, SIGFPE,
                                SIGSEGV, SIGXCPU, SIGXFSZ, SIGSYS};

constexpr char rescueHeaderName[] = "Tolvixsave";
constexpr int nativeOutputMode = 1;

volatile std::sig_atomic_t rescuing = 0;
int signalPipe[2] = {-1, -1};

// The texts of the report, taken from the catalogue before any signal can come, so that the
// handler need not read files for them.
struct C_rescue_texts
{
    C_string banner;
    C_string notWritten;
    C_string savedIn;
};

C_rescue_texts &rescueTexts()
{
    static C_rescue_texts texts;
    if (texts.banner.length() == 0) {
        texts.banner = substituteTexts(C_message(481).getText(), {productName, versionYear});
        texts.notWritten = C_message(482).getText();
        texts.savedIn = C_message(483).getText();
    }
    return texts;
}

// Header, layer table and elements, with every layer editable so that nothing is left out.
bool writeRescueFile(const C_string &path)
{
    if (path.length() == 0)
        return false;
    C_layer_table &layers = settings().getLayerTable();
    for (int layer = 0; layer < C_layer_table::drawingLayerCount; ++layer)
        layers.setEditable(layer);
    currentDatabase()->getHeader().setName(rescueHeaderName);
    return saveDrawing(path.c_str(), nativeOutputMode, 1, 0) == 0;
}

C_string tempRescuePath(const C_string &name)
{
    const C_string folder = tempFolder();
    return folder.length() > 0 ? folder + "/" + name : C_string();
}

C_string userRescuePath(const C_string &name)
{
    return isUserFolderSet() ? expandPath((C_string("~") + name).c_str()) : C_string();
}

void reportRescue(const C_string &path)
{
    const C_string stars('*', 49);
    const C_rescue_texts &texts = rescueTexts();
    std::fprintf(stderr, "%s\n%s\n%s\n\t'%s'\n%s\n", stars.c_str(), texts.banner.c_str(),
                 texts.savedIn.c_str(), path.c_str(), stars.c_str());
}

void forwardSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

void install(int signal, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Runs in the event loop: the rescue of a forwarded signal, then the end of the loop.
void rescueForwarded(int fd)
{
    unsigned char number = 0;
    if (read(fd, &number, 1) != 1)
        return;
    QCoreApplication::exit(rescueDrawing(number));
}

} // namespace

C_string rescueFileName(int pid)
{
    return C_string(productName) + std::to_string(pid).c_str() + ".kvb";
}

int rescueDrawing(int signal)
{
    if (signal != 0)
        std::fprintf(stderr, "... Signal %d\n", signal);
    if (rescuing) {
        if (signal != 0)
            std::signal(signal, SIG_DFL);
        std::fprintf(stderr, "%s\n", rescueTexts().banner.c_str());
        return exitRescueInterrupted;
    }
    rescuing = 1;
    C_database *drawing = currentDatabase();
    if (!drawing || !drawing->isModified())
        return exitRescued;
    // Nothing may wait for a user now, and a failed first try is no message of its own.
    setShell(nullptr);
    C_message::showDialogs = 0;
    const C_string name = rescueFileName(static_cast<int>(getpid()));
    for (const C_string &path : {userRescuePath(name), tempRescuePath(name)}) {
        if (writeRescueFile(path)) {
            reportRescue(path);
            return exitRescued;
        }
    }
    std::fprintf(stderr, "%s\n%s\n", rescueTexts().banner.c_str(),
                 rescueTexts().notWritten.c_str());
    return exitRescueFailed;
}

void fatalSignalHandler(int signal)
{
    const int code = rescueDrawing(signal);
    std::fflush(stderr);
    _exit(code);
}

void installFatalSignalHandlers()
{
    rescueTexts();
    setRescueHandler(fatalSignalHandler);
    std::signal(SIGPIPE, SIG_IGN);
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read,
                                             QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                         [](QSocketDescriptor fd) { rescueForwarded(int(fd)); });
        for (int signal : forwardedSignals)
            install(signal, forwardSignal, SA_RESTART);
    } else {
        for (int signal : forwardedSignals)
            install(signal, fatalSignalHandler, SA_NODEFER);
    }
    // SA_NODEFER: a fault inside the rescue reaches the handler again, which then ends at once.
    for (int signal : faultSignals)
        install(signal, fatalSignalHandler, SA_NODEFER);
}

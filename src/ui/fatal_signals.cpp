#include "ui/fatal_signals.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "foundation/error_hook.h"
#include "foundation/shell.h"
#include "platform/folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "ui/program_identity.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Requests to end from outside: rescued from the main loop while it runs.
constexpr int requestSignals[] = {SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGTERM, SIGIO, SIGPWR};
// Faults of the program itself (and the quit key): rescued in the handler. A write beyond the
// file-size limit (SIGXFSZ) is none: the signal is ignored, so the write fails with EFBIG and
// the save says why it did not save.
constexpr int faultSignals[] = {SIGQUIT, SIGILL, SIGTRAP, SIGBUS, SIGFPE,
                                SIGSEGV, SIGXCPU, SIGSYS};

constexpr char rescueHeaderName[] = "Tolvixsave";
// Ample for the save of the rescue, also with the sanitizers' larger frames.
constexpr size_t handlerStackSize = size_t(1) << 20;
// Kept from the start and given back when memory runs out, so that the rescue has some.
constexpr size_t memoryReserveSize = 100000;
constexpr char outOfMemoryText[] = "\n!!!! no more memory for 'new' object available !!!!\n";

volatile std::sig_atomic_t rescuing = 0;
volatile std::sig_atomic_t mainLoopRunning = 0;
int signalPipe[2] = {-1, -1};
QPointer<QSocketNotifier> requestWatcher;
void *handlerStack = nullptr;
std::unique_ptr<char[]> memoryReserve;

// Everything the rescue writes besides the drawing, made before any signal can come: the handler
// then reads no file and formats nothing for it.
struct C_rescue_plan
{
    // Message 481 (a fault) or 1665 (a request to end, such as a logout's SIGHUP) with the
    // product name and the version year, a newline.
    C_string faultBanner;
    C_string requestBanner;
    C_string notWritten;   // message 482
    C_string stars;        // the line before the banner of a rescue that was written
    C_string paths[2];     // the rescue file in the user folder, in the temp folder
    C_string reports[2];   // what a rescue into each of them says after the banner
};

C_rescue_plan plan;

C_string tempRescuePath(const C_string &name)
{
    const C_string folder = tempFolder();
    return folder.length() > 0 ? folder + "/" + name : C_string();
}

C_string userRescuePath(const C_string &name)
{
    return isUserFolderSet() ? expandPath((C_string("~") + name).c_str()) : C_string();
}

C_string bannerOf(int message)
{
    return substituteTexts(C_message(message).getText(), {productName, versionYear}) + "\n";
}

void prepareRescue()
{
    const C_string name = rescueFileName(static_cast<int>(getpid()));
    plan.stars = C_string('*', 49) + "\n";
    plan.faultBanner = bannerOf(481);
    plan.requestBanner = bannerOf(1665);
    plan.notWritten = C_string(C_message(482).getText()) + "\n";
    plan.paths[0] = userRescuePath(name);
    plan.paths[1] = tempRescuePath(name);
    for (int i = 0; i < 2; ++i)
        plan.reports[i] = C_string(C_message(483).getText()) + "\n\t'" + plan.paths[i] + "'\n" +
                          plan.stars;
}

bool isRequestToEnd(int signal)
{
    return std::find(std::begin(requestSignals), std::end(requestSignals), signal) !=
           std::end(requestSignals);
}

// The banner of a rescue: a request to end from outside is no program error.
const C_string &bannerFor(int signal)
{
    return isRequestToEnd(signal) ? plan.requestBanner : plan.faultBanner;
}

// Plain write calls: a fault may have come while the standard streams were locked.
void writeError(const char *text, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(STDERR_FILENO, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void writeError(const C_string &text)
{
    writeError(text.c_str(), static_cast<size_t>(text.length()));
}

void writeSignalLine(int signal)
{
    char line[32] = "... Signal ";
    char *end = std::to_chars(line + std::strlen(line), line + sizeof line - 1, signal).ptr;
    *end++ = '\n';
    writeError(line, static_cast<size_t>(end - line));
}

bool writeRescueFile(const C_string &path)
{
    return path.length() > 0 && saveWholeCopy(path.c_str(), rescueHeaderName) == 0;
}

// The place of the plan written to: 0 the user folder, 1 the temp folder, -1 neither. A failed
// try is no message of its own; the caller says what came of the rescue.
int writePlannedRescue()
{
    const int16_t shown = C_message::showDialogs;
    C_message::showDialogs = 0;
    int place = -1;
    for (int i = 0; i < 2 && place < 0; ++i) {
        if (writeRescueFile(plan.paths[i]))
            place = i;
    }
    C_message::showDialogs = shown;
    return place;
}

void install(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    // SA_NODEFER: a fault inside the rescue reaches the handler again, which then ends at once.
    action.sa_flags = SA_NODEFER | SA_ONSTACK | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void restoreDefault(int signal)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// A rescue inside a handler may wait for ever (a fault inside malloc holds its lock, nobody
// reads the error stream): the alarm's default action then ends the process.
void boundRescue()
{
    restoreDefault(SIGALRM);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    alarm(rescueTimeLimit);
}

// While the main loop runs its notifier takes the request; otherwise no loop would ever read
// the pipe, so the rescue runs here.
void requestEnd(int signal)
{
    if (!mainLoopRunning)
        fatalSignalHandler(signal);
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

// The rescue of a request that waits in the pipe; -1 when none waits.
int rescueRequest()
{
    unsigned char number = 0;
    if (signalPipe[0] < 0 || read(signalPipe[0], &number, 1) != 1)
        return -1;
    return rescueDrawing(number);
}

// Runs in the event loop: the rescue of a request, then the end of every loop running.
void rescueForwarded()
{
    const int code = rescueRequest();
    if (code >= 0)
        QCoreApplication::exit(code);
}

void watchRequests()
{
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    if (requestWatcher)
        return;
    requestWatcher = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read,
                                         QCoreApplication::instance());
    QObject::connect(requestWatcher, &QSocketNotifier::activated, requestWatcher,
                     [] { rescueForwarded(); });
}

// The handlers run on a stack of their own: a stack overflow leaves none for them.
void useHandlerStack()
{
    if (!handlerStack) {
        void *memory = mmap(nullptr, handlerStackSize, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED)
            return;
        handlerStack = memory;
    }
    stack_t stack = {};
    stack.ss_sp = handlerStack;
    stack.ss_size = handlerStackSize;
    sigaltstack(&stack, nullptr);
}

bool isOutOfMemory(const std::exception_ptr &exception)
{
    try {
        if (exception)
            std::rethrow_exception(exception);
    } catch (const std::bad_alloc &) {
        return true;
    } catch (...) {
    }
    return false;
}

// An exception nobody caught ends the program through the rescue; when memory ran out, the
// reserve is given back first so that the rescue has some to work with.
[[noreturn]] void rescueUncaught()
{
    if (isOutOfMemory(std::current_exception())) {
        memoryReserve.reset();
        writeError(outOfMemoryText, sizeof outOfMemoryText - 1);
    }
    fatalSignalHandler(0);
}

} // namespace

C_string rescueFileName(int pid)
{
    return C_string(productName) + std::to_string(pid).c_str() + ".kvb";
}

int rescueDrawing(int signal)
{
    if (signal != 0)
        writeSignalLine(signal);
    if (rescuing) {
        if (signal != 0)
            restoreDefault(signal);
        writeError(bannerFor(signal));
        return exitRescueInterrupted;
    }
    rescuing = 1;
    C_database *drawing = currentDatabase();
    if (!drawing || !drawing->isModified())
        return exitRescued;
    // Nothing may wait for a user now.
    setShell(nullptr);
    C_message::showDialogs = 0;
    const int place = writePlannedRescue();
    if (place < 0) {
        writeError(bannerFor(signal));
        writeError(plan.notWritten);
        return exitRescueFailed;
    }
    writeError(plan.stars);
    writeError(bannerFor(signal));
    writeError(plan.reports[place]);
    return exitRescued;
}

void fatalSignalHandler(int signal)
{
    boundRescue();
    _exit(rescueDrawing(signal));
}

void installFatalSignalHandlers()
{
    prepareRescue();
    if (!memoryReserve)
        memoryReserve = std::make_unique<char[]>(memoryReserveSize);
    setRescueHandler(fatalSignalHandler);
    std::set_terminate(rescueUncaught);
    useHandlerStack();
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    watchRequests();
    for (int signal : requestSignals)
        install(signal, requestEnd);
    for (int signal : faultSignals)
        install(signal, fatalSignalHandler);
}

int runMainLoop()
{
    mainLoopRunning = requestWatcher ? 1 : 0;
    const int code = QCoreApplication::exec();
    mainLoopRunning = 0;
    // A request that came while the loop was ending is rescued now.
    const int rescued = rescueRequest();
    return rescued >= 0 ? rescued : code;
}

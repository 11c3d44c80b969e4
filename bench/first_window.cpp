// The time from the start of a program to its main window painted, as a user meets it: the
// program starts in a fresh process on the X display of $DISPLAY, and the X server's DAMAGE
// extension tells, from outside, when every visible pixel of the program's main window has been
// drawn into the screen. The clock runs from just before the fork, so the exec, the dynamic
// loading, the static initialisation and the program's own start all count, and the measured
// program carries no hook of its own: any program can be timed the same way.
// bench/run_first_window gives the median.
//
//   first_window PROGRAM [ARGUMENTS...]
//
// Prints "first_window_ms MS cpu_ms MS peak_kb KB" and kills the program: the processor time
// (user and system) it had taken by then shows its own work apart from its waits for a busy
// machine. The main window is a top-level
// window of the started process (its _NET_WM_PID) of the normal window type, so a splash screen
// or a dialog does not count. Exit status 1 when the program ends, or its window is not painted
// within a minute.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

extern char **environ;

namespace {

using C_clock = std::chrono::steady_clock;

constexpr auto timeLimit = std::chrono::seconds(60);

template <typename T> using C_reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> C_reply<T> owned(T *reply)
{
    return C_reply<T>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t *x, const char *name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The first 32-bit value of a window's property, or `absent`.
uint32_t propertyValue(xcb_connection_t *x, xcb_window_t window, xcb_atom_t property,
                       uint32_t absent)
{
    const auto reply = owned(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return absent;
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
}

// The pixels of a window that are on the screen, and which of them have been drawn so far.
class C_coverage {
public:
    C_coverage(int left, int top, int right, int bottom)
        : left(left), top(top), width(std::max(0, right - left)),
          drawn(static_cast<size_t>(width) * std::max(0, bottom - top))
    {
    }

    // Marks a rectangle, in the window's coordinates, as drawn.
    void add(int x, int y, int w, int h)
    {
        const int height = width ? static_cast<int>(drawn.size()) / width : 0;
        const int x0 = std::max(x - left, 0), x1 = std::min(x + w - left, width);
        const int y0 = std::max(y - top, 0), y1 = std::min(y + h - top, height);
        for (int row = y0; row < y1; ++row)
            for (int column = x0; column < x1; ++column) {
                char &pixel = drawn[static_cast<size_t>(row) * width + column];
                count += !pixel;
                pixel = 1;
            }
    }

    bool complete() const { return !drawn.empty() && count == drawn.size(); }

private:
    int left, top, width;
    std::vector<char> drawn;
    size_t count = 0;
};

class C_watch {
public:
    explicit C_watch(xcb_connection_t *x)
        : x(x), root(xcb_setup_roots_iterator(xcb_get_setup(x)).data),
          damageEvent(xcb_get_extension_data(x, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY),
          pidAtom(atom(x, "_NET_WM_PID")), typeAtom(atom(x, "_NET_WM_WINDOW_TYPE")),
          normalAtom(atom(x, "_NET_WM_WINDOW_TYPE_NORMAL"))
    {
        // Told of every window made on the root from now on, before the program starts.
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x, root->root, XCB_CW_EVENT_MASK, &events);
        std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    }

    // Handles one event; answers true when the main window of `pid` is painted whole.
    bool handle(const xcb_generic_event_t &event, pid_t pid)
    {
        const int type = event.response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY)
            watchWindow(reinterpret_cast<const xcb_create_notify_event_t &>(event));
        else if (type == damageEvent)
            return drawn(reinterpret_cast<const xcb_damage_notify_event_t &>(event), pid);
        return false;
    }

private:
    // The program's window is told from the others only by its properties, which are set after
    // it is made: each top-level window is watched until its first drawing shows whose it is.
    // The damage record is made as soon as the window is, well before the program could have
    // mapped it, waited for its exposure and drawn into it.
    void watchWindow(const xcb_create_notify_event_t &created)
    {
        if (created.override_redirect)
            return;
        const xcb_damage_damage_t damage = xcb_generate_id(x);
        xcb_damage_create(x, damage, created.window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(x);
        windows.emplace(created.window, Watched{damage, nullptr});
    }

    bool drawn(const xcb_damage_notify_event_t &event, pid_t pid)
    {
        const auto found = windows.find(event.drawable);
        if (found == windows.end())
            return false;
        Watched &watched = found->second;
        if (!watched.coverage) {
            if (!isMainWindow(event.drawable, pid)) {
                xcb_damage_destroy(x, watched.damage);
                windows.erase(found);
                return false;
            }
            watched.coverage = visiblePart(event.drawable, event.geometry);
        }
        watched.coverage->add(event.area.x, event.area.y, event.area.width, event.area.height);
        return watched.coverage->complete();
    }

    bool isMainWindow(xcb_window_t window, pid_t pid)
    {
        return propertyValue(x, window, pidAtom, 0) == static_cast<uint32_t>(pid) &&
               propertyValue(x, window, typeAtom, normalAtom) == normalAtom;
    }

    // The window's pixels that lie on the screen: the server draws no others.
    std::unique_ptr<C_coverage> visiblePart(xcb_window_t window, const xcb_rectangle_t &size)
    {
        const auto origin = owned(xcb_translate_coordinates_reply(
            x, xcb_translate_coordinates(x, window, root->root, 0, 0), nullptr));
        const int x0 = origin ? origin->dst_x : 0, y0 = origin ? origin->dst_y : 0;
        return std::make_unique<C_coverage>(std::max(0, -x0), std::max(0, -y0),
                                            std::min<int>(size.width, root->width_in_pixels - x0),
                                            std::min<int>(size.height, root->height_in_pixels - y0));
    }

    struct Watched {
        xcb_damage_damage_t damage;
        std::unique_ptr<C_coverage> coverage;
    };

    xcb_connection_t *x;
    const xcb_screen_t *root;
    int damageEvent;
    xcb_atom_t pidAtom, typeAtom, normalAtom;
    std::map<xcb_window_t, Watched> windows;
};

bool damageAvailable(xcb_connection_t *x)
{
    if (!xcb_get_extension_data(x, &xcb_damage_id)->present)
        return false;
    const auto version = owned(xcb_damage_query_version_reply(
        x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    return version != nullptr;
}

// Starts the program with its standard output on standard error, which keeps ours for the
// figures. Answers its process id, or 0.
pid_t start(char **argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

double milliseconds(const timeval &time)
{
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

bool ended(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// Waits for the main window of `pid` painted whole; answers when, or nothing.
bool waitForPaintedWindow(xcb_connection_t *x, C_watch &watch, pid_t pid,
                          C_clock::time_point started, C_clock::time_point &painted)
{
    pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
    while (C_clock::now() - started < timeLimit) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const C_clock::time_point arrived = C_clock::now();
            const bool done = watch.handle(*event, pid);
            std::free(event);
            if (done) {
                painted = arrived;
                return true;
            }
        }
        if (xcb_connection_has_error(x) || ended(pid))
            return false;
        poll(&connection, 1, 100);
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_window PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x) || !damageAvailable(x)) {
        std::fprintf(stderr, "first_window: no X display with the DAMAGE extension\n");
        return 1;
    }
    C_watch watch(x);
    const C_clock::time_point started = C_clock::now();
    const pid_t pid = start(argv + 1);
    if (pid == 0) {
        std::fprintf(stderr, "first_window: cannot start %s\n", argv[1]);
        return 1;
    }
    C_clock::time_point painted;
    const bool shown = waitForPaintedWindow(x, watch, pid, started, painted);
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    xcb_disconnect(x);
    if (!shown) {
        std::fprintf(stderr, "first_window: %s ended or showed no painted main window\n", argv[1]);
        return 1;
    }
    std::printf("first_window_ms %.1f cpu_ms %.1f peak_kb %ld\n",
                std::chrono::duration<double, std::milli>(painted - started).count(),
                milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), usage.ru_maxrss);
    return 0;
}

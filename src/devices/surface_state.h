#pragma once

// The state the drawing surfaces share with each other and with the command engine.
struct C_surface_state
{
    // Where echo drawing goes: 0 straight into the back buffer, 1 into the rubber-band path,
    // 2 into the dragged echo image. The dragging commands set it, the top-level window resets
    // it to 0.
    short echoMode = 0;
    // Raised when a fresh echo begins: the next echo setColor of each surface throws the old
    // echo away and clears it.
    short newEcho = 0;
    // 1 while no preview is on the canvas that a command's feedback would have to remove first:
    // raised whenever a surface shows another window, after each step of a command and by every
    // new feedback; a feedback that has drawn its preview clears it.
    short previewFresh = 0;
    // The pixel position of the last mouse press or motion on any surface.
    int lastPointerX = 0;
    int lastPointerY = 0;
    // Set when the first mouse press started the top-level window's timers; the window clears
    // them when the timers fire, so that the next press starts them again.
    short autosaveStarted = 0;
    short reminderStarted = 0;
};

C_surface_state &surfaceState();
// Back to the start values (for tests).
void resetSurfaceState();

// For its lifetime drawing goes straight into the back buffer: a redraw of the drawing while a
// command shows its preview must not land in the preview's echo.
class C_echo_suspended
{
public:
    C_echo_suspended() : saved(surfaceState().echoMode) { surfaceState().echoMode = 0; }
    ~C_echo_suspended() { surfaceState().echoMode = saved; }
    C_echo_suspended(const C_echo_suspended &) = delete;
    C_echo_suspended &operator=(const C_echo_suspended &) = delete;

private:
    short saved;
};

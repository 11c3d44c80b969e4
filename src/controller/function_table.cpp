#include "controller/function_table.h"

#include "controller/drawing_history.h"
#include "controller/grid.h"
#include "controller/neighbour_links.h"
#include "database/database.h"
#include "database/geometric.h"
#include "devices/display.h"
#include "devices/key_codes.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/numeric.h"
#include "foundation/shell.h"
#include "foundation/system_function.h"
#include "settings/messages.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

int16_t rightAngleMode = 0;

namespace {

constexpr int commandLauncherFunction = 20;

// The file commands, entry 119 and the product-data-management link name a file in results of
// k x 1000 + message number.
bool namesFiles(int number)
{
    return number == 13 || number == 119 || number == 122;
}

// The functions that leave the running command's preview on the canvas while they run.
bool keepsPreview(int number)
{
    return number == 13 || number == 16 || number == 20 || number == 96 || number == 105;
}

// A preview taken away is gone from the screen at once, not only with the next pointer motion.
void showCanvasNow()
{
    if (C_display *display = mainDisplay())
        display->repaint();
}

// The program's build date, "dd.mm.yyyy ".
const char *buildDate()
{
    static const char *const months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char *date = __DATE__; // "Mmm dd yyyy"
    const char *month = std::strstr(months, std::string(date, 3).c_str());
    const int monthNumber = month ? static_cast<int>(month - months) / 3 + 1 : 0;
    return ringSprintf("%02d.%02d.%s ", std::atoi(date + 4), monthNumber, date + 7);
}

// The foot of the perpendicular from the cursor onto the guide line through base in direction
// angle.
C_point footOnGuideLine(C_point base, double angle, C_point at)
{
    C_point far;
    far.setPolar(base, 100000.0, angle);
    C_point foot;
    CLINE(base, far).lotPoint(foot, at);
    return foot;
}

// The cursor moved onto the circle of the modifier's distance about the centre, along the
// cursor's direction or, in a rotated coordinate system, along the nearest axis direction.
C_point onCircleAbout(C_point centre, double distance, C_point at)
{
    double c = centre.angleTo(at);
    if (settings().isCoordRotated())
        c = nearestAxisDirection(settings().getCoordRotation(), c);
    return centre + C_point(distance * std::cos(c), distance * std::sin(c));
}

// The controllers that hear of lost elements. Never destroyed, as the list of loss observers: a
// drawing destroyed at the program's exit still tells its losses.
std::vector<C_function_table *> &liveTables()
{
    static auto *tables = new std::vector<C_function_table *>;
    return *tables;
}

bool holds(c_asm *automaton, const C_geometric *element)
{
    if (!automaton)
        return false;
    if (automaton->getData()->getKeptElement() == element)
        return true;
    C_tlist_iterator<C_geometric> held(*automaton->getData()->getElementList());
    while (C_geometric *entry = held.next())
        if (entry == element)
            return true;
    return false;
}

} // namespace

C_function_table::C_function_table(const C_system_function_registry &registry)
    : functions(registry.build(this))
{
    addLossObserver(noteLossInEveryTable);
    liveTables().push_back(this);
}

C_function_table::~C_function_table()
{
    std::erase(liveTables(), this);
}

void C_function_table::noteLossInEveryTable(C_geometric *element, T_element_loss)
{
    for (C_function_table *table : liveTables())
        table->noteLoss(element);
}

// Only the pointer is compared: the element may be freed already.
void C_function_table::noteLoss(C_geometric *element)
{
    if (holds(running.get(), element) || holds(suspended.get(), element))
        lost.push_back(element);
}

bool C_function_table::holdsLost(c_asm *automaton) const
{
    return std::any_of(lost.begin(), lost.end(),
                       [automaton](C_geometric *element) { return holds(automaton, element); });
}

// A command that still holds an element lost since the last look lets go of all it collected.
// After a step only the suspended command is looked at: the running command's steps answer for
// the elements they take away themselves.
void C_function_table::letGoOfLost(bool runningToo)
{
    if (holdsLost(suspended.get()))
        dropSuspendedAutomaton();
    if (runningToo && holdsLost(running.get()))
        restartAutomaton();
    lost.clear();
}

int C_function_table::createIdleAutomaton(C_asm_check *(*makePointInput)())
{
    makeIdleInput = makePointInput;
    running.reset(new c_asm(1, 1,
                            {new C_asm_state(0, 0, makePointInput(), new C_asm_feedback,
                                             new A_handler, new C_asm_status,
                                             new C_text_message("     "))}));
    running->reset();
    return 0;
}

// The running command's preview goes with it, and the idle command runs in its place.
void C_function_table::endRunning()
{
    if (running)
        running->feedback(C_point(0, 0), feedbackRemove);
    discard(std::move(running));
    if (makeIdleInput)
        createIdleAutomaton(makeIdleInput);
    showCanvasNow();
}

void C_function_table::endAutomata()
{
    dropSuspendedAutomaton();
    endRunning();
}

// A replacing command in state 0 with nothing collected: a further end key leaves it.
bool C_function_table::waitsUnused() const
{
    C_asm_data *data = running->getData();
    return running->getReplaceFlag() != 0 && running->getCurrentState() == 0 &&
           data->getPointCount() == 0 && data->getElementList()->count() == 0;
}

C_system_function *C_function_table::functionAt(int number) const
{
    if (static_cast<unsigned>(number) >= static_cast<unsigned>(systemFunctionCount))
        return nullptr;
    return functions[static_cast<size_t>(number)].function;
}

void C_function_table::removePreview(int number)
{
    if (running && !keepsPreview(number))
        running->feedback(C_point(0, 0), feedbackRemove);
}

int startCommand(C_function_table *controller, int command, const char *text)
{
    return controller ? controller->call(commandLauncherFunction, command, text) : 0;
}

// Each input the controller handles, with the functions it runs on the way, is one step: when the
// outermost one is over, the drawing's state goes into the drawing history, and the status row
// shows the line type and pen the input may have switched. The step says a message meant once
// per input once.
class C_function_table::C_input_step
{
public:
    explicit C_input_step(int &handling) : depth(handling)
    {
        if (depth++ == 0) {
            drawingHistory().beginInput();
            messages.emplace();
        }
    }
    ~C_input_step()
    {
        if (--depth == 0) {
            drawingHistory().record();
            mainWindowLink().showWritingAttributes();
        }
    }
    C_input_step(const C_input_step &) = delete;
    C_input_step &operator=(const C_input_step &) = delete;

private:
    int &depth;
    std::optional<C_input_messages> messages;
};

int C_function_table::call(int number, int code, const char *text)
{
    const C_input_step step(handling);
    return run(number, [=](C_system_function &f) { return f.execute(code, text); });
}

int C_function_table::call(int number, int code, const C_box &box)
{
    return run(number, [&](C_system_function &f) { return f.executeWithBox(code, box); });
}

// Every call: the running command's preview is taken away before and after the function unless the function keeps it, and the
// result becomes a message. The line-chain flag is cleared and set again from the command that
// runs afterwards, which may be another one.
int C_function_table::run(int number, const std::function<int(C_system_function &)> &execute)
{
    rightAngleMode = 0;
    removePreview(number);
    C_system_function *function = functionAt(number);
    if (!function) {
        removePreview(number);
        showMessage(49);
        return 49;
    }
    const int result = execute(*function);
    // Not while a step runs: the step may still be working with its command.
    if (stepping == 0)
        letGoOfLost(true);
    if (running) {
        removePreview(number);
        rightAngleMode = running->getLineChain();
    }
    if (result == 0 || result == 1) {
        if (running)
            running->showPrompt();
        return result;
    }
    if (running && namesFiles(number) && result > 1000)
        return showFileNameMessage(result);
    showMessage(result);
    return result;
}

// result = k x 1000 + message: file-name text k, ":\n" and the message in the long box, and
// under it the reason the file command gave for the failure. Above 9000 the message is
// result - 8000.
int C_function_table::showFileNameMessage(int result)
{
    C_file_commands_link &files = fileCommandsLink();
    const int k = result / 1000;
    C_string name;
    if (k == 1) {
        name = files.pathNamesFile() ? files.drawingPath() : files.fileNameText(1);
        files.adoptFileNameText();
    } else if (k >= 2 && k <= 9) {
        name = files.fileNameText(k);
    }
    const int message = messageOfResult(result);
    const char *text = C_message(message).getText();
    if (const int reason = files.takeFailureReason())
        C_message(2, name.c_str(), 2, ":\n", 2, text, 2, "\n", 1, reason, 0).showLong();
    else
        C_message(2, name.c_str(), 2, ":\n", 2, text, 0).showLong();
    return message;
}

void C_function_table::showMessage(int n)
{
    C_message(n).show();
}

void C_function_table::input(short code, C_point at)
{
    const C_input_step step(handling);
    shell().dropNote();
    if (code == 'H' || code == 'h') {
        if (running)
            running->status();
        return;
    }
    if (isEndKey(code) && running && waitsUnused()) {
        endRunning();
    } else if (isEndKey(code) && running) {
        restartAutomaton();
        resumeAfterSuspendingCommand(0);
    } else if (!answerLetter(code) && running) {
        ++stepping;
        const int state = running->step(code, at);
        if (--stepping == 0) {
            discarded.clear();
            letGoOfLost(false);
        }
        resumeAfterSuspendingCommand(state);
    }
    showPromptAfterInput();
}

bool C_function_table::isEndKey(short code)
{
    return code == keyEscape || code == keyBackspace;
}

// A suspending command back in state 0 has done its work: the command it interrupted goes on.
void C_function_table::resumeAfterSuspendingCommand(int state)
{
    if (state == 0 && running->getReplaceFlag() == 0 && suspended)
        resumeAutomaton();
}

// The letters the controller answers itself; false for every other code.
bool C_function_table::answerLetter(short code)
{
    switch (code) {
    case 'C':
    case 'c':
        C_message(2, ringSprintf("   Erstellungsdatum: %s", buildDate()), 0).show();
        return true;
    case 'E':
    case 'e': {
        C_database *database = currentDatabase();
        const int count = database ? database->countElements() : 0;
        C_message(1, 59, 2, ringSprintf(": %d", count), 0).show();
        return true;
    }
    case 'P':
    case 'p':
        return true;
    case 'V':
    case 'v':
        C_message(2, ringSprintf("   Tolvix 2013.1  rev. %d", 3), 0).show();
        return true;
    case 'Z':
    case 'z':
        showDrawingInformation();
        return true;
    default:
        return false;
    }
}

// While a modifier letter is announced, its prompt is renewed; else the command's prompt shows.
void C_function_table::showPromptAfterInput()
{
    C_pointer_modifier &modifier = pointerModifier();
    if (modifier.pendingLetter != 0 && modifier.prompt) {
        modifier.prompt = std::make_unique<C_message>(modifier.promptText);
        modifier.prompt->showPrompt();
    } else if (running) {
        running->showPrompt();
    }
}

// The working folder and, for a drawing with a file, its path, name, dates and size, one
// "label: value" line each, in the long text box. The text also becomes the current text.
void C_function_table::showDrawingInformation()
{
    C_file_commands_link &files = fileCommandsLink();
    C_string text = labelled(157, files.workingFolder());
    int lines = 1;
    auto addLine = [&text, &lines](const C_string &line) {
        text += "\n";
        text += line;
        ++lines;
    };
    const C_string path = files.drawingPath();
    if (path.length() == 0) {
        addLine(C_message(971).getText());
    } else {
        C_database *database = currentDatabase();
        C_drawing_header empty;
        const C_drawing_header &header = database ? database->getHeader() : empty;
        addLine(labelled(40, path));
        addLine(labelled(250, header.getName()));
        addLine(labelled(968, header.getCreationDate()));
        addLine(labelled(969, header.getDate()));
        std::error_code error;
        const auto size = std::filesystem::file_size(path.c_str(), error);
        if (!error)
            addLine(labelled(970, ringSprintf("%lld", static_cast<long long>(size))));
    }
    C_text_params *current = settings().getTextParams();
    current->text = text;
    current->countLines();
    shell().showTextBox(text.c_str(), 105, 170, 800, 40 * lines);
}

C_point C_function_table::adjustedByModifier(C_point at) const
{
    const C_pointer_modifier &modifier = pointerModifier();
    const C_point zero = settings().getOrigin();
    const C_point latest = zero + modifier.latestPoint;
    switch (modifier.activeLetter) {
    case 'X':
    case 'x':
        return C_point(modifier.value, at.y);
    case 'Y':
    case 'y':
        return C_point(at.x, modifier.value);
    case 'W':
        return footOnGuideLine(zero, modifier.value, at);
    case 'w':
        return footOnGuideLine(latest, modifier.value, at);
    case 'a':
    case 'b':
        return footOnGuideLine(modifier.linePoint, modifier.lineAngle, at);
    case 'L':
        return onCircleAbout(zero, modifier.value, at);
    case 'l':
        return onCircleAbout(latest, modifier.value, at);
    default:
        return at;
    }
}

// The preview and the status line follow the point a click would give: the cursor adjusted by the
// modifier and snapped to the grid.
int C_function_table::pointerMoved(C_point at)
{
    cursor = adjustedByModifier(at);
    const C_point snapped = grid().snap(cursor);
    settings().getCoordDisplay().show(snapped);
    if (running)
        running->feedback(snapped, feedbackRemove | feedbackDraw);
    return 0;
}

int C_function_table::startAutomaton(c_asm *automaton)
{
    if (!automaton)
        return 0;
    std::unique_ptr<c_asm> started(automaton);
    shell().dropNote();
    // The automata of the line-chain commands raise the flag while they are built; the command
    // keeps it, so it holds again whenever the command runs after another call or resumes.
    started->setLineChain(rightAngleMode);
    if (running) {
        running->feedback(C_point(0, 0), feedbackRemove);
        if (started->getReplaceFlag() != 0) {
            discard(std::move(running));
            discard(std::move(suspended));
        } else if (!suspended) {
            suspended = std::move(running);
        } else {
            discard(std::move(running));
        }
    }
    running = std::move(started);
    running->reset();
    return 0;
}

void C_function_table::resumeAutomaton()
{
    if (!suspended)
        return;
    running->feedback(C_point(0, 0), feedbackRemove);
    discard(std::move(running));
    running = std::move(suspended);
    rightAngleMode = running->getLineChain();
    running->feedback(cursor, feedbackDraw);
    running->showPrompt();
}

// Deletes the automaton, or keeps it until the step in progress is over: a handler step may start
// another command and so replace the automaton whose step still runs.
void C_function_table::discard(std::unique_ptr<c_asm> automaton)
{
    if (stepping > 0 && automaton)
        discarded.push_back(std::move(automaton));
}

void C_function_table::restartAutomaton()
{
    if (!running)
        return;
    running->feedback(C_point(0, 0), feedbackRemove);
    running->reset();
    showCanvasNow();
}

void C_function_table::dropSuspendedAutomaton()
{
    discard(std::move(suspended));
}

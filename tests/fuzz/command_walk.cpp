#include "command_walk.h"

#include "drafting/trims/trim_steps.h"
#include "annotation/text.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "controller/function_table.h"
#include "database/assoc_list.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "devices/key_codes.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "fuzz_support.h"
#include "inputs/point_input.h"
#include "controller/drawing_history.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/field_form.h"
#include "support/program_state.h"
#include "support/program_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace walk {

namespace {

constexpr short leftButton = inputCodeGridPoint;
constexpr short rightButton = inputCodeElement;
constexpr short middleButton = inputCodeNearestPoint;

// The questions whose answer is a number of new elements: the parts of a division and the
// copies of a row.
constexpr int questionPartCount = 284;
constexpr int questionCopyCount = 340;

// The second display starts the program itself again; the plot window and the large-format
// window write plot files and start outside programs. The walk leaves them out.
constexpr int skippedCommands[] = {24, 62, 165};
// System functions the walk leaves alone: the end of the program, the plot file, the defaults
// file, the NC file, and the plot, hardcopy and large-format scripts and programs.
constexpr int skippedFunctions[] = {1, 7, 8, 9, 15, 52, 61, 62, 74, 93};
constexpr int fileCommandsFunction = 13;
constexpr int commandLauncher = 20;
constexpr int pasteCodes[] = {19, 108};
constexpr int newDrawingFunction = 43;
constexpr int undoFunction = 71;
constexpr int redoFunction = 138;
constexpr int redrawFunction = 21;

bool tracing()
{
    static const bool on = std::getenv("TOLVIX_WALK_TRACE") != nullptr;
    return on;
}

void trace(const char *kind, const char *text)
{
    if (tracing())
        std::fprintf(stderr, "    %s: %s\n", kind, text ? text : "");
}

// ---- reading the script

using T_words = std::vector<std::string_view>;

T_words wordsOf(std::string_view line)
{
    T_words words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// The text from word n to the end of the line's last word.
std::string_view restOf(std::string_view line, const T_words &words, size_t n)
{
    if (words.size() <= n)
        return {};
    const char *start = words[n].data();
    const char *end = words.back().data() + words.back().size();
    return line.substr(static_cast<size_t>(start - line.data()), static_cast<size_t>(end - start));
}

std::optional<int> intOf(std::string_view word)
{
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// A finite number: no pointer and no typed coordinate gives another.
std::optional<double> numberOf(std::string_view word)
{
    const std::string text(word);
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool startsWith(const char *text, const char *start)
{
    return text && start && std::strncmp(text, start, std::strlen(start)) == 0;
}

// ---- the dialogs

// The first entry of the queue, taken out of it; the fallback when the queue is empty.
template <class T> T takeFirst(std::deque<T> &queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T first = std::move(queue.front());
    queue.pop_front();
    return first;
}

// The shell of the walk: it answers from the script's queues and shows nothing.
class C_walk_shell : public fuzz::C_quiet_shell
{
public:
    explicit C_walk_shell(int maxElements) : maxElements(maxElements) { setShell(this); }
    ~C_walk_shell() override { fuzz::installQuietShell(); }
    C_walk_shell(const C_walk_shell &) = delete;
    C_walk_shell &operator=(const C_walk_shell &) = delete;

    void answer(std::string_view text) { answers.emplace_back(std::string(text)); }
    void cancel() { answers.emplace_back(std::nullopt); }
    void type(short key) { keys.push_back(key); }
    // The next question, whatever the queue holds, is answered yes.
    void agreeOnce() { agreed = true; }

    void showPrompt(const char *text) override { trace("prompt", text); }
    void showMessage(const char *text, bool) override { trace("message", text); }

    int askText(const char *prompt, const char *defaultText, C_string &result) override
    {
        trace("asked", prompt);
        const std::optional<std::string> text = next();
        if (!text || makesTooMany(prompt, *text))
            return 2;
        result = text->c_str();
        return *text == (defaultText ? defaultText : "") ? 0 : 1;
    }
    int editText(const char *, C_string &result) override { return edit(result); }
    int editTextBlock(const char *, int, int, int, int, C_string &text) override
    {
        return edit(text);
    }
    bool askYesNo(const char *question, bool defaultYes) override
    {
        trace("question", question);
        if (std::exchange(agreed, false))
            return true;
        if (answers.empty())
            return defaultYes;
        return next().has_value();
    }
    // Escape when nothing more is typed.
    int readKey() override { return takeFirst(keys, short{27}); }

private:
    std::optional<std::string> next() { return takeFirst(answers, {}); }
    int edit(C_string &text)
    {
        const std::optional<std::string> typed = next();
        if (!typed)
            return 0;
        text = typed->c_str();
        return 1;
    }
    // A count of parts or copies that would make more than maxElements elements: the parts of
    // one element, the copies of one element or of the selection.
    bool makesTooMany(const char *prompt, const std::string &text) const
    {
        int count = 0;
        C_database *drawing = currentDatabase();
        if (!drawing || !readIntInRange(text.c_str(), count) || count <= 0)
            return false;
        if (!startsWith(prompt, C_message(questionPartCount).getText()) &&
            !startsWith(prompt, C_message(questionCopyCount).getText()))
            return false;
        const long long copied = std::max(1, drawing->getTmpList().count());
        return copied * count > maxElements;
    }

    const int maxElements;
    std::deque<std::optional<std::string>> answers;
    std::deque<short> keys;
    bool agreed = false;
};

// The information forms of the walk: each takes the next form answer of the script.
class C_walk_info_dialogs : public C_info_dialogs
{
public:
    using T_edits = std::vector<std::pair<int, std::string>>;

    C_walk_info_dialogs() { setInfoDialogs(this); }
    ~C_walk_info_dialogs() override { setInfoDialogs(nullptr); }
    C_walk_info_dialogs(const C_walk_info_dialogs &) = delete;
    C_walk_info_dialogs &operator=(const C_walk_info_dialogs &) = delete;

    void confirm(T_edits edits) { answers.emplace_back(std::move(edits)); }
    void cancel() { answers.emplace_back(std::nullopt); }

    std::unique_ptr<C_element_info_form> elementForm(int count, const int16_t *labels,
                                                     double scale) override
    {
        return std::make_unique<C_field_form>(
            C_field_form::C_shown{false, {labels, labels + count}, scale, {}, {}}, answering());
    }
    std::unique_ptr<C_attribute_form> splineForm(double scale) override
    {
        return std::make_unique<C_field_form>(C_field_form::C_shown{false, {604}, scale, {}, {}},
                                              answering());
    }
    std::unique_ptr<C_info_form> contourForm(const int16_t (&labels)[3]) override
    {
        return std::make_unique<C_field_form>(
            C_field_form::C_shown{true, {labels, labels + 3}, 0.0, {}, {}}, answering());
    }

private:
    C_field_form::T_answer answering()
    {
        return [this](C_field_form &form) { return answer(form); };
    }
    bool answer(C_field_form &form)
    {
        const std::optional<T_edits> edits = takeFirst(answers, {});
        if (!edits)
            return false;
        for (const auto &[field, text] : *edits)
            form.setText(field, text.c_str());
        return true;
    }

    std::deque<std::optional<T_edits>> answers;
};

// ---- the drawing

// A rectangle of four lines, a long line, two crossing lines, a circle, a quarter arc, an
// ellipse and a text, apart from each other.
void drawStartDrawing(C_database &drawing)
{
    const C_point corners[] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
    for (int i = 0; i < 4; ++i)
        drawing.add(new CLINE(corners[i], corners[(i + 1) % 4]));
    drawing.add(new CLINE(C_point(50, 0), C_point(150, 0)));
    drawing.add(new CLINE(C_point(60, 10), C_point(70, 20)));
    drawing.add(new CLINE(C_point(60, 20), C_point(70, 10)));
    drawing.add(new CARC(C_point(100, 40), 8));
    drawing.add(new CARC(C_arc_geometry(C_point(130, 40), 10, 0, std::numbers::pi / 2)));
    drawing.add(new CELLIPSE(C_point(20, 60), C_point(40, 60), 15, 6));
    C_text_params text = *settings().getTextParams();
    text.text = "Tolvix";
    text.countLines();
    drawing.add(new C_text(text, C_point(60, 60)));
    drawing.setModified(0);
}

std::vector<C_geometric *> topElements()
{
    std::vector<C_geometric *> found;
    if (C_database *drawing = currentDatabase()) {
        C_group_iterator members(drawing->getRootGroup());
        while (C_geometric *element = members.next())
            found.push_back(element);
    }
    return found;
}

C_point middleOf(C_geometric &element)
{
    C_box box;
    element.getBox(box);
    return box.min + (box.max - box.min) * 0.5;
}

bool isFinite(const C_point &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The anchor of "@I A" on the element; the middle of its box where its class has no such point.
C_point anchorOf(C_geometric &element, std::string_view anchor)
{
    const C_point middle = middleOf(element);
    C_point p = middle;
    if (anchor == "s")
        element.significantPoint(p);
    else if (anchor == "e")
        element.significantPoint2(p);
    else if (anchor != "c")
        element.nearestPoint(p, middle);
    return isFinite(p) ? p : middle;
}

// ---- the walk

class C_walk
{
public:
    explicit C_walk(const C_limits &limits) : limits(limits)
    {
        // The length change's remembered value starts as at the program's start.
        resetChangeValue();
        setMainDisplay(&display);
        C_database &drawing = replaceCurrentDatabase();
        drawStartDrawing(drawing);
        serial = drawing.getSerial();
        controller.createIdleAutomaton(checkOf<C_point_input>);
    }
    ~C_walk()
    {
        drawingHistory().clear();
        setMainDisplay(nullptr);
    }
    C_walk(const C_walk &) = delete;
    C_walk &operator=(const C_walk &) = delete;

    void run(std::string_view script)
    {
        int steps = 0;
        while (!script.empty() && steps < limits.steps && !isFull()) {
            const size_t end = std::min(script.find('\n'), script.size());
            const std::string_view line = script.substr(0, end);
            script.remove_prefix(std::min(end + 1, script.size()));
            if (tracing())
                std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
            if (kept.empty())
                startState = stateOf(*currentDatabase());
            walked = false;
            if (step(line)) {
                ++steps;
                traceState();
                followHistory();
            }
        }
    }

    // The running command ended, every recorded step undone back to the start, one undo more
    // refused, and every step redone: each gives its drawing back byte for byte.
    void walkHistoryBackAndForth()
    {
        for (int i = 0; i < 2; ++i) {
            if (kept.empty())
                startState = stateOf(*currentDatabase());
            controller.input(keyEscape, cursor);
            followHistory();
        }
        if (kept.empty())
            return;
        const C_drawing_history &history = drawingHistory();
        do
            walk(undoFunction);
        while (history.canUndo());
        while (history.canRedo())
            walk(redoFunction);
    }

private:
    // An undo or redo, followed as a step.
    void walk(int function)
    {
        if (tracing())
            std::fprintf(stderr, "%s\n", function == undoFunction ? "u" : "y");
        controller.call(function, 0, "");
        walked = true;
        followHistory();
    }

    // The drawing as the history writes its states, each element numbered afresh, and its
    // relations, which the bytes may not show all of.
    struct C_state
    {
        std::string bytes;
        std::string relations;
        bool operator==(const C_state &) const = default;
    };
    static C_state stateOf(C_database &drawing)
    {
        C_state state;
        C_outstream out(state.bytes);
        writeDrawingState(drawing, out);
        state.relations = relationsOf(drawing);
        return state;
    }

    // After a step: a step the history recorded keeps the drawing as the state it recorded; an
    // undo or redo must give back the drawing kept for the state it stepped to; any other step
    // must have left the drawing as the current state holds it. A new or opened drawing begins
    // the history anew.
    void followHistory()
    {
        C_database *drawing = currentDatabase();
        const C_drawing_history &history = drawingHistory();
        if (!drawing || history.stateCount() == 0 || drawing->getSerial() != serial) {
            kept.clear();
            serial = drawing ? drawing->getSerial() : 0;
            if (history.stateCount() == 1 && drawing)
                kept.push_back(stateOf(*drawing));
            shown = {history.currentState(), history.stateCount()};
            return;
        }
        if (kept.empty())
            kept.push_back(startState);
        const std::pair<size_t, size_t> now{history.currentState(), history.stateCount()};
        const size_t at = now.first;
        const C_state state = stateOf(*drawing);
        if (walked) {
            if (at < kept.size() && state != kept[at]) {
                traceDifference(kept[at], state);
                fuzz::finding("an undo or redo does not give the drawing back byte for byte");
            }
            checkDimensionReferences();
        } else if (now != shown) {
            kept.resize(std::min(at, kept.size()));
            kept.push_back(state);
        } else if (at < kept.size() && state != kept[at]) {
            fuzz::finding("a step changed the drawing without the history recording it");
        }
        shown = now;
    }

    // Where the drawing kept and the drawing given back differ: the first byte, and the
    // relations of both where they differ.
    static void traceDifference(const C_state &kept, const C_state &given)
    {
        if (!tracing())
            return;
        const auto [keptAt, givenAt] =
            std::mismatch(kept.bytes.begin(), kept.bytes.end(), given.bytes.begin(),
                          given.bytes.end());
        std::fprintf(stderr, "    kept %zu bytes, given %zu, first difference at %zu\n",
                     kept.bytes.size(), given.bytes.size(),
                     static_cast<size_t>(keptAt - kept.bytes.begin()));
        const size_t at = static_cast<size_t>(keptAt - kept.bytes.begin());
        for (const std::string *bytes : {&kept.bytes, &given.bytes}) {
            std::fprintf(stderr, "   ");
            for (size_t i = at > 48 ? at - 48 : 0; i < std::min(bytes->size(), at + 48); ++i)
                std::fprintf(stderr, "%s%02x", i == at ? " [" : " ",
                             static_cast<unsigned char>((*bytes)[i]));
            std::fprintf(stderr, "\n");
        }
        if (kept.relations != given.relations)
            std::fprintf(stderr, "    relations kept:\n%s    relations given:\n%s",
                         kept.relations.c_str(), given.relations.c_str());
    }

    // Every element a dimension refers to lies in the drawing and is related to it.
    static void checkDimensionReferences()
    {
        const std::vector<C_geometric *> all = elementsAndGroupsOf(*currentDatabase());
        const std::unordered_set<const C_geometric *> elements(all.begin(), all.end());
        std::vector<CDIMENSION *> dimensions;
        for (C_geometric *element : all)
            if (element->type() == typeDimension)
                dimensions.push_back(static_cast<CDIMENSION *>(element));
        for (CDIMENSION *dimension : dimensions)
            for (const C_geometric *measured :
                 {dimension->getRecord().e1, dimension->getRecord().e2})
                if (measured && (!elements.contains(measured) ||
                                 !relatedTo(*dimension, measured)))
                    fuzz::finding("a dimension refers to an element it is not related to");
    }

    // Calls back with the code and the partner of each relation of the element.
    template <class Call> static void forEachRelation(const C_geometric &element, Call call)
    {
        C_assoc_iterator relations(element.getRelations());
        int16_t code;
        C_geometric *partner;
        C_relation_data *data;
        while (relations.next(code, partner, data))
            call(code, partner);
    }

    static bool relatedTo(const C_geometric &element, const C_geometric *other)
    {
        bool related = false;
        forEachRelation(element, [&](int16_t, C_geometric *partner) {
            related = related || partner == other;
        });
        return related;
    }

    // The elements of the drawing at every depth, each group before its members.
    static std::vector<C_geometric *> elementsAndGroupsOf(C_database &drawing)
    {
        std::vector<C_geometric *> elements;
        const std::function<void(C_group *)> walk = [&](C_group *group) {
            C_group_iterator members(group);
            while (C_geometric *member = members.next()) {
                elements.push_back(member);
                if (C_group *inner = member->asGroup())
                    walk(inner);
            }
        };
        walk(drawing.getRootGroup());
        return elements;
    }

    // Every relation of the drawing as its file can hold them, as text: each element that writes
    // a record, with its type, its partners that write one too and, for a dimension, the
    // elements it measures, each named by its place in the drawing.
    static std::string relationsOf(C_database &drawing)
    {
        std::vector<C_geometric *> elements = elementsAndGroupsOf(drawing);
        std::erase_if(elements, [](C_geometric *element) { return !writesRecord(element); });
        std::unordered_map<const C_geometric *, size_t> places;
        for (C_geometric *element : elements)
            places.emplace(element, places.size());
        const auto placeOf = [&places](const C_geometric *element) {
            const auto found = places.find(element);
            return found == places.end() ? std::string("-") : std::to_string(found->second);
        };
        std::string text;
        for (C_geometric *element : elements) {
            std::vector<std::string> partners;
            forEachRelation(*element, [&](int16_t code, C_geometric *partner) {
                if (writesRecord(partner))
                    partners.push_back(std::to_string(code) + ":" + placeOf(partner));
            });
            std::sort(partners.begin(), partners.end());
            text += std::to_string(element->type());
            for (const std::string &each : partners)
                text += " " + each;
            if (element->type() == typeDimension) {
                const C_dim_record &record = static_cast<CDIMENSION *>(element)->getRecord();
                text += " measures " + placeOf(record.e1) + " " + placeOf(record.e2);
            }
            text += "\n";
        }
        return text;
    }

    void traceState()
    {
        C_database *drawing = currentDatabase();
        if (!tracing() || !drawing)
            return;
        const c_asm *running = controller.getRunning();
        const C_drawing_history &history = drawingHistory();
        std::fprintf(stderr,
                     "    -> state %d, %d elements, %d selected, history %zu of %zu (%zu read "
                     "whole)\n",
                     running ? running->getCurrentState() : -1, drawing->countElements() - 1,
                     drawing->getTmpList().count(), history.currentState(), history.stateCount(),
                     history.getWholeReads());
    }

    // The elements a save leaves out as invalid, each with its type and box.
    static void traceInvalid()
    {
        if (!tracing())
            return;
        C_group_deep_iterator elements(currentDatabase()->getRootGroup());
        while (C_geometric *element = elements.next()) {
            if (!element->isInvalid())
                continue;
            C_box box;
            element->getBox(box);
            std::fprintf(stderr, "    invalid: type %d, box %g %g %g %g\n", element->type(),
                         box.min.x, box.min.y, box.max.x, box.max.y);
        }
    }

    // The elements of the drawing that are not plain groups and are valid: an empty group is not
    // written, and the save leaves an invalid element out and says so.
    static int countShapes()
    {
        int count = 0;
        C_group_deep_iterator elements(currentDatabase()->getRootGroup());
        while (C_geometric *element = elements.next())
            if (!element->isInvalid())
                ++count;
        return count;
    }

    bool isFull()
    {
        C_database *drawing = currentDatabase();
        return drawing && drawing->countElements() > limits.elements;
    }

    // Runs the line's step; false for a line that is none.
    bool step(std::string_view line)
    {
        const T_words words = wordsOf(line);
        if (words.empty() || words[0].front() == '#')
            return false;
        const std::string_view what = words[0];
        if (what == "c" && words.size() == 2)
            return startCommand(words[1]);
        if (what == "f" && words.size() >= 2)
            return callFunction(words, restOf(line, words, 3));
        if ((what == "u" || what == "y") && words.size() == 1) {
            controller.call(what == "u" ? undoFunction : redoFunction, 0, "");
            walked = true;
            return true;
        }
        if (what == "L" && words.size() == 2)
            return changeLayer(words[1]);
        if (what == "l" || what == "r" || what == "m")
            return click(what, words);
        if (what == "p")
            return movePointer(words);
        if (what == "k" && words.size() == 2)
            return pressKey(words[1]);
        if (what == "a") {
            shell.answer(restOf(line, words, 1));
            return true;
        }
        if (what == "n" && words.size() == 1) {
            shell.cancel();
            return true;
        }
        if (what == "t")
            return typeKeys(words);
        if (what == "i")
            return answerForm(words);
        if (what == "ix" && words.size() == 1) {
            dialogs.cancel();
            return true;
        }
        if (what == "s" && words.size() == 1)
            return saveOpenSave();
        return false;
    }

    bool startCommand(std::string_view word)
    {
        const std::optional<int> command = intOf(word);
        if (!command || std::find(std::begin(skippedCommands), std::end(skippedCommands),
                                  *command) != std::end(skippedCommands))
            return false;
        controller.call(commandLauncher, *command, "");
        return true;
    }

    static bool isWalked(int function, int code)
    {
        if (std::find(std::begin(skippedFunctions), std::end(skippedFunctions), function) !=
            std::end(skippedFunctions))
            return false;
        return function != fileCommandsFunction ||
               std::find(std::begin(pasteCodes), std::end(pasteCodes), code) !=
                   std::end(pasteCodes);
    }

    bool callFunction(const T_words &words, std::string_view text)
    {
        const std::optional<int> function = intOf(words[1]);
        const std::optional<int> code = words.size() > 2 ? intOf(words[2]) : 0;
        if (!function || !code || !isWalked(*function, *code))
            return false;
        controller.call(*function, *code, std::string(text).c_str());
        return true;
    }

    // The selection goes to the layer, and the layer module's redraw ends the input.
    bool changeLayer(std::string_view word)
    {
        const std::optional<int> layer = intOf(word);
        if (!layer || *layer < 1 || *layer > 255)
            return false;
        currentDatabase()->setLayerOfTmpList(static_cast<short>(*layer));
        controller.call(redrawFunction, 0, "");
        return true;
    }

    // The point of the words after the step's letter.
    std::optional<C_point> pointOf(const T_words &words)
    {
        if (words.size() == 3 && words[1].front() != '@') {
            const std::optional<double> x = numberOf(words[1]), y = numberOf(words[2]);
            if (!x || !y)
                return std::nullopt;
            return C_point(*x, *y);
        }
        if (words.size() < 2 || words.size() > 5 || words[1].front() != '@')
            return std::nullopt;
        const std::optional<int> index = intOf(words[1].substr(1));
        const std::vector<C_geometric *> elements = topElements();
        if (!index || elements.empty())
            return std::nullopt;
        const size_t at = static_cast<size_t>(std::abs(static_cast<long long>(*index))) %
                          elements.size();
        const bool named = words.size() == 3 || words.size() == 5;
        C_point p = anchorOf(*elements[at], named ? words[2] : "m");
        if (words.size() >= 4) {
            const std::optional<double> dx = numberOf(words[words.size() - 2]);
            const std::optional<double> dy = numberOf(words[words.size() - 1]);
            if (!dx || !dy)
                return std::nullopt;
            p = p + C_point(*dx, *dy);
        }
        return isFinite(p) ? std::optional(p) : std::nullopt;
    }

    bool click(std::string_view button, const T_words &words)
    {
        const std::optional<C_point> at = pointOf(words);
        if (!at)
            return false;
        if (tracing())
            std::fprintf(stderr, "    at %.17g %.17g\n", at->x, at->y);
        const short code = button == "l" ? leftButton : button == "r" ? rightButton : middleButton;
        cursor = *at;
        controller.pointerMoved(cursor);
        controller.input(code, cursor);
        return true;
    }

    bool movePointer(const T_words &words)
    {
        const std::optional<C_point> at = pointOf(words);
        if (!at)
            return false;
        cursor = *at;
        controller.pointerMoved(cursor);
        return true;
    }

    static std::optional<short> keyOf(std::string_view word)
    {
        if (word == "esc")
            return keyEscape;
        if (word == "bs")
            return keyBackspace;
        if (word == "ret")
            return keyReturn;
        if (word == "tab")
            return keyTab;
        if (word == "del")
            return keyDelete;
        if (word.size() == 1)
            return static_cast<short>(static_cast<unsigned char>(word[0]));
        return std::nullopt;
    }

    bool pressKey(std::string_view word)
    {
        const std::optional<short> key = keyOf(word);
        if (!key)
            return false;
        controller.input(*key, cursor);
        return true;
    }

    // Keys for text typed on the canvas, in the codes the shell's key reading gives.
    bool typeKeys(const T_words &words)
    {
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "esc")
                shell.type(27);
            else if (words[i] == "ret")
                shell.type(13);
            else if (words[i] == "bs")
                shell.type(8);
            else
                for (char c : words[i])
                    shell.type(static_cast<short>(static_cast<unsigned char>(c)));
        }
        return words.size() > 1;
    }

    bool answerForm(const T_words &words)
    {
        if (words.size() % 2 == 0)
            return false;
        C_walk_info_dialogs::T_edits edits;
        for (size_t i = 1; i + 1 < words.size(); i += 2) {
            const std::optional<int> field = intOf(words[i]);
            if (!field)
                return false;
            edits.emplace_back(*field, std::string(words[i + 1]));
        }
        dialogs.confirm(std::move(edits));
        return true;
    }

    // The drawing saved, opened as a new drawing and saved again: the program's own file reads
    // back whole and writes the same bytes again.
    bool saveOpenSave()
    {
        if (saves >= limits.saves)
            return false;
        ++saves;
        const fuzz::fs::path saved = fuzz::runFolder() / "walk-saved.kvd";
        const fuzz::fs::path again = fuzz::runFolder() / "walk-again.kvd";
        const int elements = countShapes();
        const std::string relations = relationsOf(*currentDatabase());
        traceInvalid();
        clearSkippedMembers();
        if (saveDrawing(saved.c_str(), T_output_mode::drawing, 1, 0) != 0)
            fuzz::finding("the drawing cannot be saved");
        const bool wholeDrawingSaved = !skippedMembersOnWrite();
        shell.agreeOnce();
        controller.call(newDrawingFunction, 0, "");
        if (loadDrawing(saved.c_str(), &display) != 0)
            fuzz::finding("a saved drawing does not read back whole");
        if (const int read = countShapes(); wholeDrawingSaved && read != elements) {
            char what[120];
            std::snprintf(what, sizeof what, "a saved drawing of %d elements reads back with %d",
                          elements, read);
            fuzz::finding(what);
        }
        if (const std::string read = relationsOf(*currentDatabase());
            wholeDrawingSaved && read != relations) {
            if (tracing())
                std::fprintf(stderr, "    relations saved:\n%s    relations read:\n%s",
                             relations.c_str(), read.c_str());
            fuzz::finding("a saved drawing reads back with other relations");
        }
        // An opened drawing begins its history anew, as the program's open does.
        drawingHistory().clear();
        if (saveDrawing(again.c_str(), T_output_mode::drawing, 1, 0) != 0)
            fuzz::finding("a drawing read back cannot be saved again");
        if (withoutDates(fileText(saved)) != withoutDates(fileText(again)))
            fuzz::finding("a drawing read back saves other bytes than the drawing it was read from");
        return true;
    }

    const C_limits limits;
    C_walk_shell shell{limits.elements};
    C_walk_info_dialogs dialogs;
    fuzz::C_counting_display display{C_box(-1000, -1000, 1000, 1000), 0.5};
    C_function_table controller;
    C_point cursor;
    int saves = 0;
    // The drawing after each step the history recorded, by the index of its state; the drawing
    // before the step that may begin the history; the drawing's serial.
    std::vector<C_state> kept;
    C_state startState;
    uint64_t serial = 0;
    // The history's current state and count of states after the last step.
    std::pair<size_t, size_t> shown;
    // Whether the last step was an undo or a redo.
    bool walked = false;
};

// What the walk leaves in the user folder (the clipboard among it) goes before the next input.
void emptyUserFolder()
{
    std::error_code ignored;
    for (const auto &entry : fuzz::fs::directory_iterator(fuzz::runFolder() / "user", ignored))
        fuzz::fs::remove_all(entry.path(), ignored);
}

} // namespace

void setUp()
{
    fuzz::setUpFolders(false);
    // No outside program is found: a step that would start one (an editor, the font chooser)
    // says that it cannot.
    const fuzz::fs::path noPrograms = fuzz::runFolder() / "bin";
    fuzz::fs::create_directories(noPrograms);
    setenv("PATH", noPrograms.c_str(), 1);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    registerProgramTables();
    setHighlightPauses(false);
}

void run(std::string_view script, const C_limits &limits)
{
    const fuzz::C_current_folder_scope folder;
    emptyUserFolder();
    const ProgramStateGuard state;
    {
        C_walk walk(limits);
        walk.run(script);
        walk.walkHistoryBackAndForth();
    }
    dropCurrentDatabase();
}

} // namespace walk

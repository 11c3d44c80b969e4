#pragma once

#include "foundation/shell.h"
#include "foundation/strings.h"

#include <cstdint>
#include <string>
#include <vector>

// Every text the program shows to a user is a numbered entry of the message catalogue
// "$lib/messages_qt" (2000 entries, 0..1999, loaded on first use). A C_message is a handle of one
// such text; it shows the text in the prompt box, asks it as a question, shows it in a message box
// or uses it as the prompt of an input. All display and input goes through shell().
class C_message
{
public:
    C_message() = default;                          // no text (null)
    explicit C_message(int n);                      // entry n; n outside 0..1999 is taken as 0
    explicit C_message(const C_string &s);          // not copied: s must outlive the message
    explicit C_message(const C_string &&) = delete; // a temporary would leave the text dangling
    // Composed from pairs ending with 0: code 1 + catalogue number appends that entry, code 2 +
    // const char * appends the text. A catalogue number outside 0..1999 gives a null text. The
    // message keeps its own copy; the text also replaces catalogue entry 374.
    template <typename... Parts>
        requires(sizeof...(Parts) > 0)
    C_message(int code, Parts... parts)
    {
        compose(code, parts...);
    }
    C_message(const C_message &other);
    C_message &operator=(const C_message &other);
    virtual ~C_message() = default;

    const char *getText() const { return text; }

    void showPrompt() const;                        // clears the prompt box and shows the text
    void show() const;                              // message box, only while showDialogs != 0
    // As show, but once in each input (C_input_messages): a step that meets the same fault on
    // several of its ways, or in several elements, says it one time.
    void showOncePerInput() const;
    void showLong() const;                          // the taller message box, likewise
    void showNote() const;                          // beside the prompt, without a box; likewise
    bool askYesNo() const;                          // "no" is the default button
    bool askYesNoDefaultYes() const;
    // The text as the question whether changes are saved, discarded or kept (cancel).
    T_save_answer askSaveDiscard() const;

    // Prompt "<text>:". 1 when the answer was accepted, differs from s and is not empty (s then
    // holds it); answerCancelled when the question was cancelled; else 0. s changes only with 1.
    int askText(C_string &s) const;
    // Prompt "<text>: ". 2 cancelled, 1 empty answer, else 0 with s replaced by the answer.
    int inputText(C_string &s) const;
    int inputTextLong(C_string &s) const;

    // The numeric prompts: 1 when a new value was taken, answerCancelled when the question was
    // cancelled, else 0; the value changes only with 1. An answer may use a decimal comma; an
    // answer the formula evaluator rejects is shown, the value is kept and askDouble,
    // askDoubleScaled, askDoubleDecimals and askDoubleConfirmed answer answerRejected.
    int askInt(int &value) const;
    int askDouble(double &value) const;
    int askDoubleScaled(double &value, double factor) const;   // asked as factor x value
    int askDoubleDecimals(double &value, int decimals) const;
    // As askDouble, but an accepted default is an answer too: 1 for every accepted, non-empty
    // answer the evaluator takes, 0 for a cancel.
    int askDoubleConfirmed(double &value) const;
    // As askDoubleConfirmed, but the answer field starts empty: for a value that has no sensible
    // default to offer.
    int askDoubleWithoutDefault(double &value) const;
    int askFloat(float &value) const;
    // Prompt "<name>  <text>: "; every accepted non-empty answer is evaluated, changed or not.
    int askDoubleNamed(const char *name, double &value) const;
    // A typed key starts an input with that character. Line feed and carriage return answer 1
    // at once and leave the value. An answer the formula evaluator rejects answers
    // answerRejected, a cancel answerCancelled; both leave the value. The letter, when given,
    // names the value asked (a coordinate's entry letter): an answer that starts with it in
    // either case, not followed by a letter or '_', is read without it; nothing else, or an
    // empty answer, answers answerRejected without a message.
    int askNumberFromKey(double &value, int key, char letter = 0) const;
    static constexpr int answerRejected = 2;
    static constexpr int answerCancelled = 3;

    // While 0 the message boxes of show and showLong stay hidden (batch conversions and imports).
    static int16_t showDialogs;

protected:
    void setOwnText(const char *source);

private:
    void compose(int code, ...);
    int askAnswer(C_string &s, bool takeDefault) const;
    const char *shownText() const { return text ? text : ""; }
    int askDoubleWith(double &value, double factor, int decimals, bool takeDefault) const;
    int askDoubleFrom(C_string answer, double &value, double factor, bool takeDefault) const;

    const char *text = nullptr;     // into the catalogue, a caller's string, or own
    C_string own;                   // the text of composed and owning messages
};

// One input the controller handles: while an object lives, showOncePerInput shows each text the
// first time only; outside any, every time.
class C_input_messages
{
public:
    C_input_messages();
    ~C_input_messages();
    C_input_messages(const C_input_messages &) = delete;
    C_input_messages &operator=(const C_input_messages &) = delete;

    // False when the text was said in this input already; it counts as said from now on.
    bool firstTime(const char *text);

private:
    C_input_messages *outer;
    std::vector<std::string> said;
};

// Asks with ask (a prompt on the value, answering 1 for a new value) until the answer passes
// valid, showing the complaint after every answer that does not; an answer the prompt itself
// rejected (a formula that is no finite number) is asked again too. False, with the value
// unchanged, when a prompt brings no new value.
template <typename T, typename Ask, typename Valid>
bool askUntilValid(T &value, Ask ask, Valid valid, const C_message &complaint)
{
    T answer = value;
    for (;;) {
        const int asked = ask(answer);
        if (asked == C_message::answerRejected)
            continue;
        if (asked != 1)
            return false;
        if (valid(answer)) {
            value = answer;
            return true;
        }
        complaint.show();
    }
}

// The text of catalogue entry n, or "" when it has none; it lives as long as the catalogue.
const char *catalogueEntryText(int n);

// Message n in the message box and, on the lines below it, what an outside program wrote on
// standard error: a text in UTF-8 is turned into Windows-1252, any other is taken as written;
// the line end at its end is dropped. Without such a text, message n alone.
void showProgramFailure(int n, const std::string &errors);
// What a program wrote on its standard error, beside the prompt; nothing when it wrote nothing.
void showProgramNote(const std::string &errors);

// Message n followed by the system's text of the reason error (an errno value), composed: its
// number is that of the composition entry, which it answers, so that a result naming a message
// hands it on; the next composed message replaces it.
int messageWithSystemReason(int n, int error);
inline constexpr int compositionEntry = 374;

// "<text of message n>: <value>", a line of a report.
C_string labelled(int message, const C_string &value);

// A message that owns a copy of a literal or computed text.
class C_text_message : public C_message
{
public:
    explicit C_text_message(const char *source) { setOwnText(source); }
};

// The help texts (menu tool tips): 32 numbered files "$lib/help_N", each loaded on first use into
// a table of fixed capacity. A number outside the capacity, an unset entry and every number of a
// missing file give "?".
class C_help_msg
{
public:
    C_help_msg(int index, int n);
    virtual ~C_help_msg() = default;

    const char *getText() const { return text; }

private:
    const char *text;
};

// The file name of help file `index` ("help_20"), its capacity of entries; null and 0 for an index
// outside 0..31.
const char *helpFileName(int index);
int helpFileCapacity(int index);
inline constexpr int helpFileCount = 32;

// Forgets the catalogue and the help tables and sets showDialogs back to 1 (for tests).
void resetCatalogue();

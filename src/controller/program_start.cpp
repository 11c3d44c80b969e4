/*
 * Turns a command line text into an argument vector and starts it as a program. Without a position
 * request execute goes straight to run; with one, the second-window mode decides whether
 * startSecondDisplay follows at once or command 62 is started for a pick. Words, code and position
 * index stay in the object between calls, so a later startSecondDisplay works on the line of the
 * latest execute.
 */
#include "controller/program_start.h"

#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "foundation/strings.h"
#include "platform/programs.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr int messageUnavailable = 49;
constexpr int messageStarting = 915;
constexpr int messageLineTooLong = 1359;
constexpr size_t wordBufferSize = 512;
constexpr size_t maximumWords = 90;
constexpr size_t maximumGeometryWord = 51;
constexpr int positionPickCommand = 62;

// Not owned: the object built last, until its destructor clears it.
D_program_start *registered = nullptr;

std::string environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// "~" stands for the home folder, "~/Tolvix/" too (the product folder dropped, its closing
// separator kept); "$" for the installation folder, as in every path of the program.
std::string expandedWord(std::string_view word)
{
    // Tested before the plain "~", which would match too. Dropping 8 characters keeps the
    // separator: with HOME "/home/u", "~/Tolvix/bin/x" becomes "/home/u/bin/x".
    if (word.starts_with("~/Tolvix/") || word.starts_with("~\\Tolvix\\"))
        return environmentValue("HOME") + std::string(word.substr(8));
    if (word.starts_with("~"))
        return environmentValue("HOME") + std::string(word.substr(1));
    if (word.starts_with("$"))
        return expandPath(std::string(word).c_str()).c_str();
    return std::string(word);
}

// The size word after "%POS%" with the position: a word that is only a position is replaced,
// otherwise its own position is cut off and the new one appended.
std::string positionedWord(std::string word, const char *position)
{
    if (!position)
        return word;
    if (word.starts_with("+") || word.starts_with("-"))
        return position;
    // A missing sign leaves the word whole. "80x24+5-7" with the position "+100+50" is cut to
    // "80x24" and gives "80x24+100+50".
    word = word.substr(0, word.find('+'));
    word = word.substr(0, word.find('-'));
    return word + position;
}

} // namespace

D_program_start::D_program_start(C_function_table *context) : C_system_function(context)
{
    registered = this;
}

D_program_start::~D_program_start()
{
    // An object built later may have taken the place and must stay registered.
    if (registered == this)
        registered = nullptr;
}

D_program_start *programStartFunction()
{
    return registered;
}

bool D_program_start::splitWords(const char *text)
{
    words.clear();
    // A new line also drops a pick still waiting for the previous one.
    positionIndex = -1;
    size_t used = 0;
    for (std::string_view word : blankSeparatedWords(text ? text : "")) {
        std::string expanded = expandedWord(word);
        // Counts the expanded word and its zero byte: "ab" and "cde" use 3 + 4 = 7.
        used += expanded.size() + 1;
        if (words.size() == maximumWords || used > wordBufferSize) {
            // No partial line stays behind for a later run.
            words.clear();
            return false;
        }
        words.push_back(std::move(expanded));
    }
    return true;
}

int D_program_start::execute(int code, const char *text)
{
    if (!splitWords(text)) {
        C_message(messageLineTooLong).show();
        return 0;
    }
    if (words.empty())
        return 0;
    storedCode = code;
    // The search stops before the last word, so a closing "%POS%" without a size word stays an
    // ordinary argument.
    if (code > 10)
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i] == "%POS%") {
                positionIndex = static_cast<int>(i);
                break;
            }
    if (positionIndex < 0) {
        run();
        return 0;
    }
    switch (settings().getSecondWindowMode()) {
    case 2:
        startSecondDisplay(nullptr, nullptr, 0);
        return 0;
    case 3: {
        const int answer = startCommand(getContext(), positionPickCommand, "arg");
        // A nonzero answer ends the wait, so awaitsPosition turns false.
        if (answer != 0)
            positionIndex = -1;
        return answer;
    }
    default:
        startSecondDisplay(nullptr, nullptr, 1);
        return 0;
    }
}

int D_program_start::startSecondDisplay(const char *, const char *position, int)
{
    // Without a pending position the stored words run as they are.
    if (positionIndex >= 0 && static_cast<size_t>(positionIndex) + 1 < words.size()) {
        std::string geometry = positionedWord(words[positionIndex + 1], position);
        if (geometry.size() > maximumGeometryWord) {
            C_message(messageLineTooLong).show();
            return 0;
        }
        // The pair keeps its two places: "prog %POS% 80x24" with "+10+20" runs as "prog -geometry
        // 80x24+10+20".
        words[positionIndex] = "-geometry";
        words[positionIndex + 1] = std::move(geometry);
        positionIndex = -1;
    }
    return run();
}

int D_program_start::run()
{
    if (words.empty())
        return 0;
    switch (storedCode) {
    case 1:
    case 2:
        runInTerminal(words, storedCode == 1);
        break;
    case 3:
    case 13:
        spawnProgram(words, 0);
        break;
    case 4:
    case 14:
        spawnProgram(words, 1);
        break;
    case 15:
        C_message(messageStarting).show();
        spawnProgram(words, 1);
        break;
    default:
        C_message(messageUnavailable).show();
        break;
    }
    return 0;
}

void registerProgramStart(C_system_function_registry &registry)
{
    registry.registerFunction(17, makeSystemFunction<D_program_start>);
}

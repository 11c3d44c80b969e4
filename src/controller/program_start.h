#pragma once

#include "foundation/system_function.h"

#include <string>
#include <vector>

class C_system_function_registry;

// 17: starts an outside program from a command line text. The words (blank or tab separated)
// become the program's argument vector, each word one argument: no shell sees them. A word
// beginning with "~" is the home folder followed by the rest of the word ("~/Tolvix/" counts as
// the home folder itself); one beginning with "$" the installation folder followed by the rest,
// as a path.
// The words must fit 512 bytes (each with a closing zero byte) and be at most 90; a longer line
// is refused with message 1359 and nothing runs.
//
// With a code above 10 a word "%POS%" followed by another word asks for a window position: the
// pair becomes "-geometry" and the size word, with the position the second-window mode gives
// (mode 3: the user picks it with command 62, which calls startSecondDisplay).
//
// How the words run, by the code: in a terminal window waiting (1) or not (2); the program
// waited for (3, 13) or not (4, 14); message 915 first, then not waited for (15). Other codes
// show message 49. The answer is 0 (the launcher's answer for a pick with command 62): a
// program's exit code is not reported.
class D_program_start : public C_system_function
{
public:
    explicit D_program_start(C_function_table *context = nullptr);
    ~D_program_start() override;

    int execute(int code, const char *text) override;
    // Puts the position ("+x+y") into the size word after "%POS%" and runs the words; without a
    // position the size word stays as it is. The display text and the flag are not used.
    int startSecondDisplay(const char *display, const char *position, int flag);
    int run();
    // True while a call waits for the user to pick the window's position (second-window mode 3).
    bool awaitsPosition() const { return positionIndex >= 0; }

    // The argument vector the last call built (for the pick of command 62 and for tests).
    const std::vector<std::string> &getWords() const { return words; }

private:
    bool splitWords(const char *text);

    int storedCode = 0;
    std::vector<std::string> words;
    int positionIndex = -1;
};

// The registered object of function 17; null before the controller made it.
D_program_start *programStartFunction();

void registerProgramStart(C_system_function_registry &registry);

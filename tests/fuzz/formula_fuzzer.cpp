// The formula evaluator: the input, up to its first NUL, is the text typed at a numeric prompt.
// It is evaluated directly and as the answer of a prompt (which also takes a decimal comma).
// Every text gives a finite value, the same one each time; errors come with an error text.

#include "foundation/formula_evaluator.h"
#include "fuzz_support.h"
#include "settings/messages.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Answers every input dialog with one text.
class C_typing_shell : public fuzz::C_quiet_shell
{
public:
    std::string typed;

    int askText(const char *, const char *defaultText, C_string &answer) override
    {
        answer = typed.c_str();
        return typed == (defaultText ? defaultText : "") ? 0 : 1;
    }
    int editText(const char *, C_string &answer) override
    {
        answer = typed.c_str();
        return 1;
    }
};

C_typing_shell typing;

void checkEvaluation(const char *text)
{
    C_formula_evaluator evaluator;
    const double value = evaluator.evaluate(text);
    if (!std::isfinite(value))
        fuzz::finding("a text gives a value that is not finite");
    if (evaluator.hasErrors() != (evaluator.errorCount() > 0))
        fuzz::finding("hasErrors and errorCount disagree");
    if (evaluator.hasErrors() != (evaluator.errorText().length() > 0))
        fuzz::finding("errors and error text disagree");

    C_formula_evaluator again;
    if (again.evaluate(text) != value || again.errorCount() != evaluator.errorCount())
        fuzz::finding("the same text evaluates otherwise the second time");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    setShell(&typing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    const std::string text(reinterpret_cast<const char *>(data), size);
    typing.typed = text.c_str(); // a dialog gives no NUL
    checkEvaluation(typing.typed.c_str());

    const C_message prompt(64);
    double value = 1.0;
    if (prompt.askDouble(value) == 1 && !std::isfinite(value))
        fuzz::finding("a prompt took a value that is not finite");
    value = 1.0;
    if (prompt.askDoubleNamed("X", value) == 1 && !std::isfinite(value))
        fuzz::finding("a named prompt took a value that is not finite");
    if (!typing.typed.empty()) {
        value = 1.0;
        if (prompt.askNumberFromKey(value, static_cast<unsigned char>(typing.typed[0])) == 1 &&
            !std::isfinite(value))
            fuzz::finding("a prompt started by a key took a value that is not finite");
    }
    return 0;
}

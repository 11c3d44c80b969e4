/*
 * Evaluates aql texts for a host inside an existing interpreter, either with a tree that is kept
 * or with one thrown away at once. A text goes through parse_in, which lends the interpreter's
 * names and settings to a parser, and the resulting tree goes to aql_eval. Failures show in the
 * interpreter's shared return code, not in the int results. Message position, source text and the
 * settings saved by the guard classes are swapped in for a span and put back afterwards.
 */
#include "aql/expressions.h"

#include "aql/designators.h"
#include "aql/eval.h"
#include "aql/lexer.h"
#include "aql/messages.h"
#include "aql/parser.h"
#include "aql/registries.h"
#include "aql/text_scan.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr int errorInvalidExpression = 172;

// Sets an interpreter's expression settings for a span and puts the previous ones back.
class expression_settings
{
public:
    // The initialiser list saves the old values before the body overwrites them. The position is
    // saved too, although it is not changed here, because the functions that hold this object set
    // it afterwards and rely on the destructor.
    expression_settings(aql_interpreter &interpreter, const aql_expression_options &options)
        : interpreter(interpreter), comma_decimal(interpreter.comma_decimal),
          messages_off(interpreter.messages_off), lenient_booleans(interpreter.lenient_booleans),
          check_names(interpreter.check_names), callback(interpreter.unknown_name_callback),
          position(interpreter.report.current_position)
    {
        interpreter.comma_decimal = options.comma_decimal;
        interpreter.messages_off = options.messages_off;
        interpreter.lenient_booleans = options.lenient_booleans;
        interpreter.check_names = options.check_names;
        interpreter.unknown_name_callback = options.unknown_name_callback;
        // No member keeps the earlier value, so the destructor leaves this switched on.
        interpreter.real_division = true;
        aql_register_builtin_tables();
        aql_registry_resolve();
    }
    ~expression_settings()
    {
        interpreter.comma_decimal = comma_decimal;
        interpreter.messages_off = messages_off;
        interpreter.lenient_booleans = lenient_booleans;
        interpreter.check_names = check_names;
        interpreter.unknown_name_callback = std::move(callback);
        interpreter.report.current_position = position;
    }
    expression_settings(const expression_settings &) = delete;
    expression_settings &operator=(const expression_settings &) = delete;

private:
    aql_interpreter &interpreter;
    bool comma_decimal;
    bool messages_off;
    bool lenient_booleans;
    bool check_names;
    std::function<void(const aql_designator &)> callback;
    const char *position;
};

// Points the interpreter's current position at a text for a span, so that messages tell the place
// in it, and puts the previous one back.
class position_in_text
{
public:
    position_in_text(aql_interpreter &interpreter, const char *text)
        : interpreter(interpreter),
          previous(std::exchange(interpreter.report.current_position, text))
    {
    }
    ~position_in_text() { interpreter.report.current_position = previous; }
    position_in_text(const position_in_text &) = delete;
    position_in_text &operator=(const position_in_text &) = delete;

private:
    aql_interpreter &interpreter;
    const char *previous;
};

// A designator's base value without its qualifiers is valid.
bool base_is_valid(const aql_designator &designator)
{
    // Only the copy loses its qualifiers. A known name whose qualifier leads to nothing therefore
    // still counts as valid here.
    aql_designator base = designator;
    base.qualifier_count = 0;
    aql_value value;
    aql_designator_get(base, value);
    return !value.is(aql_type::invalid);
}

// The return code after a failed parse: -1, unless it was negative before.
void failed_parse(aql_interpreter &interpreter, std::int32_t before)
{
    // Callers set the return code to 0 before parsing, so the earlier code has to come in as an
    // argument: 0 or 4 becomes -1, while -5 stays -5.
    interpreter.report.return_code = before < 0 ? before : -1;
}

// Parses the writable text into the pool with the interpreter's names; null after a syntax error.
aql_node *parse_in(aql_interpreter &interpreter, aql_statement_tree &pool, char *&cursor,
                   bool whole_text)
{
    aql_scope fallback;
    aql_parser parser(interpreter.report, pool, interpreter.globals);
    parser.delimiter = interpreter.delimiter;
    parser.comma_decimal = interpreter.comma_decimal;
    parser.scope = interpreter.current_scope ? interpreter.current_scope : &fallback;
    if (interpreter.unknown_name_callback)
        parser.check_name = [&interpreter](const aql_designator &designator) {
            // With check_names off the first test succeeds and the callback hears of each name the
            // parser checks; with it on, only of names whose base value is invalid.
            if (!interpreter.check_names || !base_is_valid(designator))
                interpreter.unknown_name_callback(designator);
        };
    const std::string_view source = interpreter.report.source;
    const bool expression_text = interpreter.report.parsing_expression_text;
    interpreter.report.source = cursor;
    interpreter.report.parsing_expression_text = true;
    // Success is judged by this count and not by the tree alone, since text left over behind a
    // complete expression is an error although a tree exists.
    const std::size_t errors = interpreter.report.syntax_errors;
    aql_node *tree = aql_parse_select(parser, cursor);
    if (tree && whole_text && *aql_skip_blanks(cursor) != 0)
        aql_syntax_error(parser, cursor, errorInvalidExpression, errors);
    interpreter.report.source = source;
    interpreter.report.parsing_expression_text = expression_text;
    return interpreter.report.syntax_errors == errors ? tree : nullptr;
}

} // namespace

// Parses a copy of the text, null counting as empty, into the interpreter's own tree, so repeated
// calls add to that tree. The return code is 0 during the parse; a failure makes it -1 or the
// earlier negative code, and a success does not put the earlier code back.
const aql_node *aql_parse_expression_text(aql_interpreter &interpreter, const char *text,
                                          const aql_expression_options &options)
{
    const aql_entered entered(interpreter);
    const expression_settings settings(interpreter, options);
    // The tree keeps pointers into its text, so the text lives with the tree.
    char *copy = const_cast<char *>(interpreter.tree.copy(text ? text : "").data());
    interpreter.expression_text = copy;
    interpreter.report.current_position = copy;
    const std::int32_t before = interpreter.report.return_code;
    interpreter.report.return_code = 0;
    char *cursor = copy;
    aql_skip_blanks(cursor);
    const aql_node *tree = parse_in(interpreter, interpreter.tree, cursor, true);
    if (!tree)
        failed_parse(interpreter, before);
    return tree;
}

// Evaluates into a local value, so the caller's result keeps its content until the evaluation is
// over. The returned int is 0 even for a null tree.
int aql_eval_tree(aql_interpreter &interpreter, const aql_node *tree, aql_value &result,
                  const aql_expression_options &options)
{
    const aql_interrupt_guard interrupts;
    const aql_entered entered(interpreter);
    const expression_settings settings(interpreter, options);
    interpreter.report.current_position = nullptr;
    aql_value value;
    if (tree)
        aql_eval(tree, value);
    else if (interpreter.report.return_code >= 0)
        interpreter.report.return_code = -1;
    result = value;
    return 0;
}

int aql_eval_text(aql_interpreter &interpreter, const char *text, aql_value &result,
                  const aql_expression_options &options)
{
    // The parse gets a copy without the callback, so parse_in installs no name check, while the
    // evaluation gets the caller's options unchanged. This keeps the parse step from reporting
    // names.
    aql_expression_options checked = options;
    checked.check_names = true;
    checked.unknown_name_callback = nullptr;
    const aql_node *tree = aql_parse_expression_text(interpreter, text, checked);
    result.set_invalid();
    if (!tree)
        return 0;
    return aql_eval_tree(interpreter, tree, result, options);
}

// Tries a number first, then a word or quoted text. It reads through a copy of the cursor and
// moves the caller's only on success, so that aql_value_of_text can parse the same text as an
// expression after a false.
bool aql_constant_of_text(aql_interpreter &interpreter, char *&cursor, aql_value &result,
                          bool comma_decimal)
{
    const aql_entered entered(interpreter);
    const position_in_text place(interpreter, cursor);
    result.set_invalid();
    char *p = cursor;
    std::int32_t integer = 0;
    double real = 0;
    const aql_number_kind kind = aql_lex_number(p, integer, real, comma_decimal);
    if (kind == aql_number_kind::integer || kind == aql_number_kind::real) {
        kind == aql_number_kind::integer ? result.set_integer(integer) : result.set_real(real);
        cursor = p;
        return true;
    }
    p = cursor;
    aql_skip_blanks(p);
    char *begin = nullptr;
    char *end = nullptr;
    if (*p == 0 || !aql_read_quoted(p, begin, end, ' '))
        return false;
    const std::string word(begin, static_cast<std::size_t>(end - begin));
    if (word == "true" || word == "false")
        result.set_boolean(word == "true");
    else
        result.set_string(word.c_str());
    cursor = p;
    return true;
}

// Does not use expression_settings, so division mode, name checks and callback stay as the
// interpreter has them. Only the decimal comma is exchanged, and only around the parse, so the
// evaluation runs with the interpreter's own setting.
void aql_value_of_text(aql_interpreter &interpreter, char *&cursor, aql_value &result,
                       bool constant_mode, bool comma_decimal)
{
    if (constant_mode && aql_constant_of_text(interpreter, cursor, result, comma_decimal))
        return;
    const aql_entered entered(interpreter);
    // Taken before the parse moves the cursor, so it still spans the whole text at the end.
    const std::string_view text(cursor);
    const position_in_text place(interpreter, cursor);
    result.set_invalid();
    const std::int32_t before = interpreter.report.return_code;
    interpreter.report.return_code = 0;
    const bool comma = std::exchange(interpreter.comma_decimal, comma_decimal);
    // The tree serves this evaluation only: a program that evaluates texts in a loop must not
    // keep a tree for each.
    aql_statement_tree scratch;
    const aql_node *tree = parse_in(interpreter, scratch, cursor, false);
    interpreter.comma_decimal = comma;
    if (!tree) {
        failed_parse(interpreter, before);
    } else {
        // The 0 was for the parse only. Evaluation starts from the earlier code, so a 4 from
        // before remains unless the evaluation changes it.
        interpreter.report.return_code = before;
        aql_eval(tree, result);
    }
    // The text is the caller's and may end soon after this returns, like the line array in
    // aql_read_value.
    aql_forget_messages_in(text);
}

void aql_read_value(aql_interpreter &interpreter, const char *prompt, aql_value &result)
{
    std::array<char, aql_read_line_size> line{};
    aql_read_line_function()(prompt, line.data());
    line.back() = 0;   // a hook that filled the whole buffer still leaves a terminated text
    char *cursor = line.data();
    aql_value_of_text(interpreter, cursor, result, true, false);
}

/*
 * Reads an expression by recursive descent and builds its nodes in the parser's tree. Control
 * passes from the select level down through or, and, comparison, sums, terms and powers to the
 * primary, which climbs back to the upper levels for parentheses, groups, qualifiers and
 * arguments. All levels share one cursor and move it past what they accept. A null result means
 * that no operand was found; the level that needed one then reports its own error, unless the
 * count of syntax errors shows that a deeper level already has. Names are bound while they are
 * read, so the parser's scope and globals must be in place beforehand.
 */
#include "aql/parser.h"

#include "aql/lexer.h"
#include "aql/limits.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

namespace {

constexpr int errorDesignatorSyntax = 95;
constexpr int errorTooManyQualifiers = 96;
constexpr int errorVarArgument = 102;
constexpr int errorArgumentCount = 103;
constexpr int errorArgumentList = 104;
constexpr int errorNotOperand = 120;
constexpr int errorGroupSyntax = 122;
constexpr int errorGroupComma = 123;
constexpr int errorTermOperand = 124;
constexpr int errorExpressionOperand = 126;
constexpr int errorComparisonOperand = 128;
constexpr int errorAndOperand = 129;
constexpr int errorOrOperand = 130;
constexpr int errorUnknownFunction = 136;
constexpr int errorTooDeep = 172;
constexpr int warningConstantSortKey = 186;
constexpr int errorMissingFrom = 187;

// After the sixtieth argument no further comma is read, so a sixty-first one fails at the test for
// the closing parenthesis.
constexpr int maxArguments = 60;
// Reading stops after the twentieth key; a comma behind it stays unread for the caller.
constexpr int maxSortKeys = 20;

// One spelling of an operator and the node kind it makes. The tables are searched in order and the
// first match wins.
struct operator_word
{
    std::string_view word;
    aql_node_kind kind;
};

// Longer operators before the ones they begin with.
constexpr std::array orWords{operator_word{"or", aql_node_kind::or_operator},
                             operator_word{"OR", aql_node_kind::or_operator}};
constexpr std::array andWords{operator_word{"and", aql_node_kind::and_operator},
                              operator_word{"AND", aql_node_kind::and_operator}};
// With ">" ahead of ">=", the text "a >= b" would match ">" and then find "=" where an operand has
// to start.
constexpr std::array comparisonWords{
    operator_word{"=", aql_node_kind::equal},         operator_word{"!=", aql_node_kind::not_equal},
    operator_word{">=", aql_node_kind::greater_equal}, operator_word{"<=", aql_node_kind::less_equal},
    operator_word{">", aql_node_kind::greater},       operator_word{"<", aql_node_kind::less},
    operator_word{"in", aql_node_kind::in}};
// Shifts rank with plus and minus: "1 + 2 << 3" is (1 + 2) << 3. This level finishes before the
// comparison level looks for an operator, so "<<" is not mistaken for "<".
constexpr std::array additiveWords{operator_word{"+", aql_node_kind::add},
                                   operator_word{"-", aql_node_kind::subtract},
                                   operator_word{"<<", aql_node_kind::shift_left},
                                   operator_word{">>", aql_node_kind::shift_right}};
constexpr std::array termWords{operator_word{"**", aql_node_kind::power},
                               operator_word{"*", aql_node_kind::multiply},
                               operator_word{"/", aql_node_kind::divide},
                               operator_word{"mod", aql_node_kind::mod}};
constexpr std::array powerWords{operator_word{"**", aql_node_kind::power}};

using level_parser = aql_node *(*)(aql_parser &, char *&);

// The node lives in the parser's tree and goes with it; nothing here frees one singly.
aql_node *make_node(aql_parser &parser, aql_node_kind kind, aql_node *left = nullptr,
                    aql_node *right = nullptr)
{
    aql_node *node = parser.tree.make<aql_node>();
    node->kind_word = static_cast<std::uint16_t>(kind);
    node->left = left;
    node->right = right;
    // In "1 + 2 + 3" the inner sum gets the outer one as its chain_parent, so a chain that leans
    // left can be climbed from its deepest operator. A binary node in parentheses on the left is
    // linked the same way.
    if (aql_is_binary(kind) && left && aql_is_binary(left->kind()))
        left->chain_parent = node;
    return node;
}

const operator_word *match_operator(char *&cursor, std::span<const operator_word> words)
{
    for (const operator_word &word : words)
        if (aql_lex_keyword(cursor, word.word))
            return &word;
    return nullptr;
}

// operand {operator operand}, left to right; a missing right operand is the level's error.
aql_node *parse_left_to_right(aql_parser &parser, char *&cursor, aql_node *left,
                              std::span<const operator_word> words, level_parser operand,
                              int error)
{
    // A null left operand comes straight back without an error, because only the caller knows
    // whether an operand was required.
    while (left) {
        const operator_word *word = match_operator(cursor, words);
        if (!word)
            break;
        // Taken after the operator was read, so an error inside the right operand keeps this level
        // from adding its own.
        const std::size_t before = parser.report.syntax_errors;
        aql_node *right = operand(parser, cursor);
        if (!right)
            return aql_syntax_error(parser, cursor, error, before);
        // The result becomes the left side of the next round: "1 - 2 - 3" is built as (1 - 2) - 3.
        // The loop lets a long chain grow without deeper recursion.
        left = make_node(parser, word->kind, left, right);
    }
    return left;
}

// Counts one level of nesting for as long as it lives.
class nesting
{
public:
    // Tied to the object's lifetime, so the count is right again on every return path of the
    // function that holds it.
    explicit nesting(aql_parser &parser) : parser(parser) { ++parser.depth; }
    ~nesting() { --parser.depth; }
    nesting(const nesting &) = delete;
    nesting &operator=(const nesting &) = delete;
    // Two separate limits, the number of levels and the stack really used, since a level may cost
    // more stack on one path than on another.
    bool too_deep() const { return parser.depth > aql_max_nesting || aql_parse_stack_exhausted(); }

private:
    aql_parser &parser;
};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A sign is enough even when no digit follows, whereas a point needs one: ".5" is a number and
// ".x" an attribute of the current element.
bool starts_number(const char *cursor)
{
    return is_digit(*cursor) || *cursor == '+' || *cursor == '-' ||
           (*cursor == '.' && is_digit(cursor[1]));
}

aql_node *parse_number(aql_parser &parser, char *&cursor)
{
    std::int32_t integer = 0;
    double real = 0;
    switch (aql_lex_number_constant(parser.report, cursor, integer, real, parser.comma_decimal)) {
    case aql_number_kind::integer: {
        aql_node *node = make_node(parser, aql_node_kind::integer);
        node->integer = integer;
        return node;
    }
    case aql_number_kind::real: {
        aql_node *node = make_node(parser, aql_node_kind::real);
        node->real = real;
        return node;
    }
    // No node and no message from here; the level that wanted the operand decides what to report.
    default:
        return nullptr;
    }
}

aql_node *parse_string(aql_parser &parser, char *&cursor)
{
    char *begin = nullptr;
    char *end = nullptr;
    if (!aql_lex_string_constant(parser.report, cursor, begin, end))
        return nullptr;
    aql_node *node = make_node(parser, aql_node_kind::string);
    // The length comes from the two bounds the lexer set, not from a terminating zero.
    node->string =
        parser.tree.constant(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    return node;
}

// "{" read: expressions separated by "," up to "}" or the end of the text.
aql_node *parse_group(aql_parser &parser, char *&cursor)
{
    // The list starts with a node without an element; behind it each group node holds its element
    // on the left and the next node on the right. "{1, 2}" gives head, node of 1, node of 2, and
    // "{}" the head alone.
    aql_node *head = make_node(parser, aql_node_kind::group);
    if (aql_lex_keyword(cursor, "}"))
        return head;
    // Points at the link to fill next, which keeps the elements in written order without a walk to
    // the end.
    aql_node **tail = &head->right;
    for (;;) {
        const std::size_t before = parser.report.syntax_errors;
        aql_node *element = aql_parse_select(parser, cursor);
        if (!element)
            return aql_syntax_error(parser, cursor, errorGroupSyntax, before);
        *tail = make_node(parser, aql_node_kind::group, element);
        tail = &(*tail)->right;
        // The end of the text closes the group like a brace does, so "{1, 2" is accepted.
        if (aql_lex_keyword(cursor, "}") || *aql_skip_blanks(cursor) == 0)
            return head;
        if (!aql_lex_keyword(cursor, ","))
            return aql_syntax_error(parser, cursor, errorGroupSyntax, before);
        // A comma must be followed by another element: "{1, }" has an error number of its own.
        if (aql_lex_keyword(cursor, "}"))
            return aql_syntax_error(parser, cursor, errorGroupComma, before);
    }
}

aql_node *parse_function_value(aql_parser &parser, char *&cursor)
{
    const std::size_t before = parser.report.syntax_errors;
    aql_name_buffer name;
    aql_function_found found;
    if (aql_lex_name(cursor, name))
        found = aql_find_function(*parser.scope, name.data());
    // A missing name and an unknown one both arrive here without a symbol and give the same error.
    if (!found.symbol)
        return aql_syntax_error(parser, cursor, errorUnknownFunction, before);
    aql_node *node = make_node(parser, aql_node_kind::function_value);
    // The name of the function's symbol, behind its mark: a function value made from an
    // evaluated text outlives the text's tree.
    node->function = {found.symbol->function, std::string_view(found.symbol->name).substr(1)};
    return node;
}

// A call used as a value.
aql_node *call_node(aql_parser &parser, aql_statement *call)
{
    if (!call)
        return nullptr;
    aql_node *node = make_node(parser, aql_node_kind::call);
    node->call = call;
    return node;
}

// A name or the current element, with qualifiers, maybe called.
aql_node *parse_designator_or_call(aql_parser &parser, char *&cursor, std::string_view name)
{
    const char *position = cursor;
    // A bare name directly before the parenthesis goes on without a designator; that is how
    // aql_parse_call knows that it may name a user function.
    if (!name.empty() && *cursor == '(')
        return call_node(parser, aql_parse_call(parser, cursor, position, name, nullptr));
    aql_designator *designator = aql_parse_designator(parser, cursor, name);
    if (!designator)
        return nullptr;
    // Here the callee has qualifiers or starts at the current element, as in "a.b(1)", and the
    // designator is handed over with the call.
    if (*cursor == '(')
        return call_node(parser, aql_parse_call(parser, cursor, position, name, designator));
    aql_node *node = make_node(parser, aql_node_kind::designator);
    node->designator = designator;
    // The check is optional and sees only designators used as values; the target of a call has
    // already returned above.
    if (parser.check_name)
        parser.check_name(*designator);
    return node;
}

// "valid" "(" or-expression ")"; the cursor stays when "valid" is no such test.
aql_node *parse_valid(aql_parser &parser, char *&cursor)
{
    // A copy looks ahead for both words. In "valid + 1" no parenthesis follows, the cursor has not
    // moved, and "valid" can still be read as a name.
    char *p = cursor;
    if (!aql_lex_keyword(p, "valid") || !aql_lex_keyword(p, "("))
        return nullptr;
    cursor = p;
    aql_node *operand = aql_parse_or(parser, cursor);
    if (!operand || !aql_lex_keyword(cursor, ")"))
        return nullptr;
    return make_node(parser, aql_node_kind::valid, operand);
}

aql_node *parse_parenthesised(aql_parser &parser, char *&cursor)
{
    // Starts again at the top level, so "(a where b)" can serve as an operand. The parentheses
    // leave no node; the shape of the tree carries the grouping.
    aql_node *inner = aql_parse_select(parser, cursor);
    if (!inner || !aql_lex_keyword(cursor, ")"))
        return nullptr;
    return inner;
}

aql_node *parse_not(aql_parser &parser, char *&cursor)
{
    const std::size_t before = parser.report.syntax_errors;
    // The operand is a primary, so "not a = b" means (not a) = b.
    aql_node *operand = aql_parse_primary(parser, cursor);
    if (!operand)
        return aql_syntax_error(parser, cursor, errorNotOperand, before);
    return make_node(parser, aql_node_kind::not_operator, operand);
}

// A leading sign applies to the whole first term: "-2 ** 2" is -(2 ** 2).
aql_node *parse_signed_term(aql_parser &parser, char *&cursor)
{
    aql_node_kind sign;
    // The sign is taken before a number is looked for: a leading "-3" becomes a negation of 3,
    // while the one in "2 * -3" is a single constant.
    if (aql_lex_keyword(cursor, "-"))
        sign = aql_node_kind::negate;
    else if (aql_lex_keyword(cursor, "+"))
        sign = aql_node_kind::plus;
    else
        return aql_parse_term(parser, cursor);
    const std::size_t before = parser.report.syntax_errors;
    aql_node *term = aql_parse_term(parser, cursor);
    if (!term)
        return aql_syntax_error(parser, cursor, errorExpressionOperand, before);
    // The operand of a sign stands on the right with the left side empty, unlike "not" and
    // "valid", which keep theirs on the left.
    return make_node(parser, sign, nullptr, term);
}

// A sort key written as a name is read as the attribute of that name of the current element.
aql_node *current_element_key(aql_parser &parser, aql_node *key, const char *cursor)
{
    // Keys that already start at the current element, and keys that are no designators, such as
    // calls or numbers, stay as they are.
    if (key->kind() != aql_node_kind::designator ||
        (key->designator->flags & aql_designator_flag::current_element))
        return key;
    const std::string_view name = key->designator->name;
    aql_parse_message(parser.report, warningConstantSortKey, name, cursor);
    auto *designator = parser.tree.make<aql_designator>();
    // "sort by size" becomes "sort by .size", with a warning. The designator is new and carries no
    // binding, so the variable that the name may have been bound to plays no part.
    designator->flags = aql_designator_flag::current_element;
    designator->qualifiers = parser.tree.make<aql_qualifier>();
    designator->qualifiers->name = name;
    designator->qualifier_count = 1;
    key->designator = designator;
    return key;
}

// "sort" "by" read: key {"," key}, at most 20, the list last key first.
bool parse_sort_keys(aql_parser &parser, char *&cursor, aql_sort_key *&keys)
{
    for (int count = 0; count < maxSortKeys; ++count) {
        if (count > 0 && !aql_lex_keyword(cursor, ","))
            break;
        const char *position = aql_skip_blanks(cursor);
        // A key is a primary: "sort by a + b" ends its key at a, and a sum needs parentheses.
        aql_node *key = aql_parse_primary(parser, cursor);
        if (!key)
            return false;
        auto *entry = parser.tree.make<aql_sort_key>();
        entry->position = position;
        entry->key = current_element_key(parser, key, cursor);
        entry->flags = aql_sort_flag::ascending;
        // Ascending is the default, so "asc" is read and changes nothing.
        if (aql_lex_keyword(cursor, "desc"))
            entry->flags = 0;
        else
            aql_lex_keyword(cursor, "asc");
        // Both words are tried on a copy. An "and" without "group" behind it stays unread for
        // whoever called.
        char *p = cursor;
        if (aql_lex_keyword(p, "and") && aql_lex_keyword(p, "group")) {
            entry->flags |= aql_sort_flag::grouping;
            cursor = p;
        }
        // Each key goes in front, so "sort by a, b" leaves keys at b with a behind it.
        entry->next = keys;
        keys = entry;
    }
    return true;
}

// "select" read: or-expression {"," or-expression} "from".
bool parse_select_items(aql_parser &parser, char *&cursor, aql_select_item *&items)
{
    // Appends through the last link, so the items keep their written order, unlike sort keys and
    // arguments. The word "from" is left for the caller.
    aql_select_item **tail = &items;
    do {
        const char *position = aql_skip_blanks(cursor);
        aql_node *expression = aql_parse_or(parser, cursor);
        if (!expression)
            return false;
        *tail = parser.tree.make<aql_select_item>();
        (*tail)->position = position;
        (*tail)->expression = expression;
        tail = &(*tail)->next;
    } while (aql_lex_keyword(cursor, ","));
    return true;
}

// A user call's arguments against the function's parameters, both last first: the counts must
// agree and a by-reference parameter needs a plain variable.
bool bind_arguments(aql_parser &parser, char *&cursor, const aql_scope &function,
                    const aql_argument *argument)
{
    // Nothing is parsed in here, so the count cannot change before one of the errors below, and
    // that error is reported.
    const std::size_t before = parser.report.syntax_errors;
    for (const aql_symbol *symbol = function.symbols.get(); symbol; symbol = symbol->next.get()) {
        // The function's symbol list also holds symbols that are no parameters; they take no
        // argument.
        if (symbol->kind != aql_symbol_kind::parameter)
            continue;
        // For two parameters a and b and the call f(1), b is paired with 1 and a finds the list
        // empty: too few arguments.
        if (!argument) {
            aql_syntax_error(parser, cursor, errorArgumentCount, before);
            return false;
        }
        if (symbol->by_reference) {
            const aql_node *expression = argument->expression;
            // Accepts x but not x.y, .x or x + 1, and a name without a known scope is refused too:
            // the function needs a variable that it can change.
            const bool variable = expression->kind() == aql_node_kind::designator &&
                                  expression->designator->qualifier_count == 0 &&
                                  expression->designator->flags == 0 &&
                                  expression->designator->binding.scope_index != aql_scope_unresolved;
            if (!variable) {
                aql_syntax_error(parser, cursor, errorVarArgument, before);
                return false;
            }
        }
        argument = argument->next;
    }
    // An argument left over after the last parameter means too many, with the same error number as
    // too few.
    if (argument) {
        aql_syntax_error(parser, cursor, errorArgumentCount, before);
        return false;
    }
    return true;
}

// "(" read: ")" at once, or up to 60 or-expressions separated by "," and then ")".
bool parse_arguments(aql_parser &parser, char *&cursor, aql_argument *&arguments)
{
    arguments = nullptr;
    if (aql_lex_keyword(cursor, ")"))
        return true;
    // Taken once for the whole list, so an error inside an argument also silences the list's own
    // message.
    const std::size_t before = parser.report.syntax_errors;
    int count = 0;
    do {
        const char *position = aql_skip_blanks(cursor);
        // Reads at the or level, so a selection passed as an argument needs parentheses of its
        // own.
        aql_node *expression = aql_parse_or(parser, cursor);
        if (!expression) {
            aql_syntax_error(parser, cursor, errorArgumentList, before);
            return false;
        }
        auto *argument = parser.tree.make<aql_argument>();
        argument->position = position;
        argument->expression = expression;
        // Each argument goes in front, which gives the last-first order that bind_arguments relies
        // on.
        argument->next = arguments;
        arguments = argument;
    } while (++count < maxArguments && aql_lex_keyword(cursor, ","));
    if (!aql_lex_keyword(cursor, ")")) {
        aql_syntax_error(parser, cursor, errorArgumentList, before);
        return false;
    }
    return true;
}

// ".name": the name in the program text, the cursor behind it and its blanks.
std::string_view read_qualifier_name(char *&cursor)
{
    // The name is a view into the program text and not a copy, so the text must last as long as
    // the node that uses it.
    const char *begin = cursor;
    while (aql_is_name_character(*cursor))
        ++cursor;
    const std::string_view name(begin, static_cast<std::size_t>(cursor - begin));
    // The caller's loop compares the next character directly with "."; without this skip, "a.b .c"
    // would end at b.
    aql_skip_blanks(cursor);
    return name;
}

// One qualifier at its "."; false at a "." that begins none.
bool parse_qualifier(aql_parser &parser, char *&cursor, aql_qualifier &qualifier)
{
    // The name must follow the point at once; a blank in between means that no qualifier begins
    // here.
    if (aql_is_name_start(cursor[1])) {
        ++cursor;
        qualifier.name = read_qualifier_name(cursor);
        return true;
    }
    // False with the cursor still on the point means that no qualifier starts here; false after
    // ".[" was passed means a broken one. aql_parse_designator tells the two apart by the cursor.
    if (cursor[1] != '[')
        return false;
    cursor += 2;
    qualifier.expression = aql_parse_select(parser, cursor);
    return qualifier.expression && aql_lex_keyword(cursor, "]");
}

// A qualifier past the eleventh is dropped and reported like an error of a running program.
void report_dropped_qualifier(aql_parser &parser, const char *cursor)
{
    // The position belongs to the program that may be running while this text is read, so it is
    // lent to the message and then put back.
    const char *running = parser.report.current_position;
    parser.report.current_position = cursor;
    aql_runtime_error(parser.report, errorTooManyQualifiers);
    parser.report.current_position = running;
}

} // namespace

std::nullptr_t aql_syntax_error(aql_parser &parser, char *&cursor, int number,
                                std::size_t errors_before)
{
    // In "1 + (2 * )" the term level reports the missing factor; the sum level then finds a higher
    // count than it saved and only passes the null on. The user gets one message for the place
    // where reading failed.
    if (parser.report.syntax_errors != errors_before)
        return nullptr;
    // A const copy goes to the report, and any move made to it is carried back to the writable
    // cursor as a distance.
    const char *position = cursor;
    aql_parse_error(parser.report, number, position);
    cursor += position - cursor;
    return nullptr;
}

aql_node *aql_parse_select(aql_parser &parser, char *&cursor)
{
    const char *position = aql_skip_blanks(cursor);
    const std::size_t before = parser.report.syntax_errors;
    aql_select_item *items = nullptr;
    // Without this word the text is a source expression that may still be followed by "where" or
    // "sort by".
    if (aql_lex_keyword(cursor, "select")) {
        if (!parse_select_items(parser, cursor, items))
            return nullptr;
        if (!aql_lex_keyword(cursor, "from"))
            return aql_syntax_error(parser, cursor, errorMissingFrom, before);
    }
    aql_node *source = aql_parse_or(parser, cursor);
    if (!source)
        return nullptr;
    aql_node *where = nullptr;
    if (aql_lex_keyword(cursor, "where") && !(where = aql_parse_or(parser, cursor)))
        return nullptr;
    aql_sort_key *keys = nullptr;
    // "sort" counts only together with "by"; alone it stays unread.
    char *p = cursor;
    if (aql_lex_keyword(p, "sort") && aql_lex_keyword(p, "by")) {
        cursor = p;
        if (!parse_sort_keys(parser, cursor, keys))
            return nullptr;
    }
    // A plain expression comes back as it is, without a select node around it. After "select"
    // there is at least one item, so "select a from b" does not leave here.
    if (!items && !where && !keys)
        return source;
    auto *record = parser.tree.make<aql_select_record>();
    record->position = position;
    record->where = where;
    record->sort_keys = keys;
    record->items = items;
    aql_node *node = make_node(parser, aql_node_kind::select, source);
    node->select = record;
    return node;
}

aql_node *aql_parse_or(aql_parser &parser, char *&cursor)
{
    // "and" binds tighter: "a or b and c" is a or (b and c). The cursor is passed by reference, so
    // the loop sees it behind the first operand whatever order the arguments are evaluated in.
    return parse_left_to_right(parser, cursor, aql_parse_and(parser, cursor), orWords,
                               aql_parse_and, errorOrOperand);
}

aql_node *aql_parse_and(aql_parser &parser, char *&cursor)
{
    // The operands are whole comparisons, so "a = 1 and b = 2" needs no parentheses.
    return parse_left_to_right(parser, cursor, aql_parse_compare(parser, cursor), andWords,
                               aql_parse_compare, errorAndOperand);
}

// At most one comparison: "a < b < c" stops behind "a < b".
aql_node *aql_parse_compare(aql_parser &parser, char *&cursor)
{
    const std::size_t before = parser.report.syntax_errors;
    aql_node *left = aql_parse_expression(parser, cursor);
    // The operator is read on a copy, so for "= 3" the error is reported at the operator and not
    // behind it.
    char *p = cursor;
    const operator_word *word = match_operator(p, comparisonWords);
    // Without an operator a null left operand is passed on unreported; with one it is an error.
    if (!word)
        return left;
    if (!left)
        return aql_syntax_error(parser, cursor, errorComparisonOperand, before);
    cursor = p;
    aql_node *right = aql_parse_expression(parser, cursor);
    if (!right)
        return aql_syntax_error(parser, cursor, errorComparisonOperand, before);
    return make_node(parser, word->kind, left, right);
}

aql_node *aql_parse_expression(aql_parser &parser, char *&cursor)
{
    // Only the first term may carry a sign of this level: "-a + b" is (-a) + b.
    return parse_left_to_right(parser, cursor, parse_signed_term(parser, cursor), additiveWords,
                               aql_parse_term, errorExpressionOperand);
}

aql_node *aql_parse_term(aql_parser &parser, char *&cursor)
{
    // Multiplication, division and mod rank equally: "8 / 4 * 2" is (8 / 4) * 2.
    return parse_left_to_right(parser, cursor, aql_parse_power(parser, cursor), termWords,
                               aql_parse_power, errorTermOperand);
}

aql_node *aql_parse_power(aql_parser &parser, char *&cursor)
{
    // Powers group from the left as well: "2 ** 3 ** 2" is (2 ** 3) ** 2, that is 64 and not 512.
    return parse_left_to_right(parser, cursor, aql_parse_primary(parser, cursor), powerWords,
                               aql_parse_primary, errorTermOperand);
}

// A sign after an operator is only read as the sign of a number: "2 * -3" is valid, "2 * -x"
// is not.
aql_node *aql_parse_primary(aql_parser &parser, char *&cursor)
{
    // Every recursion of the grammar passes through here, so counting at this one place limits
    // them all.
    const nesting level(parser);
    // The current count is passed itself, so the equality test in aql_syntax_error holds and the
    // message is given.
    if (level.too_deep())
        return aql_syntax_error(parser, cursor, errorTooDeep, parser.report.syntax_errors);
    if (aql_lex_keyword(cursor, "not") || aql_lex_keyword(cursor, "NOT"))
        return parse_not(parser, cursor);
    if (aql_lex_keyword(cursor, "("))
        return parse_parenthesised(parser, cursor);
    if (aql_node *valid = parse_valid(parser, cursor))
        return valid;
    if (*cursor == '"')
        return parse_string(parser, cursor);
    if (starts_number(cursor))
        return parse_number(parser, cursor);
    // The constants must be tried before the general name below, which would otherwise take "true"
    // or "nl" as a variable.
    if (aql_lex_keyword(cursor, "true"))
        return make_node(parser, aql_node_kind::true_constant);
    if (aql_lex_keyword(cursor, "FUNCTION"))
        return parse_function_value(parser, cursor);
    if (aql_lex_keyword(cursor, "false"))
        return make_node(parser, aql_node_kind::false_constant);
    if (aql_lex_keyword(cursor, "nl"))
        return make_node(parser, aql_node_kind::nl);
    if (aql_lex_keyword(cursor, "{"))
        return parse_group(parser, cursor);
    aql_name_buffer name;
    if (aql_lex_name(cursor, name))
        return parse_designator_or_call(parser, cursor, name.data());
    if (*cursor == '.')
        return parse_designator_or_call(parser, cursor, {});
    // No operand starts here. No message is given because the caller's level has the fitting one,
    // such as 129 behind "and".
    return nullptr;
}

aql_designator *aql_parse_designator(aql_parser &parser, char *&cursor, std::string_view name)
{
    auto *designator = parser.tree.make<aql_designator>();
    if (name.empty()) {
        // An empty name stands for the current element; such a designator has neither name nor
        // binding.
        designator->flags = aql_designator_flag::current_element;
    } else {
        // Copied because the name may sit in a buffer that ends with the calling function, as it
        // does in aql_parse_primary.
        designator->name = parser.tree.copy(name);
        designator->binding = aql_lookup(*parser.scope, parser.globals, name);
    }
    // Collected on the stack first, so that the tree gets an array of exactly the number found.
    std::array<aql_qualifier, aql_max_qualifiers> qualifiers{};
    std::size_t count = 0;
    const std::size_t before = parser.report.syntax_errors;
    while (*cursor == '.') {
        aql_qualifier qualifier;
        const char *dot = cursor;
        if (!parse_qualifier(parser, cursor, qualifier)) {
            // For the current element a lone point is complete, as in "sort by .", and ".x ." ends
            // the same way. After a name, as in "a.", it is an error, and so is an unfinished
            // ".[".
            if (cursor == dot && name.empty()) {
                ++cursor;   // "." alone, or a "." ending the current element's qualifiers
                aql_skip_blanks(cursor);
                break;
            }
            return aql_syntax_error(parser, cursor, errorDesignatorSyntax, before);
        }
        // Reading goes on after the message, so the rest of the expression is still parsed; only
        // the surplus qualifiers are missing from the node.
        if (count == aql_max_qualifiers)
            report_dropped_qualifier(parser, dot);
        else
            qualifiers[count++] = qualifier;
    }
    if (count > 0) {
        designator->qualifiers = parser.tree.make_array<aql_qualifier>(count);
        std::copy_n(qualifiers.begin(), count, designator->qualifiers);
        designator->qualifier_count = static_cast<std::uint8_t>(count);
    }
    const aql_binding &binding = designator->binding;
    // Shortcuts for a plain variable, filled beside the binding. The flags are tested because the
    // current element has no binding of its own that could be relied on.
    if (count == 0 && designator->flags == 0 && binding.scope_index == aql_scope_table)
        designator->global = binding.entry;
    // A variable passed by reference gets no local_slot, so code that uses the slot must fall back
    // on the binding for it.
    if (count == 0 && designator->flags == 0 && binding.scope_index == 0 && !binding.by_reference)
        designator->local_slot = binding.slot;
    return designator;
}

aql_statement *aql_parse_call(aql_parser &parser, char *&cursor, const char *position,
                              std::string_view name, aql_designator *designator)
{
    // The callers in this parser already stand at the parenthesis, so the result is not checked.
    aql_lex_keyword(cursor, "(");
    aql_argument *arguments = nullptr;
    if (!parse_arguments(parser, cursor, arguments))
        return nullptr;
    auto *call = parser.tree.make<aql_statement>();
    call->position = position;
    if (!designator) {
        const aql_function_found found = aql_find_function(*parser.scope, name);
        if (found.symbol) {
            // Arguments are checked only against user functions, whose parameters are known here;
            // other calls keep their list unchecked.
            if (!bind_arguments(parser, cursor, *found.symbol->function, arguments))
                return nullptr;
            call->kind = aql_statement_kind::user_call;
            call->user_call = {found.symbol->function, arguments, found.depth};
            return call;
        }
        designator = parser.tree.make<aql_designator>();
        designator->name = parser.tree.copy(name);
        // A name that is no user function gives no error at this point: the call keeps the name,
        // its binding and this flag.
        designator->flags = aql_designator_flag::call_by_name;
        designator->binding = aql_lookup(*parser.scope, parser.globals, name);
    }
    call->kind = aql_statement_kind::call;
    call->call = {designator, arguments};
    return call;
}

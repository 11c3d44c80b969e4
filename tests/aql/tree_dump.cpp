/*
 * Turns a parsed statement tree into one line of bracketed text that a test can compare as a
 * string. Statements, expressions, designators and bindings call one another recursively, each
 * returning its own piece, and nothing in the tree is changed. An absent expression is written as
 * "-", so operands keep their positions. The dump object holds one piece of state, the numbers
 * given to table entries, so pieces dumped by the same object share one numbering.
 */
#include "tree_dump.h"

#include <charconv>
#include <vector>

namespace {

std::string operator_name(aql_node_kind kind)
{
    switch (kind) {
    case aql_node_kind::or_operator: return "or";
    case aql_node_kind::and_operator: return "and";
    case aql_node_kind::less: return "<";
    case aql_node_kind::greater: return ">";
    case aql_node_kind::less_equal: return "<=";
    case aql_node_kind::greater_equal: return ">=";
    case aql_node_kind::equal: return "=";
    case aql_node_kind::not_equal: return "!=";
    case aql_node_kind::in: return "in";
    case aql_node_kind::subtract: return "-";
    case aql_node_kind::add: return "+";
    case aql_node_kind::multiply: return "*";
    case aql_node_kind::divide: return "/";
    case aql_node_kind::power: return "**";
    case aql_node_kind::shift_left: return "<<";
    case aql_node_kind::shift_right: return ">>";
    case aql_node_kind::mod: return "mod";
    // A kind that is no operator gives "?", so a node that its caller does not handle still
    // appears in the dump.
    default: return "?";
    }
}

// Only a line feed is rewritten, which keeps the dump on one line. Quotes and backslashes in the
// text go out unchanged.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

std::string real_text(double value)
{
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // whatever the locale. The "r" in front tells the real 2, written "r2", from the integer 2.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return "r" + std::string(buffer, result.ptr);
}

std::string or_dash(const std::string &text)
{
    return text.empty() ? "-" : text;
}

} // namespace

// Joins the pieces with single blanks. A null list gives an empty string, which block() then shows
// as "{}".
std::string aql_tree_dump::statements(const aql_statement *list)
{
    std::string out;
    for (const aql_statement *s = list; s; s = s->next)
        out += (out.empty() ? "" : " ") + statement(*s);
    return out;
}

std::string aql_tree_dump::block(const aql_statement *list)
{
    return "{" + statements(list) + "}";
}

std::string aql_tree_dump::binding(const aql_binding &binding)
{
    if (binding.scope_index == aql_scope_unresolved)
        return "?";
    if (binding.scope_index == aql_scope_table) {
        // emplace adds the entry only if it is new and otherwise finds the existing one. The first
        // entry met becomes G1, the next new one G2, and meeting the first again gives G1. The
        // output thus does not depend on addresses.
        const auto inserted = entries.emplace(binding.entry, static_cast<int>(entries.size()) + 1);
        return "G" + std::to_string(inserted.first->second);
    }
    // Scope 0, slot 2 gives "L0.2", with "&" behind it when the binding is by reference.
    return "L" + std::to_string(binding.scope_index) + "." + std::to_string(binding.slot) +
           (binding.by_reference ? "&" : "");
}

// A designator for the current element has no name of its own, so only its qualifiers are written,
// or a single "." if it has none. Otherwise a name x in scope 0, slot 2 with the qualifiers y and
// the expression 1 gives "x#L0.2.y.[1]".
std::string aql_tree_dump::designator(const aql_designator &designator)
{
    std::string out = (designator.flags & aql_designator_flag::current_element)
                          ? std::string()
                          : std::string(designator.name) + "#" + binding(designator.binding);
    for (std::size_t i = 0; i < designator.qualifier_count; ++i) {
        const aql_qualifier &q = designator.qualifiers[i];
        out += q.expression ? ".[" + node(q.expression) + "]" : "." + std::string(q.name);
    }
    return out.empty() ? "." : out;
}

// The chain starts at the last argument and leads back to the first, so each one is inserted at
// the front to restore the order. A blank precedes each argument, so callers append the result
// directly and an empty list adds nothing.
std::string aql_tree_dump::arguments(const aql_argument *last)
{
    std::vector<const aql_argument *> in_order;
    for (const aql_argument *a = last; a; a = a->next)
        in_order.insert(in_order.begin(), a);
    std::string out;
    for (const aql_argument *a : in_order)
        out += " " + node(a->expression);
    return out;
}

std::string aql_tree_dump::select(const aql_node &n)
{
    // The record is read without a null check, so this may be called only for a node of the select
    // kind.
    const aql_select_record &record = *n.select;
    std::string out = "(select " + node(n.left);
    if (record.where)
        out += " where " + node(record.where);
    if (record.sort_keys) {
        // Sort keys are chained last to first like arguments and are turned round here, while the
        // select items below are written in chain order.
        std::vector<const aql_sort_key *> keys;
        for (const aql_sort_key *k = record.sort_keys; k; k = k->next)
            keys.insert(keys.begin(), k);
        out += " sort";
        // Two keys a and b, the second descending and grouping, give " sort a asc, b desc group".
        // A key without the ascending flag is written as descending.
        for (const aql_sort_key *k : keys)
            out += (k == keys.front() ? " " : ", ") + node(k->key) + ((k->flags & aql_sort_flag::ascending) ? " asc" : " desc") +
                   ((k->flags & aql_sort_flag::grouping) ? " group" : "");
    }
    if (record.items) {
        out += " items";
        for (const aql_select_item *i = record.items; i; i = i->next)
            out += " " + node(i->expression);
    }
    return out + ")";
}

std::string aql_tree_dump::node(const aql_node *n)
{
    if (!n)
        return "-";
    switch (n->kind()) {
    case aql_node_kind::true_constant: return "true";
    case aql_node_kind::false_constant: return "false";
    case aql_node_kind::nl: return "nl";
    case aql_node_kind::integer: return std::to_string(n->integer);
    case aql_node_kind::real: return real_text(n->real);
    case aql_node_kind::string: return quoted(n->string->view());
    case aql_node_kind::designator: return designator(*n->designator);
    case aql_node_kind::not_operator: return "(not " + node(n->left) + ")";
    case aql_node_kind::valid: return "(valid " + node(n->left) + ")";
    // The two sign operators keep their operand on the right, while not and valid keep it on the
    // left. Reading the wrong side would print another child or "-".
    case aql_node_kind::negate: return "(neg " + node(n->right) + ")";
    case aql_node_kind::plus: return "(pos " + node(n->right) + ")";
    case aql_node_kind::call: return statement(*n->call);
    case aql_node_kind::select: return select(*n);
    case aql_node_kind::function_value: return "(FUNCTION " + std::string(n->function.name) + ")";
    case aql_node_kind::group: {
        std::string out = "(group";
        // A group is a chain of cells: right leads to the next cell and left holds the element.
        // The elements 1 and 2 give "(group 1 2)".
        for (const aql_node *e = n->right; e; e = e->right)
            out += " " + node(e->left);
        return out + ")";
    }
    default:
        // The mark "!" follows the operator when the node extends its target, so adding 1 and 2
        // gives "(+! 1 2)" instead of "(+ 1 2)".
        return "(" + operator_name(n->kind()) + (n->extends_target() ? "! " : " ") + node(n->left) +
               " " + node(n->right) + ")";
    }
}

std::string aql_tree_dump::statement(const aql_statement &s)
{
    // The kind decides which member of the statement is read. There is no default branch, so a
    // compiler can warn when a new kind has no case here.
    switch (s.kind) {
    case aql_statement_kind::for_loop:
        // The loop variable is stored as a bare slot without a scope, so it is written with the
        // fixed prefix "L0.".
        return "(for L0." + std::to_string(s.for_loop.slot) + " " + node(s.for_loop.group) +
               (s.for_loop.separator ? " sep " + block(s.for_loop.separator) : "") + " " +
               block(s.for_loop.body) + ")";
    case aql_statement_kind::switch_statement: {
        std::string out = "(switch " + node(s.switch_statement.selector);
        // The case entries are unpacked here and do not pass through statement(). One that does
        // arrive there stands outside a switch and is written as "(stray case)".
        for (const aql_statement *c = s.switch_statement.cases; c; c = c->next)
            out += " (case " + node(c->case_entry.value) + " " + block(c->case_entry.block) + ")";
        if (s.switch_statement.otherwise)
            out += " (otherwise " + block(s.switch_statement.otherwise) + ")";
        return out + ")";
    }
    case aql_statement_kind::output_text:
        // The text is bounded by two pointers, so its length is their distance and no terminating
        // zero is needed.
        return "(text " +
               quoted({s.output_text.begin,
                       static_cast<std::size_t>(s.output_text.end - s.output_text.begin)}) +
               ")";
    case aql_statement_kind::file: {
        std::string out = "(file " + (s.file.name ? node(s.file.name) : std::string("<screen>"));
        // The flags are tested one by one and may be combined. They are written in this fixed
        // order, so equal flags always give equal text.
        const std::uint16_t f = s.file.flags;
        out += (f & aql_file_flag::error_output) ? " error_output" : "";
        out += (f & aql_file_flag::input) ? " input" : "";
        out += (f & aql_file_flag::append) ? " append" : "";
        out += (f & aql_file_flag::overwrite) ? " overwrite" : "";
        return out + ")";
    }
    case aql_statement_kind::user_call:
        return "(call " + s.user_call.function->name + "@" + std::to_string(s.user_call.depth) +
               arguments(s.user_call.arguments) + ")";
    case aql_statement_kind::call:
        return "(call " + designator(*s.call.designator) + arguments(s.call.arguments) + ")";
    case aql_statement_kind::substitute: {
        const aql_substitute &sub = s.substitute;
        // The four places are always filled: without width, letter and precision the dump of a
        // value 7 is "(subst 7 - - -)". A zero letter means that none was given.
        return "(subst " + node(sub.value) + " " + node(sub.width) + " " +
               or_dash(sub.letter ? std::string(1, sub.letter) : "") + " " + node(sub.precision) +
               ")";
    }
    case aql_statement_kind::assignment:
        return "(set " + binding(s.assignment.target) + " " + node(s.assignment.value) + ")";
    case aql_statement_kind::reference_assignment:
        return "(setref " + binding(s.assignment.target) + " " + node(s.assignment.value) + ")";
    case aql_statement_kind::qualified_assignment:
        // The "!" marks a dynamic assignment, so it can be told from a plain one to the same
        // target.
        return std::string(s.qualified_assignment.dynamic ? "(set! " : "(set ") +
               designator(*s.qualified_assignment.target) + " " +
               node(s.qualified_assignment.value) + ")";
    case aql_statement_kind::if_statement:
        return "(if " + node(s.if_statement.condition) + " " + block(s.if_statement.then_block) +
               (s.if_statement.else_block ? " " + block(s.if_statement.else_block) : "") + ")";
    case aql_statement_kind::nl: return "nl";
    case aql_statement_kind::sp: return "(sp " + node(s.sp.count) + ")";
    case aql_statement_kind::while_loop:
        return "(while " + node(s.while_loop.condition) + " " + block(s.while_loop.body) + ")";
    case aql_statement_kind::return_statement:
        // A return without a value is written without an operand, not with the "-" that node()
        // would give for null.
        return s.return_statement.value ? "(return " + node(s.return_statement.value) + ")"
                                        : "(return)";
    case aql_statement_kind::case_entry: return "(stray case)";
    }
    // Reached only when the kind matches none of the cases above.
    return "(?)";
}

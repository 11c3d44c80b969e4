/*
 * Checks the parser by turning small programs into trees and comparing a text dump of each tree,
 * the messages drawn and the result code. Building a parsed_program does the whole parse: it
 * connects the message and include callbacks, runs the parser and keeps the outcome for the test
 * to read. The result is 0 for a program without errors, -1 after a runtime error and -2 after a
 * syntax error. In the dumps G1 is the first global, L0.1 the first variable of the current
 * function, L1.1 that of the function around it, and "#?" marks a name bound to nothing.
 */
#include "aql/parser.h"
#include "tree_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A message cut down to what the tests compare. The defaulted comparison lets whole vectors of
// them be checked at once, order included.
struct reported
{
    int number;
    int line;
    bool operator==(const reported &) const = default;
};

std::ostream &operator<<(std::ostream &out, const reported &r)
{
    return out << r.number << "@" << r.line;
}

// One program parsed into its own tree, globals and root scope, with the messages it drew.
class parsed_program
{
public:
    // The callbacks set here capture this, so the object must stay where it was built. They have
    // to be in place before the parse, which runs at the end of the constructor.
    explicit parsed_program(std::string program, std::map<std::string, std::string> files = {})
        : text(std::move(program)), includes(std::move(files))
    {
        report.message = [this](const char *position, std::string_view, int code) {
            // Keeps the low 14 bits as the message number and drops whatever stands above them.
            messages.push_back({code & 0x3fff, line_of(position)});
            return false;
        };
        parser.include = [this](aql_parser &, const char *name, aql_statement *&list,
                                aql_scope &scope) {
            const auto file = includes.find(name);
            // An unknown name answers -3, which the parser reports as error 116 at the include.
            if (file == includes.end())
                return -3;
            // The nested parse moves the current position into another text. Putting the old one
            // back lets later messages find their line in the outer program again.
            const char *running = report.current_position;
            // List and scope are those of the including program, so the included statements land
            // in its tree and the names they declare stay visible after the include.
            const int result = aql_parse_text_block(parser, file->second.data(), list, scope);
            report.current_position = running;
            return result;
        };
        result = aql_parse_text_block(parser, text.data(), list, root);
    }

    std::string dump() { return dumper.statements(list); }

    // The body of a function declared at the top level.
    std::string body(const std::string &name)
    {
        const aql_function_found found = aql_find_function(root, name);
        // A name not declared at the top level gives "(none)", which differs from the empty text
        // of a function with an empty body.
        return found.symbol ? dumper.statements(found.symbol->function->body) : "(none)";
    }

    std::vector<int> numbers() const
    {
        std::vector<int> out;
        for (const reported &r : messages)
            out.push_back(r.number);
        return out;
    }

    // Message positions point into these characters, so the string must not change while lines are
    // still to be looked up.
    std::string text;
    std::map<std::string, std::string> includes;
    aql_report_state report;
    aql_statement_tree tree;
    aql_global_table globals;
    aql_scope root;
    // Members are built in the order of their declaration, so the report state, the tree and the
    // globals must stand above the parser made from them.
    aql_parser parser{report, tree, globals};
    aql_statement *list = nullptr;
    int result = 0;
    std::vector<reported> messages;

private:
    int line_of(const char *position) const
    {
        if (position < text.data() || position > text.data() + text.size())
            return 0;
        return 1 + static_cast<int>(std::count(text.data(), position, '\n'));
    }

    aql_tree_dump dumper;
};

struct tree_case
{
    const char *program;
    const char *tree;
};

// Each row fixes a rule of the grammar. Powers group from the left, and a leading minus applies to
// the whole power: -2 ** 2 is (neg (** 2 2)). The integer 2147483647 is read as a real. A sum is
// marked "+!" when the assigned variable is itself an operand, as in x = x + 1, but not in g =
// g.tail + g, where the other operand uses the same variable. A loop variable gets a slot of its
// own, which the name keeps after the loop.
TEST(AqlParser, ValidProgramsGiveTheirTrees)
{
    const tree_case cases[] = {
        {"x = 1 y = 2", "(set G1 1) (set G2 2)"},
        {"x = 1 ; y = x", "(set G1 1) (set G2 x#G1)"},
        {"/* c */ x = 1 // d\n y = 2", "(set G1 1) (set G2 2)"},
        {"x = not a = b", "(set G1 (= (not a#?) b#?))"},
        {"x = -2 ** 2", "(set G1 (neg (** 2 2)))"},
        {"x = 2 ** 3 ** 2", "(set G1 (** (** 2 3) 2))"},
        {"x = 2 * -3 + +4", "(set G1 (+ (* 2 -3) 4))"},
        {"x = a - b + c mod d", "(set G1 (+ (- a#? b#?) (mod c#? d#?)))"},
        {"x = 1 << 2 >= 3 or a and b in c", "(set G1 (or (>= (<< 1 2) 3) (and a#? (in b#? c#?))))"},
        {"x = (-b) = -b", "(set G1 (= (neg b#?) (neg b#?)))"},
        {"x = 0x10 + 2147483647 + 1.5e1", "(set G1 (+ (+ 16 r2147483647) r15))"},
        {"x = \"a\\tb\" + nl", "(set G1 (+ \"a\tb\" nl))"},
        {"x = {} y = {1, \"a\", {2}}", "(set G1 (group)) (set G2 (group 1 \"a\" (group 2)))"},
        {"x = valid(y) and true or false", "(set G1 (or (and (valid y#?) true) false))"},
        {"g = {1} h = g.el_2.[\"first\"]", "(set G1 (group 1)) (set G2 g#G1.el_2.[\"first\"])"},
        {"x = select .a, .b from g where .c > 1 sort by .d desc and group, . asc",
         "(set G1 (select g#? where (> .c 1) sort .d desc group, . asc items .a .b))"},
        {"x = g where . != 2", "(set G1 (select g#? where (!= . 2)))"},
        {"if a then b = 1 else b = 2 end", "(if a#? {(set G1 1)} {(set G1 2)})"},
        {"for x in g b = x end", "(for L0.1 g#? {(set G1 x#L0.1)})"},
        {"for x in g separate by nl do sp 2 end", "(for L0.1 g#? sep {nl} {(sp 2)})"},
        {"x = 0 while x < 3 do x = x + 1 end", "(set G1 0) (while (< x#G1 3) {(set G1 (+! x#G1 1))})"},
        {"g = {} g = {1} + g", "(set G1 (group)) (set G1 (+! (group 1) g#G1))"},
        {"g = {} g = g.tail + g", "(set G1 (group)) (set G1 (+ g#G1.tail g#G1))"},
        {"switch x case 1: nl case \"a\": sp 2 otherwise: `t` end",
         "(switch x#? (case 1 {nl}) (case \"a\" {(sp 2)}) (otherwise {(text \"t\")}))"},
        {"file \"out\" append file <screen> error_output file \"d\" input file \"e\" output overwrite",
         "(file \"out\" append) (file <screen> error_output) (file \"d\" input) (file \"e\" overwrite)"},
        {"`a``b\r` `` [x;5;x2] [y;;f] [z;;3]",
         "(text \"a`b \") (subst x#? 5 x 2) (subst y#? - f -) (subst z#? - g 3)"},
        {"escape # #x# #`y`#", "(text \"x\") (text \"`y`\")"},
        {"f(1, 2) g.m(1) h()", "(call f#? 1 2) (call g#?.m 1) (call h#?)"},
        {"glob q = 1 var v v = q", "(set G1 1) (set G2 q#G1)"},
        {"h = {0} h.el_1 = DYNAMIC 0 h.x = 1", "(set G1 (group 0)) (set! h#G1.el_1 0) (set h#G1.x 1)"},
        {"x = 5 for x in {1, 2} do nl end y = x",
         "(set G1 5) (for L0.1 (group 1 2) {nl}) (set G2 x#L0.1)"},
        {"x = 1 end y = 2", "(set G1 1)"},
    };
    for (const tree_case &c : cases) {
        parsed_program p(c.program);
        SCOPED_TRACE(c.program);
        EXPECT_EQ(p.dump(), c.tree);
        EXPECT_EQ(p.result, 0);
        // A right tree is not enough: a valid program must also draw no message.
        EXPECT_EQ(p.numbers(), std::vector<int>{});
    }
}

// The names b to l make eleven qualifiers, so m is the one dropped. This counts as a runtime
// error, so the result is -1 and both statements stay in the tree.
TEST(AqlParser, QualifiersPastTheEleventhAreDroppedAsARuntimeError)
{
    parsed_program p("x = a.b.c.d.e.f.g.h.i.j.k.l.m\ny = 1");
    EXPECT_EQ(p.messages, (std::vector<reported>{{96, 1}}));
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.dump(), "(set G1 a#?.b.c.d.e.f.g.h.i.j.k.l) (set G2 1)");
}

// The var parameter b shows as L0.2& and is assigned with setref, which writes through to the
// caller's variable; a is an ordinary local. The name c is declared nowhere and stays unbound.
TEST(AqlParser, FunctionsBindParametersLocalsAndCalls)
{
    parsed_program p("function f(a, var b) b = a + c return (b) end\n"
                     "x = 1\n"
                     "f(2, x)\n"
                     "y = f(x, x) + FUNCTION f\n"
                     "function g() x = 2 inner(1) function inner(q) return end inner(1) end\n");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.body("f"), "(setref L0.2& (+ a#L0.1 c#?)) (return b#L0.2&)");
    EXPECT_EQ(p.dump(), "(set G1 1) (call f@0 2 x#G1) (set G2 (+ (call f@0 x#G1 x#G1) (FUNCTION f)))");
    // Inside g, x is bound to the global declared before it; the first inner(1) comes before
    // inner is declared and goes by name.
    EXPECT_EQ(p.body("g"), "(set G1 2) (call inner#? 1) (call inner@0 1)");
}

// No global x exists yet when f is parsed, so the assignment in f makes a local. The x assigned
// afterwards is a separate global.
TEST(AqlParser, NamesBindToWhatIsDeclaredBefore)
{
    parsed_program p("function f() x = 1 return (x) end\nx = 2\n");
    EXPECT_EQ(p.body("f"), "(set L0.1 1) (return x#L0.1)");
    EXPECT_EQ(p.dump(), "(set G1 2)");

    parsed_program nested("function outer(a) function inner() return (a) end end");
    const aql_function_found outer = aql_find_function(nested.root, "outer");
    ASSERT_TRUE(outer.symbol);
    // The inner function is declared in the scope of the outer one, so the lookup has to start
    // there and not at the root.
    const aql_function_found inner = aql_find_function(*outer.symbol->function, "inner");
    ASSERT_TRUE(inner.symbol);
    aql_tree_dump dump;
    // L1.1 is the first variable one function further out, here the parameter a of outer.
    EXPECT_EQ(dump.statements(inner.symbol->function->body), "(return a#L1.1)");
}

// The call is bound while only the heading is known, and the later declaration fills in the body
// of that same function. Its parameter names count from then on: the body reads b, although the
// forward heading said a.
TEST(AqlParser, ForwardDeclarationTakesTheLaterBody)
{
    parsed_program p("function g(a) forward\ny = g(1)\nfunction g(b) return (b) end\n");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.dump(), "(set G1 (call g@0 1))");
    EXPECT_EQ(p.body("g"), "(return b#L0.1)");
}

TEST(AqlParser, CallsTakeSixtyArgumentsAtMost)
{
    auto call = [](int count) {
        std::string text = "f(";
        for (int i = 0; i < count; ++i)
            text += (i ? ", " : "") + std::to_string(i);
        // The line feed matters: after an error, parsing resumes on the next line, so "ok = 1"
        // survives a call that was refused.
        return text + ")\nok = 1";
    };
    parsed_program sixty(call(60));
    EXPECT_EQ(sixty.result, 0);
    EXPECT_TRUE(sixty.dump().starts_with("(call f#? 0 1 2"));
    parsed_program sixtyOne(call(61));
    EXPECT_EQ(sixtyOne.numbers(), std::vector<int>{104});
    // The call with one argument too many leaves nothing in the tree, not even its first sixty
    // arguments.
    EXPECT_EQ(sixtyOne.dump(), "(set G1 1)");
}

struct error_case
{
    // The error on line 1, and "ok = 2" parsed after it. Parsing resumes on the line after the
    // cursor, which stands behind the blanks after the last token read: a ";" keeps it on line 1.
    const char *program;
    int number;
};

TEST(AqlParser, EachSyntaxErrorIsReportedOnceAndParsingResumes)
{
    // A thousand open parentheses pass the nesting limit, which is reported as error 172. The
    // string is named because the table keeps a pointer to its characters.
    const std::string deep = "x = " + std::string(1000, '(') + "1\nok = 2";
    const error_case cases[] = {
        {"x = a.\nok = 2", 95},
        {"x = 1 +\n)\nok = 2", 126},
        {"x = )\nok = 2", 98},
        {"x )\nok = 2", 100},
        {"return x", 100},
        {"[x )\nok = 2", 101},
        {"function f(var a) a = 1 end f(1) ;\nok = 2", 102},
        {"function f(a) end f(1, 2) ;\nok = 2", 103},
        {"f(1 2)\nok = 2", 104},
        {"file )\nok = 2", 105},
        {"for x in g separate by nl end\nok = 2", 106},
        {"for x in g separate nl do end\nok = 2", 107},
        {"for x g do end\nok = 2", 108},
        {"function g() forward function g(a) end\nok = 2", 109},
        {"function f() end function f() end\nok = 2", 110},
        {"function f(1) end\nok = 2", 111},
        {"function f end\nok = 2", 112},
        {"while x nl end\nok = 2", 113},
        {"switch x case 1 nl end\nok = 2", 114},
        {"if a b = 1 end\nok = 2", 115},
        {"include missing.aql\nok = 2", 116},
        {"return (x ;\nok = 2", 117},
        {"/ x\nok = 2", 118},
        {"x = 1e999\nok = 2", 119},
        {"x = not )\nok = 2", 120},
        {"x = \"abc\nok = 2", 121},
        {"x = {1 2}\nok = 2", 122},
        {"x = {1, 2,} ;\nok = 2", 123},
        {"x = 2 * -y\nok = 2", 124},
        {"x = a ** )\nok = 2", 124},
        {"x = a - -b\nok = 2", 126},
        {"x = a < )\nok = 2", 128},
        {"x = < 1\nok = 2", 128},
        {"x = a and )\nok = 2", 129},
        {"x = a or )\nok = 2", 130},
        {"x = FUNCTION nope ;\nok = 2", 136},
        {deep.c_str(), 172},
        {"function f(var a) for a in g do end\nend\nok = 2", 182},
        {"x = select .a g\nok = 2", 187},
    };
    for (const error_case &c : cases) {
        SCOPED_TRACE(c.program);
        parsed_program p(c.program);
        // Comparing the whole list also catches follow-up messages drawn by the same mistake.
        EXPECT_EQ(p.numbers(), std::vector<int>{c.number});
        EXPECT_EQ(p.result, -2);
        // The row "return x" has no second line, so there is nothing to find after its error.
        // Elsewhere just the end of the dump is compared, because the number of the global varies
        // with what was parsed before.
        if (std::string_view(c.program).ends_with("ok = 2")) {
            EXPECT_TRUE(p.dump().ends_with(" 2)")) << p.dump();
        }
    }
}

// Parsing resumes after the first error and finds the second. The failed assignments to c and g
// take no global number, so d becomes G3 and h becomes G6.
TEST(AqlParser, ErrorsOnSeveralLinesAreAllReported)
{
    parsed_program p("a = 1\nb = 2\nc = )\nd = 4\ne = 5\nf = 6\ng = )\nh = 8\n");
    EXPECT_EQ(p.messages, (std::vector<reported>{{98, 3}, {98, 7}}));
    EXPECT_EQ(p.result, -2);
    EXPECT_EQ(p.dump(), "(set G1 1) (set G2 2) (set G3 4) (set G4 5) (set G5 6) (set G6 8)");
}

TEST(AqlParser, MissingEndAtTheEndOfTheText)
{
    parsed_program p("if a then\n x = 1\n");
    EXPECT_EQ(p.messages, (std::vector<reported>{{97, 3}}));
    EXPECT_EQ(p.dump(), "");
}

// Message 186 is a warning: the result stays 0, and the bare name sorts by the attribute .name in
// ascending order.
TEST(AqlParser, SortByANameWarnsAndSortsByTheAttribute)
{
    parsed_program p("x = g sort by name, .size");
    EXPECT_EQ(p.numbers(), std::vector<int>{186});
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.dump(), "(set G1 (select g#? sort .name asc, .size asc))");
}

// The included assignment to c comes between those of a and b, so it takes G2, and b can already
// refer to it.
TEST(AqlParser, IncludedStatementsTakeThePlaceOfTheInclude)
{
    parsed_program p("a = 1\ninclude lib.aql\nb = c\n", {{"lib.aql", "c = 3\nfunction f() end\n"}});
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.dump(), "(set G1 1) (set G2 3) (set G3 c#G2)");
    EXPECT_NE(p.body("f"), "(none)");

    parsed_program broken("include bad.aql\nb = 1\n", {{"bad.aql", "x = )\n"}});
    EXPECT_EQ(broken.numbers(), std::vector<int>{98});
    // An error inside the included text makes the result of the whole program -2, yet the
    // statement after the include is still parsed.
    EXPECT_EQ(broken.result, -2);
    EXPECT_EQ(broken.dump(), "(set G1 1)");
}

// Only the first message is fixed to the nesting limit. The blocks left open may draw others after
// it, so their number is not checked.
TEST(AqlParser, DeepBlocksStopAtTheNestingLimit)
{
    std::string program;
    for (int i = 0; i < 1000; ++i)
        program += "if a then\n";
    parsed_program p(program);
    EXPECT_EQ(p.result, -2);
    EXPECT_FALSE(p.numbers().empty());
    EXPECT_EQ(p.numbers().front(), 172);
}

TEST(AqlParser, ExpressionTextsParseIntoTheSameTree)
{
    parsed_program p("x = 1");
    std::string expression = "x * 2 + 1";
    char *cursor = expression.data();
    // Gives the lookup a scope to start from; x then binds to the global G1 made by the first
    // parse.
    p.parser.scope = &p.root;
    aql_tree_dump dump;
    EXPECT_EQ(dump.node(aql_parse_select(p.parser, cursor)), "(+ (* x#G1 2) 1)");
    // The cursor is moved along by the parser and must end at the terminator, which shows that the
    // whole expression was used.
    EXPECT_EQ(*cursor, 0);
}

} // namespace

// Reading and running the two files of a screw part: the size table (".var") and the drawing
// macro (".doit").

#include "modules/screws/screw_joint.h"
#include "modules/screws/screw_part.h"

#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

namespace {

// Turns the text of a part's size table and drawing macro into numbers, and those into lines and
// arcs. The record of the nominal size fills the variables; the macro section of the current view
// computes further ones from them, and its drawing statements look coordinates up by index and
// append elements to the drawn list. The variables link these steps, so the nominal size has to be
// set before readVar, and readVar and a length the macro uses come before readDoit.
constexpr int messageSecondListDiffers = 480;
constexpr double sizeTolerance = 0.00001;
// A record keeps one place less than its arrays hold, as the sizes do.
constexpr int keptNumbers = screwListCapacity - 1;
// Record variables are stored from index 1, so these 98 fill V[1] to V[98]; a record leaves V[0]
// and V[99] as they were.
constexpr int keptVariables = screwVariableCount - 2;
// The span that marks a full circle drawn by an arc about a centre.
constexpr double fullCircleSpan = 7.0;

// A word as a number the way the C conversions read it: the number at its beginning, 0 when it
// begins with none. Infinities and NaN read as 0, so that no macro value is unbounded.
double realOf(std::string_view word)
{
    // strtod needs a terminated string, and a word cut from a line has no terminator of its own.
    const std::string text(word);
    const double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

int intOf(std::string_view word)
{
    const std::string text(word);
    // long is wider than int on some platforms; the clamp turns 99999999999 into INT_MAX instead
    // of a wrapped number that could pass as a valid index.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// The numbers of a line, at most capacity of them, into out; answers how many were taken.
int readNumbers(std::string_view line, double *out, int capacity)
{
    int count = 0;
    for (std::string_view word : blankSeparatedWords(line)) {
        if (count == capacity)
            break;
        out[count++] = realOf(word);
    }
    return count;
}

bool beginsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// A line of the file; false at its end.
bool nextLine(C_instream &in, C_string &line)
{
    return in.readLine(line, 0) != 0;
}

std::string_view viewOf(const C_string &line)
{
    return line.c_str() ? std::string_view(line.c_str()) : std::string_view();
}

// The integer words after the statement's letter; false when fewer than count.
bool statementIntegers(std::string_view statement, int count, std::vector<int> &out)
{
    // The first character is cut off unseen, so "L 1 2" and "L1 2" read alike. The statement must
    // not be empty, since substr(1) then throws; readDoit sends empty lines to its default case.
    const std::vector<std::string_view> words = blankSeparatedWords(statement.substr(1));
    if (static_cast<int>(words.size()) < count)
        return false;
    for (int i = 0; i < count; ++i)
        out.push_back(intOf(words[i]));
    return true;
}

// The centre of the circle through three points; false when they lie on one line.
bool circleCentre(const C_point &a, const C_point &b, const C_point &c, C_point &centre)
{
    // d is four times the signed area of the triangle, zero for points on a line. For (1,0),
    // (0,1), (-1,0) it is 4 and both numerators cancel to 0, giving the centre (0,0). The limit
    // below is absolute and applies to coordinates at drawing size.
    const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (std::fabs(d) < 1e-12)
        return false;
    const double a2 = a.dot(a), b2 = b.dot(b), c2 = c.dot(c);
    centre.set((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
               (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d);
    return std::isfinite(centre.x) && std::isfinite(centre.y);
}

struct C_label_row
{
    const char *key;
    const char *label;
};

// catalogueName takes the first row whose key begins the part's name, so a key that extends
// another key has to stand before it.
constexpr C_label_row labelRows[] = {
    {"schraubeDIN125", "Scheibe DIN 125"},
    {"schraubeDIN127", "Federring DIN 127"},
    {"schraubeDIN555", "Sechskantmutter DIN 555"},
    {"schraubeDIN601", "Sechskantschraube DIN 601"},
    {"schraubeDIN7991", "Senkschraube DIN 7991"},
    {"schraubeDIN912", "Zylinderschraube DIN 912"},
    {"schraubeDIN931", "Sechskantschraube DIN 931"},
    {"schraubeDIN933", "Sechskantschraube DIN 933"},
    // The parts of the library that the installation brings.
    {"schraubeISO4762", "Zylinderschraube ISO 4762"},
    {"schraubeISO4014", "Sechskantschraube ISO 4014"},
    {"schraubeISO4017", "Sechskantschraube ISO 4017"},
    {"schraubeISO4032", "Sechskantmutter ISO 4032"},
    {"schraubeISO7089", "Scheibe ISO 7089"},
    {"schraubeSackloch", "Gewindesackloch"},
    {"schraubeISO10642", "Senkschraube ISO 10642"},
    {"schraubeISO4016", "Sechskantschraube ISO 4016"},
    {"schraubeISO4034", "Sechskantmutter ISO 4034"},
};

// The values a computation can name; a name may be shortened to any beginning.
enum class T_named { length, threadCheck, threadLength, clampLength, coreHoleDepth, threadDepth,
                     operation };

struct C_named_row
{
    const char *name;
    T_named value;
};

// The first row that fits a shortened word wins, so the order decides ambiguous ones: "GEWINDE" is
// GEWINDECHECK and "K" is KLEMMLAENGE, while thread length and thread depth need at least
// "GEWINDEL" and "GEWINDET".
constexpr C_named_row namedRows[] = {
    {"LAENGE", T_named::length},
    {"GEWINDECHECK", T_named::threadCheck},
    {"GEWINDELAENGE", T_named::threadLength},
    {"KLEMMLAENGE", T_named::clampLength},
    {"KERNLOCHTIEFE", T_named::coreHoleDepth},
    {"GEWINDETIEFE", T_named::threadDepth},
    {"OPERATION", T_named::operation},
};

enum class T_operator { difference, atMostAbs, atLeastAbs, sum, assign, add, subtract,
                        threadLength };

struct C_operator_row
{
    const char *word;
    T_operator op;
    int operands; // the integers after the operator it needs; -1 for any number
};

// Here the statement's word must begin with the operator, the reverse of the names above. No
// operator is the beginning of another, so the order of the rows does not matter as long as that
// holds.
constexpr C_operator_row operatorRows[] = {
    {"%", T_operator::difference, 1},   {"ABS>", T_operator::atMostAbs, 1},
    {"<ABS", T_operator::atLeastAbs, 1}, {"&", T_operator::sum, 1},
    {"=", T_operator::assign, -1},      {"+", T_operator::add, -1},
    {"-", T_operator::subtract, -1},    {"><", T_operator::threadLength, 2},
};

} // namespace

C_screw_part::C_screw_part() : name("") {}

C_screw_part::~C_screw_part()
{
    discardAll();
}

std::unique_ptr<C_instream> C_screw_part::openFile(const char *extension) const
{
    const C_string path = filePath(extension);
    if (path.length() == 0)
        return nullptr;
    int status = -1;
    auto in = std::make_unique<C_instream>(path.c_str(), status);
    return status == 0 ? std::move(in) : nullptr;
}

// Only a plain name reaches a file: one with a folder part could read outside the library.
C_string C_screw_part::filePath(const char *extension) const
{
    const std::string_view plain = viewOf(name);
    // Slashes, colons and blanks are outside the accepted set, and the test of the first character
    // refuses "..", which the set alone would let through. A refused name gives the empty path,
    // which openFile answers with null, as for a file that cannot be opened.
    const bool safe = !plain.empty() && plain.front() != '.' &&
                      plain.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                              "0123456789_.-") == std::string_view::npos;
    if (!safe)
        return C_string("");
    return expandPath("$lib/screw") + "/" + name + extension;
}

short C_screw_part::readSizeList(short mode)
{
    sizeCount = 0;
    const std::unique_ptr<C_instream> file = openFile(".var");
    if (!file)
        return -1;
    C_instream &in = *file;
    C_string line;
    if (nextLine(in, line))
        sizeCount = readNumbers(viewOf(line), sizes.data(), keptNumbers);
    if (mode == boltRecord) {
        int secondCount = 0;
        if (nextLine(in, line))
            secondCount = readNumbers(viewOf(line), secondList.data(), keptNumbers);
        if (secondCount != sizeCount) {
            C_message(messageSecondListDiffers).show();
            return -1;
        }
    }
    return 1;
}

short C_screw_part::readVar()
{
    const std::unique_ptr<C_instream> file = openFile(".var");
    if (!file)
        return -1;
    C_instream &in = *file;
    C_string line;
    // The two size-list lines are passed over. After them a record is three lines: the key, the
    // pitch with the values, and the variables.
    if (!nextLine(in, line) || !nextLine(in, line))
        return -1;
    int values = 0;
    int variablesRead = 0;
    while (nextLine(in, line)) {
        const std::vector<std::string_view> words = blankSeparatedWords(viewOf(line));
        if (words.empty())
            return -3;
        const double key = realOf(words.front());
        if (std::fabs(key - nominalSize) >= sizeTolerance) {
            if (!nextLine(in, line) || !nextLine(in, line))
                return -3;
            continue;
        }
        // The loop does not stop at a match, so of several records with the same key the last one
        // stands.
        recordKey = key;
        if (!nextLine(in, line))
            return -2;
        double numbers[screwListCapacity];
        const int count = readNumbers(viewOf(line), numbers, screwListCapacity);
        if (count > 0 && std::fabs(numbers[0]) >= sizeTolerance)
            pitch = numbers[0];
        // The first number is the pitch, so 50 numbers leave 49 values. An empty line gives a
        // count of 0, and max keeps that from becoming a copy of -1 numbers.
        values = std::max(0, count - 1);
        std::copy(numbers + 1, numbers + 1 + values, recordValues.begin());
        if (!nextLine(in, line))
            return -2;
        variablesRead = readNumbers(viewOf(line), variables.data() + 1, keptVariables);
    }
    // Without a matching record both counts become 0, while the values, variables and pitch read
    // earlier remain.
    recordValueCount = values;
    variableCount = variablesRead;
    return 1;
}

short C_screw_part::readDoit()
{
    const std::unique_ptr<C_instream> file = openFile(".doit");
    if (!file)
        return -1;
    C_instream &in = *file;
    const C_string view = screwJoint().getView();
    C_string line;
    for (;;) {
        if (!nextLine(in, line))
            return 0;
        if (beginsWith(viewOf(line), viewOf(view)))
            break;
    }
    while (nextLine(in, line)) {
        if (beginsWith(viewOf(line), "DECLARE")) {
            for (;;) {
                if (!nextLine(in, line))
                    return -1;
                if (beginsWith(viewOf(line), "END_DECLARE"))
                    break;
                // Computations run in file order, so a later one can use the result of an earlier
                // one. On failure, elements already drawn stay in the drawn list until discardAll
                // deletes them.
                if (compute(viewOf(line)) != 0)
                    return -1;
            }
            // The line after END_DECLARE is handled in this same pass as a statement or ENDE. A
            // second DECLARE directly there reaches the switch and gives -1; it has to follow a
            // drawing statement.
            if (!nextLine(in, line))
                return -1;
        }
        const std::string_view text = viewOf(line);
        if (beginsWith(text, "ENDE"))
            return 0;
        switch (text.empty() ? '\0' : text.front()) {
        case 'K':
        case 'k':
            drawArc3(text);
            break;
        case 'L':
        case 'l':
            drawLine(text);
            break;
        case 'M':
        case 'm':
            drawArc(text);
            break;
        default:
            return -1;
        }
    }
    return 0;
}

short C_screw_part::getValue(int i, double &out) const
{
    if (i <= -screwVariableCount || i >= screwVariableCount)
        return -1;
    out = i < 0 ? -variables[-i] : variables[i];
    return 0;
}

bool C_screw_part::namedValue(std::string_view word, double &out) const
{
    const double *parameters = screwJoint().getParameters();
    for (const C_named_row &row : namedRows) {
        if (!beginsWith(row.name, word))
            continue;
        switch (row.value) {
        case T_named::length: out = length; break;
        case T_named::clampLength: out = parameters[3]; break;
        case T_named::coreHoleDepth: out = parameters[1]; break;
        case T_named::threadDepth: out = parameters[2]; break;
        // The remaining names are accepted but read as 0, so "5 OPERATION 3 +" copies V[3] to
        // V[5].
        default: out = 0.0; break;
        }
        return true;
    }
    return false;
}

// With length 60, V[3] = 8 and V[4] = 2, "5 LAENGE 3 - 4" sets V[5] to 60 - 8 - 2 = 50. A refused
// statement leaves the variables unchanged, because the checks come before the write.
short C_screw_part::compute(std::string_view statement)
{
    const std::vector<std::string_view> words = blankSeparatedWords(statement);
    if (words.size() < 2)
        return -1;
    if (words.size() < 3)
        return -2;
    if (words.size() < 4)
        return -3;
    const int target = intOf(words[0]);
    const int a = intOf(words[2]);
    const int n = static_cast<int>(std::min<size_t>(words.size() - 4, 3));
    int operand[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i)
        operand[i] = intOf(words[4 + i]);
    double named = 0.0;
    if (!namedValue(words[1], named))
        return -1;
    const C_operator_row *row = nullptr;
    for (const C_operator_row &candidate : operatorRows)
        if (beginsWith(words[3], candidate.word)) {
            row = &candidate;
            break;
        }
    if (!row || (row->operands >= 0 && row->operands != n))
        return -1;
    // Must come before std::abs below, which overflows for the INT_MIN that intOf can return.
    if (target <= -screwVariableCount || target >= screwVariableCount)
        return -1;
    double &result = variables[std::abs(target)];
    double va = 0.0, vb = 0.0;
    // A is looked up for "=" too, which needs an index in range although it ignores the value.
    // Operands are copied, so the target may also be an operand.
    if (getValue(a, va) != 0)
        return -1;
    // B counts for "-" when exactly one operand follows and it is not 0; otherwise the subtraction
    // is NAME - A. Operands after "=" and "+" are ignored.
    const bool usesB = row->op != T_operator::assign && row->op != T_operator::add &&
                       (row->op != T_operator::subtract || (n == 1 && operand[0] != 0));
    if (usesB && getValue(operand[0], vb) != 0)
        return -1;
    switch (row->op) {
    case T_operator::difference: result = va - vb; break;
    // The bound is |A|, but the replacement is B: with V[T] = 40, A = 30 and B = 25 the result is
    // 25, while V[T] = 28 stays. The next case mirrors this for values below |A|.
    case T_operator::atMostAbs:
        if (result > std::fabs(va))
            result = vb;
        break;
    case T_operator::atLeastAbs:
        if (result < std::fabs(va))
            result = vb;
        break;
    case T_operator::sum: result = va + vb; break;
    case T_operator::assign: result = named; break;
    case T_operator::add: result = named + va; break;
    case T_operator::subtract: result = named - va - (usesB ? vb : 0.0); break;
    case T_operator::threadLength: return threadLengthRule(std::abs(target), a, operand[0], operand[1]);
    }
    if (!std::isfinite(result))
        result = 0.0;
    return 0;
}

// The thread length of the bolt by its length, as the standards of partly threaded bolts range
// it: up to 125, up to 200 or under 99999 millimetres take the values of a, b or c. A thread
// reaching over nine tenths of the bolt ends three pitches short of the head.
short C_screw_part::threadLengthRule(int target, int a, int b, int c)
{
    double va = 0.0, vb = 0.0, vc = 0.0;
    if (getValue(a, va) != 0 || getValue(b, vb) != 0 || getValue(c, vc) != 0)
        return -1;
    double &result = variables[target];
    // A length outside these ranges, negative or from 99999 up, keeps the number V[target] already
    // had, and the test below is applied to that.
    if (length >= 0.0 && length <= 125.0)
        result = va;
    else if (length > 125.0 && length <= 200.0)
        result = vb;
    else if (length > 200.0 && length < 99999.0)
        result = vc;
    // For a 50 mm bolt with pitch 1.75 the limit is 45: a value of 46 gives 50 - 5.25 = 44.75,
    // while 40 stays. The outcome goes both to the variable and to threadLength.
    if (result > 0.9 * length) {
        threadLength = length - 3.0 * pitch;
        result = threadLength;
    } else {
        threadLength = result;
    }
    return 0;
}

bool C_screw_part::pointOf(int xIndex, int yIndex, C_point &out) const
{
    double x = 0.0, y = 0.0;
    if (getValue(xIndex, x) != 0 || getValue(yIndex, y) != 0)
        return false;
    // Variables are millimetres of the part; at scale 1:2 a value of 30 becomes 15 in the drawing.
    const double n = screwDrawingScale();
    out.set(x / n, y / n);
    return std::isfinite(out.x) && std::isfinite(out.y);
}

void C_screw_part::addDrawn(C_geometric *element, int pen, int lineType)
{
    element->assignPen(pen & 0xff);
    element->assignLineType(lineType & 0xff);
    drawn.push_back(element);
}

short C_screw_part::drawLine(std::string_view statement)
{
    std::vector<int> w;
    if (!statementIntegers(statement, 6, w))
        return -1;
    C_point p1, p2;
    if (!pointOf(w[0], w[1], p1) || !pointOf(w[2], w[3], p2))
        return -1;
    // The last two words are the pen and line type themselves, not variable indices like the four
    // before them. The element is created after both points have passed, so an early return leaves
    // nothing to delete.
    addDrawn(new CLINE(p1, p2), w[4], w[5]);
    return 0;
}

short C_screw_part::drawArc3(std::string_view statement)
{
    std::vector<int> w;
    if (!statementIntegers(statement, 8, w))
        return -1;
    C_point p1, p2, p3, centre;
    if (!pointOf(w[0], w[1], p1) || !pointOf(w[2], w[3], p2) || !pointOf(w[4], w[5], p3))
        return -1;
    if (!circleCentre(p1, p2, p3, centre))
        return -2;
    const double radius = centre.distance(p1);
    if (!std::isfinite(radius))
        return -2;
    const double start = lineAngle(centre, p1);
    const double span = lineAngle(centre, p3) - start;
    addDrawn(new CARC(C_arc_geometry(centre, radius, start, span)), w[6], w[7]);
    return 0;
}

short C_screw_part::drawArc(std::string_view statement)
{
    std::vector<int> w;
    if (!statementIntegers(statement, 8, w))
        return -1;
    C_point p1, p2, centre;
    if (!pointOf(w[0], w[1], p1) || !pointOf(w[2], w[3], p2) || !pointOf(w[4], w[5], centre))
        return -1;
    // Points far apart can lie further from each other than a number reaches.
    const double radius = centre.distance(p1);
    if (!std::isfinite(radius))
        return -2;
    double start = 0.0;
    double span = fullCircleSpan;
    // Equal end points would give a span of 0; the preset 7.0, more than a full turn of about
    // 6.283, stands for the whole circle instead.
    if (!(p1 == p2)) {
        start = lineAngle(centre, p1);
        // The end point supplies a direction only, since the radius comes from p1. A negative
        // difference gains a full turn, so going from 270 to 90 degrees gives a span of 180 and
        // not -180.
        span = lineAngle(centre, p2) - start;
        if (span < 0.0)
            span += 2.0 * std::numbers::pi;
    }
    addDrawn(new CARC(C_arc_geometry(centre, radius, start, span)), w[6], w[7]);
    return 0;
}

C_string C_screw_part::catalogueName() const
{
    const std::string_view text = viewOf(name);
    for (const C_label_row &row : labelRows)
        if (beginsWith(text, row.key))
            return C_string(row.label);
    return name;
}

/*
 * Turns HP-GL text into calls on a plot sink. The reader scans for two-letter commands and hands
 * each to a handler, which must consume its own parameters so that the scan goes on at the next
 * command. Pen state, position, label style, shading and the polygon live in the reader and carry
 * over between pieces, so the order of commands matters. The piecewise front end cuts its input at
 * line feeds and keeps the unfinished tail; finish must be called last, or that tail is not read.
 */
#include "exchange/hpgl_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// No position leaves this range, whatever the moves add up to: a hostile or broken plot can make
// the page huge but never infinite.
constexpr double farthest = 1e9;

// Infinity and NaN become 0, as clamping alone would let NaN through. So 5e12 gives 1e9, but
// 5e400, whose power of ten overflows to infinity, gives 0.
double bounded(double v)
{
    return std::isfinite(v) ? std::clamp(v, -farthest, farthest) : 0.0;
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The table spares ordinary coordinates the call of pow. Its index is shifted by 8, so -4 reads
// small[4], which is 1e-4.
double powerOfTen(int exponent)
{
    static constexpr double small[] = {1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1.0,
                                       1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8};
    if (exponent >= -8 && exponent <= 8)
        return small[exponent + 8];
    return std::pow(10.0, exponent);
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// Reads the plot piece by piece; what a command sets stays for the next piece.
class C_hpgl_reader
{
public:
    explicit C_hpgl_reader(C_plot_sink &sink) : sink(sink) {}

    // A letter without a second one behind it is passed over like a separator. Each turn moves at
    // forward, which ends the loop. The view is used only during the call.
    void read(std::string_view piece)
    {
        text = piece;
        at = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '\x1b') {
                skipEscape();
            } else if (isLetter(c) && at + 1 < text.size() && isLetter(text[at + 1])) {
                const char first = upper(c);
                const char second = upper(text[at + 1]);
                at += 2;
                command(first, second);
            } else {
                ++at;
            }
        }
    }

private:
    // The device's escape sequences (handshake and configuration) end with ':'.
    void skipEscape()
    {
        // Without a ':' the rest of the piece counts as the escape sequence.
        const size_t colon = text.find(':', at);
        at = colon == std::string_view::npos ? text.size() : colon + 1;
    }

    // A letter or an escape also ends a command and is left in place for read, so "PU10,20PD30,40"
    // works without a ';' between.
    void skipToTerminator()
    {
        while (at < text.size() && text[at] != ';' && !isLetter(text[at]) && text[at] != '\x1b')
            ++at;
        if (at < text.size() && text[at] == ';')
            ++at;
    }

    // The next number of the parameter list; false at the list's end (';', a letter, the end).
    // The devices write plain decimals, and now and then an exponent for a far move.
    bool number(double &value)
    {
        while (at < text.size() && (text[at] == ',' || text[at] == ' ' || text[at] == '\n' ||
                                    text[at] == '\r' || text[at] == '\t'))
            ++at;
        const size_t start = at;
        bool negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            negative = text[at++] == '-';
        // Up to 18 significant digits are kept; further ones only move the decimal point.
        uint64_t digits = 0;
        int kept = 0;
        int scale = 0;
        bool fraction = false;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (isDigit(c)) {
                // Eighteen digits fit into uint64_t, so the accumulation cannot overflow.
                if (kept < 18) {
                    digits = digits * 10 + static_cast<uint64_t>(c - '0');
                    // Leading zeros do not count as kept, yet those after the point still shift
                    // the scale: "0.0025" ends with digits 25 and scale -4, "12.5" with 125 and
                    // -1.
                    kept += digits != 0;
                    scale -= fraction;
                } else {
                    scale += !fraction;
                }
            } else if (c == '.' && !fraction) {
                fraction = true;
            } else {
                break;
            }
        }
        // A lone sign or point has moved at and counts as the number 0. True thus means that at
        // least one character was consumed, which lets the loops over number end.
        if (at == start)
            return false;
        // An E is an exponent only with a digit behind it, after an optional sign. Otherwise at
        // stays on it, so that in "PU10,20ES" the ES is read as the next command.
        if (at + 1 < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            size_t exponentAt = at + 1;
            const bool exponentNegative = text[exponentAt] == '-';
            if (text[exponentAt] == '+' || text[exponentAt] == '-')
                ++exponentAt;
            if (exponentAt < text.size() && isDigit(text[exponentAt])) {
                // The cap at 1000 keeps a long exponent from overflowing int.
                int exponent = 0;
                for (at = exponentAt; at < text.size() && isDigit(text[at]); ++at)
                    exponent = std::min(exponent * 10 + (text[at] - '0'), 1000);
                scale += exponentNegative ? -exponent : exponent;
            }
        }
        const double magnitude = static_cast<double>(digits) * powerOfTen(scale);
        value = bounded(negative ? -magnitude : magnitude);
        return true;
    }

    // Up to count numbers; the rest keep their values. Answers how many were read.
    int numbers(double *values, int count)
    {
        // Surplus numbers are read too, so that at gets past them; only the answer is cut to
        // count.
        int read = 0;
        double value = 0.0;
        while (number(value)) {
            if (read < count)
                values[read] = value;
            ++read;
        }
        skipToTerminator();
        return std::min(read, count);
    }

    void command(char first, char second)
    {
        // The two upper-case letters are packed into one key, 0x5055 for PU.
        switch (first << 8 | second) {
        case 'P' << 8 | 'U':
            penMoves(false);
            return;
        case 'P' << 8 | 'D':
            penMoves(true);
            return;
        case 'P' << 8 | 'A':
            // The mode is set first because PA and PR can carry coordinates of their own, which
            // move with the pen as it was last left.
            relative = false;
            penMoves(penDown);
            return;
        case 'P' << 8 | 'R':
            relative = true;
            penMoves(penDown);
            return;
        case 'I' << 8 | 'N':
            relative = false;
            skipToTerminator();
            return;
        case 'P' << 8 | 'S':
            pageSize();
            return;
        case 'S' << 8 | 'P': {
            // A bare SP selects pen 0, and so does a negative number.
            double pen = 0.0;
            numbers(&pen, 1);
            sink.selectPen(static_cast<int>(std::clamp(pen, 0.0, 1e6)));
            return;
        }
        case 'P' << 8 | 'C':
            penColour();
            return;
        case 'P' << 8 | 'W':
            penWidth();
            return;
        case 'C' << 8 | 'I':
            circle();
            return;
        case 'D' << 8 | 'T':
            labelTerminator();
            return;
        case 'L' << 8 | 'B':
            label();
            return;
        case 'S' << 8 | 'I':
            numbers(&style.width, 2);
            return;
        case 'D' << 8 | 'I':
            numbers(&style.run, 2);
            return;
        case 'S' << 8 | 'L':
            // The reset lets SL without a number take the slant off; SI and DI have none and keep
            // their old values.
            style.slant = 0.0;
            numbers(&style.slant, 1);
            return;
        case 'E' << 8 | 'S':
            style.extraSpace = 0.0;
            numbers(&style.extraSpace, 1);
            return;
        case 'F' << 8 | 'T':
            fillType();
            return;
        case 'P' << 8 | 'M':
            polygonMode();
            return;
        case 'F' << 8 | 'P':
            skipToTerminator();
            // The polygon is kept after the fill, so another FP fills it again with the shading
            // then in force.
            if (!polygon.empty())
                sink.fillPolygon(polygon, shading);
            return;
        default:
            skipToTerminator();
            return;
        }
    }

    void penMoves(bool down)
    {
        // Set even without coordinates: "PD;PA100,200;" draws, as PA takes over the lowered pen. A
        // last coordinate without its partner is dropped.
        penDown = down;
        double xy[2];
        while (number(xy[0])) {
            if (!number(xy[1]))
                break;
            // Each relative pair starts from the one before: from (0,0), "PR10,0,0,5" reaches
            // (10,0) and then (10,5). The sums need bounding again, as only the single numbers
            // were bounded.
            position = relative ? C_plot_point{bounded(position.x + xy[0]),
                                               bounded(position.y + xy[1])}
                                : C_plot_point{xy[0], xy[1]};
            // In polygon mode points are collected with the pen up or down, and no move or stroke
            // reaches the sink.
            if (inPolygon)
                polygon.push_back(position);
            else if (down)
                sink.lineTo(position);
            else
                sink.moveTo(position);
        }
        skipToTerminator();
    }

    void pageSize()
    {
        double size[2] = {0.0, 0.0};
        if (numbers(size, 2) == 2)
            sink.pageSize(std::fabs(size[0]), std::fabs(size[1]));
    }

    void penColour()
    {
        double values[4] = {0.0, 0.0, 0.0, 0.0};
        if (numbers(values, 4) == 4)
            sink.penColour(static_cast<int>(std::clamp(values[0], 0.0, 1e6)), values[1],
                           values[2], values[3]);
    }

    void penWidth()
    {
        double values[2] = {0.0, 0.0};
        const int count = numbers(values, 2);
        // The width comes first in the command and the pen second: "PW0.35,2" sets pen 2, while
        // "PW0.35" passes pen 0.
        if (count >= 1)
            sink.penWidth(count == 2 ? static_cast<int>(std::clamp(values[1], 0.0, 1e6)) : 0,
                          std::fabs(values[0]));
    }

    void circle()
    {
        double values[2] = {0.0, 0.0};
        if (numbers(values, 2) >= 1)
            sink.circle(position, std::fabs(values[0]));
    }

    // DT: the character that ends a label; an optional ';' follows it.
    void labelTerminator()
    {
        // Taken as a raw character, since the number reader would skip a space or line feed as a
        // separator.
        if (at < text.size() && text[at] != ';')
            terminator = text[at++];
        if (at < text.size() && text[at] == ';')
            ++at;
    }

    // LB: the text up to the terminator; carriage returns and line feeds take the pen back to
    // where the label began, which is where it stays.
    void label()
    {
        // Only the terminator ends the text, so a ';' inside it is kept. Without a terminator the
        // label runs to the end of the piece.
        const size_t end = text.find(terminator, at);
        std::string_view body = text.substr(at, end == std::string_view::npos ? end : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (at < text.size() && text[at] == ';')
            ++at;
        std::string cleaned;
        for (char c : body)
            if (c != '\r' && c != '\n')
                cleaned += c;
        sink.label(position, cleaned, style);
    }

    void fillType()
    {
        // Only type 10 is shaded: "FT10,40" gives 40, "FT10" gives 100, and other types are solid.
        double values[2] = {1.0, 100.0};
        numbers(values, 2);
        shading = values[0] == 10.0 ? std::clamp(values[1], 0.0, 100.0) : 100.0;
    }

    // PM0 starts a polygon at the pen's position, PM1 closes a sub-polygon, PM2 closes the
    // polygon and ends the mode.
    void polygonMode()
    {
        double mode = 0.0;
        numbers(&mode, 1);
        // A bare PM counts as PM0 and discards the previous polygon.
        if (mode == 0.0) {
            polygon.assign(1, position);
            inPolygon = true;
        } else if (mode == 2.0) {
            inPolygon = false;
        }
    }

    std::string_view text;
    C_plot_sink &sink;
    size_t at = 0;
    C_plot_point position;
    bool relative = false;
    bool penDown = false;
    char terminator = '\x03';
    C_label_style style;
    bool inPolygon = false;
    std::vector<C_plot_point> polygon;
    double shading = 100.0;
};

void readHpgl(std::string_view plot, C_plot_sink &sink)
{
    C_hpgl_reader(sink).read(plot);
}

C_hpgl_pieces::C_hpgl_pieces(C_plot_sink &sink) : reader(std::make_unique<C_hpgl_reader>(sink))
{
}

// Defined here because deleting the reader needs its complete type, which the header only
// declares.
C_hpgl_pieces::~C_hpgl_pieces() = default;

// The devices end every command with a line feed: what follows the last one waits for the rest
// of its command.
void C_hpgl_pieces::read(std::string_view piece)
{
    // The waiting command is completed first to keep the order. After "PU10,2", the piece
    // "0;\nPD5" completes "PU10,20;\n", and "PD5" waits in turn.
    if (!rest.empty()) {
        const size_t first = piece.find('\n');
        if (first == std::string_view::npos) {
            rest += piece;
            return;
        }
        rest += piece.substr(0, first + 1);
        reader->read(rest);
        rest.clear();
        piece.remove_prefix(first + 1);
    }
    const size_t last = piece.rfind('\n');
    if (last == std::string_view::npos) {
        rest = piece;
        return;
    }
    reader->read(piece.substr(0, last + 1));
    rest = piece.substr(last + 1);
}

void C_hpgl_pieces::finish()
{
    // The last command may lack its line feed. Clearing the rest keeps a second call from drawing
    // it twice.
    reader->read(rest);
    rest.clear();
}

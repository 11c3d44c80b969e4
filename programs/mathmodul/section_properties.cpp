/*
 * Parses the contour text into lines and arcs, integrates over the regions they enclose and
 * formats the section values as labelled lines. The calls build on one another: readSectionFile
 * fills the C_section_file that computeSection turns into C_section_properties, and
 * writeResultLines prints a selection of these. The integrals run along the edges alone, by
 * Green's theorem, about a point near the contours instead of the drawing's origin; holes are then
 * subtracted and the moments moved to the centroid. The moduli and the reference moment come last,
 * since they need the centroid and its moments. Failures return false with a German sentence in
 * `error`.
 */
#include "section_properties.h"
#include "contour_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double fullTurn = 2.0 * std::numbers::pi;
// Coordinates and radii beyond this are no drawing's: a kilometre-long part in millimetres is
// 1e6, and the moments of 1e12 stay far inside a double.
constexpr double largestNumber = 1e12;
// Pieces meet when their ends lie this close, relative to the contour's size.
constexpr double closingTolerance = 1e-6;

bool isFullCircle(double span)
{
    return std::fabs(span) >= fullTurn;
}

// Angles are in radians, counter-clockwise from +x; the result means something for arcs only, as a
// line's centre and radius are not filled by the reader.
C_point pointAt(const C_edge_piece &arc, double angle)
{
    return {arc.centre.x + arc.radius * std::cos(angle),
            arc.centre.y + arc.radius * std::sin(angle)};
}

double distance(const C_point &a, const C_point &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// ---- reading ----

std::vector<std::string_view> wordsOf(std::string_view line)
{
    // The words are views into the line, so they live only as long as the text being read. Runs of
    // blanks and tabs count as one separator: "L 0  0 10 0" gives five words.
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            break;
        size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The numbers after the line's letter; false unless there are exactly `count`, each finite
// and within the bound.
bool numbersOf(const std::vector<std::string_view> &words, size_t count,
               std::vector<double> &values)
{
    // The line's letter is words[0], hence one word more than numbers. On this refusal `values`
    // still holds what an earlier line left there.
    if (words.size() != count + 1)
        return false;
    values.assign(count, 0.0);
    for (size_t i = 0; i < count; ++i) {
        std::string_view word = words[i + 1];
        // from_chars ignores the locale and stops at the first character it cannot use, so
        // comparing `end` with the word's end refuses "1,5" or "10mm". It does accept "inf" and
        // "nan", which is why finiteness is tested as well.
        auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), values[i]);
        if (status != std::errc() || end != word.data() + word.size() ||
            !std::isfinite(values[i]) || std::fabs(values[i]) > largestNumber)
            return false;
    }
    return true;
}

// A state machine over the lines: `expect` says what may come next, and a contour stays open until
// a line that is no piece closes it. The object keeps references to the caller's file and error
// text, so both must outlive it.
class C_section_reader
{
public:
    C_section_reader(C_section_file &file, std::string &error) : file(file), error(error) {}

    bool read(std::string_view text)
    {
        // Reading stops at the closing brace, and whatever follows it is ignored. Blank lines are
        // skipped but counted, so the line numbers in the messages agree with an editor's.
        size_t at = 0;
        while (at < text.size() && !ended) {
            size_t end = std::min(text.find_first_of("\r\n", at), text.size());
            std::string_view line = text.substr(at, end - at);
            // A CR LF pair ends one line.
            at = text.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
            ++lineNumber;
            const std::vector<std::string_view> words = wordsOf(line);
            if (!words.empty() && !readLine(words))
                return false;
        }
        if (!ended)
            return fail("die Datei endet vor ihrer schliessenden \"}\"");
        if (file.contours.empty())
            return fail("es ist keine Kontur markiert");
        return true;
    }

private:
    // The reader begins at `opening` and never returns there. In `kind` a contour, a reference or
    // one of the single lines may follow; `piece` allows L and A lines too; `reference` allows the
    // R line alone.
    enum class T_expect
    {
        opening,
        kind,
        piece,
        reference
    };

    // Dispatches on the first word. The order matters: the two states that accept a single kind of
    // line are settled first, and L and A count only while a contour is open, so a piece after a
    // B, S or Z line ends in the last refusal.
    bool readLine(const std::vector<std::string_view> &words)
    {
        std::string_view head = words[0];
        if (expect == T_expect::opening)
            return words.size() == 1 && head == "{" ? next(T_expect::kind)
                                                    : fail("die Datei beginnt nicht mit \"{\"");
        if (expect == T_expect::reference)
            return head == "R" ? readReference(words)
                               : fail("nach \"REFERENCE\" fehlt die Zeile \"R\"");
        if (words.size() == 1 && (head == "CONTOUR_+" || head == "CONTOUR_-"))
            return startContour(head == "CONTOUR_-");
        if (words.size() == 1 && head == "REFERENCE")
            return closeContour() && next(T_expect::reference);
        if (head == "L" && expect == T_expect::piece)
            return readLinePiece(words);
        if (head == "A" && expect == T_expect::piece)
            return readArcPiece(words);
        // The two numbers are checked for form and then not kept; the next numbersOf overwrites
        // them.
        if (head == "B" || head == "S")
            return closeContour() &&
                   (numbersOf(words, 2, values) || fail("eine fehlerhafte Zeile der Begrenzung"));
        // The shift, like the other lines that are no pieces, ends the open contour first, so an
        // unclosed contour is reported before a malformed shift.
        if (head == "Z")
            return closeContour() && readShift(words);
        if (words.size() == 1 && head == "}") {
            ended = true;
            return closeContour();
        }
        return fail("eine Zeile an falscher Stelle");
    }

    // Returns true so that a change of state can end a condition chain, as fail does with false.
    bool next(T_expect state)
    {
        expect = state;
        return true;
    }

    // The previous contour is closed before the new one is appended, because closeContour looks at
    // contours.back().
    bool startContour(bool hole)
    {
        if (!closeContour())
            return false;
        file.contours.push_back(C_contour{hole, {}});
        return next(T_expect::piece);
    }

    bool readLinePiece(const std::vector<std::string_view> &words)
    {
        if (!numbersOf(words, 4, values))
            return fail("eine fehlerhafte Linie");
        C_edge_piece piece;
        piece.from = {values[0], values[1]};
        piece.to = {values[2], values[3]};
        file.contours.back().pieces.push_back(piece);
        return true;
    }

    bool readArcPiece(const std::vector<std::string_view> &words)
    {
        if (!numbersOf(words, 5, values))
            return fail("ein fehlerhafter Bogen");
        // A radius of zero or less and a span of zero are refused here, so later code can rely on
        // an arc having a length.
        if (values[2] <= 0.0)
            return fail("ein Bogen ohne Radius");
        if (values[4] == 0.0)
            return fail("ein Bogen mit dem Oeffnungswinkel 0");
        C_edge_piece piece;
        piece.arc = true;
        piece.centre = {values[0], values[1]};
        piece.radius = values[2];
        // Only the start is reduced to less than one turn, keeping its sign: 7 becomes about
        // 0.717. The span keeps its value and its sign, which gives the direction, negative being
        // clockwise.
        piece.start = std::fmod(values[3], fullTurn);
        piece.span = values[4];
        file.contours.back().pieces.push_back(piece);
        return true;
    }

    bool readReference(const std::vector<std::string_view> &words)
    {
        if (!numbersOf(words, 4, values))
            return fail("eine fehlerhafte Bezugslinie");
        // A later reference is the one marked last.
        file.reference = {C_point(values[0], values[1]), C_point(values[2], values[3])};
        return next(T_expect::kind);
    }

    bool readShift(const std::vector<std::string_view> &words)
    {
        if (!numbersOf(words, 2, values))
            return fail("eine fehlerhafte Verschiebung");
        // A later shift replaces an earlier one. It does not move the contours; computeSection
        // subtracts it from the reported centroid.
        file.shift = {values[0], values[1]};
        return true;
    }

    // The contour read last must be closed: each piece ends where the next begins, the last
    // where the first begins.
    bool closeContour()
    {
        // Called before every change away from the pieces; without an open contour it does
        // nothing. The state is reset before the checks, so a contour is checked once. A message
        // from here carries the number of the line that ended the contour, not that of the piece
        // with the gap.
        if (expect != T_expect::piece)
            return true;
        expect = T_expect::kind;
        const std::vector<C_edge_piece> &pieces = file.contours.back().pieces;
        if (pieces.empty())
            return fail("eine Kontur ohne Elemente");
        // The tolerance grows with the largest start coordinate, but the floor of 1 keeps it at
        // 1e-6 or more near the origin. With coordinates up to 200, ends may lie 2e-4 apart.
        double size = 1.0;
        for (const C_edge_piece &piece : pieces) {
            const C_point p = piece.startPoint();
            size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            // The modulo joins the last piece to the first. A single full circle follows itself
            // and passes; a single half circle fails, its ends being a diameter apart.
            const C_edge_piece &following = pieces[(i + 1) % pieces.size()];
            if (distance(pieces[i].endPoint(), following.startPoint()) > closingTolerance * size)
                return fail("eine Kontur, die nicht geschlossen ist");
        }
        return true;
    }

    bool fail(const char *what)
    {
        error = "Zeile " + std::to_string(lineNumber) + " der Konturdatei: " + what;
        return false;
    }

    C_section_file &file;
    std::string &error;
    T_expect expect = T_expect::opening;
    bool ended = false;
    long lineNumber = 0;
    // Shared by the lines' readers and overwritten by the next successful count in numbersOf, so
    // the numbers must be taken out before another line is read.
    std::vector<double> values;
};

// ---- integrals ----

// Integrals over a region: area, first moments (of x, of y) and second moments (of x^2, y^2,
// xy), about the origin of the coordinates they were taken in.
struct C_integrals
{
    double a = 0.0;
    double x = 0.0;
    double y = 0.0;
    double xx = 0.0;
    double yy = 0.0;
    double xy = 0.0;

    // A sign of -1 takes a region away. The same call subtracts an arc's lower limit, turns a
    // clockwise contour round and removes holes.
    void add(const C_integrals &o, double sign)
    {
        a += sign * o.a;
        x += sign * o.x;
        y += sign * o.y;
        xx += sign * o.xx;
        yy += sign * o.yy;
        xy += sign * o.xy;
    }
};

// The boundary integrals of Green's theorem (see arcAntiderivatives) along a straight edge,
// with x = x0 + t dx, y = y0 + t dy for t from 0 to 1.
C_integrals lineIntegrals(const C_point &p, const C_point &q)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    C_integrals in;
    // Single edges mean nothing by themselves; only the sum round a closed contour is a region's
    // integral. For the unit square run counter-clockwise, the edges at x = 1 and y = 1 give a
    // half each and the two through the origin give 0, together the area 1.
    in.a = (p.x * q.y - q.x * p.y) / 2.0;
    in.x = dy * (p.x * p.x + p.x * q.x + q.x * q.x) / 6.0;
    in.y = -dx * (p.y * p.y + p.y * q.y + q.y * q.y) / 6.0;
    in.xx = dy * (p.x + q.x) * (p.x * p.x + q.x * q.x) / 12.0;
    in.yy = -dx * (p.y + q.y) * (p.y * p.y + q.y * q.y) / 12.0;
    // 1/2 dy times the integral of (x0 + t dx)^2 (y0 + t dy) over t.
    in.xy = dy / 2.0 *
            (p.x * p.x * p.y + (p.x * p.x * dy + 2.0 * p.x * dx * p.y) / 2.0 +
             (2.0 * p.x * dx * dy + dx * dx * p.y) / 3.0 + dx * dx * dy / 4.0);
    return in;
}

// The antiderivatives in the arc's angle t of the boundary integrals
// a = 1/2 (x dy - y dx), x = 1/2 x^2 dy, y = -1/2 y^2 dx, xx = 1/3 x^3 dy, yy = -1/3 y^3 dx,
// xy = 1/2 x^2 y dy with x = cx + r cos t, y = cy + r sin t.
C_integrals arcAntiderivatives(const C_point &c, double r, double t)
{
    const double s = std::sin(t);
    const double k = std::cos(t);
    const double s2 = std::sin(2.0 * t);
    const double s4 = std::sin(4.0 * t);
    const double cosSquare = t / 2.0 + s2 / 4.0;   // integral of cos^2
    const double sinSquare = t / 2.0 - s2 / 4.0;   // integral of sin^2
    const double cosCube = s - s * s * s / 3.0;    // integral of cos^3
    const double sinCube = -k + k * k * k / 3.0;   // integral of sin^3
    C_integrals in;
    // The term in t itself does not repeat after a turn, while the sines and cosines do. For a
    // full circle they cancel and r * r * t / 2 leaves pi r^2, about 314.16 for radius 10.
    in.a = 0.5 * (r * c.x * s - r * c.y * k + r * r * t);
    in.x = 0.5 * r * (c.x * c.x * s + 2.0 * c.x * r * cosSquare + r * r * cosCube);
    in.y = 0.5 * r * (-c.y * c.y * k + 2.0 * c.y * r * sinSquare + r * r * sinCube);
    in.xx = r / 3.0 *
            (c.x * c.x * c.x * s + 3.0 * c.x * c.x * r * cosSquare + 3.0 * c.x * r * r * cosCube +
             r * r * r * (3.0 * t / 8.0 + s2 / 4.0 + s4 / 32.0));
    in.yy = r / 3.0 *
            (-c.y * c.y * c.y * k + 3.0 * c.y * c.y * r * sinSquare + 3.0 * c.y * r * r * sinCube +
             r * r * r * (3.0 * t / 8.0 - s2 / 4.0 + s4 / 32.0));
    in.xy = 0.5 * r *
            (c.x * c.x * c.y * s + c.x * c.x * r * s * s / 2.0 + 2.0 * c.x * c.y * r * cosSquare -
             2.0 * c.x * r * r * k * k * k / 3.0 + r * r * c.y * cosCube -
             r * r * r * k * k * k * k / 4.0);
    return in;
}

// Upper limit less lower limit. The end angle must stay start plus sweep and not be reduced by
// full turns, or the terms in t would lose area. A negative sweep gives the negative integral by
// itself.
C_integrals arcIntegrals(const C_edge_piece &arc, const C_point &origin)
{
    const C_point c = arc.centre - origin;
    C_integrals in = arcAntiderivatives(c, arc.radius, arc.start + arc.sweep());
    in.add(arcAntiderivatives(c, arc.radius, arc.start), -1.0);
    return in;
}

C_integrals pieceIntegrals(const C_edge_piece &piece, const C_point &origin)
{
    if (piece.arc)
        return arcIntegrals(piece, origin);
    return lineIntegrals(piece.from - origin, piece.to - origin);
}

// A contour's region, whichever way round its edge runs.
C_integrals contourIntegrals(const C_contour &contour, const C_point &origin)
{
    C_integrals in;
    for (const C_edge_piece &piece : contour.pieces)
        in.add(pieceIntegrals(piece, origin), 1.0);
    // A clockwise edge gives every integral the wrong sign, so all six are turned together;
    // turning the area alone would mirror the centroid. Callers may therefore take the area as not
    // negative and decide by the hole flag alone what to subtract.
    if (in.a < 0.0) {
        C_integrals turned;
        turned.add(in, -1.0);
        return turned;
    }
    return in;
}

double pieceLength(const C_edge_piece &piece)
{
    return piece.arc ? piece.radius * std::fabs(piece.sweep()) : distance(piece.from, piece.to);
}

// ---- extreme fibres ----

bool angleInSweep(const C_edge_piece &arc, double angle)
{
    const double sweep = arc.sweep();
    if (std::fabs(sweep) >= fullTurn)
        return true;
    // Measures the way from the start to the angle in the arc's own direction, brought into one
    // turn. For a start of 0 and a sweep of pi/2, the angle -pi/2 becomes 3 pi/2, which is beyond
    // the sweep.
    double along = std::fmod(sweep > 0 ? angle - arc.start : arc.start - angle, fullTurn);
    if (along < 0.0)
        along += fullTurn;
    return along <= std::fabs(sweep);
}

// The largest distance of the edge from the line through `from` that runs at right angles to
// the unit vector `normal`, on either side.
double farthestFibre(const std::vector<C_contour> &contours, const C_point &from,
                     const C_point &normal)
{
    // The greater distance of the two sides counts: with edges 10 and 20 away the result is 20,
    // which gives the smaller modulus.
    double farthest = 0.0;
    auto reach = [&](const C_point &p) {
        const double across = (p.x - from.x) * normal.x + (p.y - from.y) * normal.y;
        farthest = std::max(farthest, std::fabs(across));
    };
    const double towards = std::atan2(normal.y, normal.x);
    for (const C_contour &contour : contours) {
        for (const C_edge_piece &piece : contour.pieces) {
            reach(piece.startPoint());
            reach(piece.endPoint());
            if (!piece.arc)
                continue;
            // A line is farthest at one of its ends, but an arc can bulge beyond them. Its
            // extremes lie where the radius points along the normal or against it, and count only
            // if the arc passes there.
            for (double angle : {towards, towards + std::numbers::pi})
                if (angleInSweep(piece, angle))
                    reach(pointAt(piece, angle));
        }
    }
    return farthest;
}

double modulus(double moment, double fibre)
{
    // A fibre distance of zero gives 0 instead of a division by zero.
    return fibre > 0.0 ? moment / fibre : 0.0;
}

// The middle of the edge's extent: the integrals are taken about it, so that a section far
// from the origin loses no digits.
C_point middleOf(const std::vector<C_contour> &contours)
{
    // Needs a first contour with a first piece: computeSection refuses an empty list, and the
    // reader a contour without pieces. Bulges of arcs beyond their ends are left out, which does
    // no harm, as the point need only be near.
    C_point low = contours.front().pieces.front().startPoint();
    C_point high = low;
    for (const C_contour &contour : contours)
        for (const C_edge_piece &piece : contour.pieces)
            for (const C_point &p : {piece.startPoint(), piece.endPoint()}) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
    return (low + high) / 2.0;
}

// The moment about an axis through the centroid in the direction of the unit vector u.
double momentAlong(const C_section_properties &p, const C_point &u)
{
    // Along x, u = (1, 0), this is Ix, and along y it is Iy. The minus sign belongs to a product
    // moment taken as the plain integral of x times y.
    return p.ix * u.x * u.x + p.iy * u.y * u.y - 2.0 * p.ixy * u.x * u.y;
}

void computePrincipalAxes(C_section_properties &p)
{
    // Mohr's circle: `mean` is its centre and `radius` its radius, so I1 is never less than I2.
    // With Ix = 2, Iy = 4 and Ixy = 0 the mean is 3, half is -1 and the radius 1; I1 = 4 then lies
    // along y, at pi/2.
    const double mean = (p.ix + p.iy) / 2.0;
    const double half = (p.ix - p.iy) / 2.0;
    const double radius = std::hypot(half, p.ixy);
    p.i1 = mean + radius;
    p.i2 = mean - radius;
    // A section alike in every direction (a circle, a square) has no axis of its own.
    p.angle1 = radius > 1e-12 * std::fabs(mean) ? 0.5 * std::atan2(-p.ixy, half) : 0.0;
    // atan2 gives -pi for a vanishing product moment of either sign: the same axis as pi/2.
    if (p.angle1 <= -std::numbers::pi / 2.0)
        p.angle1 += std::numbers::pi;
}

// The contours are in the drawing's coordinates, so `centre` must be too. The principal axes must
// already be computed, since angle1 and the principal moments are used here.
void computeModuli(const std::vector<C_contour> &contours, const C_point &centre,
                   C_section_properties &p)
{
    // The fibre distance is measured at right angles to the axis of the moment, so Wx takes the
    // normal along y. A rectangle 20 wide and 10 high has Ix = 1666.67 and the fibre 5, hence Wx =
    // 333.33.
    p.wx = modulus(p.ix, farthestFibre(contours, centre, {0.0, 1.0}));
    p.wy = modulus(p.iy, farthestFibre(contours, centre, {1.0, 0.0}));
    const C_point axis1(std::cos(p.angle1), std::sin(p.angle1));
    p.w1 = modulus(p.i1, farthestFibre(contours, centre, {-axis1.y, axis1.x}));
    p.w2 = modulus(p.i2, farthestFibre(contours, centre, axis1));
}

// ---- writing ----

std::string number(double value)
{
    // Fifteen significant digits without trailing zeros, so 3.0 is written as "3".
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string fixed(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double gyrationRadius(double moment, double area)
{
    // Rounding may leave a tiny negative moment, whose root would be NaN. The area must be
    // positive, which computeSection ensures.
    return std::sqrt(std::max(moment, 0.0) / area);
}

// Builds the lines of one task. The moment lines read "<label> (<what>): <symbol>: <value>",
// the moduli "<label><what>: <symbol>: <value> <symbol>: <value>": the program splits them at
// the colons, so <what> holds none.
class C_result_writer
{
public:
    C_result_writer(const C_section_properties &p, const C_result_labels &labels)
        : p(p), labels(labels)
    {
    }

    void perimeter() { add(labels.perimeter + ": " + number(p.perimeter)); }
    void area() { add(labels.area + ": " + number(p.area)); }
    void centroid()
    {
        add(labels.centroid + " xs: " + number(p.centroid.x) + " ys: " + number(p.centroid.y));
        add("CMARKER " + number(p.centroid.x) + " " + number(p.centroid.y));
    }
    void centroidMoments(bool withRadii)
    {
        add(moment(withRadii ? radiusNote("ix", p.ix) : "Schwerpunkt", "Ix", p.ix));
        add(moment(withRadii ? radiusNote("iy", p.iy) : "Schwerpunkt", "Iy", p.iy));
    }
    void productMoment() { add(moment("Schwerpunkt", "Ixy", p.ixy)); }
    void principalMoments()
    {
        // Turns by a right angle towards the side that keeps the result within -90 to 90 degrees:
        // 30 gives -60, and 0 gives 90.
        const double angle2 = p.angle1 > 0.0 ? p.angle1 - std::numbers::pi / 2.0
                                             : p.angle1 + std::numbers::pi / 2.0;
        add(moment("Hauptachse 1 unter " + fixed(degrees(p.angle1)) + " Grad", "I1", p.i1));
        add(moment("Hauptachse 2 unter " + fixed(degrees(angle2)) + " Grad", "I2", p.i2));
    }
    void moduli()
    {
        add(labels.modulus + ": Wx: " + number(p.wx) + " Wy: " + number(p.wy));
        add(labels.modulus + " (Hauptachsen): W1: " + number(p.w1) + " W2: " + number(p.w2));
    }
    void referenceMoment()
    {
        // Valid only with hasReference set, which writeResultLines tests first. The escape \xe4
        // ends at the "g", which is no hexadecimal digit; a letter from a to f there would become
        // part of it.
        add(moment("Bezugslinie, Schwerpunktabstand " + fixed(p.referenceDistance) + " mm, " +
                       "Tr\xe4gheitsradius ir = " +
                       fixed(gyrationRadius(p.iReference, p.area)) + " mm",
                   "Ir", p.iReference));
    }

    std::string lines;

private:
    void add(const std::string &line) { lines += line + "\n"; }
    std::string moment(const std::string &what, const char *symbol, double value) const
    {
        return labels.moment + " (" + what + "): " + symbol + ": " + number(value);
    }
    std::string radiusNote(const char *symbol, double moment) const
    {
        return "Schwerpunkt, Tr\xe4gheitsradius " + std::string(symbol) + " = " +
               fixed(gyrationRadius(moment, p.area)) + " mm";
    }

    // Both are references to the caller's objects, so the writer must not outlive them.
    const C_section_properties &p;
    const C_result_labels &labels;
};

} // namespace

C_point C_edge_piece::startPoint() const
{
    return arc ? pointAt(*this, start) : from;
}

C_point C_edge_piece::endPoint() const
{
    return arc ? pointAt(*this, start + sweep()) : to;
}

// Cuts a span of more than one turn down to one and keeps its direction. Lengths, end points and
// integrals go through here, so a span of 10 counts as one circle and not as 1.6.
double C_edge_piece::sweep() const
{
    if (isFullCircle(span))
        return span > 0 ? fullTurn : -fullTurn;
    return span;
}

C_point C_edge_piece::at(double fraction) const
{
    // The fraction runs from 0 at the start to 1 at the end; on an arc it divides the angle, and
    // so the length, evenly.
    return arc ? pointAt(*this, start + sweep() * fraction) : from + (to - from) * fraction;
}

bool readSectionFile(std::string_view text, C_section_file &file, std::string &error)
{
    // Clears what an earlier reading left. After a failure the file may hold the contours read up
    // to then and is not to be used.
    file = C_section_file();
    return C_section_reader(file, error).read(text);
}

bool computeSection(const C_section_file &file, C_section_properties &p, std::string &error)
{
    p = C_section_properties();
    if (file.contours.empty()) {
        error = "es ist keine Kontur markiert";
        return false;
    }
    // From here to the total, the integrals are relative to `origin`; it has to be added back
    // wherever drawing coordinates are needed.
    const C_point origin = middleOf(file.contours);
    std::vector<C_integrals> regions;
    std::vector<double> areas;
    for (const C_contour &contour : file.contours) {
        regions.push_back(contourIntegrals(contour, origin));
        areas.push_back(regions.back().a);
    }
    // Must come before the sum: adding and subtracting whole regions is right only if the contours
    // do not cross and holes lie in material.
    if (!checkContourLayout(file.contours, areas, error))
        return false;
    C_integrals total;
    double extent = 0.0;
    for (size_t k = 0; k < regions.size(); ++k) {
        // Holes lower the area but add to the perimeter. A 100 by 100 plate with a 20 by 20 hole
        // has the area 9600 and the perimeter 480.
        total.add(regions[k], file.contours[k].hole ? -1.0 : 1.0);
        extent += regions[k].a;
        for (const C_edge_piece &piece : file.contours[k].pieces)
            p.perimeter += pieceLength(piece);
    }
    // Less than a billionth of what the contours enclose is what rounding leaves of nothing.
    if (!(total.a > 1e-9 * extent)) {
        error = "die Loecher nehmen die ganze Flaeche der Aussenkonturen ein";
        return false;
    }
    p.area = total.a;
    const C_point centre(total.x / total.a, total.y / total.a);
    // The parallel axis theorem, from `origin` to the centroid. For a unit square with a corner at
    // `origin`, 1/3 - 1 * 0.5 * 0.5 leaves 1/12. Ix comes from the integral of y^2 and Iy from
    // that of x^2.
    p.ix = total.yy - total.a * centre.y * centre.y;
    p.iy = total.xx - total.a * centre.x * centre.x;
    p.ixy = total.xy - total.a * centre.x * centre.y;
    // What rounding leaves of a product moment that vanishes would show as "-0.000".
    if (std::fabs(p.ixy) < 1e-12 * (p.ix + p.iy))
        p.ixy = 0.0;
    computePrincipalAxes(p);
    computeModuli(file.contours, centre + origin, p);
    // Only the reported centroid is shifted. The moduli and the reference line are worked out in
    // the coordinates of the contours.
    p.centroid = centre + origin - file.shift;
    if (file.reference) {
        const auto &[from, to] = *file.reference;
        const double length = distance(from, to);
        if (!(length > 1e-9)) {
            error = "die Bezugslinie hat keine Laenge";
            return false;
        }
        // With a unit direction, the cross product below is the centroid's distance from the line,
        // extended beyond its two points. A zero length would make the division fail, hence the
        // refusal before it.
        const C_point u = (to - from) / length;
        const C_point c = centre + origin;
        p.hasReference = true;
        p.referenceDistance = std::fabs(u.x * (c.y - from.y) - u.y * (c.x - from.x));
        // The moment about the parallel axis through the centroid, plus area times distance
        // squared.
        p.iReference = momentAlong(p, u) + p.area * p.referenceDistance * p.referenceDistance;
    }
    return true;
}

bool writeResultLines(char task, const C_section_properties &p, const C_result_labels &labels,
                      std::string &lines, std::string &error)
{
    C_result_writer out(p, labels);
    switch (task) {
    case 'f':
        out.perimeter();
        out.area();
        break;
    case 's':
        out.area();
        out.centroid();
        break;
    case 'b':
        out.centroidMoments(false);
        out.productMoment();
        break;
    case 'g':
        out.area();
        out.centroidMoments(true);
        break;
    case 'l':
        out.principalMoments();
        break;
    case 'w':
        out.moduli();
        break;
    case 'r':
        // Task r fails without a reference line, while task a leaves out the reference moment and
        // succeeds.
        if (!p.hasReference) {
            error = "die Aufgabe r braucht eine markierte Bezugslinie";
            return false;
        }
        out.area();
        out.centroid();
        out.referenceMoment();
        break;
    case 'a':
        out.perimeter();
        out.area();
        out.centroid();
        out.centroidMoments(true);
        out.productMoment();
        out.principalMoments();
        out.moduli();
        if (p.hasReference)
            out.referenceMoment();
        break;
    default:
        error = std::string("unbekannte Aufgabe \"") + task + "\"";
        return false;
    }
    // Handed over only on success; after a refusal the caller's `lines` are unchanged.
    lines = out.lines;
    return true;
}

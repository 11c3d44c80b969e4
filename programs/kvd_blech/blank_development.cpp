#include "blank_development.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace {

// More ranges than a shop could want; a longer table is refused.
constexpr std::size_t mostFactorRanges = 1000;
// Pieces meet when their ends lie closer than this (the description holds six decimals).
constexpr double sameEnd = 1e-3;
// A bend's two radii to its ends may differ by this part of the radius.
constexpr double sameRadius = 1e-3;
// Neighbouring pieces whose directions differ by more than this meet at a corner (radians).
constexpr double tangentTolerance = 1e-2;

double distance(const C_blank_point &a, const C_blank_point &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

double angleOf(const C_blank_point &from, const C_blank_point &to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

// A piece as the chain sees it: the direction in which it leaves its start and arrives at its
// end, and the length of a straight leg or the radius and turn of a bend.
struct C_segment
{
    double length = 0.0;
    double startDirection = 0.0;
    double endDirection = 0.0;
    bool bend = false;
    double radius = 0.0;
    double turn = 0.0; // the bend angle, positive
    bool turnsLeft = false; // counter-clockwise
    double innerRadius = 0.0;
};

bool lineSegment(const C_blank_piece &piece, C_segment &segment, std::string &error)
{
    segment.length = distance(piece.start, piece.end);
    if (segment.length < sameEnd) {
        error = "eine Linie hat keine L\xe4nge";
        return false;
    }
    segment.startDirection = segment.endDirection = angleOf(piece.start, piece.end);
    return true;
}

bool arcSegment(const C_blank_piece &piece, C_segment &segment, std::string &error)
{
    segment.bend = true;
    segment.radius = distance(piece.centre, piece.start);
    const double radiusToEnd = distance(piece.centre, piece.end);
    if (segment.radius < sameEnd ||
        std::abs(radiusToEnd - segment.radius) > sameRadius * segment.radius) {
        error = "die Enden eines Bogens liegen nicht auf einem Kreis um seinen Mittelpunkt";
        return false;
    }
    if (distance(piece.start, piece.end) < sameEnd) {
        error = "ein Vollkreis ist keine Biegung";
        return false;
    }
    const bool clockwise = piece.kind == C_blank_piece::T_kind::clockwiseArc;
    segment.turnsLeft = !clockwise;
    const double sweep = angleOf(piece.centre, piece.end) - angleOf(piece.centre, piece.start);
    segment.turn = std::fmod(clockwise ? -sweep : sweep, 2.0 * std::numbers::pi);
    if (segment.turn < 0.0)
        segment.turn += 2.0 * std::numbers::pi;
    const double side = clockwise ? -std::numbers::pi / 2.0 : std::numbers::pi / 2.0;
    segment.startDirection = angleOf(piece.centre, piece.start) + side;
    segment.endDirection = angleOf(piece.centre, piece.end) + side;
    return true;
}

// The chain's segments, in order; false when a piece is degenerate or the pieces do not meet
// end to start without a corner.
bool chainSegments(const std::vector<C_blank_piece> &pieces, std::vector<C_segment> &segments,
                   std::string &error)
{
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const C_blank_piece &piece = pieces[i];
        C_segment segment;
        const bool made = piece.kind == C_blank_piece::T_kind::line
                              ? lineSegment(piece, segment, error)
                              : arcSegment(piece, segment, error);
        const std::string which = "St\xfc" "ck " + std::to_string(i + 1) + ": ";
        if (!made) {
            error = which + error;
            return false;
        }
        if (i > 0 && distance(pieces[i - 1].end, piece.start) > sameEnd) {
            error = which + "beginnt nicht, wo das St\xfc" "ck davor endet: eine L\xfc" "cke";
            return false;
        }
        if (i > 0 && std::abs(std::remainder(segment.startDirection - segments.back().endDirection,
                                               2.0 * std::numbers::pi)) >
                         tangentTolerance) {
            error = which + "st\xf6\xdft in einer Ecke an das St\xfc" "ck davor; eine Biegung ist ein Bogen";
            return false;
        }
        segments.push_back(segment);
    }
    return true;
}

} // namespace

double dinBendFactor(double r, double s)
{
    if (r > 5.0 * s)
        return 1.0;
    if (r <= 0.0)
        return 0.0;
    return std::clamp(0.65 + 0.5 * std::log10(r / s), 0.0, 1.0);
}

bool C_bend_factors::read(std::string_view text, std::string &error)
{
    ranges.clear();
    const std::vector<std::string_view> lines = blankLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n].substr(0, lines[n].find('#'));
        const std::vector<std::string_view> words = blankWords(line);
        if (words.empty())
            continue;
        const std::string where = "Zeile " + std::to_string(n + 1) + ": ";
        std::vector<double> numbers;
        for (const std::string_view word : words)
            if (const auto value = blankNumber(word))
                numbers.push_back(*value);
        if (words.size() != 3 || numbers.size() != 3) {
            error = where + "ein Bereich ist \"von bis k\", drei Zahlen";
            return false;
        }
        if (!(numbers[0] < numbers[1]) || numbers[2] < 0.0 || numbers[2] > 1.0) {
            error = where + "der Bereich ist leer oder sein Faktor liegt nicht zwischen 0 und 1";
            return false;
        }
        if (ranges.size() == mostFactorRanges) {
            error = where + "mehr als " + std::to_string(mostFactorRanges) + " Bereiche";
            return false;
        }
        ranges.push_back({numbers[0], numbers[1], numbers[2]});
    }
    return true;
}

double C_bend_factors::factor(double r, double s) const
{
    const double ratio = r / s;
    for (const C_range &range : ranges)
        if (range.from <= ratio && ratio < range.to)
            return range.k;
    return dinBendFactor(r, s);
}

namespace {

// The inner radius of each bend of the chain. The drawn arcs are the sheet's middle, or with outer
// faces one face of the sheet. The material stays on one side of that face along the whole chain,
// inside the first bend: the face is the outer face of each bend that turns as the first one does
// and the inner face of each bend that turns the other way, as in a Z. False, with the reason in
// the error text, when a bend's radius is less than the sheet allows.
bool setInnerRadii(std::vector<C_segment> &segments, const C_blank_contour &contour,
                   std::string &error)
{
    const double s = contour.thickness;
    std::optional<bool> firstTurnsLeft;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        C_segment &bend = segments[i];
        if (!bend.bend)
            continue;
        if (!firstTurnsLeft)
            firstTurnsLeft = bend.turnsLeft;
        const bool outerFace = contour.outerFaces && bend.turnsLeft == *firstTurnsLeft;
        bend.innerRadius = bend.radius - (outerFace ? s : contour.outerFaces ? 0.0 : s / 2.0);
        if (bend.innerRadius < 0.0) {
            error = "St\xfc" "ck " + std::to_string(i + 1) +
                    (outerFace ? ": der Bogen ist die Au\xdf" "enseite der Biegung, sein Radius ist "
                                 "kleiner als die Blechdicke"
                               : ": der Radius der Biegung ist kleiner als die halbe Blechdicke");
            return false;
        }
    }
    return true;
}

// The chain's segments, each bend with its inner radius; false, with the reason, as
// chainSegments and setInnerRadii give it.
bool developedSegments(const std::vector<C_blank_piece> &pieces, const C_blank_contour &contour,
                       std::vector<C_segment> &segments, std::string &error)
{
    return chainSegments(pieces, segments, error) && setInnerRadii(segments, contour, error);
}

// The length of the bend's neutral fibre.
double bendNeutral(const C_segment &bend, double s, const C_bend_factors &factors)
{
    const double r = bend.innerRadius;
    return (r + factors.factor(r, s) * s / 2.0) * bend.turn;
}

// The developed length of a chain of legs and bends, and the distance of each bend's line (the
// middle of its bend zone) from the chain's start.
bool developChain(const std::vector<C_blank_piece> &pieces, const C_blank_contour &contour,
                  const C_bend_factors &factors, C_flat_blank &blank, std::string &error)
{
    std::vector<C_segment> segments;
    if (!developedSegments(pieces, contour, segments, error))
        return false;
    for (const C_segment &segment : segments) {
        if (!segment.bend) {
            blank.length += segment.length;
            continue;
        }
        const double neutral = bendNeutral(segment, contour.thickness, factors);
        blank.bendLines.push_back(blank.length + neutral / 2.0);
        blank.length += neutral;
    }
    return true;
}

C_blank_piece linePiece(const C_blank_point &start, const C_blank_point &end)
{
    C_blank_piece piece;
    piece.start = start;
    piece.end = end;
    return piece;
}

C_blank_point shifted(const C_blank_point &point, const C_blank_point &direction, double by)
{
    return {point.x + direction.x * by, point.y + direction.y * by};
}

// Twice the signed area of the closed chain: positive when it runs counter-clockwise. Each piece
// adds its chord's part of the shoelace sum, an arc also the segment between chord and arc.
double twiceSignedArea(const std::vector<C_blank_piece> &area)
{
    double sum = 0.0;
    for (const C_blank_piece &piece : area) {
        sum += piece.start.x * piece.end.y - piece.end.x * piece.start.y;
        if (piece.kind == C_blank_piece::T_kind::line)
            continue;
        C_segment arc;
        std::string ignored;
        if (!arcSegment(piece, arc, ignored))
            continue;
        const double sweep =
            piece.kind == C_blank_piece::T_kind::clockwiseArc ? -arc.turn : arc.turn;
        sum += arc.radius * arc.radius * (sweep - std::sin(sweep));
    }
    return sum;
}

bool closedArea(const std::vector<C_blank_piece> &area, std::string &error)
{
    if (area.empty()) {
        error = "die Wanne hat keine Fl\xe4" "che";
        return false;
    }
    for (std::size_t i = 0; i < area.size(); ++i) {
        C_segment line;
        if (area[i].kind == C_blank_piece::T_kind::line && !lineSegment(area[i], line, error)) {
            error = "St\xfc" "ck " + std::to_string(i + 1) + " der Fl\xe4" "che: " + error;
            return false;
        }
        if (distance(area[i].end, area[(i + 1) % area.size()].start) > sameEnd) {
            error = "die Fl\xe4" "che ist nicht geschlossen: St\xfc" "ck " + std::to_string(i + 1) +
                    " endet nicht, wo das n\xe4" "chste beginnt";
            return false;
        }
    }
    return true;
}

bool sameLine(const C_blank_piece &a, const C_blank_piece &b)
{
    return (distance(a.start, b.start) <= sameEnd && distance(a.end, b.end) <= sameEnd) ||
           (distance(a.start, b.end) <= sameEnd && distance(a.end, b.start) <= sameEnd);
}

// The area edge that a cut's start piece lies on, or the reason why there is none.
std::optional<std::size_t> cutEdge(const std::vector<C_blank_piece> &area,
                                   const C_blank_piece &start, std::string &error)
{
    if (start.kind != C_blank_piece::T_kind::line) {
        error = "sein Anfangsst\xfc" "ck ist ein Bogen; eine Wand steht auf einer geraden Kante der "
                "Fl\xe4" "che";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < area.size(); ++i)
        if (area[i].kind == C_blank_piece::T_kind::line && sameLine(area[i], start))
            return i;
    error = "sein Anfangsst\xfc" "ck ist keine gerade Kante der Fl\xe4" "che";
    return std::nullopt;
}

// The flap of a wall of developed length and bend lines `wall` over the edge, which runs along
// the area: its three outer sides in place of the edge, the wall's bends as bend lines across it
// at their distances from the edge.
void addFlap(const C_blank_piece &edge, bool counterClockwise, const C_flat_blank &wall,
             C_blank_drawing &drawing)
{
    const double length = distance(edge.start, edge.end);
    const double dx = (edge.end.x - edge.start.x) / length;
    const double dy = (edge.end.y - edge.start.y) / length;
    // Outward lies right of a counter-clockwise area's edges, left of a clockwise one's.
    const C_blank_point outward =
        counterClockwise ? C_blank_point{dy, -dx} : C_blank_point{-dy, dx};
    const C_blank_point outerStart = shifted(edge.start, outward, wall.length);
    const C_blank_point outerEnd = shifted(edge.end, outward, wall.length);
    drawing.outline.push_back(linePiece(edge.start, outerStart));
    drawing.outline.push_back(linePiece(outerStart, outerEnd));
    drawing.outline.push_back(linePiece(outerEnd, edge.end));
    for (const double at : wall.bendLines)
        drawing.bendLines.push_back(
            linePiece(shifted(edge.start, outward, at), shifted(edge.end, outward, at)));
}

// A bend of a correction's profile: where the middle of its arc lies, drawn, from the pattern's
// start, and by how much the developed bend is longer than the drawn arc.
struct C_bend_correction
{
    double drawnMiddle = 0.0;
    double correction = 0.0;
};

bool bendCorrections(const C_blank_contour &contour, const C_bend_factors &factors,
                     std::vector<C_bend_correction> &bends, std::string &error)
{
    std::vector<C_segment> segments;
    if (!developedSegments(contour.pieces, contour, segments, error))
        return false;
    double drawn = 0.0;
    for (const C_segment &segment : segments) {
        if (!segment.bend) {
            drawn += segment.length;
            continue;
        }
        const double neutral = bendNeutral(segment, contour.thickness, factors);
        const double arc = segment.radius * segment.turn;
        bends.push_back({drawn + arc / 2.0, neutral - arc});
        drawn += arc;
    }
    return true;
}

// How far a point of the pattern at x moves: the corrections of the bends it lies beyond.
double correctionAt(double x, double startX, const std::vector<C_bend_correction> &bends)
{
    double shift = 0.0;
    for (const C_bend_correction &bend : bends)
        if (x > startX + bend.drawnMiddle)
            shift += bend.correction;
    return shift;
}

// The lowest and highest y of the pieces: their ends, and where an arc passes the top or the
// bottom of its circle.
std::pair<double, double> heightOf(const std::vector<C_blank_piece> &pieces)
{
    double low = pieces.front().start.y;
    double high = low;
    const auto take = [&](double y) {
        low = std::min(low, y);
        high = std::max(high, y);
    };
    for (const C_blank_piece &piece : pieces) {
        take(piece.start.y);
        take(piece.end.y);
        C_segment arc;
        std::string ignored;
        if (piece.kind == C_blank_piece::T_kind::line || !arcSegment(piece, arc, ignored))
            continue;
        const bool clockwise = piece.kind == C_blank_piece::T_kind::clockwiseArc;
        const double from = angleOf(piece.centre, clockwise ? piece.end : piece.start);
        for (const double at : {std::numbers::pi / 2.0, -std::numbers::pi / 2.0}) {
            double past = std::fmod(at - from, 2.0 * std::numbers::pi);
            if (past < 0.0)
                past += 2.0 * std::numbers::pi;
            if (past <= arc.turn)
                take(piece.centre.y + (at > 0.0 ? arc.radius : -arc.radius));
        }
    }
    return {low, high};
}

} // namespace

bool developStrip(const C_blank_contour &contour, const C_bend_factors &factors,
                  C_flat_blank &blank, std::string &error)
{
    blank = {};
    blank.width = contour.width;
    if (contour.pieces.empty()) {
        error = "der Streifen hat kein St\xfc" "ck";
        return false;
    }
    return developChain(contour.pieces, contour, factors, blank, error);
}

C_blank_drawing stripDrawing(const C_flat_blank &blank)
{
    const double l = blank.length;
    const double b = blank.width;
    C_blank_drawing drawing;
    drawing.outline = {linePiece({0, 0}, {l, 0}), linePiece({l, 0}, {l, b}),
                       linePiece({l, b}, {0, b}), linePiece({0, b}, {0, 0})};
    for (const double x : blank.bendLines)
        drawing.bendLines.push_back(linePiece({x, 0}, {x, b}));
    return drawing;
}

bool developTray(const C_blank_contour &contour, const C_bend_factors &factors,
                 C_blank_drawing &drawing, std::string &error)
{
    drawing = {};
    const std::vector<C_blank_piece> &area = contour.area;
    if (!closedArea(area, error))
        return false;
    std::vector<std::optional<C_flat_blank>> walls(area.size());
    for (std::size_t n = 0; n < contour.cuts.size(); ++n) {
        const std::vector<C_blank_piece> &cut = contour.cuts[n];
        const std::string which = "Schnitt " + std::to_string(n + 1) + ": ";
        if (cut.size() < 2) {
            error = which + "ein Schnitt ist sein Anfangsst\xfc" "ck und das Profil der Wand";
            return false;
        }
        const std::optional<std::size_t> edge = cutEdge(area, cut.front(), error);
        if (edge && walls[*edge])
            error = "auf der Kante seines Anfangsst\xfc" "cks steht schon eine Wand";
        if (!edge || walls[*edge]) {
            error = which + error;
            return false;
        }
        C_flat_blank wall;
        const std::vector<C_blank_piece> profile(cut.begin() + 1, cut.end());
        if (!developChain(profile, contour, factors, wall, error)) {
            error = which + error;
            return false;
        }
        // A wall that folds sharply at the edge bends there; one that begins with its arc has
        // its bend line in the middle of that bend zone already.
        if (profile.front().kind == C_blank_piece::T_kind::line)
            wall.bendLines.insert(wall.bendLines.begin(), 0.0);
        walls[*edge] = wall;
    }
    const bool counterClockwise = twiceSignedArea(area) > 0.0;
    for (std::size_t i = 0; i < area.size(); ++i) {
        if (walls[i])
            addFlap(area[i], counterClockwise, *walls[i], drawing);
        else
            drawing.outline.push_back(area[i]);
    }
    return true;
}

bool developCorrection(const C_blank_contour &contour, const C_bend_factors &factors,
                       C_blank_drawing &drawing, std::string &error)
{
    drawing = {};
    if (contour.area.empty()) {
        error = "die Korrektur hat keinen Zuschnitt";
        return false;
    }
    if (contour.pieces.empty()) {
        error = "die Korrektur hat kein Profil";
        return false;
    }
    std::vector<C_bend_correction> bends;
    if (!bendCorrections(contour, factors, bends, error))
        return false;
    const double startX = contour.start.x;
    for (C_blank_piece piece : contour.area) {
        if (piece.kind == C_blank_piece::T_kind::line) {
            piece.start.x += correctionAt(piece.start.x, startX, bends);
            piece.end.x += correctionAt(piece.end.x, startX, bends);
        } else {
            const double shift = correctionAt(piece.centre.x, startX, bends);
            piece.centre.x += shift;
            piece.start.x += shift;
            piece.end.x += shift;
        }
        drawing.outline.push_back(piece);
    }
    const auto [low, high] = heightOf(drawing.outline);
    double before = 0.0;
    for (const C_bend_correction &bend : bends) {
        const double x = startX + bend.drawnMiddle + before + bend.correction / 2.0;
        drawing.bendLines.push_back(linePiece({x, low}, {x, high}));
        before += bend.correction;
    }
    return true;
}

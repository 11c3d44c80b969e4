#include "blank_development.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
};

bool lineSegment(const C_blank_piece &piece, C_segment &segment, std::string &error)
{
    segment.length = distance(piece.start, piece.end);
    if (segment.length < sameEnd) {
        error = "a line has no length";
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
        error = "an arc's ends do not lie on one circle around its centre";
        return false;
    }
    if (distance(piece.start, piece.end) < sameEnd) {
        error = "a full circle is no bend";
        return false;
    }
    const bool clockwise = piece.kind == C_blank_piece::T_kind::clockwiseArc;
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
        const std::string which = "piece " + std::to_string(i + 1) + ": ";
        if (!made) {
            error = which + error;
            return false;
        }
        if (i > 0 && distance(pieces[i - 1].end, piece.start) > sameEnd) {
            error = which + "does not start where the piece before ends";
            return false;
        }
        if (i > 0 && std::abs(std::remainder(segment.startDirection - segments.back().endDirection,
                                               2.0 * std::numbers::pi)) >
                         tangentTolerance) {
            error = which + "meets the piece before at a corner; a bend is drawn as an arc";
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
        const std::string where = "line " + std::to_string(n + 1) + ": ";
        std::vector<double> numbers;
        for (const std::string_view word : words)
            if (const auto value = blankNumber(word))
                numbers.push_back(*value);
        if (words.size() != 3 || numbers.size() != 3) {
            error = where + "a range is \"from to k\", three numbers";
            return false;
        }
        if (!(numbers[0] < numbers[1]) || numbers[2] < 0.0 || numbers[2] > 1.0) {
            error = where + "the range is empty or its factor lies outside 0 to 1";
            return false;
        }
        if (ranges.size() == mostFactorRanges) {
            error = where + "more than " + std::to_string(mostFactorRanges) + " ranges";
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

bool developStrip(const C_blank_contour &contour, const C_bend_factors &factors,
                  C_flat_blank &blank, std::string &error)
{
    blank = {};
    blank.width = contour.width;
    if (contour.pieces.empty()) {
        error = "the strip has no piece";
        return false;
    }
    std::vector<C_segment> segments;
    if (!chainSegments(contour.pieces, segments, error))
        return false;
    const double s = contour.thickness;
    // The drawn arc is the bend's outer face, or the sheet's middle.
    const double drawnOffset = contour.outerFaces ? s : s / 2.0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const C_segment &segment = segments[i];
        if (!segment.bend) {
            blank.length += segment.length;
            continue;
        }
        const double r = segment.radius - drawnOffset;
        if (r < 0.0) {
            error = "piece " + std::to_string(i + 1) + ": the bend's radius is less than the " +
                    (contour.outerFaces ? "thickness" : "half thickness");
            return false;
        }
        const double neutral = (r + factors.factor(r, s) * s / 2.0) * segment.turn;
        blank.bendLines.push_back(blank.length + neutral / 2.0);
        blank.length += neutral;
    }
    return true;
}

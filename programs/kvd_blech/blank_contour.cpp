/*
 * Turns a line-based text with four header lines into a C_blank_contour, or stops at the first
 * line that does not fit and leaves a German message. The free functions at the end cut the text
 * into lines, lines into words and words into numbers; lines and words are views, so the text must
 * outlive the reading. The header's kind then picks the path: a strip is one plain list of pieces,
 * while a tray or a correction is split into sections. Both paths hand their piece lines to
 * readPiece, which appends to the list it is given.
 */
#include "blank_contour.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Good for one read: it writes straight into the caller's contour and error, and its count of
// pieces is not set back.
class C_contour_reader
{
public:
    C_contour_reader(C_blank_contour &contour, std::string &error) : contour(contour), error(error)
    {
    }

    bool read(std::string_view text)
    {
        // The header is found by position, so an empty line among the first four is not skipped
        // but fails as a missing key.
        const std::vector<std::string_view> lines = blankLines(text);
        if (lines.size() < 4) {
            error = "die Beschreibung endet vor ihren vier Kopfzeilen";
            return false;
        }
        if (!readHeader(lines))
            return false;
        if (contour.art != C_blank_contour::T_art::strip)
            return readSections(lines);
        if (contour.width == 0.0)
            return fail(2, "die Breite eines Streifens ist nicht gr\xf6\xdf" "er als 0");
        // Index n is line n + 1 in messages. Empty lines are skipped but still counted, so the
        // number matches the text.
        for (std::size_t n = 4; n < lines.size(); ++n)
            if (!blankWords(lines[n]).empty() && !readPiece(lines[n], n + 1, contour.pieces))
                return false;
        return true;
    }

private:
    C_blank_contour &contour;
    std::string &error;
    // Counts over all sections together, so the limit holds for the whole description and not for
    // each cut.
    std::size_t piecesRead = 0;

    // "FLAECHE: " and the area's pieces, then "SCHNITT: " before the pieces of each cut of a tray
    // or before a correction's profile; a correction first has "START: x y".
    bool readSections(const std::vector<std::string_view> &lines)
    {
        const bool correction = contour.art == C_blank_contour::T_art::correction;
        std::size_t n = 4;
        if (correction && !readStart(lines, n))
            return false;
        // The list that takes the next pieces; null until "FLAECHE:" has been seen.
        std::vector<C_blank_piece> *section = nullptr;
        for (; n < lines.size(); ++n) {
            const std::vector<std::string_view> words = blankWords(lines[n]);
            if (words.empty())
                continue;
            // blankWords drops the blank after the colon, so the key is compared without it.
            const bool cutLine = words.size() == 1 && words[0] == "SCHNITT:";
            if (words.size() == 1 && words[0] == "FLAECHE:" && section == nullptr) {
                section = &contour.area;
            } else if (cutLine && correction && section == &contour.area) {
                // Only directly out of the area: a second "SCHNITT:" of a correction finds section
                // at the pieces and fails below.
                section = &contour.pieces;
            } else if (cutLine && !correction && section != nullptr) {
                // Growing cuts may move the earlier ones, which is harmless only because section
                // is set to the new element at once.
                section = &contour.cuts.emplace_back();
            } else if (section == nullptr || cutLine) {
                return fail(n + 1, correction ? "eine Korrektur hat \"START: x y\", \"FLAECHE: \" "
                                                "und ein \"SCHNITT: \""
                                              : "eine Wanne beginnt mit \"FLAECHE: \"");
            } else if (!readPiece(lines[n], n + 1, *section)) {
                return false;
            }
        }
        if (section == nullptr)
            return fail(lines.size(), "kein \"FLAECHE: \"");
        return true;
    }

    // "START: x y" on the first line that is not empty; n moves past it.
    bool readStart(const std::vector<std::string_view> &lines, std::size_t &n)
    {
        while (n < lines.size() && blankWords(lines[n]).empty())
            ++n;
        const std::vector<std::string_view> words =
            n < lines.size() ? blankWords(lines[n]) : std::vector<std::string_view>();
        const auto x = words.size() == 3 ? blankNumber(words[1]) : std::nullopt;
        const auto y = words.size() == 3 ? blankNumber(words[2]) : std::nullopt;
        // words is empty when the text ended; that test comes first, so words[0] is not touched
        // then.
        if (words.empty() || words[0] != "START:" || !x || !y)
            return fail(std::min(n + 1, lines.size()), "eine Korrektur ohne \"START: x y\"");
        contour.start = {*x, *y};
        ++n;
        return true;
    }

    // Returns false every time, so that a caller can set the message and give up in one statement.
    bool fail(std::size_t lineNumber, const std::string &what)
    {
        error = "Zeile " + std::to_string(lineNumber) + ": " + what;
        return false;
    }

    // The word after the key of a header line, or nothing when the key is not there.
    static std::optional<std::string_view> headerValue(std::string_view line, std::string_view key)
    {
        const std::vector<std::string_view> words = blankWords(line);
        if (words.size() != 2 || words[0] != key)
            return std::nullopt;
        return words[1];
    }

    // The && chain stops at the first bad line, so its message is not overwritten by a later one.
    bool readHeader(const std::vector<std::string_view> &lines)
    {
        return readLength(lines[0], "DICKE:", contour.thickness, 1) &&
               readLength(lines[1], "BREITE:", contour.width, 2) && readMeasure(lines[2]) &&
               readArt(lines[3]);
    }

    bool readLength(std::string_view line, std::string_view key, double &length, std::size_t n)
    {
        const auto word = headerValue(line, key);
        const auto value = word ? blankNumber(*word) : std::nullopt;
        if (!value)
            return fail(n, "kein \"" + std::string(key) + "\" mit einer Zahl");
        // Only a strip has a width; the other kinds write 0.
        if (*value < 0.0 || (*value == 0.0 && key == "DICKE:"))
            return fail(n, key == "DICKE:" ? "die Dicke ist nicht gr\xf6\xdf" "er als 0"
                                           : "die Breite ist kleiner als 0");
        // Stored only after all checks; a refused value leaves the field as it was.
        length = *value;
        return true;
    }

    bool readMeasure(std::string_view line)
    {
        const auto word = headerValue(line, "MASS:");
        // A missing key gives an empty optional, which equals neither word and so falls through to
        // the failure.
        if (word == "NEUTRAL" || word == "MAXIMAL") {
            contour.outerFaces = word == "MAXIMAL";
            return true;
        }
        return fail(3, "kein \"MASS: NEUTRAL\" oder \"MASS: MAXIMAL\"");
    }

    bool readArt(std::string_view line)
    {
        const auto word = headerValue(line, "ART:");
        if (word == "STREIFEN")
            contour.art = C_blank_contour::T_art::strip;
        else if (word == "WANNE")
            contour.art = C_blank_contour::T_art::tray;
        else if (word == "KORREKTUR")
            contour.art = C_blank_contour::T_art::correction;
        else
            return fail(4, "kein \"ART: \" STREIFEN, WANNE oder KORREKTUR");
        return true;
    }

    // "1 x1 y1 x2 y2" for a line, "2" (clockwise) or "3" and "cx cy sx sy ex ey" for an arc.
    bool readPiece(std::string_view line, std::size_t n, std::vector<C_blank_piece> &pieces)
    {
        // The line must hold at least one word, since words[0] is read unchecked; both callers
        // skip empty lines. The count rises after the comparison, so exactly mostBlankPieces lines
        // pass.
        if (piecesRead++ >= mostBlankPieces)
            return fail(n, "mehr als " + std::to_string(mostBlankPieces) + " St\xfc" "cke");
        const std::vector<std::string_view> words = blankWords(line);
        C_blank_piece piece;
        std::size_t expected = 7;
        if (words[0] == "1") {
            expected = 5;
        } else if (words[0] == "2") {
            piece.kind = C_blank_piece::T_kind::clockwiseArc;
        } else if (words[0] == "3") {
            piece.kind = C_blank_piece::T_kind::counterClockwiseArc;
        } else {
            return fail(n, "ein St\xfc" "ck ist \"1\" (Linie), \"2\" oder \"3\" (Bogen)");
        }
        if (words.size() != expected)
            return fail(n, "das St\xfc" "ck braucht " + std::to_string(expected - 1) + " Zahlen");
        std::vector<double> numbers;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto value = blankNumber(words[i]);
            if (!value)
                return fail(n, "\"" + std::string(words[i]) + "\" ist keine Koordinate");
            numbers.push_back(*value);
        }
        // Pairs are filled in the order of the text. "2 0 0 10 0 0 10" gives centre (0, 0), start
        // (10, 0) and end (0, 10); "1 0 0 10 5" has no centre and gives start (0, 0) and end (10,
        // 5).
        std::vector<C_blank_point *> points{&piece.start, &piece.end};
        if (piece.kind != C_blank_piece::T_kind::line)
            points.insert(points.begin(), &piece.centre);
        for (std::size_t i = 0; i < points.size(); ++i)
            *points[i] = {numbers[2 * i], numbers[2 * i + 1]};
        pieces.push_back(piece);
        return true;
    }
};

} // namespace

// The contour is emptied first, so nothing of an earlier reading remains. After a failure it holds
// what was read up to there; after a success error is left untouched.
bool readBlankContour(std::string_view text, C_blank_contour &contour, std::string &error)
{
    contour = {};
    return C_contour_reader(contour, error).read(text);
}

// Empty lines are kept, which the line numbers rely on: "a\n\nb\n" gives "a", "" and "b", with no
// further line after the last newline. One carriage return before the newline is dropped.
std::vector<std::string_view> blankLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::vector<std::string_view> blankWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            break;
        // The last word has no blank after it: npos is cut down to the line's length.
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole word must be a number: from_chars stops at the comma of "1,5", so end falls short and
// the word is refused. It reads a point whatever the locale and also accepts "inf" and "nan",
// hence the isfinite test.
std::optional<double> blankNumber(std::string_view word)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
        std::abs(value) > largestBlankNumber)
        return std::nullopt;
    return value;
}

#include "dimension/dimension.h"

#include "foundation/format_ring.h"
#include "foundation/numeric.h"
#include "settings/axonometry.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double inchFactor = 0.03937007874015748;
constexpr int upperDeviationPrompt = 389;
constexpr int lowerDeviationPrompt = 390;
constexpr int messageDeviationMissing = 1682;

// The settings' axonometry switched to that of an axonometric dimension while the object lives;
// every setting it changed is given back when it ends, whatever path leaves the measure.
class C_own_axonometry
{
public:
    explicit C_own_axonometry(const C_dim_record &r)
        : type0(settings().getAxonometryType()), plane0(axonometry().getPlane()),
          angleI0(settings().getAxonometryAngleI()), angleJ0(settings().getAxonometryAngleJ()),
          angleK0(settings().getAxonometryAngleK())
    {
        C_defaults &s = settings();
        if (r.axoType != type0) {
            s.setAxonometryType(r.axoType);
            changed = true;
        }
        if (r.axoType == 4 && (std::fabs(angleI0 - r.axoAngleI) >= 0.00001 ||
                               std::fabs(angleJ0 - r.axoAngleJ) >= 0.00001)) {
            s.setAxonometryAngleI(r.axoAngleI);
            s.setAxonometryAngleJ(r.axoAngleJ);
            changed = true;
        }
        if (changed)
            axonometry().compute();
        if (r.axoPlane != plane0)
            axonometry().setPlane(r.axoPlane);
    }

    ~C_own_axonometry()
    {
        if (changed) {
            C_defaults &s = settings();
            s.setAxonometryType(type0);
            s.setAxonometryAngleI(angleI0);
            s.setAxonometryAngleJ(angleJ0);
            s.setAxonometryAngleK(angleK0);
            axonometry().compute();
        }
        axonometry().setPlane(plane0);
    }

    C_own_axonometry(const C_own_axonometry &) = delete;
    C_own_axonometry &operator=(const C_own_axonometry &) = delete;

private:
    int16_t type0;
    int16_t plane0;
    double angleI0, angleJ0, angleK0;
    bool changed = false;
};

// The measured points and the direction seen in the plane of the matrix: what the measure reads
// of a record brought into its axonometric plane.
C_dim_record inPlane(const C_dim_record &r, const C_matrix &m)
{
    C_dim_record out = r;
    out.p1 = m.transform(r.p1);
    out.p2 = m.transform(r.p2);
    out.intersection = m.transform(r.intersection);
    const C_point ahead = C_point().setPolar(r.p1, 100.0, r.angle);
    out.angle = out.p1.angleTo(m.transform(ahead));
    return out;
}

// The distance from P to the foot of Q on the line through P in direction a. Points on one line
// across the direction are 0 apart, not the rounding rest their coordinates leave: a text
// position divided by such a rest would run off the sheet once the dimension measures again.
double distanceAlong(const C_point &p, const C_point &q, double a)
{
    const double d = std::fabs((q - p).dot(C_point(std::cos(a), std::sin(a))));
    const double size =
        std::max({1.0, std::fabs(p.x), std::fabs(p.y), std::fabs(q.x), std::fabs(q.y)});
    return d > pointEpsilon * size ? d : 0.0;
}

// The counter-clockwise turn from direction s to direction e, 0..2 pi.
double turnBetween(double s, double e)
{
    return e >= s ? e - s : e + twoPi - s;
}

double measureLinear(const C_dim_record &r)
{
    switch (r.hv & 0x33) {
    case 0x01:
    case 0x02:
    case 0x20:
        return distanceAlong(r.p1, r.p2, r.angle);
    case 0x10:
        return turnBetween(lineAngle(r.intersection, r.p1), lineAngle(r.intersection, r.p2));
    default:
        return r.p1.distance(r.p2);
    }
}

// The two legs of an angle: which of them run from the vertex and which towards it.
double measureAngle(const C_dim_record &r)
{
    const C_point &v = r.intersection;
    double s = 0.0, e = 0.0;
    switch (r.hv & 0x0C) {
    case 0x00:
        s = lineAngle(v, r.p1);
        e = lineAngle(v, r.p2);
        break;
    case 0x04:
        s = lineAngle(r.p1, v);
        e = lineAngle(v, r.p2);
        break;
    case 0x08:
        s = lineAngle(v, r.p1);
        e = lineAngle(r.p2, v);
        break;
    default:
        s = lineAngle(r.p2, v);
        e = lineAngle(r.p1, v);
        break;
    }
    return turnBetween(s, e);
}

double measureRecord(const C_dim_record &r)
{
    switch (r.type & 0x7F) {
    case 0:
    case 8:
        return measureLinear(r);
    case 1:
    case 16:
        return measureAngle(r);
    case 2:
    case 4:
        return r.p1.distance(r.p2);
    case 32:
        return distanceAlong(r.p1, r.p2, r.angle - pi / 2);
    default:
        return 0.0;
    }
}

C_string formatNumber(double value, int decimals)
{
    return ringSprintf("%.*f", decimals, value);
}

// The unit word shown after a value in the given factor of the drawing unit; empty for others.
const char *unitWord(double factor)
{
    if (factor == 0.001)
        return "m";
    if (factor == 1e-6)
        return "km";
    if (factor == inchFactor)
        return "\"";
    return "";
}

// The unit line after the second value: millimetres or the unit word.
C_string secondUnitLine(double factor)
{
    if (factor == 1.0)
        return "mm\n";
    const C_string word = unitWord(factor);
    return word.length() > 0 ? word + "\n" : word;
}

// The symbol bits that choose the prefix; a confirmed typed-in text (nc bit 0x80) keeps only
// those that do not fix the text.
int symbolBits(const C_dim_record &r)
{
    return r.ps & ((r.nc & 0x80) ? 0x2F : 0x7F);
}

// A negative NC coordinate shows a minus sign unless the settings show them unsigned.
bool showsNcMinus(const C_dim_record &r)
{
    const int sign = r.nc & 0x1C;
    return settings().getNcUnsigned() == 0 && (sign == 0x0C || sign == 0x14);
}

// A diameter instead of the radius: radiusForm bit 1 on a radius with nothing but its symbol.
bool radiusShowsDiameter(const C_dim_record &r)
{
    return (r.radiusForm & 0x02) && static_cast<uint8_t>(r.ps) == 0x08;
}

// The sign character in front of the value, 0 for none.
char displayPrefix(const C_dim_record &r)
{
    switch (symbolBits(r)) {
    case 0x01:
        return '}';
    case 0x02:
        return 'M';
    case 0x03:
        return 0x7F;
    case 0x04:
        return '{';
    case 0x08:
        return radiusShowsDiameter(r) ? '}' : 'R';
    case 0x20:
        return 0;
    default:
        return showsNcMinus(r) ? '-' : 0;
    }
}

C_string displaySuffix(const C_dim_record &r)
{
    return symbolBits(r) == 0x20 ? C_string("x45|") : r.suffix;
}

// The value line as drawn without its newline: sign, value, unit word and suffix.
C_string valueLine(const C_dim_record &r)
{
    C_string out;
    if (const char prefix = displayPrefix(r))
        out = C_string(prefix, 1);
    out += r.text;
    if (r.ps & 0x80)
        out += unitWord(r.scaleFactor);
    out += displaySuffix(r);
    return out;
}

// The sign of the export in the drawing control codes.
C_string exportPrefix(const C_dim_record &r)
{
    switch (symbolBits(r)) {
    case 0x01:
        return "%%c";
    case 0x02:
        return "M";
    case 0x03:
        return "~";
    case 0x04:
        return C_string('\x18', 1);
    case 0x08:
        return radiusShowsDiameter(r) ? "%%c" : "R";
    case 0x20:
        return C_string();
    default:
        return showsNcMinus(r) ? "-" : C_string();
    }
}

C_string exportSuffix(const C_dim_record &r)
{
    // A fit goes out with the value, its deviations or not, as the drawing shows it.
    const C_string suffix = symbolBits(r) == 0x20 ? C_string("x45%%d") : r.suffix;
    if (r.toleranced & 0x08)
        return suffix;
    if (suffix == "|")
        return "%%d";
    if (suffix == "@")
        return C_string();
    return suffix;
}

double blockWidthOf(C_text_params params, const C_string &text)
{
    params.text = text;
    params.measureLines(params.lineCount, params.longestLine);
    return static_cast<double>(params.blockWidth());
}

// The angle's value in the angle unit of the settings.
double inAngleUnit(double radians)
{
    return settings().getAngleUnit() * radians / twoPi;
}

// The diameter sign a draftsman types, Ø or ø (Windows-1252), is the dimension font's '}'.
C_string withDiameterGlyph(const C_string &typed)
{
    std::string text = typed.c_str();
    for (char &c : text)
        if (c == '\xD8' || c == '\xF8')
            c = '}';
    return text.c_str();
}

// Where the nominal size stands in a value text: its first number that is no count, as the 4 of
// "4x }9" is, with a minus right before it. Found is false for a text without one.
struct C_value_span
{
    bool found = false;
    std::size_t start = 0;
    std::size_t end = 0;
};

C_value_span valueSpan(const std::string &text)
{
    const auto digitAt = [&text](std::size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (!digitAt(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (digitAt(end))
            ++end;
        if ((end < text.size() && (text[end] == '.' || text[end] == ',')) && digitAt(end + 1))
            for (++end; digitAt(end);)
                ++end;
        const bool count = end < text.size() && (text[end] == 'x' || text[end] == 'X') &&
                           !digitAt(end + 1);
        if (!count) {
            const bool negative = i > 0 && text[i - 1] == '-';
            return {true, negative ? i - 1 : i, end};
        }
        i = end + 1;
    }
    return {};
}

// The part of a value text before its nominal size: a sign or count the user wrote there.
C_string valueLead(const C_string &text)
{
    const std::string t = text.c_str();
    const C_value_span span = valueSpan(t);
    return span.found ? C_string(t.substr(0, span.start).c_str()) : C_string();
}

// The number of a span, whichever decimal sign it was written with.
double spanNumber(const std::string &text, const C_value_span &span)
{
    std::string number = text.substr(span.start, span.end - span.start);
    std::replace(number.begin(), number.end(), ',', '.');
    return std::strtod(number.c_str(), nullptr);
}

// A tolerance text read as a deviation: plain when it is a number, a sign or none before digits
// with at most one decimal point or comma, after leading blanks. Its digits are written without
// the sign and without the trailing zeros of the decimals ("+0.0250" as "0.025"), its decimals
// counted after that.
struct C_deviation
{
    bool plain = false;
    double value = 0.0;
    std::string digits;
    int decimals = 0;
};

C_deviation readDeviation(const C_string &tolerance)
{
    std::string text = tolerance.c_str();
    text.erase(0, text.find_first_not_of(' '));
    std::string number = text;
    std::replace(number.begin(), number.end(), ',', '.');
    const bool plain = !number.empty() &&
                       std::string("+-0123456789").find(number[0]) != std::string::npos &&
                       number.find_first_not_of("0123456789.", 1) == std::string::npos &&
                       std::isdigit(static_cast<unsigned char>(number.back()));
    char *end = nullptr;
    const double value = plain ? std::strtod(number.c_str(), &end) : 0.0;
    if (!plain || *end != '\0')
        return {};
    if (text[0] == '+')
        text.erase(0, 1);
    const std::size_t separator = text.find_first_of(".,");
    if (separator != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.size() == separator + 1)
            text.pop_back();
    }
    const int decimals =
        separator < text.size() ? static_cast<int>(text.size() - separator - 1) : 0;
    return {true, value, text, decimals};
}

// A deviation as a draftsman writes it, with the decimals of its pair: a plain number with its
// sign (none for zero, which stands as "0"), its decimals filled up with zeros; any other text
// stays as typed.
C_string signedDeviation(const C_string &tolerance, int decimals)
{
    const C_deviation deviation = readDeviation(tolerance);
    if (!deviation.plain)
        return tolerance;
    if (deviation.value == 0.0)
        return "0";
    std::string text = deviation.digits;
    if (deviation.decimals < decimals) {
        if (deviation.decimals == 0)
            text += '.';
        text.append(static_cast<std::size_t>(decimals - deviation.decimals), '0');
    }
    return (deviation.value > 0.0 ? "+" + text : text).c_str();
}

} // namespace

double CDIMENSION::measure(short ownAxonometry) const
{
    if (!(record.type & 0x80) || ownAxonometry == 0)
        return measureRecord(record);
    C_own_axonometry own(record);
    return measureRecord(inPlane(record, axonometry().getCurrentInverse()));
}

double CDIMENSION::getReferenceScale()
{
    if (record.e1)
        return record.e1->getScale();
    if (record.e2)
        return record.e2->getScale();
    return getScale();
}

void CDIMENSION::setValueText(double value)
{
    noteChange();
    if (record.ps & 0x50)
        return;
    // Nothing to show: the text stays open to the next measure, and the tolerances and suffix
    // stay for it.
    if (!(value > 0.0) || !std::isfinite(value)) {
        record.prefix = 0;
        record.text = C_string();
        record.note = C_string();
        return;
    }
    // A sign or count typed before the value stands in place of the dimension's symbol and
    // stays in front of the new value.
    const C_string lead = (record.ps & 0x2F) ? C_string() : valueLead(record.text);
    const int decimals = record.decimals & 0x7F;
    if (kind() == 1) {
        setAngleText(value, decimals);
    } else {
        const double f = getScale();
        double v = value;
        if (record.hv & 0x10)
            v *= record.intersection.distance(record.p1);
        else if (kind() == 2 && (record.radiusForm & 0x02))
            v *= 2.0;
        record.text = formatNumber(f * record.scaleFactor * v, decimals);
        record.note = record.scaleFactor2 != 0.0
                          ? formatNumber(record.scaleFactor2 * f * v, decimals)
                          : C_string();
    }
    cleanNumberText(record.text);
    cleanNumberText(record.note);
    record.text = lead + record.text;
    if (record.ps & 0x20)
        record.suffix = "x45|";
}

bool CDIMENSION::showsAsZero(double length)
{
    const double shown = std::fabs(getScale() * record.scaleFactor * length);
    return !(shown >= 0.5 * std::pow(10.0, -(record.decimals & 0x7F)));
}

void CDIMENSION::setAngleText(double value, int decimals)
{
    noteChange();
    record.text = formatNumber(value, decimals);
    if (settings().getAngleUnit() == 400) {
        record.suffix = "@";
    } else if (settings().getDegreeMinutes() == 1) {
        // Rounded to whole minutes first, so that 59.5 minutes and more carry to the next degree.
        const double minutes = std::floor(value * 60.0 + 0.5);
        const double degrees = std::floor(minutes / 60.0);
        const double rest = minutes - degrees * 60.0;
        record.text = rest != 0.0 ? ringSprintf("%.0f| %.0f'", degrees, rest)
                                  : ringSprintf("%.0f|", degrees);
        record.note = formatNumber(value, decimals);
        record.suffix = C_string();
    } else {
        record.suffix = "|";
    }
}

void CDIMENSION::cleanNumberText(C_string &s) const
{
    std::string t = s.c_str();
    const size_t separator = t.find('.');
    if (separator == std::string::npos)
        return;
    if (settings().getDecimalComma())
        t[separator] = ',';
    if (!(record.decimals & 0x80)) {
        t.erase(t.find_last_not_of('0') + 1);
        if (t.size() == separator + 1)
            t.pop_back();
    }
    s = t.c_str();
}

void CDIMENSION::updateValueText()
{
    noteChange();
    if (record.ps & 0x50)
        return;
    const C_string upper = record.upper, lower = record.lower;
    C_string suffix = record.suffix;
    if (kind() == 1) {
        double v = measure(1);
        if (record.nc & 0x10)
            v = twoPi - v;
        setValueText(inAngleUnit(v));
        suffix = angleSuffixAfterUpdate(suffix);
    } else {
        setValueText(measure(1));
    }
    record.upper = upper;
    record.lower = lower;
    record.suffix = suffix;
}

C_string CDIMENSION::angleSuffixAfterUpdate(const C_string &kept) const
{
    const bool unitSign = kept.length() == 0;
    if (settings().getAngleUnit() == 400)
        return unitSign || kept == "|" ? C_string("@") : kept;
    if (settings().getDegreeMinutes() == 1)
        return C_string();
    return unitSign || kept == "@" ? C_string("|") : kept;
}

C_string CDIMENSION::coordinateText() const
{
    const int decimals = record.decimals & 0x7F;
    const C_point p = record.p1 - settings().getOrigin();
    return withDecimalSign(ringSprintf("%.*f/%.*f", decimals, p.x, decimals, p.y));
}

void CDIMENSION::buildValueText()
{
    if (kind() == 64) {
        record.text = coordinateText();
        return;
    }
    const int fixedBits = record.ps & 0x50;
    if (fixedBits == 0) {
        setMeasuredValueText();
        askTolerances();
        askSuffix();
        return;
    }
    C_string answer = proposedText();
    const bool blank = kind() == 8 || kind() == 16;
    record.ps = static_cast<int8_t>(record.ps & ~fixedBits);
    const bool typed = C_message(392).askText(answer) == 1;
    if (typed)
        answer = withDiameterGlyph(answer);
    if (typed && !blank)
        takeTypedSign(answer);
    const bool live = typed && !blank && keepsValueLive(answer);
    if (typed && !live) {
        const int kept = blank || !C_message(654).askYesNoDefaultYes() ? 0x10 : 0x40;
        setText(answer);
        askTolerances();
        askSuffix();
        record.ps = static_cast<int8_t>(record.ps | kept);
        record.nc = static_cast<int8_t>(record.nc | 0x80);
        return;
    }
    // Unchanged or cancelled: the proposal stands.
    if (blank) {
        setText(answer);
        askTolerances();
        record.ps = static_cast<int8_t>(record.ps | 0x10);
        return;
    }
    // A typed text that only puts a sign or count before the measured value keeps the value
    // measured; the sign stands in the text.
    if (typed)
        setText(answer);
    if (kind() == 2 && valueLead(record.text).length() == 0)
        record.ps = static_cast<int8_t>(record.ps | 0x08);
    setMeasuredValueText();
    askTolerances();
    askSuffix();
}

void CDIMENSION::takeTypedSign(const C_string &typed)
{
    const std::string text = typed.c_str();
    const C_value_span span = valueSpan(text);
    // Text before the number is a sign or count of its own: the dimension's symbol gives way.
    if (!span.found || span.start > 0)
        record.ps = static_cast<int8_t>(record.ps & ~0x2F);
    // A radius written with the diameter sign shows the diameter.
    if (kind() == 2 && span.found && text.substr(0, span.start).find('}') != std::string::npos)
        record.radiusForm = static_cast<uint8_t>(record.radiusForm | 0x02);
}

bool CDIMENSION::keepsValueLive(const C_string &typed)
{
    const std::string text = typed.c_str();
    const C_value_span span = valueSpan(text);
    if (!span.found || span.end != text.size())
        return false;
    const std::string proposal = proposedText().c_str();
    const C_value_span measured = valueSpan(proposal);
    const double step = 0.5 * std::pow(10.0, -(record.decimals & 0x7F));
    return measured.found &&
           std::fabs(spanNumber(text, span) - spanNumber(proposal, measured)) <= step;
}

bool CDIMENSION::nominalSize(double &size) const
{
    const std::string text = record.text.c_str();
    const C_value_span span = valueSpan(text);
    if (!span.found)
        return false;
    size = spanNumber(text, span);
    return std::isfinite(size);
}

void CDIMENSION::setMeasuredValueText()
{
    noteChange();
    setValueText(kind() == 1 ? inAngleUnit(measure(1)) : measure(1));
}

C_string CDIMENSION::proposedText()
{
    if (kind() == 8 || kind() == 16)
        return " ";
    double v = measure(1);
    if (kind() == 1) {
        if (record.nc & 0x10)
            v = twoPi - v;
        v = inAngleUnit(v);
    } else {
        v *= getScale() * record.scaleFactor;
        if (record.hv & 0x10)
            v *= record.intersection.distance(record.p1);
        else if (kind() == 2 && (record.radiusForm & 0x02))
            v *= 2.0;
    }
    C_string text = formatNumber(v, record.decimals & 0x7F);
    cleanNumberText(text);
    return text;
}

void CDIMENSION::askTolerances()
{
    if (record.toleranced == 0 || (record.ps & 0x02))
        return;
    askToleranceTexts();
}

void CDIMENSION::askToleranceTexts()
{
    noteChange();
    C_string symmetric;
    if (C_message(388).askText(symmetric) == 1) {
        record.toleranced = 1;
        record.upper = C_string("~") + symmetric;
        record.lower = C_string();
        return;
    }
    const C_string upper = record.upper, lower = record.lower;
    // A symmetric tolerance is no upper deviation to propose.
    if (record.upper.startsWith("~"))
        record.upper = C_string();
    C_message(upperDeviationPrompt).askText(record.upper);
    C_message(lowerDeviationPrompt).askText(record.lower);
    if (!askMissingDeviation()) {
        record.upper = upper;
        record.lower = lower;
        return;
    }
    record.toleranced = static_cast<int8_t>((record.upper.length() > 0 ? 2 : 0) |
                                            (record.lower.length() > 0 ? 4 : 0));
}

bool CDIMENSION::askMissingDeviation()
{
    while ((record.upper.length() == 0) != (record.lower.length() == 0)) {
        C_message(messageDeviationMissing).show();
        const bool upperMissing = record.upper.length() == 0;
        C_string &missing = upperMissing ? record.upper : record.lower;
        const C_message prompt(upperMissing ? upperDeviationPrompt : lowerDeviationPrompt);
        if (prompt.askText(missing) == C_message::answerCancelled)
            return false;
    }
    return true;
}

void CDIMENSION::askSuffix()
{
    if ((record.ps & 0x0F) != 2)
        return;
    C_string pitch;
    if (C_message(391).askText(pitch) != 1)
        return;
    // The pitch replaces one the suffix already carries.
    record.suffix = record.suffix.before("x") + "x" + pitch;
}

void CDIMENSION::composeDisplayText(C_string &out, short withSecond) const
{
    if (kind() == 64) {
        out = coordinateText() + "\n";
        return;
    }
    out = valueLine(record) + "\n";
    if (record.scaleFactor2 != 0.0 && withSecond != 0) {
        out += record.note;
        out += secondUnitLine(record.scaleFactor2);
    }
}

C_string CDIMENSION::withDecimalSign(const C_string &number)
{
    const char sign = settings().getDecimalComma() ? ',' : '.';
    std::string text = number.c_str();
    const auto digitAt = [&text](size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
    };
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] == '.' || text[i] == ',') && (digitAt(i + 1) || (i > 0 && digitAt(i - 1))))
            text[i] = sign;
    return text.c_str();
}

CDIMENSION::C_tolerance_texts CDIMENSION::composeTolerances() const
{
    const int decimals = std::max(readDeviation(record.upper).decimals,
                                  readDeviation(record.lower).decimals);
    return {withDecimalSign(signedDeviation(record.upper, decimals)),
            withDecimalSign(signedDeviation(record.lower, decimals))};
}

void CDIMENSION::composeExportText(C_string &out) const
{
    if (kind() == 64) {
        out = record.text + "\n";
        return;
    }
    std::string line;
    if (record.frameKind == 3)
        line = "[";
    else if (record.frameKind == 4)
        line = "(";
    if (record.type != 1)
        line += exportPrefix(record).c_str();
    const std::string text = record.text.c_str();
    line += text.starts_with('}') ? "%%c" + text.substr(1) : text;
    line += exportSuffix(record).c_str();
    for (char &c : line)
        if (c == '|')
            c = static_cast<char>(248);
    if (record.frameKind == 3)
        line += "]";
    else if (record.frameKind == 4)
        line += ")";
    out = (line + "\n").c_str();
}

char CDIMENSION::shownPrefix(const C_dim_record &r)
{
    return displayPrefix(r);
}

double CDIMENSION::getTextWidth() const
{
    C_text_params params = *settings().getDimTextParams();
    params.height = record.height;
    params.charAdvance = record.charAdvance;
    params.font = record.font;
    double width = blockWidthOf(params, valueLine(record));
    if (record.toleranced != 0) {
        params.height = record.height * 2.0f / 3.0f;
        params.charAdvance = record.charAdvance * 2.0f / 3.0f;
        const C_tolerance_texts tolerances = composeTolerances();
        const C_string &upper = tolerances.upper, &lower = tolerances.lower;
        width += blockWidthOf(params, lower.length() > upper.length() ? lower : upper);
    }
    return width;
}

int CDIMENSION::countTextDecimals() const
{
    const char *text = record.text.c_str();
    for (const char *c = text; *c; ++c)
        if (*c == '.' || *c == ',')
            return static_cast<int>(std::strlen(c + 1));
    return 0;
}

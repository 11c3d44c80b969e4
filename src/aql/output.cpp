/*
 * Turns values and raw text into characters in one fixed buffer and passes finished stretches of
 * it to the virtual line writer. Text comes in through write, spaces, advance or print_value,
 * which picks a printer by the value's type; most of those describe their output as an item that
 * emit pads and copies. When a line is long enough, flush_to or wrap_at calls the line writer
 * first and only then moves the remaining bytes to the front. Groups recurse through print_value
 * and share the quote mode, the display mode and the path of open groups, so each change to these
 * is undone on the way out. The plain sink's line writer only reports an error, while the screen
 * sink passes the line to its channel or to standard output.
 */
#include "aql/output.h"

#include "aql/errors.h"
#include "aql/registries.h"
#include "aql/system.h"
#include "aql/versions.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The build stamp of this module.
const aql_version moduleVersion("aql_out", __DATE__, __TIME__);

constexpr std::string_view invalid_stars = "******************";
// Tested once, right after the opening brace: a group that starts this far into a line has its
// elements begin on the next one. It is lower than wrap_threshold, which is tested after each
// element.
constexpr int group_open_threshold = 90;
// The precision of a number beyond which further digits are only zeros (a double's exact
// decimal expansion has at most 1074 fraction digits); larger requests print as this.
constexpr std::int32_t max_number_precision = 1100;
// Digits used when no precision was given: 7 for a real, 15 for a real in display mode, and at
// least 1 for an integer, since printf would print the integer 0 with precision 0 as nothing.
constexpr std::int32_t real_precision = 7;
constexpr std::int32_t display_real_precision = 15;
constexpr std::int32_t integer_precision = 1;

// The real conversions a format letter may choose; every other letter prints as g.
char realConversion(char letter)
{
    // The hexadecimal letters have no meaning for a real, so X and x also end as g, as does the
    // zero letter of a call without a format.
    return letter == 'E' || letter == 'G' || letter == 'e' || letter == 'f' ? letter : 'g';
}

template <std::size_t size>
int formatReal(std::array<char, size> &text, char conversion, int digits, double real)
{
    // The result is the length the whole text would have had, or negative on failure, so a caller
    // has to clamp it before using it as a length.
    switch (conversion) {
    case 'E': return std::snprintf(text.data(), size, "%.*E", digits, real);
    case 'G': return std::snprintf(text.data(), size, "%.*G", digits, real);
    case 'e': return std::snprintf(text.data(), size, "%.*e", digits, real);
    case 'f': return std::snprintf(text.data(), size, "%.*f", digits, real);
    default: return std::snprintf(text.data(), size, "%.*g", digits, real);
    }
}

// A date as the 24 characters of 'Thu Dec 11 01:20:00 2026' in local time, in English whatever
// the locale.
std::string_view formatDate(std::int32_t seconds, std::array<char, 32> &text)
{
    // Fixed tables instead of strftime, whose day and month names follow the locale.
    static constexpr const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t time = seconds;
    std::tm local{};
    // A time that cannot be converted yields an empty core, which still prints as blanks up to the
    // width.
    if (!localtime_r(&time, &local))
        return {};
    // The day takes three columns including its blank (" 11", "  5"), and 32-bit seconds reach
    // only from 1901 to 2038, so the year has four digits and the length stays 24. The view
    // returned points into the caller's array, which must live until the item is written.
    int n = std::snprintf(text.data(), text.size(), "%.3s %.3s%3d %.2d:%.2d:%.2d %d",
                          days[local.tm_wday % 7], months[local.tm_mon % 12], local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
    return {text.data(), std::size_t(std::clamp(n, 0, int(text.size()) - 1))};
}

// The text cut to a precision that was given (a negative one cuts nothing).
std::size_t cutLength(std::size_t length, std::int32_t precision, bool given)
{
    // For "abc", a given precision of 2 leaves 2, one of 5 leaves 3, and one of 0 leaves nothing.
    return given && precision >= 0 ? std::min(length, std::size_t(precision)) : length;
}

// One backslash is added for each of these, so a"b has length 3 and prints as 4 characters.
std::size_t quoteCount(std::string_view bytes)
{
    return std::size_t(std::count(bytes.begin(), bytes.end(), '"'));
}

} // namespace

// One printed item: the prefix, the core padded to the width (before it, or after it when left
// justified), then the suffix. An escaped core gets a backslash before each double quote; its
// length counts the backslashes.
struct aql_output::item
{
    // The three texts are views that own nothing; what they point to must stay unchanged until
    // emit has copied it.
    std::string_view prefix;
    std::string_view core;
    std::size_t coreLength = 0;
    bool escaped = false;
    std::int64_t padding = 0;
    bool left = false;
    std::string_view suffix;

    // The width measures the cut core alone, without prefix or suffix: "abc" at width 5 gets two
    // blanks, at width 2 none. The sum is 64-bit because a width of the lowest 32-bit integer
    // means 2147483648 columns.
    item(std::string_view prefix, std::string_view core, std::size_t coreLength,
         std::int64_t width, bool left, std::string_view suffix = {}, bool escaped = false)
        : prefix(prefix), core(core), coreLength(coreLength), escaped(escaped),
          padding(std::max<std::int64_t>(0, width - std::int64_t(coreLength))), left(left),
          suffix(suffix)
    {
    }
    explicit item(std::string_view text) : item({}, text, text.size(), 0, false) {}

    std::int64_t length() const
    {
        return std::int64_t(prefix.size() + coreLength + suffix.size()) + padding;
    }
};

// The report state is not owned: it must outlive the sink or be replaced through set_reports.
aql_output::aql_output(aql_report_state *reports) : reports(reports) {}

void aql_output::write_line(int)
{
    report(138);
}

void aql_output::report(int number)
{
    if (reports)
        aql_runtime_error(*reports, number);
}

void aql_output::write(std::string_view text)
{
    while (!text.empty()) {
        // A printed item or a run of blanks may leave the position beyond line_end. The
        // subtraction below would then be negative and become a huge size, so that text goes out
        // first.
        if (writePosition >= line_end)
            flush_to(writePosition);
        std::size_t n = std::min(text.size(), std::size_t(line_end - writePosition));
        // Only the part that fits is searched. With "ab\ncd" and an empty buffer, the first round
        // copies and hands out "ab\n"; the second leaves "cd" pending.
        auto *feed = static_cast<const char *>(std::memchr(text.data(), '\n', n));
        if (feed)
            n = std::size_t(feed - text.data()) + 1;
        std::memcpy(buffer.data() + writePosition, text.data(), n);
        writePosition += int(n);
        text.remove_prefix(n);
        if (feed || writePosition >= line_end)
            flush_to(writePosition);
    }
}

void aql_output::spaces(std::int32_t n)
{
    // Widened before abs, since the lowest 32-bit integer has no positive counterpart in 32 bits.
    std::int64_t count = n == 0 ? 1 : std::abs(std::int64_t(n));
    while (count > 0) {
        if (writePosition == buffer_size)
            flush_to(writePosition);
        // With 98 characters pending and 5 blanks to add, the position reaches 103, the first 98
        // go out and the 5 blanks open the next line. When the blanks began at 0 there is nothing
        // before them to hand out, and they stay pending.
        int start = writePosition;
        int chunk = int(std::min<std::int64_t>(count, buffer_size - writePosition));
        std::memset(buffer.data() + writePosition, ' ', std::size_t(chunk));
        writePosition += chunk;
        count -= chunk;
        // A long line is handed out before the blanks, which then begin the buffer.
        if (writePosition >= wrap_threshold && start > 0)
            flush_to(start);
    }
}

void aql_output::flush_to(int at)
{
    // A position outside the pending text is pulled back into it, and at 0 the line writer is not
    // called, so flushing an empty buffer has no effect.
    at = std::clamp(at, 0, writePosition);
    if (at > 0)
        write_line(at);
    // The ranges can overlap, hence memmove. It must follow write_line, which reads the line from
    // the front of the buffer.
    std::memmove(buffer.data(), buffer.data() + at, std::size_t(writePosition - at));
    writePosition -= at;
}

void aql_output::wrap_at(int at)
{
    if (writePosition <= 3)
        return;
    // At least one byte goes out, so the line feed always finds room.
    at = std::clamp(at, 1, writePosition);
    write_line(at);
    int rest = writePosition - at;
    std::memmove(buffer.data() + 1, buffer.data() + at, std::size_t(rest));
    // The line feed opens the next line instead of ending this one: after 104 pending characters
    // are handed out whole, only the line feed remains and the position is 1.
    buffer[0] = '\n';
    writePosition = rest + 1;
}

void aql_output::advance(int n)
{
    // The limit is the room up to buffer_size, not line_end, so a caller may overrun the nominal
    // line and have it handed out below. On refusal the position stays, and the bytes written do
    // not become part of the text.
    if (n < 1 || n > room()) {
        aql_diagnostic("aql_out", 139, aql_severity, aql_error_text(139));
        return;
    }
    writePosition += n;
    if (writePosition >= line_end)
        flush_to(writePosition);
}

void aql_output::put_char(char c)
{
    // Reached only inside an item larger than the whole buffer, because emit has made room for
    // smaller ones.
    if (writePosition == buffer_size)
        flush_to(writePosition);
    buffer[std::size_t(writePosition++)] = c;
}

void aql_output::put_bytes(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (writePosition == buffer_size)
            flush_to(writePosition);
        std::size_t n = std::min(bytes.size(), std::size_t(buffer_size - writePosition));
        std::memcpy(buffer.data() + writePosition, bytes.data(), n);
        writePosition += int(n);
        bytes.remove_prefix(n);
    }
}

void aql_output::put_escaped(std::string_view bytes, std::size_t count)
{
    // The count is in printed characters and must not exceed the bytes plus their double quotes,
    // or the index would run past the view. For a"b with count 3 this writes a, the backslash and
    // the quote.
    for (std::size_t i = 0; count > 0; ++i) {
        if (bytes[i] == '"') {
            put_char('\\');
            // The backslash may use up the count; without leaving here, the decrement below would
            // wrap the unsigned count around.
            if (--count == 0)
                break;
        }
        put_char(bytes[i]);
        --count;
    }
}

void aql_output::put_fill(std::int64_t count)
{
    // Unlike spaces, padding is not handed out at wrap_threshold, so it stays together with its
    // item as long as the buffer holds both.
    while (count > 0) {
        if (writePosition == buffer_size)
            flush_to(writePosition);
        int chunk = int(std::min<std::int64_t>(count, buffer_size - writePosition));
        std::memset(buffer.data() + writePosition, ' ', std::size_t(chunk));
        writePosition += chunk;
        count -= chunk;
    }
}

// An item that reached the line end moves to the start after the text before it went out.
void aql_output::settle(int itemStart)
{
    // An item of 20 characters starting at 2990 ends at 3010: the first 2990 go out and the item
    // becomes the start of the next line. An item that already starts at 0 is left whole, even
    // past line_end.
    if (writePosition >= line_end && itemStart > 0)
        flush_to(itemStart);
}

// Writes the item in one piece: the text before it goes out first when the item would not fit
// into the buffer; an item larger than the whole buffer goes out piece by piece.
void aql_output::emit(const item &piece)
{
    // This also keeps itemStart valid: an item that still has to be handed out in pieces begins at
    // 0, and settle then has no earlier text to separate.
    if (piece.length() > room())
        flush_to(writePosition);
    int itemStart = writePosition;
    put_bytes(piece.prefix);
    if (!piece.left)
        put_fill(piece.padding);
    // For an escaped core the length counts backslashes too, so it cannot be used to cut the raw
    // bytes.
    if (piece.escaped)
        put_escaped(piece.core, piece.coreLength);
    else
        put_bytes(piece.core.substr(0, piece.coreLength));
    if (piece.left)
        put_fill(piece.padding);
    put_bytes(piece.suffix);
    settle(itemStart);
}

void aql_output::print_value(const aql_value &value, std::int32_t width, std::int32_t precision,
                             char letter, bool explicit_precision, bool wrap)
{
    bool left = width < 0;
    std::int64_t columns = std::abs(std::int64_t(width));
    // A precision of -1 means none was given, and so does 0 unless it is marked explicit: a real
    // with letter f and precision 0 loses its decimals only with explicit_precision set.
    bool given = precision != -1 && (explicit_precision || precision != 0);
    switch (value.type()) {
    case aql_type::group:
        // The width goes on unchanged with its sign, because it applies to each element and not to
        // the group as a whole.
        print_group(value, width, precision, letter, explicit_precision, wrap);
        break;
    case aql_type::string:
        print_string(value.string(), columns, left, precision, given);
        break;
    case aql_type::object:
        print_object(value, columns, left, precision, given);
        break;
    default:
        print_scalar(value, columns, left, precision, given, letter);
        break;
    }
}

void aql_output::print_value_line(const aql_value &value, std::int32_t width,
                                  std::int32_t precision, char letter, bool wrap)
{
    // The old modes are kept and put back, since a type's print routine gets this sink and may
    // call it again while an outer value is being printed.
    bool outerDisplay = std::exchange(displayMode, true);
    bool outerQuote = std::exchange(quoteMode, true);
    print_value(value, width, precision, letter, false, wrap);
    displayMode = outerDisplay;
    quoteMode = outerQuote;
    // Text that was pending before the value goes out with it, and no line feed is added.
    flush_to(writePosition);
}

std::string_view aql_output::format_number(const aql_value &value, std::int32_t precision,
                                           bool given, char letter)
{
    int n = 0;
    if (value.is(aql_type::real)) {
        std::int32_t digits = displayMode ? display_real_precision : real_precision;
        // Only the upper end is limited. The longest case, letter f with 1100 digits on the
        // largest double, takes a sign, 309 digits, the point and 1100 decimals, 1411 characters,
        // and fits numberText. A negative precision other than -1 passes through, and printf
        // treats it as omitted.
        digits = std::min(given ? precision : digits, max_number_precision);
        n = formatReal(numberText, realConversion(letter), int(digits), value.real());
    } else {
        // For integers the precision is the least number of digits: 42 with precision 5 prints as
        // 00042. The hexadecimal letters show the two's complement, so -1 becomes ffffffff; other
        // letters print decimal.
        std::int32_t digits = std::min(given ? precision : integer_precision, max_number_precision);
        if (letter == 'X' || letter == 'x')
            n = std::snprintf(numberText.data(), numberText.size(),
                              letter == 'X' ? "%.*X" : "%.*x", int(digits),
                              static_cast<unsigned>(value.integer()));
        else
            n = std::snprintf(numberText.data(), numberText.size(), "%.*d", int(digits),
                              int(value.integer()));
    }
    // The view points into numberText and holds only until the next number is formatted, so it has
    // to be emitted first.
    return {numberText.data(), std::size_t(std::clamp(n, 0, int(numberText.size()) - 1))};
}

void aql_output::print_scalar(const aql_value &value, std::int64_t width, bool left,
                              std::int32_t precision, bool given, char letter)
{
    std::string_view prefix;
    std::string_view core;
    // Backs the date core and the address suffix, and therefore has to live until emit returns.
    std::array<char, 32> text{};
    switch (value.type()) {
    case aql_type::real:
    case aql_type::integer:
        core = format_number(value, precision, given, letter);
        // The precision has already gone into the digits; cutting the text by it as well would
        // drop digits.
        emit(item({}, core, core.size(), width, left));
        return;
    case aql_type::invalid:
        core = invalid_stars;
        break;
    case aql_type::date:
        core = formatDate(value.integer(), text);
        break;
    case aql_type::boolean:
        core = value.boolean() ? "true" : "false";
        break;
    case aql_type::function:
        // A function of a program that has ended is shown as the invalid value it has become.
        if (const char *name = value.function_name()) {
            // The name alone is padded and cut: f at width 3 prints as "function", three blanks
            // and f.
            prefix = "function ";
            core = name;
        } else {
            core = invalid_stars;
        }
        break;
    case aql_type::reference:
    case aql_type::method: {
        core = value.is(aql_type::reference) ? "reference" : "method";
        const void *address = value.is(aql_type::reference)
                                  ? static_cast<const void *>(value.reference())
                                  : static_cast<const void *>(value.method());
        // The address has at least eight hexadecimal digits in ten columns, so 1234 becomes "
        // 00001234". It follows as the suffix, which leaves it out of the precision and the width.
        int n = std::snprintf(text.data(), text.size(), "%10.8" PRIxPTR,
                              reinterpret_cast<std::uintptr_t>(address));
        emit(item({}, core, cutLength(core.size(), precision, given), width, left,
                  {text.data(), std::size_t(n)}));
        return;
    }
    // Any other type prints nothing and reports nothing.
    default:
        return;
    }
    emit(item(prefix, core, cutLength(core.size(), precision, given), width, left));
    if (value.is(aql_type::invalid))
        report(143);
}

// In quote mode a string stands in double quotes and each double quote inside it gets a
// backslash; the precision and the width apply to the text between the quotes.
void aql_output::print_string(const aql_string &string, std::int64_t width, bool left,
                              std::int32_t precision, bool given)
{
    std::string_view bytes = string.view();
    if (!quoteMode) {
        emit(item({}, bytes, cutLength(bytes.size(), precision, given), width, left));
        return;
    }
    // Width and cut use the escaped length: a"b at width 6 counts as 4 and gets two blanks, which
    // stand inside the opening quote.
    std::size_t escapedLength = bytes.size() + quoteCount(bytes);
    emit(item("\"", bytes, cutLength(escapedLength, precision, given), width, left, "\"",
              true));
}

void aql_output::print_object(const aql_value &value, std::int64_t width, bool left,
                              std::int32_t precision, bool given)
{
    const aql_object *object = value.object();
    const aql_object_type *type = object ? object->type : nullptr;
    // The print routine takes over the whole output and receives neither width nor precision;
    // outside display mode the type name and data address are printed instead.
    if (displayMode && type && type->print) {
        type->print(*this, value);
        return;
    }
    std::string_view name = type && type->name ? type->name : "";
    std::array<char, 32> data{};
    int n = std::snprintf(data.data(), data.size(), "%10.8" PRIxPTR,
                          reinterpret_cast<std::uintptr_t>(object ? object->data : nullptr));
    // A missing object gives an empty name and a zero address, "  00000000", so the value still
    // shows in the output.
    emit(item({}, name, cutLength(name.size(), precision, given), width, left,
              {data.data(), std::size_t(n)}));
}

void aql_output::hand_out_group_line(bool wrap)
{
    // Wrapping leaves a line feed pending for the next line; without it the text goes out as an
    // unbroken stretch.
    if (wrap)
        wrap_at(writePosition);
    else
        flush_to(writePosition);
}

void aql_output::print_group(const aql_value &value, std::int32_t width, std::int32_t precision,
                             char letter, bool explicit_precision, bool wrap)
{
    const aql_group &group = value.group();
    // Only groups still open count as outer ones. The same group standing twice side by side is
    // printed twice, because it leaves the path after the first time.
    bool nestedInItself = std::any_of(groupPath.begin(), groupPath.begin() + groupDepth,
                                      [&](const aql_group *outer) { return outer->shares(group); });
    // The depth test also guards the index into groupPath below. This return comes before the
    // push, so it must not lower the depth.
    if (nestedInItself || groupDepth == max_group_depth) {
        emit(item("{ ... }"));
        return;
    }
    groupPath[std::size_t(groupDepth++)] = &group;
    // Strings inside a group are quoted whatever the mode outside: a group of 1 and a prints as {
    // 1, "a" }, while a lone string may print bare.
    bool outerQuote = std::exchange(quoteMode, true);
    emit(item("{ "));
    if (writePosition >= group_open_threshold)
        hand_out_group_line(wrap);
    for (aql_element *element = group.first(); element; element = element->next) {
        print_value(element->value, width, precision, letter, explicit_precision, wrap);
        if (element->next)
            emit(item(", "));
        // Checked after the comma, so a line breaks between elements and not before their
        // separator.
        if (writePosition >= wrap_threshold)
            hand_out_group_line(wrap);
    }
    emit(item(" }"));
    quoteMode = outerQuote;
    --groupDepth;
}

void aql_screen_output::write_line(int at)
{
    if (at <= 0)
        return;
    // The view points into the sink's buffer, which is moved as soon as this returns; a channel
    // that keeps the line must copy it.
    std::string_view line = text_before(at);
    if (channel) {
        channel(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Text handed out without a line feed, such as a prompt, has to appear at once.
    std::fflush(stdout);
}

aql_screen_output &aql_screen_sink()
{
    // Built on first use and without a report state, so its errors go unreported until set_reports
    // gives it one.
    static aql_screen_output sink;
    return sink;
}

std::string aql_printed_text(aql_report_state &state, const aql_value &value, std::int32_t width,
                             std::int32_t precision, char letter, bool explicit_precision)
{
    aql_output printer(&state);
    printer.print_value(value, width, precision, letter, explicit_precision, false);
    // Only what is still pending is returned, copied before the printer goes. A stretch handed out
    // on the way, as with a group past wrap_threshold, reaches the plain line writer and reports
    // 138.
    return std::string(printer.pending());
}

bool aql_counted_text_equal(const aql_string &a, const aql_string &b)
{
    // The cheap comparisons come first, and the bytes are read only when both fail. Comparing
    // views takes the length into account, so zero bytes inside the strings count.
    return a.shares(b) || a.text() == b.text() || a.view() == b.view();
}

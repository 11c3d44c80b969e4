#pragma once

#include "aql/aql_string.h"
#include "aql/values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

struct aql_report_state;

// The sink of everything an aql program writes: output text, nl, sp and substitutes collect in a
// line buffer, and each completed line goes to the sink's line writer. The sink also prints
// values: any value becomes text with a width, a precision and a format letter, groups in braces.
//
// This class is the plain sink: its line writer writes nowhere and reports error 138, so the
// text it collects stays readable in its buffer (the builtins that format values into strings
// use one). The screen-bound sink below writes its lines to the current interpreter's output.
class aql_output
{
public:
    static constexpr int buffer_size = 4000;   // one line and a reserve for the item overhanging it
    static constexpr int line_end = 3000;      // the nominal capacity of one line
    static constexpr int wrap_threshold = 100; // long groups are handed out from here on

    // Errors of this sink (138, 143) go to the report state; none without one.
    explicit aql_output(aql_report_state *reports = nullptr);
    virtual ~aql_output() = default;
    aql_output(const aql_output &) = delete;
    aql_output &operator=(const aql_output &) = delete;

    void set_reports(aql_report_state *state) { reports = state; }

    // Appends the text; each line feed completes a line (the line feed included) that goes to
    // the line writer. A text that reaches the line end without one is handed out there.
    void write(std::string_view text);
    // Appends |n| blanks, one for n = 0.
    void spaces(std::int32_t n);
    // Appends the value printed in width columns (a negative width left-justifies), with the
    // precision (-1, and 0 without explicit, mean the type's default) and the format letter
    // (E G X e f g x, anything else as none). With wrap, a long group is broken into lines.
    void print_value(const aql_value &value, std::int32_t width, std::int32_t precision,
                     char letter, bool explicit_precision, bool wrap);
    // Prints the value for display (reals with 15 digits, strings in quotes, objects through
    // their type's print routine) and hands the line to the line writer at once.
    void print_value_line(const aql_value &value, std::int32_t width, std::int32_t precision,
                          char letter, bool wrap);
    // Hands the text before the position to the line writer and moves the rest to the start.
    void flush_to(int at);
    // Hands out all text collected so far.
    void flush() { flush_to(writePosition); }
    // With more than 3 characters pending: hands the text before the position to the line writer
    // and keeps a line feed followed by the rest.
    void wrap_at(int at);
    // Moves the write position past n bytes a caller wrote at write_pointer(); a count below 1,
    // or beyond the buffer, is refused with message 139. Reaching the line end hands the line out.
    void advance(int n);

    int position() const { return writePosition; }
    char *write_pointer() { return buffer.data() + writePosition; }
    int room() const { return buffer_size - writePosition; }
    // The text collected and not yet handed out.
    std::string_view pending() const { return {buffer.data(), std::size_t(writePosition)}; }

protected:
    // The line writer: writes the buffered text before the position.
    virtual void write_line(int at);
    std::string_view text_before(int at) const { return {buffer.data(), std::size_t(at)}; }
    void report(int number);

private:
    struct item;
    void settle(int itemStart);
    void hand_out_group_line(bool wrap);
    void emit(const item &piece);
    void put_char(char c);
    void put_bytes(std::string_view bytes);
    void put_escaped(std::string_view bytes, std::size_t count);
    void put_fill(std::int64_t count);
    void print_scalar(const aql_value &value, std::int64_t width, bool left, std::int32_t precision,
                      bool given, char letter);
    void print_string(const aql_string &string, std::int64_t width, bool left,
                      std::int32_t precision, bool given);
    void print_object(const aql_value &value, std::int64_t width, bool left,
                      std::int32_t precision, bool given);
    void print_group(const aql_value &value, std::int32_t width, std::int32_t precision,
                     char letter, bool explicit_precision, bool wrap);
    std::string_view format_number(const aql_value &value, std::int32_t precision, bool given,
                                   char letter);

    aql_report_state *reports = nullptr;
    bool displayMode = false;
    bool quoteMode = false;
    int writePosition = 0;
    std::array<char, buffer_size> buffer{};
    // The digits of one number before they are padded into the buffer.
    std::array<char, 1500> numberText{};
    // The groups being printed, outermost first, so that a group holding itself is not printed
    // endlessly and a deep nesting does not exhaust the stack.
    static constexpr int max_group_depth = 200;
    std::array<const aql_group *, max_group_depth> groupPath{};
    int groupDepth = 0;
};

// The process-wide sink of the screen side. Its lines go to the output channel that the current
// interpreter installs, one call per line; without a channel they go to standard output.
class aql_screen_output : public aql_output
{
public:
    using channel_function = std::function<void(std::string_view line)>;
    void set_channel(channel_function channel) { this->channel = std::move(channel); }

protected:
    void write_line(int at) override;

private:
    channel_function channel;
};

aql_screen_output &aql_screen_sink();

// The text a plain sink writes for the value with the width, precision and format letter as
// print_value takes them (by default the type's own); its errors go to the report state.
std::string aql_printed_text(aql_report_state &state, const aql_value &value,
                             std::int32_t width = 0, std::int32_t precision = 0, char letter = 0,
                             bool explicit_precision = false);

// True when both strings share their representation or their text, or hold the same bytes.
bool aql_counted_text_equal(const aql_string &a, const aql_string &b);

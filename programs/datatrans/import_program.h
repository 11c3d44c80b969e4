#pragma once

#include <functional>
#include <string>
#include <string_view>

// The import program as the translator makes it, one statement at a time: a call of a host
// function whose arguments are numbers, strings, truth values, points, groups of them and the
// elements that earlier statements kept in variables. One form writes the program's text, which
// the program runs later; another makes the calls at once.
class C_import_program
{
public:
    virtual ~C_import_program() = default;

    // Starts a statement, the call of the function; its result is kept in the variable when
    // one is named.
    virtual void call(const char *function, std::string_view keptAs = {}) = 0;
    virtual void number(double value) = 0;
    virtual void integer(int value) = 0;
    // The text, in Windows-1252.
    virtual void string(std::string_view text) = 0;
    virtual void boolean(bool value) = 0;
    // The point of the drawing at the coordinates (in millimetres).
    virtual void point(double x, double y) = 0;
    // The element an earlier statement kept in the variable.
    virtual void variable(std::string_view name) = 0;
    virtual void beginGroup() = 0;
    virtual void endGroup() = 0;
    // {value}: a group of one integer, a colour by its index for one.
    virtual void integerGroup(int value) = 0;
    // {"number", 0}: a line type by its number, at width 0.
    virtual void lineType(int number) = 0;
    // Ends the statement: its call is complete.
    virtual void end() = 0;
};

// A number as the program takes it: values nearer to 0 than 1e-12 are 0, as the program reads
// no number below the smallest normal double.
double programNumber(double value);

// Where the program's text goes while the file is read: a whole statement at a time, each ending
// with a line feed.
using T_program_sink = std::function<void(std::string_view statements)>;

// The program as aql text: a statement a line, the points relative to the origin that the first
// statement keeps in "o".
class C_import_program_text final : public C_import_program
{
public:
    explicit C_import_program_text(const T_program_sink &sink);

    void call(const char *function, std::string_view keptAs = {}) override;
    void number(double value) override;
    void integer(int value) override;
    void string(std::string_view text) override;
    void boolean(bool value) override;
    void point(double x, double y) override;
    void variable(std::string_view name) override;
    void beginGroup() override;
    void endGroup() override;
    void integerGroup(int value) override;
    void lineType(int number) override;
    void end() override;

private:
    const T_program_sink &sink;
    std::string text;
    // Whether the next value is the first of its call or group, which takes no comma.
    bool first = true;

    void separate();
};

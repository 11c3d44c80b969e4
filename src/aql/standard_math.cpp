#include "aql/standard_math.h"

#include "aql/lexer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>
#include <numbers>

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180;
constexpr double degreesPerRadian = 180 / std::numbers::pi;

// A real, an integer or a boolean (0 or 1) as a real; false for any other type.
bool numberOf(const aql_value &value, double &x)
{
    switch (value.type()) {
    case aql_type::real:
        x = value.real();
        return true;
    case aql_type::integer:
        x = value.integer();
        return true;
    case aql_type::boolean:
        x = value.boolean() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

bool isRealOrInteger(const aql_value &value)
{
    return value.is(aql_type::real) || value.is(aql_type::integer);
}

// The number at the start of a text, read as the lexer reads a number in a program; false when
// the text begins with no number.
bool numberInText(const aql_string &text, double &x)
{
    const std::unique_ptr<char[]> copy = text.copy_out();
    char *cursor = copy.get();
    std::int32_t integer = 0;
    double real = 0;
    switch (aql_lex_number(cursor, integer, real, false)) {
    case aql_number_kind::integer:
        x = integer;
        return true;
    case aql_number_kind::real:
        x = real;
        return true;
    default:
        return false;
    }
}

// One of the mathematical functions of one argument: its error number, the arguments it takes,
// the computation and the results it gives.
struct MathFunction
{
    int error;
    bool (*domain)(double x);
    double (*compute)(double x);
    bool (*range)(double y);
};

bool anything(double) { return true; }

// Computes the function with the math error indicator cleared and stores the real unless the
// indicator was set or the result lies outside the function's range; an argument of another
// type or outside the domain gives no result.
void callMath(const MathFunction &function, aql_builtin_context &context, aql_value *arguments,
              std::int32_t count, aql_value &result)
{
    if (count != 1) {
        aql_runtime_error(*context.state, function.error);
        return;
    }
    double x = 0;
    if (!numberOf(arguments[0], x) || !function.domain(x))
        return;
    errno = 0;
    const double y = function.compute(x);
    if (errno == 0 && function.range(y))
        result.set_real(y);
}

const MathFunction mathSqrt{11, [](double x) { return x >= 0; },
                            [](double x) { return std::sqrt(x); }, anything};
const MathFunction mathExp{12, anything, [](double x) { return std::exp(x); }, anything};
const MathFunction mathSin{13, anything, [](double x) { return std::sin(x * radiansPerDegree); },
                           anything};
const MathFunction mathCos{14, anything, [](double x) { return std::cos(x * radiansPerDegree); },
                           anything};
// Near an odd multiple of 90 degrees the tangent is no usable number.
const MathFunction mathTan{15, anything, [](double x) { return std::tan(x * radiansPerDegree); },
                           [](double y) { return y > -1e10 && y < 1e10; }};
const MathFunction mathAsin{16, [](double x) { return x >= -1 && x <= 1; },
                            [](double x) { return std::asin(x) * degreesPerRadian; }, anything};
const MathFunction mathAcos{17, [](double x) { return x >= -1 && x <= 1; },
                            [](double x) { return std::acos(x) * degreesPerRadian; }, anything};
const MathFunction mathAtan{18, anything,
                            [](double x) { return std::atan(x) * degreesPerRadian; }, anything};
const MathFunction mathLog{20, [](double x) { return x > 0; },
                           [](double x) { return std::log(x) / std::log(10.0); }, anything};
const MathFunction mathLn{21, [](double x) { return x > 0; }, [](double x) { return std::log(x); },
                          anything};

// The ranks of the types that min and max take: the result has the widest type met.
int numericRank(const aql_value &value)
{
    switch (value.type()) {
    case aql_type::boolean:
        return 0;
    case aql_type::integer:
        return 1;
    case aql_type::real:
        return 2;
    default:
        return -1;
    }
}

// The smallest or largest argument in the widest type met; no arguments give no result.
void extreme(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
             aql_value &result, int error, bool largest)
{
    int rank = -1;
    double best = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const int argumentRank = numericRank(arguments[i]);
        if (argumentRank < 0) {
            aql_runtime_error(*context.state, error);
            return;
        }
        double x = 0;
        numberOf(arguments[i], x);
        if (i == 0 || (largest ? x > best : x < best))
            best = x;
        rank = std::max(rank, argumentRank);
    }
    if (rank == 0)
        result.set_boolean(best != 0);
    else if (rank == 1)
        result.set_integer(static_cast<std::int32_t>(best));
    else if (rank == 2)
        result.set_real(best);
}

// The integer remainder with the sign of the dividend. A divisor of -1 always leaves 0, which
// also keeps the smallest integer divided by -1 from overflowing.
std::int32_t integerRemainder(std::int32_t a, std::int32_t b)
{
    return b == -1 ? 0 : a % b;
}

// The text's number or a real for round, int and real; false with no message when a text holds
// no number, false with the error for any other type.
bool realOrNumericText(aql_builtin_context &context, const aql_value &value, double &x,
                       int error)
{
    if (value.is(aql_type::real)) {
        x = value.real();
        return true;
    }
    if (value.is(aql_type::string))
        return numberInText(value.string(), x);
    aql_runtime_error(*context.state, error);
    return false;
}

// The whole number x as an integer; error 6 and no result outside the integer range.
void storeWhole(aql_builtin_context &context, double x, aql_value &result)
{
    errno = 0;
    const std::int32_t n = aql_float_to_int(*context.state, x);
    if (errno == 0)
        result.set_integer(n);
}

// The random generator: a linear congruential generator giving 0 to 32767, the same range on
// every system so that random() stays within 0 and 1.
std::uint32_t randomState = 1;

std::int32_t nextRandom()
{
    randomState = randomState * 1103515245u + 12345u;
    return static_cast<std::int32_t>((randomState >> 16) & 0x7FFF);
}

} // namespace

void aql_builtin_sqrt(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result)
{
    callMath(mathSqrt, context, arguments, count, result);
}

void aql_builtin_exp(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    callMath(mathExp, context, arguments, count, result);
}

void aql_builtin_sin(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    callMath(mathSin, context, arguments, count, result);
}

void aql_builtin_cos(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    callMath(mathCos, context, arguments, count, result);
}

void aql_builtin_tan(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    callMath(mathTan, context, arguments, count, result);
}

void aql_builtin_asin(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result)
{
    callMath(mathAsin, context, arguments, count, result);
}

void aql_builtin_acos(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result)
{
    callMath(mathAcos, context, arguments, count, result);
}

void aql_builtin_atan(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result)
{
    callMath(mathAtan, context, arguments, count, result);
}

void aql_builtin_log(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    callMath(mathLog, context, arguments, count, result);
}

void aql_builtin_ln(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                    aql_value &result)
{
    callMath(mathLn, context, arguments, count, result);
}

// atan2(y, x): the angle of the point (x, y) in degrees, -180 to 180.
void aql_builtin_atan2(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result)
{
    if (count != 2 || !isRealOrInteger(arguments[0]) || !isRealOrInteger(arguments[1])) {
        aql_runtime_error(*context.state, 19);
        return;
    }
    double y = 0, x = 0;
    numberOf(arguments[0], y);
    numberOf(arguments[1], x);
    errno = 0;
    const double angle = std::atan2(y, x) * degreesPerRadian;
    if (errno == 0)
        result.set_real(angle);
}

// A real's or an integer's absolute value (the smallest integer has none and stays as it is); a
// boolean gives the integer 0 or 1.
void aql_builtin_abs(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    if (count != 1) {
        aql_runtime_error(*context.state, 22);
        return;
    }
    const aql_value &x = arguments[0];
    if (x.is(aql_type::real)) {
        result.set_real(std::fabs(x.real()));
    } else if (x.is(aql_type::integer)) {
        const std::int32_t n = x.integer();
        result.set_integer(n < 0 && n != std::numeric_limits<std::int32_t>::min() ? -n : n);
    } else if (x.is(aql_type::boolean)) {
        result.set_integer(x.boolean() ? 1 : 0);
    } else {
        aql_runtime_error(*context.state, 22);
    }
}

void aql_builtin_min(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    extreme(context, arguments, count, result, 29, false);
}

void aql_builtin_max(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    extreme(context, arguments, count, result, 30, true);
}

// mod(a, b): of two integers the integer remainder; of other numbers the floating remainder with
// the sign of a, taken as 0 where only rounding keeps it from being 0 or b.
void aql_builtin_mod(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    if (count != 2 || !isRealOrInteger(arguments[0]) || !isRealOrInteger(arguments[1])) {
        aql_runtime_error(*context.state, 26);
        return;
    }
    const aql_value &a = arguments[0], &b = arguments[1];
    if (a.is(aql_type::integer) && b.is(aql_type::integer)) {
        if (b.integer() == 0)
            aql_runtime_error(*context.state, 26);
        else
            result.set_integer(integerRemainder(a.integer(), b.integer()));
        return;
    }
    double x = 0, y = 0;
    numberOf(a, x);
    numberOf(b, y);
    errno = 0;
    double r = std::fmod(x, y);
    if (errno != 0 || y == 0) {
        aql_runtime_error(*context.state, 26);
        return;
    }
    // Numbers are read digit by digit, so 0.3 is a little above three times 0.1, and the
    // remainder of a multiple can come out a hair above 0 as well as a hair below the divisor.
    if (std::fabs(r - y) < 5e-12 || std::fabs(r) < 5e-12)
        r = 0;
    result.set_real(r);
}

// round(x): a real or a text holding a number, rounded half away from zero.
void aql_builtin_round(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result)
{
    if (count != 1) {
        aql_runtime_error(*context.state, 28);
        return;
    }
    double x = 0;
    if (realOrNumericText(context, arguments[0], x, 28))
        storeWhole(context, x, result);
}

// int(x): an integer as it is, a boolean as 0 or 1; a real or a text holding a number truncated
// toward zero, unless it lies so close to a whole number that it is meant to be that number.
void aql_builtin_int(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    if (count != 1) {
        aql_runtime_error(*context.state, 27);
        return;
    }
    const aql_value &value = arguments[0];
    if (value.is(aql_type::integer)) {
        result.set_integer(value.integer());
        return;
    }
    if (value.is(aql_type::boolean)) {
        result.set_integer(value.boolean() ? 1 : 0);
        return;
    }
    double x = 0;
    if (!realOrNumericText(context, value, x, 27))
        return;
    const double nearest = std::round(x);
    storeWhole(context, std::fabs(x - nearest) < 1e-13 ? nearest : std::trunc(x), result);
}

// real(x): a real as it is, an integer converted, a text holding a number its value.
void aql_builtin_real(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result)
{
    if (count != 1) {
        aql_runtime_error(*context.state, 25);
        return;
    }
    const aql_value &value = arguments[0];
    double x = 0;
    if (value.is(aql_type::integer))
        result.set_real(value.integer());
    else if (realOrNumericText(context, value, x, 25))
        result.set_real(x);
}

// random(): a real from 0 to 1 inclusive.
void aql_builtin_random(aql_builtin_context &context, aql_value *, std::int32_t count,
                        aql_value &result)
{
    if (count != 0) {
        aql_runtime_error(*context.state, 177);
        return;
    }
    result.set_real(nextRandom() / 32767.0);
}

// date(): the current time in seconds since 1970.
void aql_builtin_date(aql_builtin_context &context, aql_value *, std::int32_t count,
                      aql_value &result)
{
    if (count != 0) {
        aql_runtime_error(*context.state, 37);
        return;
    }
    result.set_date(static_cast<std::int32_t>(std::time(nullptr)));
}

void aql_random_seed(std::uint32_t seed)
{
    randomState = seed;
}

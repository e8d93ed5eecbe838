/*
 * Holds a fixed table of function descriptions and gives it out as one entry found by name or as a
 * whole. Both ways return pointers into the table itself, which lasts as long as the program, so a
 * caller may keep them and frees nothing.
 */
#include "FunctionHelp.h"

#include <array>

namespace {
// The length is deduced, so a new entry needs no count changed. The entries stand in alphabetical
// order, which the lookup does not need but FunctionHelps passes on. An alias such as acos needs
// its own entry, since names are matched whole.
constexpr std::array kHelp = std::to_array<FunctionHelp>({
    {"abs", "abs(x)", "the absolute value of x"},
    {"acos", "acos(x)", "the arc cosine of x, for -1 <= x <= 1 (as arccos)"},
    {"arccos", "arccos(x)", "the arc cosine of x, for -1 <= x <= 1"},
    {"arcsin", "arcsin(x)", "the arc sine of x, for -1 <= x <= 1"},
    {"arctan", "arctan(x)", "the arc tangent of x"},
    {"asin", "asin(x)", "the arc sine of x, for -1 <= x <= 1 (as arcsin)"},
    {"atan", "atan(x)", "the arc tangent of x (as arctan)"},
    {"ceil", "ceil(x)", "x rounded up to a whole number"},
    {"cos", "cos(x)", "the cosine of x, in radians"},
    {"exp", "exp(x)", "e to the power x"},
    {"floor", "floor(x)", "x rounded down to a whole number"},
    {"frac", "frac(x)", "the fractional part of x: x - int(x)"},
    {"int", "int(x)", "x rounded toward 0 to a whole number"},
    {"ldexp", "ldexp(x;n)", "x times 2 to the power n"},
    {"ln", "ln(x)", "the natural logarithm of x, for x > 0"},
    {"lnxp1", "lnxp1(x)", "ln(1 + x), exact for small x, for x > -1"},
    {"log", "log(x)", "the logarithm of x to the base 10, for x > 0"},
    {"logn", "logn(base;x)", "the logarithm of x to the base"},
    {"max", "max(a;b)", "the larger of a and b"},
    {"min", "min(a;b)", "the smaller of a and b"},
    {"neg", "neg(x)", "-x"},
    {"roundto", "roundto(x;d)", "x rounded to a multiple of 10 to the power d"},
    {"sign", "sign(x)", "1, -1 or 0 as x is above, below or at 0"},
    {"sin", "sin(x)", "the sine of x, in radians"},
    {"sqr", "sqr(x)", "x times x"},
    {"sqrt", "sqrt(x)", "the square root of x, for x >= 0"},
    {"tan", "tan(x)", "the tangent of x, in radians"},
});
}  // namespace

// The match is exact, case included: "sqr" does not find "sqrt", and "Sin" gives null, as any
// unknown name does.
const FunctionHelp* HelpOf(std::string_view name) {
    for (const FunctionHelp& help : kHelp)
        if (help.name == name) return &help;
    return nullptr;
}

// The entries run from the returned pointer up to count, which is overwritten whatever it held.
const FunctionHelp* FunctionHelps(std::size_t& count) {
    count = kHelp.size();
    return kHelp.data();
}

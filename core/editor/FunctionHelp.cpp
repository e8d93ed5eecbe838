/*
 * Keeps a constant table of name, call form and summary for the functions of the language, and
 * serves it in two ways: one row by its exact name, or the whole table as a pointer and a count.
 * Both give out pointers into the same static table, so callers free nothing and the pointers stay
 * good for the whole run. The error help uses both: it walks the table for names close to a
 * mistyped word, and looks a name up to learn how many arguments it takes.
 */
#include "FunctionHelp.h"

#include <array>

// The summaries are English; the window shows them through its translation
// catalogue, whose tools find them by this mark. The engine and the core
// never include Qt, so the mark is defined here as the text itself.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace {
// The call text is data as well as display: ArityOf in the error help counts its ";" and adds 1,
// so "logn(base;x)" takes 2 arguments and "abs(x)" 1. A new row must keep ";" strictly between
// arguments, have a lower-case name, and stand in its alphabetical place, since nothing sorts the
// table.
constexpr std::array kHelp = std::to_array<FunctionHelp>({
    {"abs", "abs(x)", QT_TRANSLATE_NOOP("FunctionHelp", "the absolute value of x")},
    {"acos", "acos(x)",
     QT_TRANSLATE_NOOP("FunctionHelp", "the arc cosine of x, for -1 <= x <= 1 (as arccos)")},
    {"arccos", "arccos(x)",
     QT_TRANSLATE_NOOP("FunctionHelp", "the arc cosine of x, for -1 <= x <= 1")},
    {"arcsin", "arcsin(x)",
     QT_TRANSLATE_NOOP("FunctionHelp", "the arc sine of x, for -1 <= x <= 1")},
    {"arctan", "arctan(x)", QT_TRANSLATE_NOOP("FunctionHelp", "the arc tangent of x")},
    {"asin", "asin(x)",
     QT_TRANSLATE_NOOP("FunctionHelp", "the arc sine of x, for -1 <= x <= 1 (as arcsin)")},
    {"atan", "atan(x)", QT_TRANSLATE_NOOP("FunctionHelp", "the arc tangent of x (as arctan)")},
    {"ceil", "ceil(x)", QT_TRANSLATE_NOOP("FunctionHelp", "x rounded up to a whole number")},
    {"cos", "cos(x)", QT_TRANSLATE_NOOP("FunctionHelp", "the cosine of x, in radians")},
    {"exp", "exp(x)", QT_TRANSLATE_NOOP("FunctionHelp", "e to the power x")},
    {"floor", "floor(x)", QT_TRANSLATE_NOOP("FunctionHelp", "x rounded down to a whole number")},
    {"frac", "frac(x)", QT_TRANSLATE_NOOP("FunctionHelp", "the fractional part of x: x - int(x)")},
    {"int", "int(x)", QT_TRANSLATE_NOOP("FunctionHelp", "x rounded toward 0 to a whole number")},
    {"ldexp", "ldexp(x;n)", QT_TRANSLATE_NOOP("FunctionHelp", "x times 2 to the power n")},
    {"ln", "ln(x)", QT_TRANSLATE_NOOP("FunctionHelp", "the natural logarithm of x, for x > 0")},
    {"lnxp1", "lnxp1(x)",
     QT_TRANSLATE_NOOP("FunctionHelp", "ln(1 + x), exact for small x, for x > -1")},
    {"log", "log(x)",
     QT_TRANSLATE_NOOP("FunctionHelp", "the logarithm of x to the base 10, for x > 0")},
    {"logn", "logn(base;x)", QT_TRANSLATE_NOOP("FunctionHelp", "the logarithm of x to the base")},
    {"max", "max(a;b)", QT_TRANSLATE_NOOP("FunctionHelp", "the larger of a and b")},
    {"min", "min(a;b)", QT_TRANSLATE_NOOP("FunctionHelp", "the smaller of a and b")},
    {"neg", "neg(x)", QT_TRANSLATE_NOOP("FunctionHelp", "-x")},
    {"roundto", "roundto(x;d)",
     QT_TRANSLATE_NOOP("FunctionHelp", "x rounded to a multiple of 10 to the power d")},
    {"sign", "sign(x)",
     QT_TRANSLATE_NOOP("FunctionHelp", "1, -1 or 0 as x is above, below or at 0")},
    {"sin", "sin(x)", QT_TRANSLATE_NOOP("FunctionHelp", "the sine of x, in radians")},
    {"sqr", "sqr(x)", QT_TRANSLATE_NOOP("FunctionHelp", "x times x")},
    {"sqrt", "sqrt(x)", QT_TRANSLATE_NOOP("FunctionHelp", "the square root of x, for x >= 0")},
    {"tan", "tan(x)", QT_TRANSLATE_NOOP("FunctionHelp", "the tangent of x, in radians")},
});
}  // namespace

// The match is exact and minds case: "Sin" gives null, which is why the error help lower-cases a
// word before asking.
const FunctionHelp* HelpOf(std::string_view name) {
    // Taken by reference because the row's own address is returned; a copy would be gone after the
    // loop.
    for (const FunctionHelp& help : kHelp)
        if (help.name == name) return &help;
    return nullptr;
}

// The old value of `count` is ignored and overwritten; the pointer may be indexed from 0 to count
// - 1.
const FunctionHelp* FunctionHelps(std::size_t& count) {
    count = kHelp.size();
    return kHelp.data();
}

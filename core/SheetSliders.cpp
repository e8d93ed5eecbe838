/*
 * Finds the numbers in a sheet that sliders can move and writes new ones back as text.
 * NamesShownCurvesUse collects names from the curves, FindSliderParameters looks for the line that
 * last sets each one, and the byte range it records lets WithNumber swap the number alone.
 * DefaultSliderRange sets a slider's ends, and SliderNumberText prints a position with decimals
 * matched to the step.
 */
#include "SheetSliders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SheetLine.h"
#include "SheetNames.h"
#include "UExpressions.h"

namespace {
// Where a plain number lies in a line's expression: digits with a ","
// mark and an exponent, a "-" or "+" before them, blanks around.
std::optional<std::pair<std::size_t, std::size_t>> PlainNumber(std::string_view expression) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t at = 0;
    while (at < expression.size() && blank(expression[at])) ++at;
    const std::size_t first = at;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < expression.size() && digit(expression[at])) ++at;
        return at > from;
    };
    const auto skip = [&](std::string_view one) {
        if (at < expression.size() && one.find(expression[at]) != std::string_view::npos) ++at;
    };
    skip("-+");
    if (!digits()) return std::nullopt;
    if (at < expression.size() && expression[at] == ',') {
        ++at;
        // The result is ignored, so "2," with nothing after the mark still counts as a number.
        digits();
    }
    if (at < expression.size() && (expression[at] == 'e' || expression[at] == 'E')) {
        ++at;
        skip("-+");
        // An exponent mark needs digits after it: "2e" is refused.
        if (!digits()) return std::nullopt;
    }
    const std::size_t last = at;
    while (at < expression.size() && blank(expression[at])) ++at;
    if (at != expression.size()) return std::nullopt;
    // For " -0,5 " this is (1, 4): the sign is included, the blanks are not.
    return std::pair(first, last - first);
}

bool SameName(std::string_view a, std::string_view b) {
    return LowerAscii(a) == LowerAscii(b);
}
}  // namespace

std::vector<SliderParameter> FindSliderParameters(const std::vector<std::string>& sheetLines,
                                                  std::size_t linesRun,
                                                  const std::vector<std::string>& used) {
    std::vector<SliderParameter> parameters;
    const std::size_t end = std::min(linesRun, sheetLines.size());
    for (const std::string& name : used) {
        // The test comes before the decrement, so the unsigned index runs from end - 1 down to 0
        // and an empty range is skipped.
        for (std::size_t line = end; line-- > 0;) {
            const SheetLineParts parts = SplitSheetLine(sheetLines[line]);
            if (!parts.assigns || !SameName(parts.name, name)) continue;
            // The last line that gives the name its value decides.
            if (const auto number = PlainNumber(parts.expression)) {
                SliderParameter parameter{std::string(parts.name), line, 0,
                                          parts.expressionStart + number->first, number->second};
                TExpression expression;
                if (expression.Compile(parts.expression)) {
                    parameter.value = expression.EvaluateResult();
                    if (ErrorCode == kErrNone) parameters.push_back(std::move(parameter));
                }
            }
            // Stops here even without a plain number: with "k=2" and then "k=2*3", k gets no
            // slider.
            break;
        }
    }
    return parameters;
}

std::vector<std::string> NamesShownCurvesUse(const std::vector<Curve>& curves,
                                             const std::set<CurveId>& hidden) {
    std::vector<std::string> names;
    TExpression expression;
    for (const Curve& curve : curves) {
        // One expression serves all the curves, so its tokens are read straight after each
        // successful Compile.
        if (hidden.count(curve.id) != 0 || !expression.Compile(curve.text)) continue;
        for (std::string& name : NamesIn(expression.Tokens))
            if (name != CurveVariable(curve.kind) &&
                std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
    }
    return names;
}

SliderRange DefaultSliderRange(long double value) {
    // A value of 3 gives -10 to 10, and 8 gives -16 to 16.
    const long double reach = std::max(10.0L, 2 * std::fabs(value));
    return {-reach, reach};
}

std::string SliderNumberText(long double value, long double step) {
    // A step of 0.2 gives one decimal, 0.05 gives two, and steps from 1 up give none.
    const int decimals =
        step > 0 ? std::clamp(static_cast<int>(-std::floor(std::log10(step))), 0, 15) : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
    std::string number(text);
    std::replace(number.begin(), number.end(), '.', ',');
    // Without this test, dropping zeros would turn "10" into "1".
    if (number.find(',') != std::string::npos) {  // "4,0" is "4"
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == ',') number.pop_back();
    }
    if (number.find_first_not_of("-0,") == std::string::npos)
        number.assign(1, '0');  // never "-0,00"
    return number;
}

std::string WithNumber(const std::string& line, const SliderParameter& parameter,
                       const std::string& number) {
    std::string rewritten = line;
    // The range counts bytes of the line as it was scanned, so `line` must be that same text. With
    // "k = 2", start 4 and length 1, the number "-0,5" gives "k = -0,5".
    rewritten.replace(parameter.numberStart, parameter.numberLength, number);
    return rewritten;
}

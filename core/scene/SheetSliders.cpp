#include "SheetSliders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "SheetLine.h"
#include "SheetNames.h"
#include "TypedValue.h"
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
        digits();
    }
    if (at < expression.size() && (expression[at] == 'e' || expression[at] == 'E')) {
        ++at;
        skip("-+");
        if (!digits()) return std::nullopt;
    }
    const std::size_t last = at;
    while (at < expression.size() && blank(expression[at])) ++at;
    if (at != expression.size()) return std::nullopt;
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
        if (hidden.count(curve.id) != 0) continue;
        for (const std::string& component : curve.relation.components) {
            if (!expression.Compile(component)) continue;
            for (std::string& name : NamesIn(expression.Tokens))
                if (!OwnsName(curve.relation, name) &&
                    std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(std::move(name));
        }
    }
    return names;
}

bool SliderRange::Usable() const {
    return std::isfinite(low) && std::isfinite(high) && low < high && Step() > 0;
}

long double SliderRange::Step() const {
    const long double width = high - low;
    if (std::isfinite(width) || !std::isfinite(low) || !std::isfinite(high))
        return width / kSliderPositions;
    return high / kSliderPositions - low / kSliderPositions;
}

long double SliderRange::ValueAt(int position) const {
    if (position <= 0) return low;
    if (position >= kSliderPositions) return high;
    // Halved where the width overflows: halving is exact but in denormals.
    const long double value = std::isfinite(high - low) ? low + position * Step()
                                                        : 2 * (low / 2 + position * (Step() / 2));
    return std::clamp(value, low, high);
}

std::optional<int> SliderRange::PositionOf(long double value) const {
    if (!std::isfinite(value) || !Usable()) return std::nullopt;
    const long double width = high - low;
    const long double part =
        std::isfinite(width) ? (value - low) / width : (value / 2 - low / 2) / (high / 2 - low / 2);
    if (std::isnan(part)) return std::nullopt;
    const long double position = std::clamp(part * kSliderPositions, 0.0L, 1.0L * kSliderPositions);
    return static_cast<int>(std::lround(position));
}

SliderRange DefaultSliderRange(long double value) {
    constexpr long double kLargest = std::numeric_limits<long double>::max();
    const long double reach = std::clamp(2 * std::fabs(value), 10.0L, kLargest);
    return {-reach, reach};
}

namespace {
// A magnitude as significant digits d1 d2 … (d1 not 0, no trailing zeros)
// and the power of ten of d1; no digits for 0.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// 21 significant digits tell every 80-bit value apart.
constexpr int kExactDigits = 21;

Decimal DigitsOf(long double magnitude) {
    if (magnitude == 0) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", kExactDigits - 1, magnitude);
    Decimal d;
    const char* p = text;
    for (; *p != 'e'; ++p)  // around a point that depends on the locale
        if (*p >= '0' && *p <= '9') d.digits += *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

void DropTrailingZeros(Decimal& d) {
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    if (d.digits.empty()) d.exponent = 0;
}

// Rounded at the digit of 10^last, halves away from zero.
Decimal RoundedAt(Decimal d, int last) {
    if (d.digits.empty()) return d;
    d.digits.insert(0, 1, '0');  // room for a carry out of d1
    ++d.exponent;
    const long keep = static_cast<long>(d.exponent) - last + 1;
    if (keep <= 0) return {};
    if (keep < static_cast<long>(d.digits.size())) {
        const bool up = d.digits[keep] >= '5';
        d.digits.resize(keep);
        for (long i = keep - 1; up && i >= 0; --i) {
            const bool carry = d.digits[i] == '9';
            d.digits[i] = carry ? '0' : d.digits[i] + 1;
            if (!carry) break;
        }
    }
    if (d.digits[0] == '0') {
        d.digits.erase(0, 1);
        --d.exponent;
    }
    DropTrailingZeros(d);
    return d;
}

// Texts are built by appending: GCC 12 warns of a false overlap in "," + a
// string.
std::string PlainText(const Decimal& d) {
    const long n = static_cast<long>(d.digits.size());
    const long e = d.exponent;
    std::string text;
    if (n == 0) {
        text.assign(1, '0');
    } else if (e < 0) {
        text.append("0,").append(static_cast<std::size_t>(-e - 1), '0').append(d.digits);
    } else if (e >= n - 1) {
        text.append(d.digits).append(static_cast<std::size_t>(e - n + 1), '0');
    } else {
        text.append(d.digits, 0, e + 1).append(1, ',').append(d.digits, e + 1);
    }
    return text;
}

// "d1,d2…e7" first, as results show; then "d1d2,…e6" and the others with
// the mantissa's mark further on, shortest first, for where the sheet's
// rounding of 10^7 does not give the value back.
std::vector<std::string> ExponentTexts(const Decimal& d) {
    std::vector<std::string> texts;
    const long n = static_cast<long>(d.digits.size());
    for (long before = 1; before <= n; ++before) {
        const long exponent = d.exponent - before + 1;
        if (exponent == 0) continue;
        std::string text = d.digits.substr(0, before);
        if (before < n) text.append(1, ',').append(d.digits, before);
        texts.push_back(text.append(1, 'e').append(std::to_string(exponent)));
    }
    std::stable_sort(
        texts.begin() + (texts.empty() ? 0 : 1), texts.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    return texts;
}

// The shortest form the sheet reads back to what the plain decimal reads
// to (the nearest 80-bit value); none when that value is beyond the range.
std::optional<std::string> SheetText(const Decimal& d, bool negative) {
    const std::string sign = negative && !d.digits.empty() ? "-" : "";
    const std::string plain = sign + PlainText(d);
    const std::optional<long double> value = ValueOfTypedText(plain);
    if (!value) return std::nullopt;
    for (const std::string& text : ExponentTexts(d)) {
        if (sign.size() + text.size() >= plain.size()) break;
        if (ValueOfTypedText(sign + text) == value) return sign + text;
    }
    return plain;
}
}  // namespace

std::optional<std::string> SliderNumberText(long double value, long double step) {
    if (!std::isfinite(value) || !std::isfinite(step)) return std::nullopt;
    const Decimal exact = DigitsOf(std::fabs(value));
    int last = step > 0 ? static_cast<int>(std::floor(std::log10(step))) : exact.exponent - 20;
    // Rounding up past the largest value takes a digit more, down to all 21.
    for (;; --last) {
        const Decimal rounded = RoundedAt(exact, last);
        if (auto text = SheetText(rounded, value < 0)) return text;
        if (last <= exact.exponent - kExactDigits) return std::nullopt;
    }
}

std::string WithNumber(const std::string& line, const SliderParameter& parameter,
                       const std::string& number) {
    std::string rewritten = line;
    rewritten.replace(parameter.numberStart, parameter.numberLength, number);
    return rewritten;
}

// FormatResult. The digits come in two steps: the value is first rounded to
// 18 significant digits (halves to even), and those are then cut to 15 with
// the 16th digit rounding up, so that a value like 0,99999999999999999989
// (the sum of a squared sine and cosine) shows as 1.
#include "FormatResult.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr char kDecimalMark = ',';
constexpr int kShownDigits = 15;

struct Decimal {
    std::string digits;  // d1..dn, d1 not 0, no trailing zeros
    int exponent;        // K: the magnitude is 0.d1d2..dn × 10^K
};

// Rounds a positive normal value to 18 significant digits, halves to even.
Decimal EighteenDigits(long double magnitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17Le", magnitude);
    Decimal d{{}, 0};
    const char* p = text;
    for (; *p != 'e'; ++p)  // the digits, around a locale-dependent point
        if (*p >= '0' && *p <= '9') d.digits += *p;
    d.exponent = std::atoi(p + 1) + 1;
    return d;
}

void CutToShownDigits(Decimal& d) {
    const bool roundUp = d.digits[kShownDigits] >= '5';
    d.digits.resize(kShownDigits);
    if (roundUp) {
        int i = kShownDigits - 1;
        for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {  // carried out of the first digit: 999..95 becomes 1 of the next power
            d.digits.assign(1, '1');  // not = "1": GCC 12 warns of a false overlap
            ++d.exponent;
        }
    }
    const auto last = d.digits.find_last_not_of('0');
    d.digits.resize(last + 1);
}

std::string Fixed(const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    const int k = d.exponent;
    if (k <= 0) return std::string("0") + kDecimalMark + std::string(-k, '0') + d.digits;
    if (n <= k) return d.digits + std::string(k - n, '0');
    return d.digits.substr(0, k) + kDecimalMark + d.digits.substr(k);
}

std::string Scientific(const Decimal& d) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) text += kDecimalMark + d.digits.substr(1);
    return text + "E" + std::to_string(d.exponent - 1);
}
}  // namespace

std::string FormatResult(long double value) {
    switch (std::fpclassify(value)) {
        case FP_ZERO:
        case FP_SUBNORMAL: return "0";
        case FP_INFINITE: return value < 0 ? "-INF" : "INF";
        case FP_NAN: return "NAN";
        default: break;
    }
    Decimal d = EighteenDigits(std::fabs(value));
    CutToShownDigits(d);
    const std::string sign = value < 0 ? "-" : "";
    const bool fixed = d.exponent >= -3 && d.exponent <= kShownDigits;
    return sign + (fixed ? Fixed(d) : Scientific(d));
}

std::string ExactText(long double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(c);
    std::string text;
    for (int digits = 1; digits <= 21; ++digits) {  // 21 significant digits always suffice
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*Lg", digits, value);
        if (strtold_l(buffer, nullptr, c) == value) {
            text = buffer;
            break;
        }
    }
    uselocale(previous);
    return text;
}

/*
 * Checks the two ways a long double becomes text: FormatResult for reading on screen and ExactText
 * for reading back without loss. The first writes a decimal comma and at most fifteen significant
 * digits, and turns to an exponent below 0,0001 and from 1E15 up. The second writes a point and as
 * many digits as the value needs. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "FormatResult.h"

TEST(FormatResult, DisplayForms) {
    // The L suffix matters: as doubles, 1e4932 would already be infinity and 1e-4000 zero. In
    // 1234567890123456 the sixteenth digit, 6, rounds the fifteenth from 5 up to 6.
    const std::pair<long double, const char*> cases[] = {
        {0, "0"},
        {-0.0L, "0"},
        {10, "10"},
        {-2.5L, "-2,5"},
        {1.0L / 3, "0,333333333333333"},
        {2.0L / 3, "0,666666666666667"},
        {0.0001L, "0,0001"},
        {0.000123L, "0,000123"},
        {0.00001L, "1E-5"},
        {0.0000123L, "1,23E-5"},
        {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"},
        {1234567890123456.0L, "1,23456789012346E15"},
        {1e20L, "1E20"},
        {1e100L, "1E100"},
        {-123.456L, "-123,456"},
        {0.1L, "0,1"},
        {-1e-5L, "-1E-5"},
        {1e4932L, "1E4932"},
        {1e-4000L, "1E-4000"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatResult(value), text);
    }
}

TEST(FormatResult, BoundariesOfTheFixedForm) {
    // The form is chosen after rounding to fifteen digits, not before, so a value just under a
    // limit can cross it.
    const std::pair<long double, const char*> cases[] = {
        {0.0000999999L, "9,99999E-5"},
        {0.00009999999999999999L, "0,0001"},  // rounds up into the fixed form
        {999999999999999.0L, "999999999999999"},
        {999999999999999.4L, "999999999999999"},
        {999999999999999.5L, "1E15"},  // the carry out of the first digit
        {-999999999999999.5L, "-1E15"},
        {1000000000000001.0L, "1E15"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatResult(value), text);
    }
}

TEST(FormatResult, EighteenDigitsThenFifteen) {
    // 1 - 2^-64 is 0,99999999999999999995: eighteen nines, cut up to 1.
    EXPECT_EQ(FormatResult(1 - std::ldexp(1.0L, -64)), "1");
    // 0,1234567890123445 keeps its 16th digit 5 and rounds the 15th up.
    EXPECT_EQ(FormatResult(0.1234567890123445L), "0,123456789012345");
    // Here 49 follows the fifteenth digit. Rounding to sixteen digits first would turn it into 5
    // and then carry up to ...345.
    EXPECT_EQ(FormatResult(0.12345678901234449L), "0,123456789012344");
}

TEST(FormatResult, SubnormalsAndSpecialValues) {
    // Values under the smallest normal number, LDBL_MIN, show as a plain 0, and the negative one
    // loses its sign.
    EXPECT_EQ(FormatResult(std::numeric_limits<long double>::denorm_min()), "0");
    EXPECT_EQ(FormatResult(-LDBL_MIN / 4), "0");
    EXPECT_EQ(FormatResult(LDBL_MIN), "3,36210314311209E-4932");
    EXPECT_EQ(FormatResult(std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(FormatResult(-std::numeric_limits<long double>::infinity()), "-INF");
    EXPECT_EQ(FormatResult(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

// The exact text reads back to the same 80 bits, and one digit fewer would
// not: the shortest such text.
TEST(ExactText, ShortestTextThatReadsBackExactly) {
    // The list mixes fractions with no exact binary form, sizes far outside a double's range,
    // zero, and 5e-4951, a subnormal that FormatResult would show as 0.
    for (const long double value : {0.1L, 1.0L / 3, -2.5L, 1e4000L, 3.3621031431120935063e-4932L,
                                    0.0L, 123456789012345678.0L, 5e-4951L}) {
        const std::string text = ExactText(value);
        SCOPED_TRACE(text);
        EXPECT_EQ(std::strtold(text.c_str(), nullptr), value);
        EXPECT_EQ(text.find(','), std::string::npos);
        // Without an exponent find gives npos, and substr then takes the whole text.
        std::string mantissa = text.substr(0, text.find('e'));
        mantissa.erase(0, mantissa.find_first_not_of("-0."));  // significant digits only
        const auto digits = std::count_if(mantissa.begin(), mantissa.end(),
                                          [](char c) { return c >= '0' && c <= '9'; });
        // A single digit cannot be shortened, and zero has no significant digit left after the
        // erase.
        if (digits > 1 && value != 0) {
            static char shorter[8192];  // room for any %Lg
            std::snprintf(shorter, sizeof shorter, "%.*Lg", static_cast<int>(digits) - 1, value);
            EXPECT_NE(std::strtold(shorter, nullptr), value) << shorter;
        }
    }
    EXPECT_EQ(ExactText(0.1L), "0.1");
    EXPECT_EQ(ExactText(-2.5L), "-2.5");
}

// UOperateur: the operator catalogue (names, codes, precedence, arity), the
// table of named values TConstante, and the rule that says which texts may
// name a constant.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TOperateur {
    std::string_view Name;
    std::uint8_t Code;
};

// Every name the language knows, with its operation code. Entry 0 stands for
// "not in the catalogue" and is never matched by name.
// clang-format off
inline constexpr std::array<TOperateur, 34> OperatorTable{{
    {"", 0},        {"neg", 7},      {"^", 1},       {"*", 2},        {"/", 3},
    {"+", 4},       {"-", 5},        {"%", 6},       {"cos", 8},      {"sin", 9},
    {"tan", 10},    {"log", 11},     {"ln", 12},     {"arcsin", 13},  {"arccos", 14},
    {"arctan", 15}, {"asin", 13},    {"acos", 14},   {"atan", 15},    {"exp", 16},
    {"sqrt", 17},   {"sqr", 18},     {"logn", 19},   {"int", 20},     {"frac", 21},
    {"abs", 22},    {"ceil", 23},    {"floor", 24},  {"ldexp", 25},   {"lnxp1", 26},
    {"max", 27},    {"min", 28},     {"roundto", 29}, {"sign", 30},
}};

struct TOperatorTraits {
    std::uint8_t Precedence;
    std::uint8_t Arity;
};

// Indexed by code. Only operators carry a precedence: neg binds tightest (so
// -2^2 is (-2)^2), then ^, then * / %, then + -. Functions are never ranked
// against operators.
inline constexpr std::array<TOperatorTraits, 31> OperatorTraits{{
    {0, 0},                                                   // no operation
    {3, 2}, {2, 2}, {2, 2}, {1, 2}, {1, 2}, {2, 2}, {4, 1},   // ^ * / + - % neg
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},   // cos .. arccos
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 1}, {0, 1},   // arctan .. frac
    {0, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 2},   // abs .. min
    {0, 2}, {0, 1},                                           // roundto sign
}};

// The code of a catalogue name, compared byte for byte (callers lowercase
// first), or 0 when the name is not in the catalogue.
constexpr std::uint8_t OperatorCode(std::string_view name) {
    for (std::size_t i = OperatorTable.size() - 1; i >= 1; --i)
        if (OperatorTable[i].Name == name) return OperatorTable[i].Code;
    return 0;
}

// Codes above 30 do not exist; they get precedence and arity 0.
constexpr std::uint8_t Precedence(std::uint8_t code) {
    return code < OperatorTraits.size() ? OperatorTraits[code].Precedence : 0;
}
constexpr std::uint8_t Arity(std::uint8_t code) {
    return code < OperatorTraits.size() ? OperatorTraits[code].Arity : 0;
}

// clang-format on
static_assert(OperatorCode("neg") == 7 && OperatorCode("^") == 1 && OperatorCode("%") == 6);
static_assert(OperatorCode("asin") == OperatorCode("arcsin"));
static_assert(OperatorCode("sign") == 30 && OperatorCode("") == 0 && OperatorCode("COS") == 0);
static_assert(Arity(OperatorCode("logn")) == 2 && Arity(OperatorCode("roundto")) == 2);
static_assert(Precedence(7) > Precedence(1) && Precedence(1) > Precedence(2));

// Lowercases A to Z only; every other byte is kept as it is.
std::string LowerAscii(std::string_view text);

// Removes every leading and trailing character of code 32 or less (blanks
// and control characters).
std::string_view TrimControls(std::string_view text);

// The preset value of pi: one unit in the last place below the extended value
// nearest to pi (significand C90FDAA22168C234, exponent 1).
long double PresetPi();

// The named values an expression is evaluated against. Names are lowercased
// (never trimmed) by every operation; entries keep the order they were added
// in, and only Reset removes any.
class TConstante {
public:
    std::int32_t Count = 0;
    std::vector<std::string> Names;
    std::vector<long double> Values;

    TConstante() { Reset(); }

    std::int32_t IndexOf(std::string_view name) const;
    bool Find(std::string_view name, long double& value) const;
    void SetValue(std::string_view name, long double value);
    std::int32_t Add(std::string_view name, long double value);
    void Reset();

    // Changes whenever an entry is added, Reset renumbers them or the table
    // is copied or assigned; while it stays the same, every name keeps its
    // index and its value its address. No two layouts share a number.
    std::uint64_t Layout() const { return layout_.value; }

private:
    std::int32_t IndexOfLower(std::string_view lowerName) const;

    // A number drawn afresh on creation, on every copy and on Renew.
    struct LayoutStamp {
        std::uint64_t value = Next();
        LayoutStamp() = default;
        LayoutStamp(const LayoutStamp&) : value(Next()) {}
        LayoutStamp& operator=(const LayoutStamp&) {
            Renew();
            return *this;
        }
        void Renew() { value = Next(); }
        static std::uint64_t Next();
    };
    LayoutStamp layout_;
};

// True when the text, lowercased and trimmed, may name a constant: a letter or
// "_" followed by letters, digits and "_", not a catalogue name, and not one
// the lexer would read as the exponent marker ("e", or "e" and a digit).
bool IsValidName(std::string_view text);

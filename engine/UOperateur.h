// UOperateur: the operator catalogue (names, codes, precedence, arity), the
// table of named values TConstante, and the rule that says which texts may
// name a constant.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The operation codes. Their values are fixed: token lists carry them. 0 is
// "no operation" (the code of every token that is not an operator or a
// function). grep "ORDER OP" for every table that follows this order when
// adding an operation: the traits below, the evaluator's dispatch, the code
// generator's and the derivative's. Each code has its rule beside it, on the two topmost
// values (`l` below `r`; a function of one argument takes `top`); a guard
// that fails stops the run with the error code after "else". Every result
// that may leave the extended range raises a floating-point fault instead.
// ORDER OP
// clang-format off
enum OpCode : std::uint8_t {
    kNoOperation = 0,
    kPower,      // l ^ r                 (l < 0 with r not whole: else kErrNegativeFractionalPower)
    kTimes,      // l * r
    kDivide,     // l / r                 (r = 0: else kErrDivisionByZero)
    kPlus,       // l + r
    kMinus,      // l - r
    kRemainder,  // l mod r, in [0, r)    (r > 0, else kErrDivisionByZero)
    kNeg,        // -top
    kCos,        // cos(top)              (0 from |top| >= 2^63)
    kSin,        // sin(top)              (0 from |top| >= 2^63)
    kTan,        // tan(top)              (an invalid-operation fault from |top| >= 2^63)
    kLog,        // log10(top)            (top > 0, else kErrOutOfDomain)
    kLn,         // ln(top)               (top > 0, else kErrOutOfDomain)
    kArcsin,     // asin(top)             (-1 <= top <= 1, else kErrOutOfDomain)
    kArccos,     // acos(top)             (-1 <= top <= 1, else kErrOutOfDomain)
    kArctan,     // atan(top)
    kExp,        // e^top
    kSqrt,       // sqrt(top)             (top >= 0, else kErrOutOfDomain)
    kSqr,        // top * top
    kLogn,       // log2(r) / log2(l)     (l > 0, r > 0, l != 1, else kErrLognArgument)
    kInt,        // top rounded toward 0
    kFrac,       // top - int(top)
    kAbs,        // |top|
    kCeil,       // top rounded up
    kFloor,      // top rounded down
    kLdexp,      // l * 2^r, r rounded to nearest
    kLnxp1,      // ln(1 + top)           (top > -1, else kErrOutOfDomain)
    kMax,        // l > r ? l : r
    kMin,        // l < r ? l : r
    kRoundTo,    // l rounded to a multiple of 10^r, in doubles (-128 <= r <= 127, else kErrOutOfDomain)
    kSign,       // 1, -1 or 0 as top is above, below or at 0
    kOpCodeEnd,  // one past the last operation: the first value free for the program's own steps
};
// clang-format on
static_assert(kPower == 1 && kNeg == 7 && kCos == 8 && kLogn == 19 && kSign == 30);

struct TOperateur {
    std::string_view Name;
    std::uint8_t Code;
};

// Every name the language knows, with its operation code; aliases share one.
// Entry 0 stands for "not in the catalogue" and is never matched by name.
// clang-format off
inline constexpr auto OperatorTable = std::to_array<TOperateur>({
    {"", kNoOperation},
    {"neg", kNeg},         {"^", kPower},         {"*", kTimes},         {"/", kDivide},
    {"+", kPlus},          {"-", kMinus},         {"%", kRemainder},     {"cos", kCos},
    {"sin", kSin},         {"tan", kTan},         {"log", kLog},         {"ln", kLn},
    {"arcsin", kArcsin},   {"arccos", kArccos},   {"arctan", kArctan},   {"asin", kArcsin},
    {"acos", kArccos},     {"atan", kArctan},     {"exp", kExp},         {"sqrt", kSqrt},
    {"sqr", kSqr},         {"logn", kLogn},       {"int", kInt},         {"frac", kFrac},
    {"abs", kAbs},         {"ceil", kCeil},       {"floor", kFloor},     {"ldexp", kLdexp},
    {"lnxp1", kLnxp1},     {"max", kMax},         {"min", kMin},         {"roundto", kRoundTo},
    {"sign", kSign},
});
// clang-format on

struct TOperatorTraits {
    std::uint8_t Precedence;
    std::uint8_t Arity;
};

// Indexed by code. Only operators carry a precedence: neg binds tightest (so
// -2^2 is (-2)^2), then ^, then * / %, then + -. Functions are never ranked
// against operators.
// ORDER OP
// clang-format off
inline constexpr std::array<TOperatorTraits, kOpCodeEnd> OperatorTraits{{
    {0, 0},                                                   // no operation
    {3, 2}, {2, 2}, {2, 2}, {1, 2}, {1, 2}, {2, 2}, {4, 1},   // ^ * / + - % neg
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},   // cos .. arccos
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 1}, {0, 1},   // arctan .. frac
    {0, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 2},   // abs .. min
    {0, 2}, {0, 1},                                           // roundto sign
}};
// clang-format on

// The code of a catalogue name, compared byte for byte (callers lowercase
// first), or kNoOperation when the name is not in the catalogue.
constexpr std::uint8_t OperatorCode(std::string_view name) {
    for (std::size_t i = OperatorTable.size() - 1; i >= 1; --i)
        if (OperatorTable[i].Name == name) return OperatorTable[i].Code;
    return kNoOperation;
}

// Precedence and arity of a code; a code outside the catalogue has 0 of both.
constexpr std::uint8_t Precedence(std::uint8_t code) {
    return code < OperatorTraits.size() ? OperatorTraits[code].Precedence : 0;
}
constexpr std::uint8_t Arity(std::uint8_t code) {
    return code < OperatorTraits.size() ? OperatorTraits[code].Arity : 0;
}

// True when every code from 1 to the last has at least one name.
constexpr bool EveryCodeNamed() {
    for (std::uint8_t code = 1; code < kOpCodeEnd; ++code) {
        bool named = false;
        for (const TOperateur& entry : OperatorTable) named = named || entry.Code == code;
        if (!named) return false;
    }
    return true;
}

static_assert(EveryCodeNamed(), "every operation code needs a catalogue name");
static_assert(OperatorCode("neg") == kNeg && OperatorCode("^") == kPower);
static_assert(OperatorCode("%") == kRemainder && OperatorCode("asin") == kArcsin);
static_assert(OperatorCode("sign") == kSign && OperatorCode("") == kNoOperation);
static_assert(OperatorCode("COS") == kNoOperation);
static_assert(Arity(kLogn) == 2 && Arity(kRoundTo) == 2 && Arity(kNeg) == 1);
static_assert(Precedence(kNeg) > Precedence(kPower) && Precedence(kPower) > Precedence(kTimes));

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
// in, and only Reset and TruncateTo remove any. Names[i] and Values[i] are one entry, and
// Count is the number of entries.
//
// A large table is searched through a hash index kept beside the arrays, so
// that a sheet of n names takes time in n, not n squared. The index is built
// again whenever the arrays were resized or moved behind the table's back,
// and every hit is checked against Names; a name renamed in place is found
// under its new name only once the index is next built (a small table, which
// is scanned, finds it at once).
class TConstante {
public:
    std::int32_t Count = 0;
    std::vector<std::string> Names;
    std::vector<long double> Values;

    // A table holding pi alone.
    TConstante() { Reset(); }

    // The index of the name (any case), or -1 when it is not in the table.
    std::int32_t IndexOf(std::string_view name) const;
    // Sets value to the name's and returns true, or returns false and leaves
    // value alone when the name is not in the table.
    bool Find(std::string_view name, long double& value) const;
    // Stores the value under the name, adding the name at the end if needed.
    void SetValue(std::string_view name, long double value);
    // Stores the value in the entry at index (as Add or IndexOf gave it), with
    // no lookup; an index outside the table does nothing.
    void SetValueAt(std::int32_t index, long double value) {
        if (HasEntry(static_cast<std::size_t>(index)))
            Values[static_cast<std::size_t>(index)] = value;
    }
    // Adds the name with the value and returns its index; a name already
    // there keeps its value and its index is returned.
    std::int32_t Add(std::string_view name, long double value);
    // Empties the table down to pi alone.
    void Reset();
    // Removes the entries from index `entries` on, the latest added first,
    // keeping the hash index in step; does nothing when there are no more.
    void TruncateTo(std::int32_t entries);
    // The number of entries that Names, Values and Count all hold: the fields
    // are public, and a caller may have resized one and not the others.
    std::int32_t Entries() const {
        const std::size_t size = std::min(Names.size(), Values.size());
        return Count <= 0
                   ? 0
                   : static_cast<std::int32_t>(std::min(static_cast<std::size_t>(Count), size));
    }

    // index < Entries(), as three tests that each branch, where Entries()
    // takes its minimum in a chain: both run at every evaluation.
    bool HasEntry(std::size_t index) const {
        return index < Names.size() && index < Values.size() &&
               static_cast<std::int64_t>(index) < Count;
    }

private:
    std::int32_t IndexOfLower(std::string_view lowerName) const;
    std::int32_t ScanLower(std::string_view lowerName) const;
    bool IndexIsCurrent() const;
    void BuildIndex() const;

    // Name to its first index, for the arrays as they stood at `indexed_`.
    struct Layout {
        const std::string* names = nullptr;
        const long double* values = nullptr;
        std::int32_t entries = -1;
        friend bool operator==(const Layout&, const Layout&) = default;
    };
    Layout CurrentLayout() const { return {Names.data(), Values.data(), Entries()}; }
    mutable std::unordered_map<std::string, std::int32_t> index_;
    mutable Layout indexed_;
};

// True when the text, lowercased and trimmed, may name a constant: a letter or
// "_" followed by letters, digits and "_", not a catalogue name, and not one
// the lexer would read as the exponent marker ("e", or "e" and a digit).
bool IsValidName(std::string_view text);

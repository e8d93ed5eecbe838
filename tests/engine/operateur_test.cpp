/*
 * Covers the fixed catalogue of operators and functions, the changeable table of constants and the
 * rule for names a user may define. The catalogue is searched by exact name and answers with a
 * code, 0 meaning none. TConstante keeps names and values in parallel arrays with a Count beside
 * them and ignores case. Those fields are public, so the last test edits them directly and expects
 * lookups to follow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string_view>

#include "UOperateur.h"

TEST(OperatorCatalogue, CodesAreFoundByExactLowercaseName) {
    // asin and arcsin are two names for one code, 13. Case and blanks matter here, so a caller has
    // to lower and trim the name first. pi gives 0 because it is a constant, not a catalogue
    // entry.
    const std::pair<const char*, int> cases[] = {
        {"cos", 8},   {"asin", 13},    {"arcsin", 13}, {"neg", 7},  {"-", 5},    {"%", 6},
        {"sign", 30}, {"roundto", 29}, {"COS", 0},     {" cos", 0}, {"cos ", 0}, {"co", 0},
        {"cosx", 0},  {"pi", 0},       {"x", 0},       {"", 0},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OperatorCode(name), code);
    }
}

// The language's two-argument functions are exactly these five (with the
// binary operators); every other name takes one value.
TEST(OperatorCatalogue, ArityOfEveryName) {
    const std::set<std::string_view> twoArguments = {"^",    "*",     "/",   "+",   "-",      "%",
                                                     "logn", "ldexp", "max", "min", "roundto"};
    // Starts at 1 because entry 0 is the one that stands for no operation. Arity is asked by the
    // entry's code rather than its index, as names can share a code.
    for (std::size_t i = 1; i < OperatorTable.size(); ++i) {
        const TOperateur& entry = OperatorTable[i];
        SCOPED_TRACE(entry.Name);
        EXPECT_EQ(Arity(entry.Code), twoArguments.contains(entry.Name) ? 2 : 1);
    }
    EXPECT_EQ(Arity(kNoOperation), 0);
}

TEST(TConstante, StartsWithThePresetPi) {
    TConstante table;
    EXPECT_EQ(table.Count, 1);
    EXPECT_EQ(table.IndexOf("pi"), 0);
    EXPECT_EQ(table.IndexOf("PI"), 0);
    long double pi = 0;
    ASSERT_TRUE(table.Find("Pi", pi));
    // One unit in the last place below the extended value nearest to pi.
    const unsigned long long significand = 0xC90FDAA22168C234ULL;
    // An x87 long double has 10 meaningful bytes: 8 of significand, then 2 of sign and exponent,
    // lowest byte first. The exponent field 0x4000 is the bias 0x3FFF plus 1, which puts the value
    // between 2 and 4.
    unsigned char bytes[16] = {};
    std::memcpy(bytes, &pi, 10);
    unsigned long long mantissa = 0;
    std::memcpy(&mantissa, bytes, 8);
    EXPECT_EQ(mantissa, significand);
    EXPECT_EQ(bytes[8] | (bytes[9] << 8), 0x4000);
    EXPECT_LT(pi, 3.14159265358979323851L);
}

TEST(TConstante, SetValueAddsOrReplacesWithoutRegardToCase) {
    TConstante table;
    table.SetValue("X", 2);
    long double v = 0;
    ASSERT_TRUE(table.Find("x", v));
    EXPECT_EQ(v, 2);
    // The name is stored in lowercase, whatever case it was given in.
    EXPECT_EQ(table.Names.back(), "x");

    table.SetValue("a", 1);
    table.SetValue("b", 2);
    table.SetValue("A", 3);
    EXPECT_EQ(table.Count, 4);
    // Order of insertion is kept: setting "A" replaced the value at index 2 and moved nothing, so
    // indices handed out earlier stay good.
    EXPECT_EQ(table.Names, (std::vector<std::string>{"pi", "x", "a", "b"}));
    EXPECT_EQ(table.Values[2], 3);

    table.SetValue("pi", 3);
    EXPECT_EQ(table.Count, 4);
    EXPECT_EQ(table.Values[0], 3);
}

TEST(TConstante, AddKeepsAnExistingValueAndResetKeepsOnlyPi) {
    TConstante table;
    // Add returns the index of the name already there and ignores the 5, unlike SetValue, which
    // would replace the value.
    EXPECT_EQ(table.Add("pi", 5), 0);
    EXPECT_EQ(table.Values[0], PresetPi());
    EXPECT_EQ(table.Add("y", 1), 1);
    table.Reset();
    EXPECT_EQ(table.Count, 1);
    EXPECT_EQ(table.IndexOf("y"), -1);
}

TEST(TConstante, LookupsDoNotTrim) {
    TConstante table;
    table.SetValue("a", 1);
    EXPECT_EQ(table.IndexOf(" a"), -1);
    // A failed Find leaves the caller's variable as it was.
    long double v = 42;
    EXPECT_FALSE(table.Find("b", v));
    EXPECT_EQ(v, 42);
}

TEST(IsValidName, AcceptsLettersDigitsAndUnderscore) {
    // Blanks and tabs around the name are ignored. "ex" and "e_1" pass because no digit directly
    // follows the e.
    for (const char* name :
         {"x", "X1", "_", "_a", "pi", "sin2", " a_1 ", "\ta\t", "ex", "e_1", "abc"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsValidName(name));
    }
}

TEST(IsValidName, RefusesOtherTextsCatalogueNamesAndTheExponentMarker) {
    // A lone e, or an e with a digit after it, would be read as the exponent marker: the lexer
    // turns "e2x" into * 10 ^ 2 x. Catalogue names are refused in any case, and so are accented
    // letters.
    for (const char* name : {"", "   ", "1a", "a b", "a-b", "cos", "COS", "neg", "asin", "logn",
                             "caf\xC3\xA9", "\xC3\xA9t\xC3\xA9", "e", "E", "e1", "e2x", " e9 "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsValidName(name));
    }
}

// Large tables are searched through a hash index; it must answer as the
// scan of the arrays would, whatever was done to them.
TEST(TConstante, LargeTablesAnswerAsTheirArraysSay) {
    TConstante table;
    // pi holds index 0, so each name stands one place higher than its number: n999 at 1000, n5 at
    // 6.
    for (int i = 0; i < 1000; ++i) table.SetValue(std::string("n").append(std::to_string(i)), i);
    EXPECT_EQ(table.IndexOf("N999"), 1000);
    EXPECT_EQ(table.IndexOf("n0"), 1);
    EXPECT_EQ(table.IndexOf("pi"), 0);
    EXPECT_EQ(table.IndexOf("n1000"), -1);
    EXPECT_EQ(table.Add("n5", 99), 6) << "a name already there keeps its index";

    // Names, Values and Count grow together, as SetValue would do it, but nothing tells the index
    // about the new entry.
    table.Names.push_back("late");  // grown behind the table's back
    table.Values.push_back(7);
    table.Count += 1;
    EXPECT_EQ(table.IndexOf("late"), 1001);

    // Index 3 held n2. The number of entries stays the same, so a check of the size alone would
    // miss this change.
    table.Names[3] = "renamed";  // renamed in place
    EXPECT_EQ(table.IndexOf("n2"), -1) << "the old name is gone at once";
    EXPECT_EQ(table.IndexOf("renamed"), 3);

    table.Names.push_back("n0");  // a duplicate: the first entry wins, as a scan finds it
    table.Values.push_back(0);
    table.Count += 1;
    EXPECT_EQ(table.IndexOf("n0"), 1);

    // Copied after lookups have been made, when an index may already exist; writing n10 in the
    // copy must leave the original's 10 in place.
    TConstante copy = table;
    copy.SetValue("n10", -1);
    long double value = 0;
    ASSERT_TRUE(table.Find("n10", value));
    EXPECT_EQ(value, 10) << "a copy has its own index";
    table.Reset();
    EXPECT_EQ(table.IndexOf("n10"), -1);
    EXPECT_EQ(table.IndexOf("pi"), 0);
}

// Roots found by enclosures, against mpmath's values at 60 digits: every
// root is found, its enclosure holds the exact root, and where it is
// proven, the reported 80-bit value is the one nearest it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ExactValues.h"
#include "ProgramEnclosure.h"
#include "RootIsolation.h"

namespace {
using test_support::Holds;
using test_support::Nearest;

// The usability check is an EXPECT, so an expression that fails it is reported by its text and
// still goes on to IsolateRoots. The enclosure lives only for this call; the Isolation is returned
// by value.
Isolation RootsOf(const char* text, long double low, long double high) {
    const ProgramEnclosure f(text, "x", nullptr);
    EXPECT_TRUE(f.Usable()) << text;
    return IsolateRoots(BoxFunctionOf(f), low, high);
}
}  // namespace

// Stretches are not looked at here, so a case passes on its roots alone, whatever else the
// isolation left undecided.
TEST(RootIsolation, FindsEveryRootAndHoldsTheExactOne) {
    // The expected roots are text because 60 digits do not fit a long double. They are matched by
    // index, so each list must stand in the order the isolation reports, ascending: for sin(x),
    // from -9.42 through 0 to 9.42.
    const struct {
        const char* text;
        long double low, high;
        std::vector<const char*> roots;
    } cases[] = {
        {"x^2-2",
         -3,
         3,
         {"-1.41421356237309504880168872420969807856967187537694807317668",
          "1.41421356237309504880168872420969807856967187537694807317668"}},
        {"cos(x)-x", -5, 5, {"0.739085133215160641655312087673873404013411758900757464965681"}},
        {"x^3-2*x-5", -10, 10, {"2.09455148154232659148238654057930296385730610562823918030413"}},
        // Alefeld–Potra–Shi 15 and 6 (n = 100), and a steep root on a wide range.
        {"exp(10500*min(max(x;0);0,002/21))-1,859",
         -1000,
         1e-4L,
         {"0.0000590513055942197108680899140040641796789465026258583314244452"}},
        {"exp(10500*min(max(x;0);0,002/21))-1,859",
         -300,
         1e-4L,
         {"0.0000590513055942197108680899140040641796789465026258583314244452"}},
        {"2*x*exp(-100)-2*exp(-100*x)+1",
         0,
         1,
         {"0.00693147180559945309417232121458176568075500133844543219271154"}},
        // Decimals are their exact values: 0,1·3 - 0,3 is 0.
        {"0,1*x-0,3", -10, 10, {"3"}},
        {"sin(x)",
         -10,
         10,
         {"-9.42477796076937971538793014983850865259150819812531746292483",
          "-6.28318530717958647692528676655900576839433879875021164194989",
          "-3.14159265358979323846264338327950288419716939937510582097494", "0",
          "3.14159265358979323846264338327950288419716939937510582097494",
          "6.28318530717958647692528676655900576839433879875021164194989",
          "9.42477796076937971538793014983850865259150819812531746292483"}},
        {"sqrt(x)-1", -4, 4, {"1"}},
        {"1/x", -1, 1, {}},
    };
    for (const auto& c : cases) {
        // The range is part of the trace because one expression appears twice, from -1000 and from
        // -300.
        SCOPED_TRACE(std::string(c.text) + " on [" + std::to_string(static_cast<double>(c.low)) +
                     "; " + std::to_string(static_cast<double>(c.high)) + "]");
        const Isolation found = RootsOf(c.text, c.low, c.high);
        // This must stop the test on a mismatch, since the loop below indexes found.roots by the
        // expected count. For 1/x the count is 0: the pole is not to be reported as a root.
        ASSERT_EQ(found.roots.size(), c.roots.size());
        for (std::size_t i = 0; i < c.roots.size(); ++i) {
            const IsolatedRoot& root = found.roots[i];
            EXPECT_TRUE(Holds(root.low, root.high, c.roots[i])) << c.roots[i];
            // An enclosure may be a single value (low equal to high) or reach at most the second
            // representable number above low.
            EXPECT_LE(root.high, std::nextafter(std::nextafter(root.low, INFINITY), INFINITY))
                << "narrowed to two steps";
            // An unproven nearest value is no failure; it is just not compared.
            if (root.nearestProven) {
                EXPECT_TRUE(Nearest(root.nearest, c.roots[i])) << c.roots[i];
            }
        }
    }
}

// Kind and reason describe the first stretch reported; later ones count only in the search around
// each root.
TEST(RootIsolation, SaysWhatItCouldNotDecide) {
    const struct {
        const char* text;
        long double low, high;
        std::vector<long double> roots;  // each exactly an 80-bit value
        Stretch::Kind kind;
        const char* reason;
    } cases[] = {
        {"int(x)", 0, 0.999L, {}, Stretch::Kind::Zero, ""},
        {"x^2", -1, 1, {0}, Stretch::Kind::Undecided, "touching"},
        {"sign(x)", -1, 1, {0}, Stretch::Kind::Undecided, "jump"},
        {"roundto(x;2)", -1, 1, {}, Stretch::Kind::Undecided, "language-rule"},
        {"sin(x)", 1e19L, 1.1e19L, {}, Stretch::Kind::Undecided, "language-rule"},
        {"tan(x)", 1, 2, {}, Stretch::Kind::Undecided, "pole"},
        // 0 in 80 bits for |x| < 0,00938: the root is found, not its neighbourhood.
        {"x*exp(-1/(x^2+1e-4900))", -1, 4, {0}, Stretch::Kind::Undecided, "touching"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Isolation found = RootsOf(c.text, c.low, c.high);
        ASSERT_EQ(found.roots.size(), c.roots.size());
        for (std::size_t i = 0; i < c.roots.size(); ++i) {
            // Both ends must equal the root, stricter than the two steps allowed above; this works
            // because the listed roots are exactly representable.
            EXPECT_EQ(found.roots[i].low, c.roots[i]);
            EXPECT_EQ(found.roots[i].high, c.roots[i]);
        }
        // Calling front() on an empty vector is undefined, so the test stops here if nothing was
        // reported.
        ASSERT_FALSE(found.stretches.empty());
        const Stretch& s = found.stretches.front();
        EXPECT_EQ(s.kind, c.kind);
        // Compares the characters, not the pointers; a Zero stretch needs an empty reason, and a
        // null one would fail.
        EXPECT_STREQ(s.reason, c.reason);
        // A zero stretch has to span the whole range: int(x) is 0 from 0 to 0,999, so those are
        // its ends, and no single root is listed.
        if (c.kind == Stretch::Kind::Zero) {
            EXPECT_EQ(s.low, c.low);
            EXPECT_EQ(s.high, c.high);
        }
        // Any stretch may hold the root, ends included; cases without roots skip this.
        for (const long double root : c.roots)
            EXPECT_TRUE(
                std::any_of(found.stretches.begin(), found.stretches.end(),
                            [&](const Stretch& u) { return u.low <= root && root <= u.high; }))
                << "an undecided stretch is around it";
    }
}

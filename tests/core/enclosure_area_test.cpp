// Areas proven by Taylor models (Integration.h): the enclosure holds
// mpmath's value at 40 digits, whatever the integrand's scale, and is
// narrow; an integrand that breaks in the range has no proven area, with
// the reason and where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "CurveAnalysis.h"
#include "ExactValues.h"
#include "GraphCurves.h"
#include "ProvenPoints.h"

namespace {
bool Holds(const Proof& proof, const arb_t exact) {
    return test_support::Holds(proof.low, proof.high, exact);
}

// Within 1e-16 of the area.
bool Narrow(const Proof& proof, long double value) {
    return proof.high - proof.low <= std::fabs(value) * 1e-16L;
}
}  // namespace

TEST(EnclosedArea, HoldsTheExactAreaAtAnyScale) {
    const struct {
        const char* text;
        long double low, high;
        const char* exact;  // mpmath, 40 digits
    } cases[] = {
        {"exp(x)", 0, 1, "1.7182818284590452353602874713526625"},
        {"1/(1+x^2)", 0, 1, "0.78539816339744830961566084581987572"},
        {"2/(2+sin(10*pi*x))", 0, 1, "1.1547005383792515290182975610039149"},
        // -x^2 is (-x)^2 in the language: the Gaussian needs its brackets.
        {"exp(-(x^2))", -3, 3, "1.7724146965190424677889691558236912"},
        {"exp(-x^2)", -3, 3, "2889.090245785428309427520026811927974632"},
        {"ln(x)", 1, 2, "0.38629436111989061883446424291635314"},
        {"1/x", 1, 4, "1.3862943611198906188344642429163531"},
        {"sin(x)^2", 0, 3, "1.5698538745497314682028888616529737"},
        // Refused before at this scale, integrated at a thousandth of it.
        {"4*pi^2*x*sin(20*pi*x)*cos(2*pi*x)", 0, 1, "-0.63466518254339257342679664308676826"},
        {"sin(100*pi*x)/(pi*x)", 0.125L, 1, "-0.00080757442814699876948053823892721861"},
        {"1e-300*x^2", 0, 1, "3.3333333333333333333333333333333333e-301"},
        {"1/(x^4+x^2+0,9)", 0, 1, "0.79111648186483646655873447451308453"},
        {"exp(x)*cos(x)", 0, 1.5L, "1.8937422613804243951059608937064439"},
        {"x^3/5+x^2-x", -20, 12, "-3592.5333333333333333333333333333333"},
        {"sqrt(1+x^2)", -2, 2, "5.9157714301783897353116240777356577"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ProvenArea area = ProveArea(MakeCurve(1, c.text), c.low, c.high);
        ASSERT_TRUE(area.proof.proven)
            << area.proof.reason << " at " << static_cast<double>(area.where);
        arb_t exact;
        arb_init(exact);
        arb_set_str(exact, c.exact, 256);
        EXPECT_TRUE(Holds(area.proof, exact));
        EXPECT_TRUE(Narrow(area.proof, std::fabs(area.value)));
        arb_clear(exact);
    }
}

// sin(x+c) for a hundred c, over the view's first x range and over
// [-10; 10]: always an area, inside its enclosure, which holds the exact
// cos(a+c) - cos(b+c) (Arb's cosine of the exact ends).
TEST(EnclosedArea, EveryShiftOfTheSineHasItsArea) {
    for (const auto& [a, b] : {std::pair{-20.0L, 12.7L}, std::pair{-10.0L, 10.0L}}) {
        for (int k = 0; k < 100; ++k) {
            const std::string c = std::to_string(k * 0.0628).substr(0, 6);  // 0 to 6.2
            SCOPED_TRACE("sin(x+" + c + ") on [" + std::to_string(static_cast<double>(a)) + "; " +
                         std::to_string(static_cast<double>(b)) + "]");
            std::string text = "sin(x+";
            text.append(c).append(")");
            const ProvenArea area = ProveArea(MakeCurve(1, text), a, b);
            ASSERT_TRUE(area.proof.proven);
            EXPECT_LE(area.proof.low, area.value);
            EXPECT_LE(area.value, area.proof.high);
            arb_t shift, ends, exact, term;
            for (arb_ptr p : {shift, ends, exact, term}) arb_init(p);
            arb_set_str(shift, c.c_str(), 256);
            SetExact(ends, a);
            arb_add(term, ends, shift, 256);
            arb_cos(exact, term, 256);
            SetExact(ends, b);
            arb_add(term, ends, shift, 256);
            arb_cos(term, term, 256);
            arb_sub(exact, exact, term, 256);
            EXPECT_TRUE(Holds(area.proof, exact));
            for (arb_ptr p : {shift, ends, exact, term}) arb_clear(p);
        }
    }
}

TEST(EnclosedArea, SaysWhereTheIntegrandBreaks) {
    const struct {
        const char* text;
        long double low, high;
        const char* reason;
        long double near;  // the trouble starts within 1e-6 of it
    } cases[] = {
        {"1/x", -1, 1, "pole", 0},
        {"int(x)", 0, 2, "jump", 1},
        {"sqrt(x-1)", 0, 2, "gap", 0},
        {"roundto(x;1)", 0, 1, "language-rule", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ProvenArea area = ProveArea(MakeCurve(1, c.text), c.low, c.high);
        EXPECT_FALSE(area.proof.proven);
        EXPECT_STREQ(area.proof.reason, c.reason);
        EXPECT_NEAR(static_cast<double>(area.where), static_cast<double>(c.near), 1e-6);
    }
}

// An integrable singularity at an end of the range gets an estimate by the
// tanh–sinh rule, unproven; one that is not integrable gets none.
TEST(EnclosedArea, AnEndpointSingularityIsEstimated) {
    const struct {
        const char* text;
        std::optional<long double> area;  // mpmath, or none
    } cases[] = {
        {"x^(-0,5)", 2.0L},
        {"ln(x)", -1.0L},
        {"x/(exp(x)-1)", 0.77750463411224827641758652L},  // no value at 0: 0/0
        {"1/x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CurveAnalysis analysis = AnalyseCurves({c.text}, {0, 1, -1, 1});
        ASSERT_EQ(analysis.areas.size(), 1U);
        const AnalysedArea& area = analysis.areas[0];
        EXPECT_FALSE(area.proof.proven);
        ASSERT_EQ(area.value.has_value(), c.area.has_value());
        if (c.area) {
            EXPECT_NEAR(static_cast<double>(*area.value - *c.area), 0.0, 1e-16);
        } else {
            EXPECT_STREQ(area.reason, "pole");
        }
    }
}

// Kahaner's 21 test integrals (all but his step function, which is no
// area here by design), through the command line's path: every one has an
// area, proven where the integrand is smooth over the range, each within
// its enclosure of mpmath's value, the estimates within 1e-15.
TEST(EnclosedArea, KahanersBattery) {
    const struct {
        const char* text;
        long double low, high;
        const char* exact;  // mpmath, 34 digits
    } cases[] = {
        {"exp(x)", 0, 1, "1.718281828459045235360287471352662"},
        {"sqrt(x)", 0, 1, "0.6666666666666666666666666666666667"},
        {"23/25*(exp(x)+exp(-x))/2-cos(x)", -1, 1, "0.4794282266888016673585779618353075"},
        {"1/(x^4+x^2+0,9)", -1, 1, "1.582232963729672933117468949026169"},
        {"x^(3/2)", 0, 1, "0.4"},
        {"x^(-1/2)", 0, 1, "2"},
        {"1/(1+x^4)", 0, 1, "0.8669729873399110375739951638828707"},
        {"2/(2+sin(10*pi*x))", 0, 1, "1.154700538379251529018297561003915"},
        {"1/(1+x)", 0, 1, "0.6931471805599453094172321214581766"},
        {"1/(1+exp(x))", 0, 1, "0.3798854930417224753682366264903209"},
        {"x/(exp(x)-1)", 0, 1, "0.7775046341122482764175865454257105"},
        {"sin(100*pi*x)/(pi*x)", 0.125L, 1, "-0.0008075744281469987694805382389272186"},
        {"sqrt(50)*exp(-50*pi*x^2)", 0, 10, "0.5"},
        {"25*exp(-25*x)", 0, 10, "1.0"},
        {"50/(pi*(2500*x^2+1))", 0, 10, "0.4993633810764567446362485183117641"},
        {"50*(sin(50*pi*x)/(50*pi*x))^2", 0.015625L, 1, "0.0521322365359663766764899209263907"},
        {"cos(cos(x)+3*sin(x)+2*cos(2*x)+3*sin(2*x)+3*cos(3*x))", 0, 3,
         "0.9152827350626680145474375306648397"},
        {"ln(x)", 0, 1, "-1.0"},
        {"1/(1,005+x^2)", -1, 1, "1.564396444069049773091493015808473"},
        {"2/(exp(20*(x-0,2))+exp(-20*(x-0,2)))+2/(exp(400*(x-0,4))+exp(-400*(x-0,4)))"
         "+2/(exp(8000*(x-0,6))+exp(-8000*(x-0,6)))",
         0, 1, "0.163494943018637226181646397964678"},
    };
    int proven = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CurveAnalysis analysis = AnalyseCurves({c.text}, {c.low, c.high, -1, 1});
        ASSERT_EQ(analysis.areas.size(), 1U);
        const AnalysedArea& area = analysis.areas[0];
        ASSERT_TRUE(area.value.has_value()) << area.reason;
        arb_t exact;
        arb_init(exact);
        arb_set_str(exact, c.exact, 256);
        if (area.proof.proven) {
            ++proven;
            EXPECT_TRUE(Holds(area.proof, exact));
        } else {
            const long double reference = std::strtold(c.exact, nullptr);
            EXPECT_LE(std::fabs(*area.value - reference), std::fabs(reference) * 1e-15L);
        }
        arb_clear(exact);
    }
    EXPECT_GE(proven, 15) << "the smooth ones are proven";
}

// A jump at an end of the range changes no area: int(x) is -1 at -1 alone.
TEST(EnclosedArea, AJumpAtAnEndLeavesTheArea) {
    for (const auto& [text, low, high] :
         {std::tuple{"int(x)", -1.0L, 0.5L}, std::tuple{"floor(x)", 0.0L, 1.0L}}) {
        SCOPED_TRACE(text);
        const ProvenArea area = ProveArea(MakeCurve(1, text), low, high);
        ASSERT_TRUE(area.proof.proven) << area.proof.reason;
        EXPECT_LE(area.proof.low, 0.0L);
        EXPECT_GE(area.proof.high, 0.0L);
        EXPECT_LT(area.proof.high - area.proof.low, 1e-18L);
    }
    EXPECT_FALSE(ProveArea(MakeCurve(1, "int(x)"), 0, 2).proof.proven) << "a jump inside";
}

// The sine, cosine and tangent kernel against values mpmath computed to 30
// digits (bench/trig/trig_accuracy.py wrote the table): 5,000 random x over
// [-1e6, 1e6] and 5,000 of the 80-bit values nearest a multiple of pi/2,
// each result within 1 ulp. Then the edges: signed zeros, tiny x, the
// C library beyond the kernel's range, and the language's rules from 2^63.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "Exceptions.h"
#include "Float80Hex.h"
#include "TrigKernel.h"
#include "operations.h"

namespace {
using Quad = __float128;

// |result - exact| in units of the last place of an 80-bit value near exact.
double UlpError(long double result, Quad exact) {
    int exponent = 0;
    frexpq(exact, &exponent);
    const Quad ulp = ldexpq(1, exponent - 64);
    return static_cast<double>(fabsq(static_cast<Quad>(result) - exact) / ulp);
}
}  // namespace

TEST(TrigKernel, WithinAnUlpOfTheReferenceTable) {
    std::ifstream table(TESSALY_SOURCE_DIR "/tests/engine/data/trig_reference.txt");
    ASSERT_TRUE(table) << "the reference table";
    const struct {
        const char* name;
        long double (*kernel)(long double);
    } functions[] = {{"sin", KernelSin}, {"cos", KernelCos}, {"tan", KernelTan}};
    double worst[3] = {};
    int points = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string x, exact[3];
        fields >> x >> exact[0] >> exact[1] >> exact[2];
        const long double value = Float80FromHex(x);
        for (int f = 0; f < 3; ++f) {
            const double error =
                UlpError(functions[f].kernel(value), strtoflt128(exact[f].c_str(), nullptr));
            worst[f] = std::max(worst[f], error);
            EXPECT_LE(error, 1.0) << functions[f].name << " of " << x;
            // Odd and even, to the bit.
            const long double mirrored = functions[f].kernel(-value);
            EXPECT_EQ(mirrored, f == 1 ? functions[f].kernel(value) : -functions[f].kernel(value))
                << x;
        }
        ++points;
    }
    EXPECT_EQ(points, 10000);
    std::printf("largest errors: sin %.3f, cos %.3f, tan %.3f ulp\n", worst[0], worst[1], worst[2]);
}

TEST(TrigKernel, EdgesKeepTheirSignsAndTheLanguagesRules) {
    EXPECT_TRUE(std::signbit(KernelSin(-0.0L)));
    EXPECT_FALSE(std::signbit(KernelSin(0.0L)));
    EXPECT_TRUE(std::signbit(KernelTan(-0.0L)));
    EXPECT_EQ(KernelCos(-0.0L), 1);
    EXPECT_EQ(KernelSin(1e-30L), 1e-30L);
    EXPECT_EQ(KernelTan(-1e-30L), -1e-30L);
    EXPECT_EQ(KernelCos(1e-30L), 1);
    const long double denormal = std::numeric_limits<long double>::denorm_min();
    EXPECT_EQ(KernelSin(denormal), denormal);
    for (const long double far : {1e6L + 0.5L, -3e7L, 1e18L}) {
        EXPECT_EQ(KernelSin(far), sinl(far)) << "the C library's beyond 1e6";
        EXPECT_EQ(KernelCos(far), cosl(far));
        EXPECT_EQ(KernelTan(far), tanl(far));
    }
    EXPECT_TRUE(std::isnan(KernelSin(std::numeric_limits<long double>::infinity())));
    EXPECT_TRUE(std::isnan(KernelCos(std::numeric_limits<long double>::quiet_NaN())));
    const long double twoTo63 = 0x1p63L;
    EXPECT_EQ(operations::Sine(twoTo63), 0);
    EXPECT_EQ(operations::Cosine(-twoTo63), 0);
    EXPECT_THROW(operations::Tangent(twoTo63), EInvalidOp);
    EXPECT_EQ(operations::Sine(1), KernelSin(1)) << "the interpreter's sin is the kernel";
    EXPECT_EQ(operations::Tangent(1e5L), KernelTan(1e5L));
}

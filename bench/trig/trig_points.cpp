// Sine, cosine and tangent of the kernel and of the C library for the x
// values read from standard input (80-bit values as 20 hex digits: sign and
// exponent, then the significand), or for N random x over [-1e6, 1e6] with
// "--random N"; one line per x: x, the kernel's three, the library's three.
// trig_accuracy.py reads the lines and measures each column against mpmath.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

#include "Float80Hex.h"
#include "TrigKernel.h"

namespace {
void PrintRow(long double x) {
    for (const long double v :
         {x, KernelSin(x), KernelCos(x), KernelTan(x), sinl(x), cosl(x), tanl(x)})
        std::printf("%s ", Float80Hex(v).c_str());
    std::printf("\n");
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--random") == 0) {
        std::mt19937_64 bits(20261217);
        std::uniform_real_distribution<double> wide(-1e6, 1e6), fine(-1, 1);
        for (long i = std::stol(argv[2]); i > 0; --i)
            PrintRow(static_cast<long double>(wide(bits)) +
                     static_cast<long double>(fine(bits)) * 0x1p-40L);
        return 0;
    }
    for (std::string text; std::cin >> text;) PrintRow(Float80FromHex(text));
}

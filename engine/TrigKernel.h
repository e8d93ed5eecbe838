// Sine, cosine and tangent in 80-bit extended precision, within 1 ulp, for
// |x| <= kTrigKernelLargest; beyond it (and for infinities and NaNs) they
// are the C library's. The interpreter and the derivative call these, so
// every path gives the same bits.
//
// The argument is reduced by pi/2 in four parts: the first three hold 40
// bits each, so that k times each is exact while |k| < 2^24, and the sums
// are compensated (each rounding error carried); what is left is a pair
// hi + lo good to about 2^-120 of x. Below |x| = 10^6, |k| < 2^20, and the
// 184 bits of pi/2 leave more than 100 bits of r even for the long double
// nearest a multiple of pi/2. Then polynomials (Taylor's, to a term below
// 2^-70 of the result on |r| <= pi/4) give sin and cos as pairs hi + lo, and
// tan is their quotient corrected by its exact remainder.
#pragma once

inline constexpr long double kTrigKernelLargest = 1e6L;

long double KernelSin(long double x);
long double KernelCos(long double x);
long double KernelTan(long double x);

// The floating-point environment every compile and evaluation runs under:
// x87 at 64-bit precision, rounding to nearest, every exception masked (the
// engine finds its faults by explicit tests, never by traps), and SSE's
// MXCSR at its default for the steps done in double precision. The program
// may inherit anything (a library, a plug-in or a preloaded shim can change
// the words), so the words are checked once per evaluation, and set again
// only when something changed them; inside a Pass, once for all of them.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace floating_point {

inline constexpr std::uint16_t kControlWord = 0x037F;
inline constexpr std::uint32_t kMxcsr = 0x1F80;
// MXCSR's status flags (bits 0 to 5) may be set by any computation; only the
// control bits above them are checked.
inline constexpr std::uint32_t kMxcsrControlBits = 0xFFC0;

inline void Ensure() {
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    if (control != kControlWord) asm volatile("fclex\n\tfldcw %0" : : "m"(kControlWord));
#if defined(__SSE__)
    std::uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    if ((mxcsr & kMxcsrControlBits) != kMxcsr) asm volatile("ldmxcsr %0" : : "m"(kMxcsr));
#endif
#endif
}

// The passes open on this thread (see Pass).
inline thread_local int openPasses = 0;

// A run of evaluations with nothing but the engine's own code between them
// on this thread (a curve's sampling, the interpreter's series): the words
// are checked when it opens and hold until it closes, since only foreign
// code changes them. Reading MXCSR stalls some processors for longer than
// a short evaluation takes.
class Pass {
public:
    Pass() {
        Ensure();
        ++openPasses;
    }
    ~Pass() { --openPasses; }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
};

// Ensure, unless a pass already has.
inline void EnsureOutsidePass() {
    if (openPasses == 0) Ensure();
}

// The x87 status word's invalid-operation, division-by-zero and overflow
// flags: the only ways a finite operation makes a value that is not finite.
inline constexpr std::uint16_t kFaultFlags = 0x0001 | 0x0004 | 0x0008;

// Whether the x87 fault flags can be read (FaultFlagRaised), so that a run
// may leave its faults to them.
#if defined(__x86_64__) || defined(__i386__)
inline constexpr bool kFaultFlagsReadable = true;
#else
inline constexpr bool kFaultFlagsReadable = false;
#endif

// Whether a fault flag stands once `result` is made: the status is read
// after it, and after every store before it. Where there are no flags to
// read, always, so that the caller runs the checks itself.
inline bool FaultFlagRaised([[maybe_unused]] long double result) {
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=a"(status) : "t"(result) : "memory");
    return (status & kFaultFlags) != 0;
#else
    return true;
#endif
}

// std::isfinite, read from the x87 format's exponent bits: loading the whole
// value into the x87 would wait for the store that just set it (a value
// changed between evaluations), which costs more than a short program.
inline bool HasFiniteExponent(const long double& value) {
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        std::uint16_t signAndExponent;
        std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
                    sizeof signAndExponent);
        return (signAndExponent & 0x7FFF) != 0x7FFF;
    } else {
        return std::isfinite(value);
    }
}

// Clears the x87 status flags, so that no fault's flag is left standing for
// whatever runs next.
inline void ClearStatus() {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("fnclex");
#endif
}

}  // namespace floating_point

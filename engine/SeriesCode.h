// Machine code for one program, evaluating it over a whole series of values
// of one of its names, as the plotter asks for 401 of them. The value stack
// lives in the eight x87 registers and no step tests for faults: a pass
// reads the x87 fault flags once at its end, and a pass that raised any is
// thrown away for the interpreter to run again, which finds the fault at the
// same value and step as always. Domain guards stay explicit compares.
//
// Built only on x86-64 with the code generator at hand; elsewhere, or when
// the environment holds TESSALY_JIT=0, Generate always returns null and the
// interpreter runs everything.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Program.h"

// The steps the generator turns into code, in the order of the run loop's
// switch; a program holding any other step runs in the interpreter. The
// generator, its tests and docs/developing.md all read this one list.
// clang-format off
inline constexpr auto kGeneratedSteps = std::to_array<std::uint8_t>({
    kPushNumber, kPushName,
    kAddNumber, kSubNumber, kMulNumber, kDivNumber,
    kAddName, kSubName, kMulName, kDivName, kPowerSmall,
    kNameAddNumber, kNameSubNumber, kNameMulNumber, kNameDivNumber, kNamePowerSmall,
    kTimes, kDivide, kPlus, kMinus, kNeg, kCos, kSin, kTan, kSqrt, kSqr, kAbs, kMax, kMin,
});
// clang-format on

constexpr bool IsGeneratedStep(std::uint8_t step) {
    return std::ranges::find(kGeneratedSteps, step) != kGeneratedSteps.end();
}

// True when every step of the program is one the generator covers. It may
// still run interpreted: too many values for the registers, a missing name,
// or a build without the generator.
inline bool GeneratorCoversSteps(const TProgram& program) {
    return std::ranges::all_of(program.steps,
                               [](const TProgram::Step& step) { return IsGeneratedStep(step.op); });
}

class SeriesCode {
public:
    // The code of `program`, with program name `seriesName` taking the
    // series' values; null when the program holds a step outside
    // kGeneratedSteps, needs more than the x87 registers, or would stop with
    // an error whatever the values (a lacking operand, values left over): the
    // interpreter runs those. Missing names are the caller's to check at
    // each run, since the table may change between runs.
    static std::shared_ptr<const SeriesCode> Generate(const TProgram& program,
                                                      std::int32_t seriesName);

    // Evaluates the program at each of xs[0 .. count): values[i] and
    // codes[i] get the result and 0, or 0 and a domain error code. `names`
    // points at the values of the other program names, as RunProgram takes
    // them; the series name's entry is not read. False when a step raised a
    // floating-point fault flag: the results are then not to be used.
    bool Run(const long double* xs, std::size_t count, const long double* const* names,
             long double* values, std::int32_t* codes) const;
    // One value of code made without a series name (every name read from
    // `names`), as Run gives it, for a caller that has set the environment
    // (floating_point::Ensure) and left no fault flag standing, as every
    // evaluation leaves them: a flag set by anyone else only sends the value
    // to the interpreter, and is cleared. `code` gets 0 or a domain error
    // code, or kRunOnceFaulted when a step raised a fault flag: the value is
    // then not to be used. The value comes back in a register, never through
    // memory.
    static constexpr std::int32_t kRunOnceFaulted = -1;
    long double RunOnce(const long double* const* names, std::int32_t& code) const;

    ~SeriesCode();
    SeriesCode(const SeriesCode&) = delete;
    SeriesCode& operator=(const SeriesCode&) = delete;

    struct Buffer;  // the generated code's pages

private:
    // Returns 0, or 1 when it met a value of the series that is not finite.
    using Kernel = int (*)(const long double* xs, long double* values, std::int32_t* codes,
                           std::size_t count, const long double* const* names);
    // The one-value entry takes the loop's arguments, reads `codes` and
    // `names` alone, and returns the value.
    using OnceKernel = long double (*)(const long double* xs, long double* values,
                                       std::int32_t* codes, std::size_t count,
                                       const long double* const* names);
    SeriesCode(std::unique_ptr<Buffer> buffer, Kernel kernel, OnceKernel once);

    std::unique_ptr<Buffer> buffer_;
    Kernel kernel_;
    OnceKernel once_;  // null for code with a series name
};

// False on builds without the code generator and when TESSALY_JIT=0.
bool SeriesCodeEnabled();

// The generated code of `program` for `seriesName`, from the process's cache
// of recently used programs: null the first time a program is asked for
// (its first series runs in the interpreter), made the second time, and
// the same code after that. Null too wherever Generate gives null.
std::shared_ptr<const SeriesCode> CachedSeriesCode(const TProgram& program,
                                                   std::int32_t seriesName);

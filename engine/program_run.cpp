// The entry points of the run loop (RunLoop.h).
#include "Program.h"
#include "RunLoop.h"

RunEnd RunProgram(const TProgram& program, const long double* const* names, long double* stack,
                  std::size_t* step) {
    std::int32_t error = kErrNone;
    run_loop::Machine<true> machine(program, names, stack + 2, error);
    if (step != nullptr)
        run_loop::Run<true>(machine, program, step);
    else
        run_loop::Run<false>(machine, program, nullptr);
    return machine.Finish();
}

// Where faults raise flags, the run checks no result and reads the flags
// once at its end.
long double RunProgramForResult(const TProgram& program, const long double* const* names,
                                long double* stack, std::int32_t& error) {
    return run_loop::RunForResult(program, names, stack, error);
}

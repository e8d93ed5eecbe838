// The program's exit statuses, the same for the command line and the Qt
// part, and the one rule that turns a fault into a status.
#pragma once

#include "Fault.h"

namespace exit_status {
inline constexpr int Ok = 0;
inline constexpr int Message = 1;  // the pass or redraw ended with an engine message
inline constexpr int Usage = 2;    // a usage, file, output or memory error
inline constexpr int Fault = 3;    // a floating-point fault ended the work
}  // namespace exit_status

// A floating-point fault ends the work with its own status; memory running
// out, or anything else a boundary met, is an error of the run.
constexpr int ExitStatusOf(const Fault& fault) {
    return IsFloatingPointFault(fault.kind) ? exit_status::Fault : exit_status::Usage;
}

// Where a line's error lies: the characters behind the first failure that
// compiling and evaluating the line meets, for an editor to mark. A query of
// its own beside ErrorCode: the stages' results and codes are unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Fault.h"
#include "UOperateur.h"

struct ErrorLocation {
    std::int32_t code = 0;       // the engine's error code; 0 for a floating-point fault
    std::optional<Fault> fault;  // the floating-point fault, when one stopped the evaluation
    std::size_t start = 0;       // the range's first byte in the text
    std::size_t length = 0;      // its length in bytes, never 0
};

// The failure Compile then Evaluate would meet on `text` against
// `constants`, with its range: the character the lexer refused (the whole
// number for a malformed one), the token the syntax check refused, the
// bracket that does not close or has nothing to close, the name that is
// missing, the operator or function that lacked an operand, met a domain
// error or raised the fault, and the whole expression when values are left
// over. None when the text compiles and evaluates. An implicit "*" counts
// as the token it goes before. Leaves ErrorCode alone.
std::optional<ErrorLocation> LocateError(std::string_view text, const TConstante& constants);

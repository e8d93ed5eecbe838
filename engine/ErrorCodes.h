// The engine's error codes. Their values are fixed: users see them through
// their messages, and the callers tell compile errors (below 100, which
// depend only on the text and on which names exist) from domain errors
// (100 up, which depend on the numbers met). grep "ORDER ERR" for the table
// of messages that follows this list.
#pragma once

#include <cstdint>

// ORDER ERR
enum ErrCode : std::int32_t {
    kErrNone = 0,
    kErrUnknownCharacter = 1,
    kErrSignBeforeOperator = 2,  // has a message; no stage raises it
    kErrExponentMarker = 3,      // has a message; no stage raises it
    kErrUnknownName = 4,
    kErrNumberFormat = 5,
    kErrBrackets = 6,
    kErrTwoOperators = 7,     // has a message; no stage raises it
    kErrMisplacedSymbol = 8,  // an operator at the start or the end, or after another
    kErrFunctionWithoutBrackets = 9,
    kErrTooFewOperands = 10,
    kErrOperatorBeforeClose = 11,
    kErrSeparatorMisplaced = 12,
    kErrForbiddenStart = 13,
    kErrTooManyOperands = 14,
    kErrFirstDomainError = 100,
    kErrDivisionByZero = kErrFirstDomainError,
    kErrNegativeFractionalPower = 101,
    kErrLognArgument = 102,
    kErrOutOfDomain = 103,
};

// The display form of a value: at most 15 significant digits, "," as the
// decimal mark, fixed notation from 0,0001 up to below 10^15, "E" notation
// outside ("1E15", "1,23E-5"), never a "+" nor a padded exponent.
#pragma once

#include <string>

std::string FormatResult(long double value);

// The shortest decimal text, with "." as its mark and "e" for an exponent,
// that reads back (as strtold reads it) to exactly the same 80-bit value:
// what "Copy exact value" puts on the clipboard for other programs.
std::string ExactText(long double value);

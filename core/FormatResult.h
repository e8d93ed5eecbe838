// The display form of a value: at most 15 significant digits, "," as the
// decimal mark, fixed notation from 0,0001 up to below 10^15, "E" notation
// outside ("1E15", "1,23E-5"), never a "+" nor a padded exponent.
#pragma once

#include <string>

std::string FormatResult(long double value);

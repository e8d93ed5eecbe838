// A number the user types where the window asks for one (an area's ends, a
// table's steps): any expression without names but pi, as a sheet line's
// right-hand side is read ("2*pi", "0,5", "1E-3").
#pragma once

#include <optional>
#include <string>

// The value, or none when the text is not an expression, has no value or
// raises a floating-point fault.
std::optional<long double> ValueOfTypedText(const std::string& text);

// What each function of the language takes and does, in one line: for the
// window's completion list and its hover help. Every catalogue name is here
// (a test checks it), aliases with the function they stand for.
#pragma once

#include <string_view>

struct FunctionHelp {
    std::string_view name;
    std::string_view call;     // "logn(base;x)"
    std::string_view summary;  // "the logarithm of x to the base"
};

// The help of a function name, or null for a name that is not a function.
const FunctionHelp* HelpOf(std::string_view name);

// Every function's help, in alphabetical order.
const FunctionHelp* FunctionHelps(std::size_t& count);

// The assignment sheet: one pass over lines of the form "name=expression" or
// bare expressions, from the first to the last. Each line sees the names the
// lines above it defined; the pass stops at the first line that fails and
// shows that failure's message as its last result line.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class SheetEnd {
    AllValues,  // every line gave its value
    Message,    // the pass ended with a message line
};

// Hands each result line to `append` as soon as it is made. A floating-point
// fault leaves as an exception, after the lines made before it; `lineReached`,
// when given, then holds the index of the line that raised it.
SheetEnd RunSheet(const std::vector<std::string>& lines,
                  const std::function<void(const std::string&)>& append,
                  std::size_t* lineReached = nullptr);

// The message of an invalid name before "=".
inline constexpr const char* kInvalidNameMessage = "Nom de constante invalide";

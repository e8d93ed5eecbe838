// Splits a text into its logical lines, as a memo holds them: at LF, CRLF or
// a lone CR; a final line break makes no empty last line, an empty text has
// no lines. The window, the command line and file opening all read lines
// through this one routine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitLines(std::string_view text);

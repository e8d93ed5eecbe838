// Splits a text into its logical lines, as a memo holds them: at LF or CRLF;
// a final line break makes no empty last line, an empty text has no lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitLines(std::string_view text);

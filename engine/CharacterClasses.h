// The character classes of the language, shared by the lexer and the rule
// for names, so that the two can never read a text differently. The lexer
// lowercases first: a letter here is a to z.
#pragma once

#include <string_view>

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// "e" alone, or "e" followed by a digit, at the start of a word is the
// exponent marker: "2e3" is 2*10^3 and "e2x" is *10^2 then x. Such a word is
// never read as a name, so it may not be defined as one either.
constexpr bool StartsWithExponentMarker(std::string_view word) {
    return !word.empty() && word[0] == 'e' && (word.size() == 1 || IsDigit(word[1]));
}

static_assert(StartsWithExponentMarker("e") && StartsWithExponentMarker("e2x"));
static_assert(!StartsWithExponentMarker("ex") && !StartsWithExponentMarker("x"));

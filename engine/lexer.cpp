// Lexer: one line of text to its infix token list.
//
// Blanks are skipped; ^ * / % and the brackets are single tokens; a run of
// adjacent signs folds into one sign at the place of its last character; a
// run of digits, "," and "." is one number with "," (or ".") as the decimal
// mark; a run of letters, digits and "_" that starts with a letter is a word,
// either a catalogue name or an identifier. "e" alone, or "e" followed by a
// digit, is the exponent marker and stands for "*10^". Anything else, every
// byte above 127 included, is kErrUnknownCharacter; a number with two
// decimal marks, or one beyond the extended range, is kErrNumberFormat.
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "CharacterClasses.h"
#include "UExpressions.h"

namespace {
bool IsWordChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}
bool IsNumberChar(char c) {
    return IsDigit(c) || c == ',' || c == '.';
}
bool IsSign(char c) {
    return c == '+' || c == '-';
}

// strtold reads the decimal point of the C locale, whatever the program's
// locale is.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Reads a run of digits and decimal marks as the nearest extended value.
// Fails on two or more marks, and on a value beyond the extended range; a
// value below the range becomes a denormal or 0.
bool ConvertNumberText(std::string_view run, long double& value) {
    std::string text;
    text.reserve(run.size() + 1);
    bool hasDigit = false;
    int marks = 0;
    for (char c : run) {
        if (IsDigit(c)) {
            hasDigit = true;
            text += c;
        } else {
            ++marks;
            text += '.';
        }
    }
    if (marks > 1) return false;
    if (!hasDigit) {  // a lone mark reads as 0
        value = 0;
        return true;
    }
    errno = 0;
    const long double read = strtold_l(text.c_str(), nullptr, CLocale());
    if (errno == ERANGE && read == HUGE_VALL) return false;
    value = read;
    return true;
}

class Lexer {
public:
    // Every character makes at most one token but the exponent marker's three;
    // reserving up front spares a long line repeated copies of its tokens.
    explicit Lexer(std::string_view text) : text_(LowerAscii(text)) {
        tokens_.Reserve(
            static_cast<std::int32_t>(std::min<std::size_t>(text_.size() + 2, INT32_MAX)));
    }

    // The tokens made, up to the first fault if there is one; with `spans`,
    // where each token lies in the text, appended to it.
    TPile Run(std::vector<TokenSpan>* spans) {
        while (position_ < text_.size() && error_ == kErrNone) {
            const std::size_t start = position_;
            const std::int32_t before = tokens_.Count;
            Step();
            if (spans == nullptr) continue;
            const std::size_t length = std::max<std::size_t>(position_ - start, 1);
            for (std::int32_t i = before; i < tokens_.Count; ++i)
                spans->push_back({start, length, tokens_[i].Kind, tokens_[i].Code});
        }
        return std::move(tokens_);
    }

    std::int32_t Error() const { return error_; }
    std::size_t Position() const { return position_; }

private:
    void Step() {
        const char c = text_[position_];
        if (c == ' ') {
            ++position_;
        } else if (c == '%' || c == '*' || c == '/' || c == '^') {
            Emit(tkOperator, OperatorCode(std::string_view(&c, 1)));
            ++position_;
        } else if (IsSign(c)) {
            Sign();
        } else if (c == '(' || c == '[' || c == '{') {
            Emit(tkOpenParen, 0);
            ++position_;
        } else if (c == ')' || c == ']' || c == '}') {
            Emit(tkCloseParen, 0);
            ++position_;
        } else if (c == ';') {
            Emit(tkSeparator, 0);
            ++position_;
        } else if (IsDigit(c) || c == '.') {
            Number();
        } else if (IsLetter(c)) {
            Word();
        } else {
            error_ = kErrUnknownCharacter;
        }
    }

    // A sign followed by another sign makes no token; a "-" flips the next
    // sign, so the run ends as one "-" exactly when it holds an odd number of
    // them. A blank ends the run: "a - -b" keeps both signs.
    void Sign() {
        const char c = text_[position_];
        const std::size_t next = position_ + 1;
        if (next < text_.size() && IsSign(text_[next])) {
            if (c == '-') text_[next] = text_[next] == '+' ? '-' : '+';
        } else {
            Emit(tkOperator, c == '+' ? kPlus : kMinus);
        }
        position_ = next;
    }

    void Number() {
        std::size_t end = position_;
        while (end < text_.size() && IsNumberChar(text_[end])) ++end;
        long double value = 0;
        if (!ConvertNumberText(std::string_view(text_).substr(position_, end - position_), value)) {
            error_ = kErrNumberFormat;
            return;
        }
        tokens_.Push(MakeToken(tkNumber, 0, {}, value));
        position_ = end;
    }

    void Word() {
        std::size_t end = position_;
        while (end < text_.size() && IsWordChar(text_[end])) ++end;
        const std::string_view word = std::string_view(text_).substr(position_, end - position_);
        // "2e3" means 2*10^3; the rest of the word after the "e" is scanned
        // again, so "e2x" gives *10^ then 2 then the name x.
        if (StartsWithExponentMarker(word)) {
            Emit(tkOperator, kTimes);
            tokens_.Push(MakeToken(tkNumber, 0, {}, 10));
            Emit(tkOperator, kPower);
            ++position_;
            return;
        }
        if (const std::uint8_t code = OperatorCode(word); code != kNoOperation)
            Emit(tkFunction, code);
        else
            tokens_.Push(MakeToken(tkIdentifier, 0, std::string(word), 0));
        position_ = end;
    }

    void Emit(std::uint8_t kind, std::uint8_t code) { tokens_.Push(MakeToken(kind, code, {}, 0)); }

    std::string text_;
    std::size_t position_ = 0;
    std::int32_t error_ = kErrNone;
    TPile tokens_;
};
}  // namespace

namespace {
// The bytes the lexer refused at `at`: the number it could not read, or one
// character (all the bytes of a UTF-8 sequence).
std::size_t RefusedLength(std::string_view text, std::size_t at, std::int32_t error) {
    std::size_t end = at + 1;
    if (error == kErrNumberFormat) {
        while (end < text.size() && IsNumberChar(text[end])) ++end;
    } else {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead >= 0xF0 && lead <= 0xF7   ? 4
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                                                  : 1;
        end = std::min(at + length, text.size());
    }
    return end - at;
}
}  // namespace

LexedSpans TokenSpans(std::string_view text, bool keepSpans) {
    Lexer lexer(text);
    LexedSpans lexed;
    lexed.tokens = lexer.Run(keepSpans ? &lexed.spans : nullptr);
    lexed.error = lexer.Error();
    lexed.errorAt = lexer.Position();
    if (lexed.error != kErrNone)
        lexed.errorLength = RefusedLength(text, lexed.errorAt, lexed.error);
    return lexed;
}

TPile TExpression::Tokenize(std::string_view text) const {
    LexedSpans lexed = TokenSpans(text, false);
    ErrorCode = lexed.error;
    return std::move(lexed.tokens);
}

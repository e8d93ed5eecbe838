/*
 * Turns an error mark into a reason and, where a single edit settles it, a LineFix. ExplainError
 * first checks that the mark fits the text, then picks a helper by the engine's code; code 0 is
 * told apart by its message instead. The helpers for unknown names and brackets fall back to
 * General when the text shows nothing more specific, and ForDecimalComma returns none so that its
 * caller does. WithFix applies the edit to a copy of the line, so the offsets hold only for the
 * text that was explained.
 */
#include "ErrorHelp.h"

#include <algorithm>
#include <string_view>

#include "CharacterClasses.h"
#include "FunctionHelp.h"
#include "Sheet.h"
#include "SheetLine.h"
#include "UOperateur.h"

namespace {
// The language's brackets are interchangeable.
bool IsOpenBracket(char c) {
    // Since any closing bracket may match any opening one, a single depth counter is enough in
    // ForDecimalComma.
    return c == '(' || c == '[' || c == '{';
}
bool IsCloseBracket(char c) {
    return c == ')' || c == ']' || c == '}';
}

// Whether a and b (lower case) are one insertion, deletion, replacement or
// swap of neighbours apart.
bool OneEditApart(std::string_view a, std::string_view b) {
    if (a == b) return false;
    // With `a` the shorter, an insertion and a deletion become one case: a byte of `b` that `a`
    // lacks.
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    // Skips the extra byte of `b` and compares the rest: "sqr" and "sqrt" agree up to i = 3, and
    // both remainders are empty.
    if (a.size() < b.size()) return a.substr(i) == b.substr(i + 1);
    if (a.substr(i + 1) == b.substr(i + 1)) return true;
    // Neighbours swapped: "sni" and "sin" part at i = 1, where n and i cross over, and nothing is
    // left after them. The bound on i + 1 comes first, so neither the indexing nor substr(i + 2)
    // can run past the end.
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
           a.substr(i + 2) == b.substr(i + 2);
}

// The names a line can read: the functions, then the sheet's names above it
// (the curves read x), and pi.
std::vector<std::string> KnownNames(MemoKind memo, const SheetSession& sheet, std::size_t line) {
    std::vector<std::string> names;
    std::size_t count = 0;
    const FunctionHelp* functions = FunctionHelps(count);
    for (std::size_t i = 0; i < count; ++i) names.emplace_back(functions[i].name);
    if (memo == MemoKind::Sheet)
        for (const DefinedName& defined : NamesDefinedAbove(sheet, line))
            names.push_back(defined.name);
    else
        names.emplace_back("x");
    names.emplace_back("pi");
    return names;
}

ErrorHelp ForInvalidName(std::string_view name) {
    const std::string lower = LowerAscii(TrimControls(name));
    // The order matters for a name that passes both tests: the exponent marker is reported before
    // the function name.
    if (StartsWithExponentMarker(lower))
        return {ErrorReason::ExponentMarkerName, 0, std::string(name)};
    if (OperatorCode(lower) != 0) return {ErrorReason::FunctionName, 0, std::string(name)};
    return {ErrorReason::InvalidName, 0, std::string(name)};
}

// A name used above the line that defines it.
std::optional<std::size_t> DefinedBelow(const std::vector<std::string>& lines, std::size_t line,
                                        std::string_view word) {
    const std::string lower = LowerAscii(word);
    for (std::size_t below = line + 1; below < lines.size(); ++below) {
        const SheetLineParts parts = SplitSheetLine(lines[below]);
        if (parts.assigns && LowerAscii(parts.name) == lower) return below + 1;
    }
    return std::nullopt;
}

ErrorHelp ForUnknownName(MemoKind memo, const SheetSession& sheet,
                         const std::vector<std::string>& lines, const ErrorMark& mark,
                         std::string_view word) {
    // A later definition is looked for before any guess, so a correctly spelled name used too
    // early is not taken for a typing error.
    if (memo == MemoKind::Sheet)
        if (const auto line = DefinedBelow(lines, mark.line, word))
            return {ErrorReason::DefinedBelow, mark.code, std::string(word), {}, *line};
    // Any one-letter name is one edit from any other: no guess for those.
    if (word.size() < 2) return {ErrorReason::General, mark.code, std::string(word)};
    const std::string lower = LowerAscii(word);
    std::vector<std::string> guesses;
    // Names are compared in lower case but offered as their source spells them. The search in
    // `guesses` drops exact repeats, which would otherwise make one candidate look like two and
    // withhold the fix.
    for (const std::string& known : KnownNames(memo, sheet, mark.line))
        if (OneEditApart(lower, LowerAscii(known)) &&
            std::find(guesses.begin(), guesses.end(), known) == guesses.end())
            guesses.push_back(known);
    if (guesses.empty()) return {ErrorReason::General, mark.code, std::string(word)};
    ErrorHelp help{ErrorReason::DidYouMean, mark.code, std::string(word), guesses};
    // Two or more guesses leave the choice to the user, so only a lone one becomes a fix.
    if (guesses.size() == 1) help.fix = LineFix{mark.line, mark.start, mark.length, guesses[0]};
    return help;
}

// A two-argument function whose one argument holds a ",": with one such
// comma, it is the ";" meant.
std::optional<ErrorHelp> ForDecimalComma(const std::string& line, const ErrorMark& mark,
                                         std::string_view word) {
    const FunctionHelp* function = HelpOf(LowerAscii(word));
    if (function == nullptr || function->call.find(';') == std::string_view::npos)
        return std::nullopt;
    // The mark covers the function's name alone; its opening bracket may follow after spaces.
    std::size_t at = mark.start + mark.length;
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size() || !IsOpenBracket(line[at])) return std::nullopt;
    std::vector<std::size_t> commas;
    int depth = 0;
    for (std::size_t i = at; i < line.size(); ++i) {
        if (IsOpenBracket(line[i])) ++depth;
        if (IsCloseBracket(line[i]) && --depth == 0) break;
        // Only depth 1 belongs to this call. In "logn(2,8)" the comma at byte 6 is found and
        // becomes ";"; a ";" at that depth means the arguments are already separated, while one
        // inside nested brackets is ignored.
        if (depth == 1 && line[i] == ';') return std::nullopt;
        if (depth == 1 && line[i] == ',') commas.push_back(i);
    }
    if (commas.empty()) return std::nullopt;
    ErrorHelp help{ErrorReason::DecimalCommaInCall, mark.code, std::string(word)};
    if (commas.size() == 1) help.fix = LineFix{mark.line, commas[0], 1, ";"};
    return help;
}

ErrorHelp ForBracket(const std::string& line, const ErrorMark& mark) {
    const char bracket = line[mark.start];
    if (IsOpenBracket(bracket)) {
        // A length of 0 makes the fix an insertion: "(1+2" followed by two blanks gives end = 4,
        // and the bracket lands right after the 2.
        std::size_t end = line.size();
        while (end > 0 && static_cast<unsigned char>(line[end - 1]) <= ' ') --end;  // before blanks
        return {ErrorReason::UnclosedBracket,   mark.code, {}, {}, 0,
                LineFix{mark.line, end, 0, ")"}};
    }
    if (IsCloseBracket(bracket))
        return {ErrorReason::UnopenedBracket,         mark.code, {}, {}, 0,
                LineFix{mark.line, mark.start, 1, ""}};
    return {ErrorReason::General, mark.code};
}
}  // namespace

ErrorHelp ExplainError(MemoKind memo, const SheetSession& sheet,
                       const std::vector<std::string>& lines, const ErrorMark& mark) {
    // Past this check the helpers may index the line at the mark. An empty mark at the very end
    // also passes; line[mark.start] then reads the terminating null, which is no bracket, and the
    // answer is General.
    if (mark.line >= lines.size() || mark.start + mark.length > lines[mark.line].size())
        return {ErrorReason::General, mark.code};
    const std::string& line = lines[mark.line];
    const std::string_view word(line.data() + mark.start, mark.length);
    if (mark.code == 0)
        return mark.message == kInvalidNameMessage ? ForInvalidName(word)
                                                   : ErrorHelp{ErrorReason::Fault, 0};
    switch (mark.code) {
        case kErrUnknownName: return ForUnknownName(memo, sheet, lines, mark, word);
        case kErrBrackets: return ForBracket(line, mark);
        case kErrTooFewOperands:
            if (auto help = ForDecimalComma(line, mark, word)) return *help;
            break;
        default: break;
    }
    return {ErrorReason::General, mark.code};
}

std::string WithFix(const std::string& line, const LineFix& fix) {
    // A start equal to the size is allowed, as that is how a closing bracket is appended; beyond
    // it, replace would throw. `fix.line` is not read here, so the caller must pass the line it
    // names.
    if (fix.start > line.size()) return line;
    return std::string(line).replace(fix.start, std::min(fix.length, line.size() - fix.start),
                                     fix.text);
}

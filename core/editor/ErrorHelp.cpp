#include "ErrorHelp.h"

#include <algorithm>
#include <string_view>

#include "CharacterClasses.h"
#include "FunctionHelp.h"
#include "Plotter.h"
#include "Raster.h"
#include "Sheet.h"
#include "SheetLine.h"
#include "UOperateur.h"

namespace {
// The language's brackets are interchangeable.
bool IsOpenBracket(char c) {
    return c == '(' || c == '[' || c == '{';
}
bool IsCloseBracket(char c) {
    return c == ')' || c == ']' || c == '}';
}

// What the brackets of a call hold at their own depth.
struct CallArguments {
    std::size_t semicolons = 0;
    std::vector<std::size_t> commas;
    bool closed = false;
};

CallArguments ArgumentsFrom(const std::string& line, std::size_t open) {
    CallArguments arguments;
    int depth = 0;
    for (std::size_t i = open; i < line.size(); ++i) {
        if (IsOpenBracket(line[i])) ++depth;
        if (IsCloseBracket(line[i]) && --depth == 0) {
            arguments.closed = true;
            break;
        }
        if (depth == 1 && line[i] == ';') ++arguments.semicolons;
        if (depth == 1 && line[i] == ',') arguments.commas.push_back(i);
    }
    return arguments;
}

// The bracket that opens a call right after `end` (blanks between), if any.
std::optional<std::size_t> CallBracketAfter(const std::string& line, std::size_t end) {
    while (end < line.size() && line[end] == ' ') ++end;
    if (end < line.size() && IsOpenBracket(line[end])) return end;
    return std::nullopt;
}

std::size_t ArityOf(const FunctionHelp& function) {
    return static_cast<std::size_t>(std::count(function.call.begin(), function.call.end(), ';')) +
           1;
}

// A name the fix may write: a function with the call's number of arguments,
// and not the word with only a digit dropped ("atan2", "pi2", "sin2" name
// something else than what one digit less names).
bool CertainFunctionFix(const std::string& line, const ErrorMark& mark, std::string_view word,
                        const std::string& guess) {
    const FunctionHelp* function = HelpOf(LowerAscii(guess));
    const auto open = CallBracketAfter(line, mark.start + mark.length);
    if (function == nullptr || !open) return false;
    const CallArguments arguments = ArgumentsFrom(line, *open);
    if (!arguments.commas.empty() || arguments.semicolons + 1 != ArityOf(*function)) return false;
    const std::string lower = LowerAscii(word);
    for (std::size_t i = 0; i < lower.size(); ++i)
        if (IsDigit(lower[i]) && lower.substr(0, i) + lower.substr(i + 1) == LowerAscii(guess))
            return false;
    return true;
}

// Whether a and b (lower case) are one insertion, deletion, replacement or
// swap of neighbours apart.
bool OneEditApart(std::string_view a, std::string_view b) {
    if (a == b) return false;
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    if (a.size() < b.size()) return a.substr(i) == b.substr(i + 1);
    if (a.substr(i + 1) == b.substr(i + 1)) return true;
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
    if (memo == MemoKind::Sheet)
        if (const auto line = DefinedBelow(lines, mark.line, word))
            return {ErrorReason::DefinedBelow, mark.code, std::string(word), {}, *line};
    // Any one-letter name is one edit from any other: no guess for those.
    if (word.size() < 2) return {ErrorReason::General, mark.code, std::string(word)};
    const std::string lower = LowerAscii(word);
    std::vector<std::string> guesses;
    for (const std::string& known : KnownNames(memo, sheet, mark.line))
        if (OneEditApart(lower, LowerAscii(known)) &&
            std::find(guesses.begin(), guesses.end(), known) == guesses.end())
            guesses.push_back(known);
    if (guesses.empty()) return {ErrorReason::General, mark.code, std::string(word)};
    ErrorHelp help{ErrorReason::DidYouMean, mark.code, std::string(word), guesses};
    if (guesses.size() == 1 && CertainFunctionFix(lines[mark.line], mark, word, guesses[0]))
        help.fix = LineFix{mark.line, mark.start, mark.length, guesses[0]};
    return help;
}

// The function whose call's brackets hold `at`, by the bracket that opens them.
std::optional<std::pair<std::string_view, std::size_t>> EnclosingCall(const std::string& line,
                                                                      std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i-- > 0;) {
        if (IsCloseBracket(line[i])) ++depth;
        if (!IsOpenBracket(line[i]) || depth-- > 0) continue;
        std::size_t end = i;
        while (end > 0 && line[end - 1] == ' ') --end;
        std::size_t start = end;
        while (start > 0 && (IsLetter(line[start - 1]) || IsDigit(line[start - 1]))) --start;
        return std::pair(std::string_view(line).substr(start, end - start), i);
    }
    return std::nullopt;
}

// A two-argument function whose one argument holds a ",": with one such
// comma, it is the ";" meant. The engine marks the function (too few
// operands: "max(1,2)") or the comma itself ("max(r1,r2)", where "," reads
// as a lone 0 between two names).
std::optional<ErrorHelp> ForDecimalComma(const std::string& line, const ErrorMark& mark,
                                         std::string_view word) {
    std::optional<std::size_t> open = CallBracketAfter(line, mark.start + mark.length);
    if (mark.length == 1 && line[mark.start] == ',') {
        const auto call = EnclosingCall(line, mark.start);
        if (!call) return std::nullopt;
        word = call->first;
        open = call->second;
    }
    const FunctionHelp* function = HelpOf(LowerAscii(word));
    if (function == nullptr || ArityOf(*function) != 2 || !open) return std::nullopt;
    const CallArguments arguments = ArgumentsFrom(line, *open);
    if (arguments.semicolons != 0 || arguments.commas.empty()) return std::nullopt;
    ErrorHelp help{ErrorReason::DecimalCommaInCall, mark.code, std::string(word)};
    if (arguments.commas.size() == 1) help.fix = LineFix{mark.line, arguments.commas[0], 1, ";"};
    return help;
}

// The bracket's depth at the end of the line: 0 when it balances.
int OpenAtEnd(const std::string& line) {
    int depth = 0;
    for (const char c : line) depth += IsOpenBracket(c) ? 1 : IsCloseBracket(c) ? -1 : 0;
    return depth;
}

// A ')' at the end closes the bracket only where it is the one left open
// and holds something: "2*()" and "sin()" read as 0 or fail.
ErrorHelp ForBracket(const std::string& line, const ErrorMark& mark) {
    const char bracket = line[mark.start];
    if (IsOpenBracket(bracket)) {
        std::size_t end = line.size();
        while (end > 0 && static_cast<unsigned char>(line[end - 1]) <= ' ') --end;  // before blanks
        ErrorHelp help{ErrorReason::UnclosedBracket, mark.code};
        if (end > mark.start + 1 && OpenAtEnd(line) == 1)
            help.fix = LineFix{mark.line, end, 0, ")"};
        return help;
    }
    if (IsCloseBracket(bracket))
        return {ErrorReason::UnopenedBracket,         mark.code, {}, {}, 0,
                LineFix{mark.line, mark.start, 1, ""}};
    return {ErrorReason::General, mark.code};
}

// The fixed line must pass where it stands: the sheet run again up to it,
// or the curve drawn alone.
bool PassesWhenFixed(MemoKind memo, const std::vector<std::string>& lines, const LineFix& fix) {
    std::vector<std::string> fixed(lines.begin(), lines.begin() + fix.line + 1);
    fixed.back() = WithFix(fixed.back(), fix);
    if (memo == MemoKind::Sheet) {
        SheetSession sheet;
        return !sheet.Run(fixed).fault && !sheet.StoppedAt();
    }
    Raster raster;
    const PlotOutcome outcome = Redraw({fixed.back()}, raster);
    return !outcome.fault && outcome.end == PlotEnd::AllLines;
}

ErrorHelp ExplainFound(MemoKind memo, const SheetSession& sheet,
                       const std::vector<std::string>& lines, const ErrorMark& mark) {
    const std::string& line = lines[mark.line];
    const std::string_view word(line.data() + mark.start, mark.length);
    if (mark.code == 0)
        return mark.message == kInvalidNameMessage ? ForInvalidName(word)
                                                   : ErrorHelp{ErrorReason::Fault, 0};
    switch (mark.code) {
        case kErrUnknownName: return ForUnknownName(memo, sheet, lines, mark, word);
        case kErrBrackets: return ForBracket(line, mark);
        default:
            if (auto help = ForDecimalComma(line, mark, word)) return *help;
            break;
    }
    return {ErrorReason::General, mark.code};
}
}  // namespace

// Only a fix with which the line then passes is called certain.
ErrorHelp ExplainError(MemoKind memo, const SheetSession& sheet,
                       const std::vector<std::string>& lines, const ErrorMark& mark) {
    if (mark.line >= lines.size() || mark.start + mark.length > lines[mark.line].size())
        return {ErrorReason::General, mark.code};
    ErrorHelp help = ExplainFound(memo, sheet, lines, mark);
    if (help.fix && !PassesWhenFixed(memo, lines, *help.fix)) help.fix.reset();
    return help;
}

std::string WithFix(const std::string& line, const LineFix& fix) {
    if (fix.start > line.size()) return line;
    return std::string(line).replace(fix.start, std::min(fix.length, line.size() - fix.start),
                                     fix.text);
}

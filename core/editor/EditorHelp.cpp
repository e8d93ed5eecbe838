/*
 * Looks up words of the two memos for tooltips and completion. Sheet names are resolved by one
 * backward walk over the lines above the caret, which both the completion list and the lookup of a
 * single word use with their own callback. Curve expressions bypass that walk, since they know
 * just x and pi. Nothing is kept between calls, so each answer reflects the lines and values the
 * session holds at that moment.
 */
#include "EditorHelp.h"

#include <algorithm>
#include <unordered_set>

#include "FormatResult.h"
#include "SheetLine.h"
#include "UExpressions.h"

namespace {
// Calls `take(name, value)` for each line above `line` that gave a name its
// value, nearest first, until it returns false.
template <class Take>
void ForEachDefinitionAbove(const SheetSession& sheet, std::size_t line, Take take) {
    const std::vector<std::string>& lines = sheet.Lines();
    for (std::size_t i = std::min(line, lines.size()); i-- > 0;) {
        const SheetLineParts parts = SplitSheetLine(lines[i]);
        if (!parts.assigns || RefusesName(parts)) continue;
        // A definition without a value is passed over, so an older one farther up can still supply
        // the name.
        const std::optional<long double> value = sheet.ValueOf(i);
        if (value && !take(parts.name, *value)) return;
    }
}
}  // namespace

std::vector<DefinedName> NamesDefinedAbove(const SheetSession& sheet, std::size_t line) {
    std::vector<DefinedName> names;
    std::unordered_set<std::string> seen;  // lower case
    ForEachDefinitionAbove(sheet, line, [&](std::string_view name, long double value) {
        // The walk runs nearest first, so the first spelling inserted wins and older definitions
        // of the name are dropped.
        if (seen.insert(LowerAscii(name)).second) names.push_back({std::string(name), value});
        return true;
    });
    return names;
}

std::string NameValueText(std::string_view name, long double value) {
    return std::string(name) + " = " + FormatResult(value);
}

namespace {
// A name's value at a line of the sheet: its nearest definition above, or
// pi's preset value.
TokenHelp SheetName(const SheetSession& sheet, std::string word, std::size_t line) {
    const std::string lower = LowerAscii(word);
    std::optional<long double> found;
    ForEachDefinitionAbove(sheet, line, [&](std::string_view name, long double value) {
        if (LowerAscii(name) == lower) found = value;
        // Stops at the first match; going on would let an older definition overwrite the nearest.
        return !found;
    });
    if (found) return {TokenHelp::Kind::Value, word, nullptr, *found};
    if (lower == "pi") return {TokenHelp::Kind::Value, word, nullptr, PresetPi()};
    return {TokenHelp::Kind::NotDefined, word};
}

// The curves see x and pi alone.
TokenHelp CurveName(std::string lower) {
    if (lower == "x") return {TokenHelp::Kind::CurveVariable, lower};
    if (lower == "pi") return {TokenHelp::Kind::Value, lower, nullptr, PresetPi()};
    return {TokenHelp::Kind::NotDefined, lower};
}
}  // namespace

TokenHelp TokenHelpAt(MemoKind memo, const SheetSession& sheet, std::string_view text,
                      std::size_t line, std::size_t at) {
    std::size_t offset = 0;
    if (memo == MemoKind::Sheet) {
        const SheetLineParts parts = SplitSheetLine(text);
        if (parts.assigns && at < parts.equals) return {};  // the name being defined
        offset = parts.expressionStart;
    }
    // `substr` throws when its start lies past the end, hence the limit.
    const std::string_view expression = text.substr(std::min(offset, text.size()));
    for (const TokenSpan& span : TokenSpans(expression).spans) {
        // Spans count from the expression and `at` from the whole line, so `offset` is added. The
        // end is inclusive, so a word is also found from just behind it. In the curve "2*x",
        // position 2 touches both "*" and "x"; the operator returns nothing and the loop goes on
        // to "x".
        if (at < offset + span.start || at > offset + span.start + span.length) continue;
        const std::string word(expression.substr(span.start, span.length));
        if (span.kind == tkFunction) {
            if (const FunctionHelp* help = HelpOf(LowerAscii(word)))
                return {TokenHelp::Kind::Function, word, help};
        }
        if (span.kind == tkIdentifier)
            return memo == MemoKind::Curves ? CurveName(LowerAscii(word))
                                            : SheetName(sheet, word, line);
    }
    return {};
}

std::string CompletionItem::Shown() const {
    if (function) return "\u0192 " + label;
    return "\u00b7 " + (value ? NameValueText(label, *value) : label);
}

std::vector<CompletionItem> CompletionsAt(MemoKind memo, const SheetSession& sheet,
                                          std::size_t line, std::string_view word) {
    std::vector<CompletionItem> all;
    std::size_t count = 0;
    const FunctionHelp* helps = FunctionHelps(count);
    for (std::size_t i = 0; i < count; ++i)
        all.push_back({std::string(helps[i].call), std::string(helps[i].name) + "(", {}, true});
    if (memo == MemoKind::Curves) {
        all.push_back({"x", "x", {}});
    } else {
        // The label is copied before the name is moved from, as a braced list is evaluated left to
        // right; the order of these fields matters.
        for (DefinedName& defined : NamesDefinedAbove(sheet, line))
            all.push_back({defined.name, std::move(defined.name), defined.value});
    }
    all.push_back({"pi", "pi", PresetPi()});
    // An empty word is a prefix of everything, so all items are then offered.
    const std::string prefix = LowerAscii(word);
    std::vector<CompletionItem> matching;
    for (CompletionItem& item : all)
        if (LowerAscii(item.inserted).starts_with(prefix)) matching.push_back(std::move(item));
    std::stable_sort(matching.begin(), matching.end(),
                     [](const CompletionItem& a, const CompletionItem& b) {
                         if (a.function != b.function) return a.function;
                         const std::string lowerA = LowerAscii(a.inserted);
                         const std::string lowerB = LowerAscii(b.inserted);
                         // Spellings that differ just in case are ordered by their bytes, and
                         // identical ones stay in the order they were added.
                         return lowerA != lowerB ? lowerA < lowerB : a.inserted < b.inserted;
                     });
    return matching;
}

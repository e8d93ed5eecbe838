// What the editor tells about the memos' words, without a toolkit: the value
// a name has at a line of the sheet (as the lines above it left it), what
// the token under the pointer is, and what Ctrl+Space offers at the caret.
// All of it reads the sheet's last pass; nothing is evaluated again.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FunctionHelp.h"
#include "SheetSession.h"

// Which memo a line is in: the sheet's lines are "name=expression", the
// curves' are expressions in x and see no sheet name.
enum class MemoKind { Sheet, Curves };

struct DefinedName {
    std::string name;  // as the defining line spells it
    long double value = 0;
};

// The names the lines above `line` gave a value, each once (names compare
// without case, as the engine's), the nearest definition first.
std::vector<DefinedName> NamesDefinedAbove(const SheetSession& sheet, std::size_t line);

// "name = value", the value as the results write it.
std::string NameValueText(std::string_view name, long double value);

struct TokenHelp {
    enum class Kind {
        None,           // nothing to say: a number, an operator, the name being defined
        Function,       // `function`'s call and summary
        CurveVariable,  // x in the curves
        Value,          // `word` has `value`
        NotDefined,     // `word` has no value there
    };
    Kind kind = Kind::None;
    std::string word;
    const FunctionHelp* function = nullptr;
    long double value = 0;
};

// What the token over byte `at` of `text`, line `line` of a memo, is.
TokenHelp TokenHelpAt(MemoKind memo, const SheetSession& sheet, std::string_view text,
                      std::size_t line, std::size_t at);

struct CompletionItem {
    std::string label;                 // a function's call, "logn(base;x)", or a name
    std::string inserted;              // in place of the word typed: "logn(", "a"
    std::optional<long double> value;  // a name's
    bool function = false;
    // What the list shows, marked: "ƒ logn(base;x)", "· a = 10". Made when
    // asked: a sheet may define 100,000 names, and a list shows a few at a
    // time.
    std::string Shown() const;
};

// What can come in place of `word`, typed before the caret on line `line`:
// the functions with their arguments, the names defined above with their
// values (the sheet) or x (the curves), and pi, those that begin with the
// word (without case): the functions first, then the names, each in the
// order of what they insert without regard to case.
std::vector<CompletionItem> CompletionsAt(MemoKind memo, const SheetSession& sheet,
                                          std::size_t line, std::string_view word);

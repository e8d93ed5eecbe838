// Syntax check: decides whether each token may follow the one before it, and
// rewrites the infix list so that the postfix conversion never has to think
// about signs or juxtaposition: a unary minus becomes neg, a unary plus goes
// away, and an implicit multiplication ("2x", "2(3)", "(1)(2)", "x sin(x)")
// gets its "*". Four phases, each run only when the ones before found no
// fault: bracket balance, the first token, pairs of neighbours, the last
// token. Each phase returns 0 or its error code; the first fault ends the
// check, and the list keeps whatever was rewritten before it.
#include <array>

#include "UExpressions.h"

namespace {
bool IsOperator(const TPile& list, std::int32_t i, std::uint8_t code) {
    return list.KindAt(i) == tkOperator && list.CodeAt(i) == code;
}
TNiveau Operator(std::uint8_t code) {
    return MakeToken(tkOperator, code, {}, 0);
}

// What a token needs given the token before it. Positive values are error codes.
enum Action : int { Ok = 0, InsertTimes = -1, SignPosition = -2 };
constexpr int kFunc = kErrFunctionWithoutBrackets, kClose = kErrOperatorBeforeClose,
              kSep = kErrSeparatorMisplaced;

// Rows: the current token's kind; columns: the previous token's kind. Kinds 0
// and 4 are never made by the lexer and call for nothing.
// clang-format off
constexpr std::array<std::array<int, 9>, 9> PairActions = [] {
    std::array<std::array<int, 9>, 9> t{};
    const int S = InsertTimes, G = SignPosition;
    //                     -  number  operator function  -  open  close  separator  identifier
    t[tkNumber] =       {0, S,      Ok,      kFunc,    0, Ok,   S,     Ok,        S};
    t[tkIdentifier] =   {0, S,      Ok,      kFunc,    0, Ok,   S,     Ok,        S};
    t[tkFunction] =     {0, S,      Ok,      Ok,       0, Ok,   S,     Ok,        S};
    t[tkOpenParen] =    {0, S,      Ok,      Ok,       0, Ok,   S,     Ok,        S};
    t[tkOperator] =     {0, Ok,     G,       kFunc,    0, G,    Ok,    G,         Ok};
    t[tkCloseParen] =   {0, Ok,     kClose,  kFunc,    0, Ok,   Ok,    kClose,    Ok};
    t[tkSeparator] =    {0, Ok,     kSep,    kFunc,    0, kSep, Ok,    kSep,      Ok};
    return t;
}();
// clang-format on

int PairAction(std::uint8_t previous, std::uint8_t current) {
    if (previous >= PairActions.size() || current >= PairActions.size()) return Ok;
    return PairActions[current][previous];
}

bool BracketsBalance(const TPile& tokens) {
    long long depth = 0;
    for (std::int32_t i = 0; i < tokens.Count; ++i)
        depth += (tokens.KindAt(i) == tkOpenParen) - (tokens.KindAt(i) == tkCloseParen);
    return depth == 0;
}

// Leading plus signs go; a leading minus becomes neg. The first token goes to
// `out`, and `next` is the index of the one after it.
int CheckFirstToken(const TPile& in, TPile& out, std::int32_t& next) {
    std::int32_t start = 0;
    while (start < in.Count && IsOperator(in, start, kPlus)) ++start;
    next = start + 1;
    if (start == in.Count) {
        next = start;
        return kErrNone;
    }
    if (IsOperator(in, start, kMinus)) {
        out.Push(Operator(kNeg));
        return kErrNone;
    }
    out.PushFrom(in, start);
    if (in.KindAt(start) == tkOperator) return kErrMisplacedSymbol;
    if (in.KindAt(start) == tkCloseParen || in.KindAt(start) == tkSeparator)
        return kErrForbiddenStart;
    return kErrNone;
}

// Each token against the last one written: a "*" inserted, a unary sign
// rewritten. The rewritten list is built in one pass (inserting into the list
// itself would move every later token at each "*", quadratic on "x x x ...").
// On a fault, `next` is where the untouched rest of the input begins.
int CheckPairs(const TPile& in, TPile& out, std::int32_t& next) {
    for (; next < in.Count; ++next) {
        if (out.Count == 0) break;
        const int action = PairAction(out.KindAt(out.Count - 1), in.KindAt(next));
        if (action == InsertTimes) {
            out.Push(Operator(kTimes));
        } else if (action == SignPosition) {
            if (IsOperator(in, next, kPlus))
                continue;  // a unary plus: the next token meets the same previous one
            if (!IsOperator(in, next, kMinus)) return kErrMisplacedSymbol;
            out.Push(Operator(kNeg));
            continue;
        } else if (action > 0) {
            return action;
        }
        out.PushFrom(in, next);
    }
    return kErrNone;
}

int CheckLastToken(const TPile& tokens) {
    if (tokens.Count == 0) return kErrNone;
    switch (tokens.KindAt(tokens.Count - 1)) {
        case tkOperator: return kErrMisplacedSymbol;
        case tkFunction: return kErrFunctionWithoutBrackets;
        case tkOpenParen: return kErrBrackets;
        case tkSeparator: return kErrSeparatorMisplaced;
        default: return kErrNone;
    }
}
}  // namespace

// A list whose brackets do not balance is left as it is; past that, the
// list becomes what was rewritten followed by the untouched rest.
bool TExpression::CheckSyntax() {
    if (!BracketsBalance(Tokens)) {
        ErrorCode = kErrBrackets;
        return false;
    }
    const TPile& in = Tokens;
    TPile out;
    out.Reserve(in.Count + in.Count / 2);
    std::int32_t next = 0;
    int code = CheckFirstToken(in, out, next);
    if (code == kErrNone) code = CheckPairs(in, out, next);
    for (; next < in.Count; ++next) out.PushFrom(in, next);
    if (code == kErrNone) code = CheckLastToken(out);
    Tokens = std::move(out);
    ErrorCode = code;
    return code == kErrNone;
}

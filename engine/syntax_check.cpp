// Syntax check: decides whether each token may follow the one before it, and
// rewrites the infix list so that the postfix conversion never has to think
// about signs or juxtaposition: a unary minus becomes neg, a unary plus goes
// away, and an implicit multiplication ("2x", "2(3)", "(1)(2)", "x sin(x)")
// gets its "*". Four phases, each run only when the ones before found no
// fault: bracket balance, the first token, pairs of neighbours, the last
// token. Each phase returns 0 or its error code; the first fault ends the
// check, and the list keeps whatever was rewritten before it.
#include <array>
#include <vector>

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

// The bracket that unbalances a list: the first ")" with no "(" open before
// it, or else the first "(" that never closes.
std::int32_t UnbalancedBracket(const TPile& tokens) {
    std::vector<std::int32_t> open;
    for (std::int32_t i = 0; i < tokens.Count; ++i) {
        if (tokens.KindAt(i) == tkOpenParen) open.push_back(i);
        if (tokens.KindAt(i) != tkCloseParen) continue;
        if (open.empty()) return i;
        open.pop_back();
    }
    return open.empty() ? -1 : open.front();
}

// The rewritten list being built, with the input token each of its tokens
// stands for (a neg its "-", an inserted "*" the token it goes before): the
// last one always, all of them for a caller that asks.
class Rewriter {
public:
    Rewriter(const TPile& in, std::vector<std::int32_t>* origins) : in_(in), origins_(origins) {
        out.Reserve(in.Count + in.Count / 2);
    }
    void Copy(std::int32_t from) {
        out.PushFrom(in_, from);
        Note(from);
    }
    void Insert(std::uint8_t code, std::int32_t standingFor) {
        out.Push(Operator(code));
        Note(standingFor);
    }
    std::int32_t LastOrigin() const { return lastOrigin_; }

    TPile out;

private:
    void Note(std::int32_t from) {
        lastOrigin_ = from;
        if (origins_ != nullptr) origins_->push_back(from);
    }
    const TPile& in_;
    std::vector<std::int32_t>* origins_;
    std::int32_t lastOrigin_ = -1;
};

struct PhaseFault {
    int code = kErrNone;
    std::int32_t at = -1;  // the input token at fault
};

// Leading plus signs go; a leading minus becomes neg. The first token is
// written, and `next` is the index of the one after it.
PhaseFault CheckFirstToken(const TPile& in, Rewriter& out, std::int32_t& next) {
    std::int32_t start = 0;
    while (start < in.Count && IsOperator(in, start, kPlus)) ++start;
    next = start + 1;
    if (start == in.Count) {
        next = start;
        return {};
    }
    if (IsOperator(in, start, kMinus)) {
        out.Insert(kNeg, start);
        return {};
    }
    out.Copy(start);
    if (in.KindAt(start) == tkOperator) return {kErrMisplacedSymbol, start};
    if (in.KindAt(start) == tkCloseParen || in.KindAt(start) == tkSeparator)
        return {kErrForbiddenStart, start};
    return {};
}

// Each token against the last one written: a "*" inserted, a unary sign
// rewritten. The rewritten list is built in one pass (inserting into the list
// itself would move every later token at each "*", quadratic on "x x x ...").
// On a fault, `next` is where the untouched rest of the input begins.
PhaseFault CheckPairs(const TPile& in, Rewriter& rewriter, std::int32_t& next) {
    const TPile& out = rewriter.out;
    for (; next < in.Count; ++next) {
        if (out.Count == 0) break;
        const int action = PairAction(out.KindAt(out.Count - 1), in.KindAt(next));
        if (action == InsertTimes) {
            rewriter.Insert(kTimes, next);
        } else if (action == SignPosition) {
            if (IsOperator(in, next, kPlus))
                continue;  // a unary plus: the next token meets the same previous one
            if (!IsOperator(in, next, kMinus)) return {kErrMisplacedSymbol, next};
            rewriter.Insert(kNeg, next);
            continue;
        } else if (action > 0) {
            // A function without its bracket, and an operator or separator
            // before ")", are the token before; a misplaced ";" is itself.
            const bool previous = action == kFunc || action == kClose;
            return {action, previous ? rewriter.LastOrigin() : next};
        }
        rewriter.Copy(next);
    }
    return {};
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

// The phases after the bracket balance; the rewritten list is what was
// rewritten followed by the untouched rest.
PhaseFault Rewrite(const TPile& in, Rewriter& rewriter) {
    std::int32_t next = 0;
    PhaseFault fault = CheckFirstToken(in, rewriter, next);
    if (fault.code == kErrNone) fault = CheckPairs(in, rewriter, next);
    for (; next < in.Count; ++next) rewriter.Copy(next);
    if (fault.code == kErrNone) {
        fault.code = CheckLastToken(rewriter.out);
        if (fault.code != kErrNone) fault.at = rewriter.LastOrigin();
    }
    return fault;
}
}  // namespace

SyntaxCheck CheckInfix(const TPile& infix, std::vector<std::int32_t>* origins) {
    if (!BracketsBalance(infix)) return {kErrBrackets, UnbalancedBracket(infix), infix};
    Rewriter rewriter(infix, origins);
    const PhaseFault fault = Rewrite(infix, rewriter);
    return {fault.code, fault.at, std::move(rewriter.out)};
}

// A list whose brackets do not balance is left as it is; past that, the
// list becomes what was rewritten followed by the untouched rest.
bool TExpression::CheckSyntax() {
    SyntaxCheck check = CheckInfix(Tokens, nullptr);
    Tokens = std::move(check.tokens);
    ErrorCode = check.code;
    return check.code == kErrNone;
}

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
using TokenVector = std::vector<TNiveau>;

bool IsOperator(const TNiveau& t, std::uint8_t code) {
    return t.Kind == tkOperator && t.Code == code;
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

int PairAction(const TNiveau& previous, const TNiveau& current) {
    if (previous.Kind >= PairActions.size() || current.Kind >= PairActions.size()) return Ok;
    return PairActions[current.Kind][previous.Kind];
}

bool BracketsBalance(const TokenVector& tokens) {
    long long depth = 0;
    for (const TNiveau& t : tokens) depth += (t.Kind == tkOpenParen) - (t.Kind == tkCloseParen);
    return depth == 0;
}

// Leading plus signs go; a leading minus becomes neg.
int CheckFirstToken(TokenVector& tokens) {
    std::size_t start = 0;
    while (start < tokens.size() && IsOperator(tokens[start], kPlus)) ++start;
    tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(start));
    if (tokens.empty()) return kErrNone;
    TNiveau& first = tokens.front();
    if (IsOperator(first, kMinus)) {
        first = Operator(kNeg);
        return kErrNone;
    }
    if (first.Kind == tkOperator) return kErrMisplacedSymbol;
    if (first.Kind == tkCloseParen || first.Kind == tkSeparator) return kErrForbiddenStart;
    return kErrNone;
}

// Builds the rewritten list in one pass (inserting into the list itself would
// move every later token at each "*", quadratic on "x x x ..."). On a fault
// the rest of the input follows the part already rewritten.
int CheckPairs(TokenVector& tokens) {
    if (tokens.empty()) return kErrNone;
    int code = kErrNone;
    TokenVector out;
    out.reserve(tokens.size() + tokens.size() / 2);
    out.push_back(std::move(tokens[0]));
    std::size_t j = 1;
    for (; j < tokens.size(); ++j) {
        TNiveau& current = tokens[j];
        const int action = PairAction(out.back(), current);
        if (action == InsertTimes) {
            out.push_back(Operator(kTimes));
        } else if (action == SignPosition) {
            if (IsOperator(current, kPlus))
                continue;  // a unary plus: the next token meets the same previous one
            if (!IsOperator(current, kMinus)) {
                code = kErrMisplacedSymbol;
                break;
            }
            current = Operator(kNeg);
        } else if (action > 0) {
            code = action;
            break;
        }
        out.push_back(std::move(current));
    }
    for (; j < tokens.size(); ++j) out.push_back(std::move(tokens[j]));
    tokens = std::move(out);
    return code;
}

int CheckLastToken(const TokenVector& tokens) {
    if (tokens.empty()) return kErrNone;
    switch (tokens.back().Kind) {
        case tkOperator: return kErrMisplacedSymbol;
        case tkFunction: return kErrFunctionWithoutBrackets;
        case tkOpenParen: return kErrBrackets;
        case tkSeparator: return kErrSeparatorMisplaced;
        default: return kErrNone;
    }
}
}  // namespace

bool TExpression::CheckSyntax() {
    TokenVector tokens = Tokens.TakeTokens();
    int code = BracketsBalance(tokens) ? kErrNone : kErrBrackets;
    if (code == kErrNone) code = CheckFirstToken(tokens);
    if (code == kErrNone) code = CheckPairs(tokens);
    if (code == kErrNone) code = CheckLastToken(tokens);
    Tokens = TPile::FromTokens(std::move(tokens));
    ErrorCode = code;
    return code == kErrNone;
}

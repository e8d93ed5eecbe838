// UExpressions: the expression object, the stages it runs (lexer, syntax
// check, postfix conversion, evaluation), and the engine's error codes with
// their French messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Exceptions.h"
#include "UOperateur.h"
#include "UPile.h"

// The code of the first failure found by the last Compile or Evaluate, on any
// expression object; 0 when there was none. Codes below 100 depend only on the
// text and on which names exist; codes from 100 up on the numbers met.
extern std::int32_t ErrorCode;

// Sets text to the message of code; leaves it unchanged for an unknown code.
void ErrorMessage(std::int32_t code, std::string& text);

// The evaluator's compact form of a postfix list: no strings and no copies of
// tokens in the loop that runs 401 times per plotted line.
struct TProgram {
    enum Op : std::uint8_t {
        PushNumber = 0,  // codes 1 to 30 are the operations themselves
        PushName = 31,
        TooFewOperands = 32,
        // An arithmetic operator whose right operand is a number or a name,
        // fused with the push of that operand.
        AddNumber,
        SubNumber,
        MulNumber,
        DivNumber,
        AddName,
        SubName,
        MulName,
        DivName,
        PowerSmall,  // "^" of a small positive whole number
    };
    struct Step {
        std::uint8_t op;
        std::int32_t operand;  // index into numbers or names, or the power
    };
    std::vector<Step> steps;
    std::vector<long double> numbers;
    std::vector<std::string> names;  // each name once
    std::int32_t maxDepth = 0;
    std::uint64_t builtFrom = 0;  // the Version of the token list
};

class TExpression {
public:
    TPile Values;          // the value stack of the last evaluation, bottom first
    TPile Tokens;          // the postfix list of the last compiled text
    TConstante Constants;  // the names the expression is evaluated against

    bool Compile(std::string_view text);
    long double Evaluate();
    long double ResultValue() const;

    TPile Tokenize(std::string_view text) const;
    bool CheckSyntax();
    TPile ToPostfix(const TPile& infix) const;
    TPile EvaluatePostfix();

private:
    void BuildProgram();
    void ResolveNames();
    std::int32_t RunProgram();
    const long double* RunValues() const { return stack_.data() + 2; }

    TProgram program_;
    std::vector<const long double*> nameValues_;  // per name: its value, or null when absent
    const TConstante* resolvedIn_ = nullptr;      // the table and layout nameValues_ hold for
    std::uint64_t resolvedLayout_ = 0;
    std::vector<long double> stack_;  // reused by every run; slots 0 and 1 are spare
};

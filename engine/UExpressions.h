// UExpressions: the expression object, the stages it runs (lexer, syntax
// check, postfix conversion, evaluation), and the engine's error codes with
// their French messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Derivative.h"
#include "ErrorCodes.h"
#include "Exceptions.h"
#include "Fault.h"
#include "Program.h"
#include "SeriesCode.h"
#include "UOperateur.h"
#include "UPile.h"

// The code of the first failure found by the last Compile or Evaluate, on any
// expression object of this thread; 0 when there was none. Only the entry
// point of each stage writes it. One per thread, so that a worker's
// evaluations never change what the window's thread reads.
extern thread_local constinit std::int32_t ErrorCode;

// Sets text to the message of code; leaves it unchanged for an unknown code.
void ErrorMessage(std::int32_t code, std::string& text);
// The message of code, or empty for an unknown code.
inline std::string ErrorText(std::int32_t code) {
    std::string text;
    ErrorMessage(code, text);
    return text;
}

// Where a token of a line lies: its first byte and its length in the text,
// with its kind and code as the lexer made it. The exponent marker makes
// three tokens of one character.
struct TokenSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    std::uint8_t kind = 0;
    std::uint8_t code = 0;
};
struct LexedSpans {
    std::vector<TokenSpan> spans;  // up to the first fault; empty unless asked for
    std::int32_t error = 0;        // the lexer's error code, or 0
    std::size_t errorAt = 0;       // the byte where that error is
    std::size_t errorLength = 0;   // its bytes: the whole number, or the whole UTF-8 character
    TPile tokens;                  // the tokens themselves, one per span
};

// The lexer's reading of a line, with where each token lies when
// `keepSpans`: what the window colours, so that it can never disagree with
// the engine. Leaves ErrorCode alone.
LexedSpans TokenSpans(std::string_view text, bool keepSpans = true);

// The three stages of compiling a text, in their order: the lexer, the
// syntax check, the postfix conversion, each stopping at its first fault.
// An empty text makes no tokens and no fault (the lexer is not called).
// With `origins`, each stage records where its tokens came from, for a
// caller that locates the fault. Compile and LocateError both run this.
enum class CompileStage { Lexer, SyntaxCheck, Postfix };
struct StageOrigins {
    LexedSpans lexed;                         // with the spans
    std::vector<std::int32_t> rewrittenFrom;  // the lexed token of each rewritten token
    std::vector<std::int32_t> postfixFrom;    // the rewritten token of each postfix token
};
struct CompiledText {
    std::int32_t code = kErrNone;
    CompileStage stage = CompileStage::Lexer;  // the stage that failed, when one did
    std::int32_t faultAt = -1;                 // the failing stage's input token at fault, or -1
    TPile tokens;                              // the postfix list, or what the failing stage left
};
CompiledText CompileStages(std::string_view text, StageOrigins* origins = nullptr);

// The syntax check and the postfix conversion as free stages, for a caller
// that wants to know where a fault lies. `origins`, when given, gets for
// each output token the index of the input token it comes from (a neg, its
// "-"; an implicit "*", the token it goes before). `faultAt` is the input
// token at fault, or -1; on a fault the output is what the stage made
// before it: for the syntax check, the rewritten part and the untouched
// rest (the input itself when the brackets do not balance). Neither
// touches ErrorCode.
struct SyntaxCheck {
    std::int32_t code = kErrNone;
    std::int32_t faultAt = -1;
    TPile tokens;  // the rewritten list, or the postfix list
};
SyntaxCheck CheckInfix(const TPile& infix, std::vector<std::int32_t>* origins);
using PostfixConversion = SyntaxCheck;
PostfixConversion ConvertToPostfix(const TPile& infix, std::vector<std::int32_t>* origins);

// How far a series evaluation went; its Outcome's fault, if any, was raised
// at sample `evaluated` (the fault's line).
struct SeriesEnd {
    std::size_t evaluated = 0;   // the samples given a value and a code
    bool generatedCode = false;  // whether generated machine code gave the results
};
using SeriesOutcome = Outcome<SeriesEnd>;

class TExpression {
public:
    TPile Values;          // the value stack of the last evaluation, bottom first
    TPile Tokens;          // the postfix list of the last compiled text
    TConstante Constants;  // the names the expression is evaluated against

    // Compiles text into Tokens (postfix) and the program that runs them.
    // False, with ErrorCode set, at the first fault; Tokens then holds what
    // the failing stage left.
    bool Compile(std::string_view text);
    // Runs Tokens against Constants into Values and returns the result, or 0
    // with ErrorCode set. A floating-point fault leaves as an exception, with
    // Values untouched.
    long double Evaluate();
    // The bottom value of Values, or 0 when it is empty.
    long double ResultValue() const;
    // Evaluate's result and ErrorCode, without keeping the value stack:
    // Values is left as it was. For callers that only want the value, as
    // many times as they like: from the kRunsBeforeGeneratedCode-th run of
    // the same program on, generated machine code runs it where it can, with
    // the interpreter's results to the last bit.
    long double EvaluateResult();
    static constexpr std::uint32_t kRunsBeforeGeneratedCode = 32;

    // The infix tokens of text; sets ErrorCode (kErrUnknownCharacter or
    // kErrNumberFormat) at a fault and returns the tokens made before it.
    TPile Tokenize(std::string_view text) const;
    // Checks the infix Tokens and rewrites them in place (neg, implicit "*");
    // false, with ErrorCode set, at the first fault.
    bool CheckSyntax();
    // The postfix form of an infix list; sets ErrorCode (kErrBrackets) at a
    // fault and returns the part made before it.
    TPile ToPostfix(const TPile& infix) const;
    // Runs Tokens against Constants and returns the value stack, setting
    // ErrorCode to the run's error code (0 when none). Empty when nothing
    // is compiled.
    TPile EvaluatePostfix();

    // EvaluateResult at each value of xs in turn, the table's entry `slot`
    // taking that value, into values[i] and codes[i] (the ErrorCode of that
    // sample). Stops after a sample whose code is below kErrFirstDomainError,
    // since such a code is the same at every value, and at a floating-point
    // fault, which is returned rather than thrown so that the samples before
    // it can be used first. The slot's value is left as it was. Runs
    // generated machine code where it can, with the interpreter's results to
    // the last bit.
    SeriesOutcome EvaluateSeries(std::int32_t slot, std::span<const long double> xs,
                                 long double* values, std::int32_t* codes,
                                 bool allowGeneratedCode = true);

    // Evaluate's value and error with the derivative with respect to the
    // table's entry `slot` (Derivative.h); sets ErrorCode as Evaluate does.
    // A floating-point fault of the value leaves as an exception.
    SlopeEnd EvaluateSlope(std::int32_t slot);

private:
    void BuildProgramOfTokens();
    // The environment set, the program current, and its names bound: what a
    // run of the interpreter or of generated code needs first.
    void PrepareRun();
    long double EvaluateResultUnsettled();
    RunEnd Run();
    const SeriesCode* SeriesCodeFor(std::int32_t slot);
    bool NamesSuitGeneratedCode(std::int32_t slot, std::int32_t& seriesName) const;
    const SeriesCode* SingleValueCode();
    void SettleSingleValueCode();
    long double InterpretResult();
    // The prepared program run in the interpreter for its result alone. The
    // run writes its error straight into ErrorCode: a write after the call
    // would make the compiler store the result and load it again, which
    // costs more than a short program.
    inline long double ResultOfRun();
    bool NamesSuitSingleValueCode() const;
    SeriesOutcome InterpretSeries(std::int32_t slot, std::span<const long double> xs,
                                  long double* values, std::int32_t* codes);

    TProgram program_;
    std::optional<std::uint64_t> programVersion_;  // the Tokens version program_ was built from
    // Per program name: the index in Constants where it was last found (-1
    // when missing), and, during a run, a pointer to its value.
    std::vector<std::int32_t> nameSlots_;
    std::vector<const long double*> nameValues_;
    std::vector<long double> stack_;  // the run's working storage, sized for program_
    // The generated code of program_ for the series name it was made for
    // (shared between copies: it is never changed once made), or null.
    std::shared_ptr<const SeriesCode> seriesCode_;
    std::optional<std::uint64_t> seriesCodeVersion_;
    std::int32_t seriesCodeName_ = -1;
    // EvaluateResult's runs of the program of Tokens' version, counted up to
    // kRunsBeforeGeneratedCode, and its code, reading every name from the
    // table.
    std::uint32_t resultRuns_ = 0;
    std::optional<std::uint64_t> resultRunsVersion_;
    std::shared_ptr<const SeriesCode> singleCode_;
    std::optional<std::uint64_t> singleCodeVersion_;  // the program it is settled for
    std::optional<std::uint64_t> singleCodeAsksVersion_;
    int singleCodeAsks_ = 0;
    // The Tokens version whose program is built and whose single-value code
    // is settled, always that of a list with tokens; at first one that no
    // list has (versions count up from 0, the empty list's).
    static constexpr std::uint64_t kNothingSettled = ~std::uint64_t{0};
    std::uint64_t settledVersion_ = kNothingSettled;
};

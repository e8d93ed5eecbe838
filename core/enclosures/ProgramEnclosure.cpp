/*
 * Turns an expression's text into postfix steps once, then replays those steps over a ball of the
 * variable to get Taylor coefficients and the facts that say how far they hold. The constructor
 * settles names and decimals and checks that the steps balance. Each evaluation then makes a fresh
 * BoxRun, which keeps a stack of jets and lets one rule per operation change the top jet and lower
 * the shared facts. Facts only move from the hopeful default toward doubt, and at the end they
 * decide which coefficients survive.
 */
#include "ProgramEnclosure.h"

#include <arb_poly.h>

#include <cctype>
#include <optional>
#include <utility>

#include "ErrorCodes.h"
#include "UExpressions.h"

// One postfix instruction. `constant` has a single coefficient because the length is chosen only
// at evaluation, where Lift widens it; `code` counts only for an Operation.
struct ProgramEnclosure::Step {
    enum class Kind { Constant, Variable, Operation };
    Kind kind = Kind::Constant;
    std::uint8_t code = 0;
    Jet constant{1};
};

namespace {
constexpr slong kPrecision = kEnclosurePrecision;

// Names are compared without regard to case. The cast to unsigned char is needed because
// std::tolower is undefined for negative char values.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A null table acts as an empty one. `value` is written only when the name is found, so the
// caller's initial value stays otherwise.
bool SheetValue(const SheetNames* names, const std::string& name, long double& value) {
    if (names == nullptr) return false;
    const std::optional<long double> found = names->Find(name);
    if (found.has_value()) value = *found;
    return found.has_value();
}

// The exact decimal a number token was written as: its digits and its one
// mark, "," or "."; the exponent marker's 10 is a token of its own ("e").
std::optional<Jet> NumberOfText(std::string_view written, long double value) {
    Jet number(1);
    if (written == "e" || written == "E") {
        arb_set_ui(number[0], 10);
    } else {
        // The leading 0 lets a token that starts with its mark parse: ",5" becomes "0.5". A
        // trailing mark gets a digit as well, so "5," becomes "05.0", and a token without digits
        // becomes 0.
        std::string digits(1, '0');
        bool any = false;
        for (const char c : written) {
            digits.push_back(c == ',' ? '.' : c);
            any = any || (c >= '0' && c <= '9');
        }
        if (digits.back() == '.') digits.push_back('0');
        if (!any) digits.assign(1, '0');
        // Arb reads the decimal into a ball that holds it: 0.1 has no finite binary form, so its
        // ball has a small radius, while 0.5 is exact. Power later depends on that difference.
        if (arb_set_str(number[0], digits.c_str(), kPrecision) != 0) return std::nullopt;
    }
    // The text must be the token's: its 80-bit value within a step of it.
    Jet check(1);
    SetExact(check[0], value);
    arb_sub(check[0], check[0], number[0], kPrecision);
    arb_abs(check[0], check[0]);
    Jet step(1);
    // The tolerance is relative, 2^-62 of the value, with a tiny absolute part that keeps it above
    // zero for 0 and for values near the bottom of the 80-bit range.
    SetExact(step[0], std::fabs(value) * 0x1p-62L + 0x1p-16440L);
    // arb_le is true only when it holds for all points of both balls, so a doubtful match is
    // refused too and the whole expression becomes unusable.
    if (!arb_le(check[0], step[0])) return std::nullopt;
    return number;
}
}  // namespace

// Every early return leaves usable_ false, perhaps with some steps already stored; EncloseBall
// tests usable_ before it reads them.
ProgramEnclosure::ProgramEnclosure(std::string_view text, std::string_view variable,
                                   const SheetNames* names) {
    StageOrigins origins;
    const CompiledText compiled = CompileStages(text, &origins);
    if (compiled.code != kErrNone) return;
    const std::string own = Lower(variable);
    std::int32_t depth = 0;
    for (std::int32_t i = 0; i < compiled.tokens.Count; ++i) {
        const TNiveau token = compiled.tokens[i];
        Step step;
        if (token.Kind == tkNumber) {
            // Follows a postfix token back through the rewritten tokens to the lexed one, whose
            // span gives the characters as written. token.Value alone is already rounded to 80
            // bits.
            const std::size_t lexed =
                static_cast<std::size_t>(origins.rewrittenFrom[static_cast<std::size_t>(
                    origins.postfixFrom[static_cast<std::size_t>(i)])]);
            const TokenSpan& span = origins.lexed.spans[lexed];
            std::optional<Jet> number =
                NumberOfText(text.substr(span.start, span.length), token.Value);
            if (!number) return;
            step.constant = std::move(*number);
        } else if (token.Kind == tkIdentifier) {
            const std::string name = Lower(token.Name);
            long double value = 0;
            const bool defined = SheetValue(names, name, value);
            // The sheet's table always holds pi: as the preset, it is π.
            const bool pi = name == "pi" && (!defined || value == PresetPi());
            // The variable is tested first, so it hides a sheet name of the same spelling, and
            // even pi.
            if (name == own) {
                step.kind = Step::Kind::Variable;
            } else if (pi) {
                arb_const_pi(step.constant[0], kPrecision);
            } else if (defined) {
                SetExact(step.constant[0], value);
            } else {
                return;  // a name the curve cannot read: it has no value anywhere
            }
        } else if (token.Kind == tkOperator || token.Kind == tkFunction) {
            if (token.Code == kNoOperation || token.Code >= kOpCodeEnd) continue;
            step.kind = Step::Kind::Operation;
            step.code = token.Code;
            // Depth mirrors the stack Run will have: an operation takes its operands here and the
            // shared increment below adds its result. For "x+2" it goes 1, 2, then 2-2+1 = 1.
            depth -= Arity(token.Code);
            if (depth < 0) return;
        } else {
            continue;
        }
        ++depth;
        steps_.push_back(std::move(step));
    }
    // Exactly one value must remain, which also rejects an empty expression. Run depends on this
    // check and on the one for negative depth, since it reads the stack without testing it.
    usable_ = depth == 1;
}

// Defined here, where Step is complete; the header only declares Step, and destroying or moving
// the vector of steps needs its full definition.
ProgramEnclosure::~ProgramEnclosure() = default;
ProgramEnclosure::ProgramEnclosure(ProgramEnclosure&&) noexcept = default;
ProgramEnclosure& ProgramEnclosure::operator=(ProgramEnclosure&&) noexcept = default;

namespace {
// Runs the steps over one ball of x, the rules one per operation.
class BoxRun {
public:
    BoxRun(const std::vector<ProgramEnclosure::Step>& steps, const arb_t x, slong length)
        : steps_(steps), x_(x), n_(length) {}

    BoxEnclosure Run();

private:
    using Step = ProgramEnclosure::Step;

    Jet Lift(const Jet& value) const;
    Jet Variable() const;
    void Unary(std::uint8_t code, Jet& a);
    void Binary(std::uint8_t code, Jet& a, const Jet& b);

    // What the box holds, as the rules find it.
    void Partly() { facts_.everywhere = false; }
    // Ends the run after the current step: an operation has no value where one of its operands has
    // none, so nothing later can bring one back.
    void Nowhere() { facts_.nowhere = true; }
    void Breaks() { facts_.continuous = facts_.smooth = false; }
    void Corner() { facts_.smooth = false; }
    // The first reason is kept. Only the pointer is stored and it leaves with the facts, so `why`
    // has to outlive the run, as a string literal does.
    void Gap(const char* why) {
        if (facts_.gap == nullptr) facts_.gap = why;
    }

    void Divide(Jet& a, const Jet& b);
    void Power(Jet& a, const Jet& b);
    void WholePower(Jet& a, slong n);
    void Remainder(Jet& a, const Jet& b);
    void Logarithm(Jet& a, std::uint8_t code);
    void Trigonometric(Jet& a, std::uint8_t code);
    void InverseSine(Jet& a, bool cosine);
    void SquareRoot(Jet& a);
    void Absolute(Jet& a);
    void Sign(Jet& a);
    void Extreme(Jet& a, const Jet& b, bool larger);
    void Ldexp(Jet& a, const Jet& b);
    // floor, ceil or int: constant where the box holds no jump.
    void Staircase(Jet& a, std::uint8_t code, bool fractionalPart);

    // The steps and the ball are borrowed, not copied, so both must outlive the run. facts_ is
    // never reset, so a BoxRun serves for one Run.
    const std::vector<ProgramEnclosure::Step>& steps_;
    arb_srcptr x_;
    slong n_;
    BoxFacts facts_;
};

// True when the coefficients past 0 are exactly zero. At length 1 there are none to look at, so it
// is true even for the variable itself; callers therefore pair it with a test on coefficient 0.
bool Unmoving(const Jet& a) {
    for (slong k = 1; k < a.Length(); ++k)
        if (!arb_is_zero(a[k])) return false;
    return true;
}

void SetBetween(arb_t ball, const arf_t low, const arf_t high) {
    arb_set_interval_arf(ball, low, high, kPrecision);
}

// z = f(x) for a nondecreasing whole-valued f (floor, ceil, trunc), and
// whether it is the same over all of x.
bool StepOf(arb_t z, const arb_t x, std::uint8_t code) {
    // An unbounded ball has no ends to round, so the result is unknown and counts as not constant.
    if (!arb_is_finite(x)) {
        arb_indeterminate(z);
        return false;
    }
    arf_t low, high;
    arf_init(low);
    arf_init(high);
    arb_get_lbound_arf(low, x, kPrecision);
    arb_get_ubound_arf(high, x, kPrecision);
    for (arf_struct* end : {low, high}) {
        // int cuts toward zero, so each end is rounded by its own sign: over [-0.5, 0.5] both ends
        // give 0 and there is no jump, while floor gives -1 and 0.
        const bool down = code == kFloor || (code == kInt && arf_sgn(end) >= 0);
        if (down)
            arf_floor(end, end);
        else
            arf_ceil(end, end);
    }
    // For a nondecreasing function equal ends mean one value throughout. Floor over [2.1, 2.9]
    // gives 2 and 2; over [1.2, 2.7] it gives 1 and 2, so z becomes the ball from 1 to 2.
    const bool same = arf_equal(low, high);
    SetBetween(z, low, high);
    arf_clear(low);
    arf_clear(high);
    return same;
}

// The ball [0, bound] for a value known only to lie between 0 and `of`'s
// upper bound raised by f (a square root, a power).
void FromZeroTo(arb_t z, const arb_t upper) {
    arf_t high;
    arf_init(high);
    arb_get_ubound_arf(high, upper, kPrecision);
    arf_t zero;
    arf_init(zero);
    // An interval needs its ends in order, so a negative upper bound is raised to 0.
    if (arf_sgn(high) < 0) arf_zero(high);
    SetBetween(z, zero, high);
    arf_clear(zero);
    arf_clear(high);
}
}  // namespace

// Only coefficient 0 is set. The others stay zero as the new jet has them, which is what makes
// Unmoving true for a constant.
Jet BoxRun::Lift(const Jet& value) const {
    Jet jet(n_);
    arb_set(jet[0], value[0]);
    return jet;
}

Jet BoxRun::Variable() const {
    Jet jet(n_);
    arb_set(jet[0], x_);
    // The variable is x + 1·h, so its slope is 1; at length 1 there is no room for it.
    if (n_ > 1) arb_one(jet[1]);
    return jet;
}

BoxEnclosure BoxRun::Run() {
    std::vector<Jet> stack;
    stack.reserve(steps_.size());
    for (const Step& step : steps_) {
        if (step.kind == Step::Kind::Constant) {
            stack.push_back(Lift(step.constant));
        } else if (step.kind == Step::Kind::Variable) {
            stack.push_back(Variable());
        } else if (Arity(step.code) == 2) {
            // The right operand is on top, so it comes off first; the left one stays on the stack
            // and is overwritten with the result. For "x-2", b is 2 and the top is x.
            Jet b = std::move(stack.back());
            stack.pop_back();
            Binary(step.code, stack.back(), b);
        } else {
            Unary(step.code, stack.back());
        }
        if (facts_.nowhere) break;
    }
    // After a break the stack may still hold several half-used operands, so its top is not the
    // expression's value and a fresh jet is returned instead.
    Jet result = facts_.nowhere ? Jet(n_) : std::move(stack.back());
    if (facts_.nowhere) result.Unknown();
    // Applied once at the end because a later step can compute finite slopes from an operand that
    // had none. Values survive a corner or a jump; a gap below removes them too.
    if (!facts_.smooth) result.SlopesUnknown();
    if (facts_.gap != nullptr) result.Unknown();
    return {std::move(result), facts_};
}

void BoxRun::Binary(std::uint8_t code, Jet& a, const Jet& b) {
    Jet r(n_);
    switch (code) {
        case kPlus:
            _arb_vec_add(a.Coefficients(), a.Coefficients(), b.Coefficients(), n_, kPrecision);
            return;
        case kMinus:
            _arb_vec_sub(a.Coefficients(), a.Coefficients(), b.Coefficients(), n_, kPrecision);
            return;
        case kTimes:
            // The product is truncated to n_ coefficients and built in a separate jet, since each
            // one reads several of the inputs: (2+h)(3+h) gives 6 and 5.
            _arb_poly_mullow(r.Coefficients(), a.Coefficients(), n_, b.Coefficients(), n_, n_,
                             kPrecision);
            a = std::move(r);
            return;
        case kDivide: return Divide(a, b);
        case kPower: return Power(a, b);
        case kRemainder: return Remainder(a, b);
        case kLogn: {
            // log(x)/log(base), the base first: base > 0 and not 1, x > 0.
            Jet value = b;
            Logarithm(value, kLn);
            Jet base = a;
            Logarithm(base, kLn);
            if (facts_.nowhere) return;
            a = std::move(value);
            // Base 1 needs no test of its own: its logarithm is exactly 0, so Divide reports no
            // value anywhere, and a base box around 1 becomes a division by a ball that holds 0.
            return Divide(a, base);
        }
        case kMax: return Extreme(a, b, true);
        case kMin: return Extreme(a, b, false);
        case kLdexp: return Ldexp(a, b);
        case kRoundTo:  // rounded in doubles, by design: no exact rule to enclose
            Gap("language-rule");
            return;
        default: Gap("no-enclosure"); return;
    }
}

void BoxRun::Unary(std::uint8_t code, Jet& a) {
    Jet r(n_);
    switch (code) {
        case kNeg: _arb_vec_neg(a.Coefficients(), a.Coefficients(), n_); return;
        case kSqr:
            _arb_poly_mullow(r.Coefficients(), a.Coefficients(), n_, a.Coefficients(), n_, n_,
                             kPrecision);
            a = std::move(r);
            return;
        case kExp:
            _arb_poly_exp_series(r.Coefficients(), a.Coefficients(), n_, n_, kPrecision);
            a = std::move(r);
            return;
        case kArctan:
            _arb_poly_atan_series(r.Coefficients(), a.Coefficients(), n_, n_, kPrecision);
            a = std::move(r);
            return;
        case kLn:
        case kLog:
        case kLnxp1: return Logarithm(a, code);
        case kCos:
        case kSin:
        case kTan: return Trigonometric(a, code);
        case kArcsin: return InverseSine(a, false);
        case kArccos: return InverseSine(a, true);
        case kSqrt: return SquareRoot(a);
        case kAbs: return Absolute(a);
        case kSign: return Sign(a);
        case kInt:
        case kFloor:
        case kCeil: return Staircase(a, code, false);
        // The fraction is what int leaves, so it keeps the argument's sign: -1.3 gives -1.3 - (-1)
        // = -0.3.
        case kFrac: return Staircase(a, kInt, true);
        default: Gap("no-enclosure"); return;
    }
}

void BoxRun::Divide(Jet& a, const Jet& b) {
    if (arb_is_zero(b[0]) && Unmoving(b)) return Nowhere();  // division by 0 at every x
    // The ball may hold 0 only through its own width. For 1/(x-x+1) over [-1, 1] the denominator's
    // ball is [-1, 3], though its value is 1 throughout. So a false `everywhere` means not proven,
    // not disproven.
    if (arb_contains_zero(b[0])) {
        Partly();
        Breaks();
        a.Unknown();
        return;
    }
    Jet r(n_);
    _arb_poly_div_series(r.Coefficients(), a.Coefficients(), n_, b.Coefficients(), n_, n_,
                         kPrecision);
    a = std::move(r);
}

void BoxRun::WholePower(Jet& a, slong n) {
    if (n == 0) {  // the language's x^0 is 1 for every x, 0 included
        Jet one(n_);
        arb_one(one[0]);
        a = std::move(one);
        return;
    }
    Jet r(n_);
    // Repeated multiplication works for a base of any sign. A negative n takes the power of its
    // size first and then its reciprocal, so Divide handles a base that reaches 0.
    _arb_poly_pow_ui_trunc_binexp(r.Coefficients(), a.Coefficients(), n_,
                                  static_cast<ulong>(n < 0 ? -n : n), n_, kPrecision);
    if (n > 0) {
        a = std::move(r);
        return;
    }
    Jet one(n_);
    arb_one(one[0]);
    Divide(one, r);
    a = std::move(one);
}

void BoxRun::Power(Jet& a, const Jet& b) {
    fmpz_t whole;
    fmpz_init(whole);
    // The exponent must be a single whole number without any radius. 0.5+1.5 is exactly 2 and
    // qualifies; 0.1*20 is a thin ball around 2 and does not.
    const bool integer = Unmoving(b) && arb_get_unique_fmpz(whole, b[0]) && fmpz_fits_si(whole) &&
                         arb_is_exact(b[0]);
    const slong n = integer ? fmpz_get_si(whole) : 0;
    fmpz_clear(whole);
    if (integer && n > -(slong{1} << 40) && n < (slong{1} << 40)) return WholePower(a, n);
    // A positive base has a logarithm, so the series holds for any exponent, moving ones included.
    if (arb_is_positive(a[0])) {
        Jet r(n_);
        _arb_poly_pow_series(r.Coefficients(), a.Coefficients(), n_, b.Coefficients(), n_, n_,
                             kPrecision);
        a = std::move(r);
        return;
    }
    // A base that reaches 0 or below: the language allows it only for a
    // whole exponent, which an exponent that moves or is not exact cannot be
    // proven to be.
    if (!Unmoving(b) || arb_contains_int(b[0])) {
        Gap("no-enclosure");
        return;
    }
    // The exponent's ball holds no whole number at this point, so a negative base has no value for
    // any exponent in it.
    if (arb_is_negative(a[0])) return Nowhere();
    Partly();
    if (arb_is_positive(b[0])) {  // 0^b = 0, continuous from the right
        Jet r(1);
        arb_pow(r[0], a[0], b[0], kPrecision);  // finite where a holds positives
        Jet upper(1);
        FromZeroTo(upper[0], r[0]);
        if (!arb_is_finite(r[0])) {
            a.Unknown();
            return;
        }
        Corner();
        arb_set(a[0], upper[0]);
        a.SlopesUnknown();
        return;
    }
    // The exponent holds no whole number, hence not 0, and it is not positive, so it is negative:
    // the power grows without bound as the base nears 0, as x^-0.5 does.
    Breaks();
    a.Unknown();
}

void BoxRun::Remainder(Jet& a, const Jet& b) {
    // The floored remainder, at least 0 and below b, for b > 0.
    if (arb_is_nonpositive(b[0])) return Nowhere();
    if (!arb_is_positive(b[0])) {
        Partly();
        Breaks();
        a.Unknown();
        return;
    }
    Jet quotient = a;
    // b is proven positive here, so this division cannot lower any fact.
    Divide(quotient, b);
    Jet k(1);
    // With one quotient k over the whole box the remainder is a - k·b, slopes included: 7.5 % 2
    // has quotient 3.75, k = 3 and result 1.5; -1 % 3 has k = -1 and result 2.
    if (StepOf(k[0], quotient[0], kFloor)) {
        Jet kb = b;
        for (slong i = 0; i < n_; ++i) arb_mul(kb[i], kb[i], k[0], kPrecision);
        _arb_vec_sub(a.Coefficients(), a.Coefficients(), kb.Coefficients(), n_, kPrecision);
        return;
    }
    Breaks();
    // Unknown comes first because it overwrites every coefficient; the bound from 0 to b is then
    // put back into coefficient 0, as it holds on both sides of a jump.
    a.Unknown();
    FromZeroTo(a[0], b[0]);
}

void BoxRun::Logarithm(Jet& a, std::uint8_t code) {
    Jet argument = a;
    // Adding a constant changes the value only, so the slopes stay as they are.
    if (code == kLnxp1) arb_add_ui(argument[0], argument[0], 1, kPrecision);
    if (arb_is_nonpositive(argument[0])) return Nowhere();
    if (!arb_is_positive(argument[0])) {
        Partly();
        Breaks();
        a.Unknown();
        return;
    }
    Jet r(n_);
    _arb_poly_log_series(r.Coefficients(), argument.Coefficients(), n_, n_, kPrecision);
    if (code == kLog) {
        arb_t ten;
        arb_init(ten);
        arb_log_ui(ten, 10, kPrecision);
        // Division by ln 10 is linear, so every coefficient takes the same divisor.
        _arb_vec_scalar_div(r.Coefficients(), r.Coefficients(), n_, ten, kPrecision);
        arb_clear(ten);
    }
    a = std::move(r);
}

void BoxRun::Trigonometric(Jet& a, std::uint8_t code) {
    // Below 2^63 the language's sine, cosine and tangent are the
    // mathematical ones; beyond, its reduction is its own.
    arf_t magnitude;
    arf_init(magnitude);
    arb_get_abs_ubound_arf(magnitude, a[0], kPrecision);
    const bool inRange = arf_cmpabs_2exp_si(magnitude, 63) < 0;
    arf_clear(magnitude);
    // An argument that is already unknown ends here as well, its magnitude being infinite:
    // sin(1/x) over a box around 0 reports a gap.
    if (!inRange) {
        Gap("language-rule");
        return;
    }
    Jet s(n_), c(n_);
    if (code == kTan) {
        _arb_poly_tan_series(s.Coefficients(), a.Coefficients(), n_, n_, kPrecision);
        if (!s.Finite()) {  // a pole in the box
            Partly();
            Breaks();
            s.Unknown();
        }
        a = std::move(s);
        return;
    }
    _arb_poly_sin_cos_series(s.Coefficients(), c.Coefficients(), a.Coefficients(), n_, n_,
                             kPrecision);
    a = code == kSin ? std::move(s) : std::move(c);
}

void BoxRun::InverseSine(Jet& a, bool cosine) {
    arb_t one;
    arb_init(one);
    arb_one(one);
    arb_t magnitude;
    arb_init(magnitude);
    arb_abs(magnitude, a[0]);
    // Each comparison is true only when proven for the whole ball, so all three can be false. Over
    // [0.5, 1.5] none holds and the function has a value on part of the box; over [0.5, 1] only
    // `within` does.
    const bool inside = arb_lt(magnitude, one), within = arb_le(magnitude, one),
               outside = arb_gt(magnitude, one);
    arb_clear(magnitude);
    arb_clear(one);
    if (outside) return Nowhere();
    if (inside) {
        Jet r(n_);
        if (cosine)
            _arb_poly_acos_series(r.Coefficients(), a.Coefficients(), n_, n_, kPrecision);
        else
            _arb_poly_asin_series(r.Coefficients(), a.Coefficients(), n_, n_, kPrecision);
        a = std::move(r);
        return;
    }
    // At ±1 the slope is infinite; past it there is no value.
    if (!within) Partly();
    // From here the function's whole range stands in for its values: arcsin over [0.9, 1] gives
    // [-π/2, π/2], not the narrower [1.12, 1.57]. It is still continuous up to ±1, so only the
    // slopes are given up.
    Corner();
    arb_t half;
    arb_init(half);
    arb_const_pi(half, kPrecision);
    if (cosine) {  // [0, π]
        arb_mul_2exp_si(half, half, -1);
        // Half of π, widened by itself, is the ball from 0 to π.
        arb_add_error(half, half);
    } else {  // [-π/2, π/2]
        arb_mul_2exp_si(half, half, -1);
        arb_zero(a[0]);
        arb_add_error(a[0], half);
        arb_clear(half);
        a.SlopesUnknown();
        return;
    }
    arb_set(a[0], half);
    arb_clear(half);
    a.SlopesUnknown();
}

void BoxRun::SquareRoot(Jet& a) {
    if (arb_is_positive(a[0])) {
        Jet r(n_);
        _arb_poly_sqrt_series(r.Coefficients(), a.Coefficients(), n_, n_, kPrecision);
        a = std::move(r);
        return;
    }
    if (arb_is_negative(a[0])) return Nowhere();
    // Not Breaks: the root is continuous wherever it has a value. Root isolation reads this pair
    // of facts as "gap", where a lost continuity would make it "pole".
    if (!arb_is_nonnegative(a[0])) Partly();
    Corner();  // the slope is infinite at 0
    Jet root(1);
    arb_t high;
    arb_init(high);
    arf_t upper;
    arf_init(upper);
    // Only the upper end goes into the root, since a ball that reaches below 0 has no finite one.
    // Over [-1, 4] that end is 4, its root 2, and the result [0, 2].
    arb_get_ubound_arf(upper, a[0], kPrecision);
    arb_set_arf(high, upper);
    if (arf_sgn(upper) < 0) arb_zero(high);
    arb_sqrt(root[0], high, kPrecision);
    FromZeroTo(a[0], root[0]);
    arf_clear(upper);
    arb_clear(high);
    a.SlopesUnknown();
}

void BoxRun::Absolute(Jet& a) {
    if (arb_is_nonnegative(a[0])) return;
    if (arb_is_nonpositive(a[0])) {
        _arb_vec_neg(a.Coefficients(), a.Coefficients(), n_);
        return;
    }
    Corner();
    Jet magnitude(1);
    // arb_abs makes the middle positive and keeps the radius: [-3, 2] is -0.5 ± 2.5 and becomes
    // [-2, 3]. FromZeroTo then cuts it to [0, 3].
    arb_abs(magnitude[0], a[0]);
    FromZeroTo(a[0], magnitude[0]);
    a.SlopesUnknown();
}

void BoxRun::Sign(Jet& a) {
    Jet r(n_);
    if (arb_is_positive(a[0])) {
        arb_one(r[0]);
    } else if (arb_is_negative(a[0])) {
        // The slopes are left at zero, as sign is constant on either side of 0. An argument that
        // is exactly 0 throughout matches no branch and gives 0.
        arb_set_si(r[0], -1);
    } else if (!(arb_is_zero(a[0]) && Unmoving(a))) {
        Breaks();
        arb_zero(r[0]);
        mag_one(arb_radref(r[0]));
        r.SlopesUnknown();
    }
    a = std::move(r);
}

void BoxRun::Extreme(Jet& a, const Jet& b, bool larger) {
    // Proven over the whole balls. For max(x, 2), the box [0, 1] returns 2 with its zero slope,
    // while [1, 3] proves neither side and falls through to the corner below.
    const bool aWins = larger ? arb_ge(a[0], b[0]) : arb_le(a[0], b[0]);
    const bool bWins = larger ? arb_le(a[0], b[0]) : arb_ge(a[0], b[0]);
    if (aWins && !bWins) return;
    if (bWins && !aWins) {
        a = b;
        return;
    }
    // Both can win only when the two balls are the same single number. Differing slopes there
    // still make a corner, hence the test that neither moves.
    if (aWins && bWins && Unmoving(a) && Unmoving(b)) return;  // equal everywhere
    Corner();
    Jet r(n_);
    if (larger)
        arb_max(r[0], a[0], b[0], kPrecision);
    else
        arb_min(r[0], a[0], b[0], kPrecision);
    r.SlopesUnknown();
    a = std::move(r);
}

void BoxRun::Ldexp(Jet& a, const Jet& b) {
    // a × 2^p, p the exponent rounded to the nearest whole number.
    const long double low = LowerBound(b[0]), high = UpperBound(b[0]);
    const long double p = std::nearbyint(low);
    // The two ends must round to the same p: 1.8 and 2.3 both give 2, a factor of 4. An unknown
    // exponent has ends -inf and +inf, which differ. The size limit keeps the cast to slong in
    // range.
    if (!Unmoving(b) || p != std::nearbyint(high) || std::fabs(p) > 1e6L) {
        Breaks();
        a.Unknown();
        return;
    }
    // A power of two changes only the binary exponents, so no coefficient loses accuracy.
    for (slong k = 0; k < n_; ++k) arb_mul_2exp_si(a[k], a[k], static_cast<slong>(p));
}

void BoxRun::Staircase(Jet& a, std::uint8_t code, bool fractionalPart) {
    Jet whole(n_);
    if (!StepOf(whole[0], a[0], code)) {
        Breaks();
        if (fractionalPart) {  // between 0 and 1 in magnitude
            a.Unknown();
            // Coefficient 0 becomes 0 ± 1, which covers both signs because the fraction has that
            // of its argument.
            arb_zero(a[0]);
            mag_one(arb_radref(a[0]));
            return;
        }
        whole.SlopesUnknown();
        a = std::move(whole);
        return;
    }
    // `whole` is constant here, so the fraction changes in coefficient 0 only and keeps the
    // argument's slopes, while floor, ceil and int return `whole` with slope 0.
    if (fractionalPart)
        arb_sub(a[0], a[0], whole[0], kPrecision);
    else
        a = std::move(whole);
}

BoxEnclosure ProgramEnclosure::Enclose(long double low, long double high, slong length) const {
    arb_t x;
    arb_init(x);
    SetInterval(x, low, high);
    BoxEnclosure enclosure = EncloseBall(x, length);
    // Cleared only after the evaluation, because BoxRun reads x through a pointer.
    arb_clear(x);
    return enclosure;
}

BoxEnclosure ProgramEnclosure::EncloseBall(const arb_t x, slong length) const {
    if (!usable_) {
        // Only the gap marks this result; the other facts keep their hopeful defaults, so a caller
        // has to look at `gap` before believing them.
        BoxEnclosure none{Jet(length), {}};
        none.jet.Unknown();
        none.facts.gap = "no-enclosure";
        return none;
    }
    return BoxRun(steps_, x, length).Run();
}

#include "Integration.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace {
constexpr slong kTerms = 10;       // the Taylor polynomial's degree, and one for the rest
constexpr int kMostPieces = 6000;  // bounded work for any integrand
constexpr slong kPrecision = kEnclosurePrecision;

struct Piece {
    long double a = 0, b = 0;
};

class Integrator {
public:
    Integrator(const BoxFunction& f, long double low, long double high)
        : f_(f), low_(low), high_(high) {
        arb_init(total_);
        arb_init(scale_);
    }
    ~Integrator() {
        arb_clear(total_);
        arb_clear(scale_);
    }

    IntegralEnclosure Run() {
        IntegralEnclosure result;
        if (!(low_ < high_)) {
            result.proven = true;
            return result;
        }
        if (const std::optional<Break> trouble = FirstTrouble())
            return Fail(trouble->reason, trouble->a);
        std::vector<Piece> open{{low_, high_}};
        int pieces = 0;
        while (!open.empty()) {
            const Piece p = open.back();
            open.pop_back();
            if (++pieces > kMostPieces) return Fail("no-convergence", p.a);
            arb_t piece;
            arb_init(piece);
            bool jumpsAtAnEnd = false;
            const char* trouble = OnePiece(p, piece, jumpsAtAnEnd);
            const long double m = p.a / 2 + p.b / 2;
            const bool splittable = m > p.a && m < p.b;
            // A piece between two neighbouring 80-bit values is as narrow
            // as the range's ends can say: taken as it is.
            if (trouble == nullptr && (Accurate(p, piece, jumpsAtAnEnd) || !splittable)) {
                arb_add(total_, total_, piece, kPrecision);
                arb_clear(piece);
                continue;
            }
            arb_clear(piece);
            // A piece's trouble here is its balls' width (no break was
            // cornered above): halving it clears it.
            if (!splittable) return Fail(trouble != nullptr ? trouble : "no-convergence", p.a);
            // Right half first on the stack: the left is taken next, so
            // that the first trouble found is the leftmost.
            open.push_back({m, p.b});
            open.push_back({p.a, m});
        }
        result.proven = true;
        result.low = LowerBound(total_);
        result.high = UpperBound(total_);
        result.nearest = NearestToMiddle(total_);
        return result;
    }

private:
    // The leftmost place where the integrand breaks or has no value, found
    // by halving only the pieces where it might: a break that halving has
    // cornered (to a part in 2^50 of its place, or 2^60 of the range) is
    // where the area ends.
    struct Break {
        long double a = 0;
        const char* reason = "";
    };
    std::optional<Break> FirstTrouble() const {
        std::vector<Piece> open{{low_, high_}};
        int pieces = 0;
        while (!open.empty()) {
            const Piece p = open.back();
            open.pop_back();
            arb_t x;
            arb_init(x);
            SetInterval(x, p.a, p.b);
            const BoxEnclosure box = f_(x, 1);
            arb_clear(x);
            const char* trouble = Trouble(box.facts);
            if (trouble == nullptr) continue;
            const long double m = p.a / 2 + p.b / 2;
            const bool cornered = !(m > p.a && m < p.b) || Cornered(p) || ++pieces > kMostPieces;
            if (cornered && BoundedAtAnEnd(p, box)) continue;
            if (cornered) return Break{p.a, trouble};
            open.push_back({m, p.b});
            open.push_back({p.a, m});
        }
        return std::nullopt;
    }

    IntegralEnclosure Fail(const char* reason, long double where) const {
        IntegralEnclosure failed;
        failed.reason = reason;
        failed.where = where;
        return failed;
    }

    // The integral over p into `piece`, or why the piece has none;
    // `jumpsAtAnEnd` set for a bounded end piece where the integrand jumps.
    const char* OnePiece(const Piece& p, arb_t piece, bool& jumpsAtAnEnd) {
        arb_t x, centre, radius, power, term;
        for (arb_ptr q : {x, centre, radius, power, term}) arb_init(q);
        // The piece exactly: c = (a + b)/2 and r = (b - a)/2 as balls (exact
        // unless a and b lie more than 2^64 apart in scale), the values over
        // a ball that holds [a, b].
        SetInterval(x, p.a, p.b);
        SetExact(centre, p.a);
        SetExact(power, p.b);
        arb_sub(radius, power, centre, 2 * kPrecision);
        arb_add(centre, centre, power, 2 * kPrecision);
        arb_mul_2exp_si(centre, centre, -1);
        arb_mul_2exp_si(radius, radius, -1);
        const BoxEnclosure box = f_(x, kTerms + 1);
        const BoxEnclosure at = f_(centre, kTerms);
        const char* trouble = Trouble(box.facts);
        if (trouble == nullptr) trouble = Trouble(at.facts);
        const bool boundedEnd =
            BoundedAtAnEnd(p, box) && std::string_view(trouble ? trouble : "") == "jump";
        if (boundedEnd) {
            jumpsAtAnEnd = true;
            // Halved until its whole width's worth is within the accuracy.
            arb_mul(piece, box.jet[0], radius, kPrecision);
            arb_mul_2exp_si(piece, piece, 1);
            for (arb_ptr q : {x, centre, radius, power, term}) arb_clear(q);
            return nullptr;
        }
        if (trouble == nullptr && !box.facts.smooth) {
            // A corner (abs at 0, sqrt's infinite slope at 0): continuous, so
            // once cornered its piece lies between the least and the most
            // value times the width; until then it is halved.
            if (Cornered(p) && arb_is_finite(box.jet[0])) {
                arb_mul(piece, box.jet[0], radius, kPrecision);
                arb_mul_2exp_si(piece, piece, 1);
                trouble = nullptr;
            } else {
                trouble = "jump";
            }
            for (arb_ptr q : {x, centre, radius, power, term}) arb_clear(q);
            return trouble;
        }
        if (trouble == nullptr && (!at.jet.Finite() || !arb_is_finite(box.jet[kTerms])))
            trouble = "pole";
        if (trouble == nullptr) {
            // ∫ from -r to r of Σ a_k t^k is Σ over even k of 2 a_k r^(k+1)/(k+1).
            arb_zero(piece);
            arb_set(power, radius);
            for (slong k = 0; k < kTerms; ++k) {
                if (k % 2 == 0) {
                    arb_mul(term, at.jet[k], power, kPrecision);
                    arb_div_ui(term, term, static_cast<ulong>(k + 1), kPrecision);
                    arb_add(piece, piece, term, kPrecision);
                }
                arb_mul(power, power, radius, kPrecision);
            }
            arb_mul_2exp_si(piece, piece, 1);
            // The rest: |a_n(X)| · 2 r^(n+1)/(n+1), n = kTerms, r at its largest.
            arb_get_ubound_arf(arb_midref(power), power, kPrecision);
            mag_zero(arb_radref(power));
            arb_abs(term, box.jet[kTerms]);
            arb_get_ubound_arf(arb_midref(term), term, kPrecision);
            mag_zero(arb_radref(term));
            arb_mul(term, term, power, kPrecision);
            arb_mul_2exp_si(term, term, 1);
            arb_div_ui(term, term, static_cast<ulong>(kTerms + 1), kPrecision);
            arb_add_error(piece, term);
            // The piece's share of the scale: |f(c)|·2r.
            arb_abs(term, at.jet[0]);
            arb_mul(term, term, radius, kPrecision);
            arb_mul_2exp_si(term, term, 1);
            arb_add(scale_, scale_, term, kPrecision);
        }
        for (arb_ptr q : {x, centre, radius, power, term}) arb_clear(q);
        return trouble;
    }

    static const char* Trouble(const BoxFacts& facts) {  // why a piece has no area, or null
        if (facts.gap != nullptr) return facts.gap;
        if (facts.nowhere) return "gap";
        if (!facts.everywhere) return facts.continuous ? "gap" : "pole";
        if (!facts.continuous) return "jump";
        return nullptr;
    }

    // A jump cornered at an end of the range, where the integrand is
    // bounded: one point's value does not change an area (int(x) on
    // [-1; 0,5], whose -1 at -1 alone), and the piece lies between its least
    // and its most value times its width.
    bool BoundedAtAnEnd(const Piece& p, const BoxEnclosure& box) const {
        return (p.a == low_ || p.b == high_) && box.facts.everywhere && box.facts.gap == nullptr &&
               arb_is_finite(box.jet[0]);
    }

    // Whether halving has cornered a piece: a part in 2^50 of its place,
    // or in 2^60 of the range.
    bool Cornered(const Piece& p) const {
        return p.b - p.a <= std::max(std::fabs(p.a), std::fabs(p.b)) * 0x1p-50L ||
               p.b - p.a <= (high_ - low_) * 0x1p-60L;
    }

    // Whether the piece's uncertainty is within its share of 2^-62 of the
    // integral's scale (the sum of |f|·width so far, at least this piece's).
    // An end piece where the integrand jumps has the whole share: there are
    // two at most.
    bool Accurate(const Piece& p, const arb_t piece, bool jumpsAtAnEnd) const {
        if (jumpsAtAnEnd) return AccurateWithin(piece, 1);
        return AccurateWithin(piece, (p.b - p.a) / (high_ - low_));
    }

    bool AccurateWithin(const arb_t piece, long double fraction) const {
        mag_t allowed, own;
        mag_init(allowed);
        mag_init(own);
        arb_get_mag(allowed, scale_);
        arb_get_mag(own, piece);
        if (mag_cmp(own, allowed) > 0) mag_set(allowed, own);
        mag_mul_2exp_si(allowed, allowed, -62);
        // In proportion to the piece's width.
        arb_t share;
        arb_init(share);
        SetExact(share, fraction);
        mag_t width;
        mag_init(width);
        arb_get_mag(width, share);
        mag_mul(allowed, allowed, width);
        const bool accurate =
            mag_cmp(arb_radref(piece), allowed) <= 0 || mag_is_zero(arb_radref(piece));
        mag_clear(width);
        arb_clear(share);
        mag_clear(allowed);
        mag_clear(own);
        return accurate;
    }

    const BoxFunction& f_;
    long double low_, high_;
    arb_t total_;
    arb_t scale_;
};
}  // namespace

IntegralEnclosure Integrate(const BoxFunction& f, long double low, long double high) {
    return Integrator(f, low, high).Run();
}

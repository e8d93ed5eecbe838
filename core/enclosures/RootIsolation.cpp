#include "RootIsolation.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <string_view>
#include <utility>

namespace {
// -1, 1, or 0 when the ball does not tell (it holds 0).
int SignOf(const arb_t ball) {
    if (!arb_is_finite(ball)) return 0;
    if (arb_is_positive(ball)) return 1;
    if (arb_is_negative(ball)) return -1;
    return 0;
}

// Where a box is cut: at 0 when it holds 0 inside (roots lie there more
// often than anywhere, and no halving reaches it), else halfway.
long double Cut(long double a, long double b) {
    if (a < 0 && b > 0) return 0;
    return a / 2 + b / 2;
}

class Isolator {
public:
    Isolator(const BoxFunction& f, long double low, long double high, std::size_t budget)
        : f_(f), budget_(budget), range_(high - low), floor_((high - low) * 0x1p-100L) {}

    Isolation Run(long double low, long double high) {
        for (const long double end : {low, high}) {
            const int sign = SignAt(end);
            if (sign == kExactZero) cuts_.push_back(end);
            if (sign == 0) RootNear(end);
        }
        // The widest box first, so that a hard spot (a pole, an essential
        // singularity) spends only what is left once the easy stretches
        // are settled. Each box in the queue is examined and unsettled.
        const auto narrower = [](const Open& p, const Open& q) { return p.b - p.a < q.b - q.a; };
        std::priority_queue<Open, std::vector<Open>, decltype(narrower)> boxes(narrower);
        Look(low, high, 0, boxes);
        while (!boxes.empty()) {
            const Open box = boxes.top();
            boxes.pop();
            const long double m = Cut(box.a, box.b);
            // Cuts that settle nothing, again and again, are rounding, not
            // structure (sin(x) - x below 1e-13): the stretch stays open.
            if (spent_ >= budget_ || box.fruitless > kMostFruitlessCuts ||
                !Splittable(box.a, box.b, box.reason)) {
                Undecided(box.a, box.b, spent_ >= budget_ ? "budget" : box.reason);
                continue;
            }
            // A root exactly at the cut is one, whatever is around it; and
            // one the balls cannot show to be 0 there may still be held
            // within half a step of it.
            const int sm = SignAt(m);
            if (sm == kExactZero) cuts_.push_back(m);
            if (sm == 0) RootNear(m);
            const Open left = Examined(box.a, m), right = Examined(m, box.b);
            const int fruitless =
                left.reason != nullptr && right.reason != nullptr ? box.fruitless + 1 : 0;
            for (Open child : {left, right})
                if (child.reason != nullptr) {
                    child.fruitless = fruitless;
                    boxes.push(child);
                }
        }
        return Ordered();
    }

private:
    // A box examined and not settled: why, and how many cuts in a row
    // settled neither half.
    struct Open {
        long double a = 0;
        long double b = 0;
        const char* reason = nullptr;  // null: settled
        int fruitless = 0;
    };
    static constexpr int kMostFruitlessCuts = 12;
    // A box past what the working precision can decide: left undecided,
    // never cut (its reason is "touching", the one such rounding shows).
    static constexpr const char* kRounding = "touching ";

    Open Examined(long double a, long double b) {
        const long double m = Cut(a, b);
        const bool splittable = m > a && m < b && b - a > Floor(a, b);
        return {a, b, Examine(a, b, splittable), 0};
    }

    template <typename Queue>
    void Look(long double a, long double b, int fruitless, Queue& boxes) {
        Open box = Examined(a, b);
        box.fruitless = fruitless;
        if (box.reason != nullptr) boxes.push(box);
    }

    // Whether an unsettled box is cut again. An operation with no
    // enclosure, or one of its own rule, is rarely confined to a small part
    // of the range: a few cuts find where it is, more would only spend the
    // budget.
    bool Splittable(long double a, long double b, const char* reason) const {
        if (reason == kRounding) return false;
        const long double m = Cut(a, b);
        if (!(m > a && m < b) || b - a <= Floor(a, b)) return false;
        const bool gap = *reason != '\0' && !IsReason(reason, "pole") &&
                         !IsReason(reason, "jump") && !IsReason(reason, "gap") &&
                         !IsReason(reason, "touching");
        return !gap || b - a >= range_ * 0x1p-8L;
    }

    // As narrow as an undecided box is divided: a part in 2^40 of its
    // place (finer, its enclosures would only show their own rounding, as
    // sin(x) - x does near 0), or a part in 2^100 of the range near 0. A box
    // that holds exactly one root is narrowed to its last bit all the same.
    long double Floor(long double a, long double b) const {
        const long double scale = std::max(std::fabs(a), std::fabs(b));
        return std::max(scale * 0x1p-40L, floor_);
    }

    // The sign at the exact middle of two neighbouring 80-bit values.
    int SignHalfway(long double a, long double b) {
        arb_t middle;
        arb_init(middle);
        SetInterval(middle, a, b);
        arb_get_mid_arb(middle, middle);
        ++spent_;
        const int sign = SignOf(f_(middle, 1));
        arb_clear(middle);
        return sign;
    }

    // A root within half a step of m, where the sign is not known: the
    // signs halfway to m's neighbours differ and the slope between those
    // neighbours is never 0.
    void RootNear(long double m) {
        const long double below = std::nextafter(m, -INFINITY), above = std::nextafter(m, INFINITY);
        const int before = SignHalfway(below, m), after = SignHalfway(m, above);
        if (!((before == -1 || before == 1) && after == -before)) return;
        const Narrowed box = Enclose(below, above);
        const BoxFacts& facts = box.box.facts;
        if (!facts.everywhere || !facts.continuous || !facts.smooth ||
            !arb_is_finite(box.values[1]) || arb_contains_zero(box.values[1]))
            return;
        result_.roots.push_back({below, above, m, true, before});
        rootsNear_.push_back(m);
    }
    bool IsRootNear(long double x) const {
        return std::find(rootsNear_.begin(), rootsNear_.end(), x) != rootsNear_.end();
    }

    // The root lies in [a, b] and no sign is known at m between them, as
    // at an exact root that balls cannot show to be 0 (0,1·3 - 0,3): the
    // signs halfway to m's neighbours may still hold it nearer to m than
    // to any other 80-bit value.
    void AroundValue(long double a, long double m, long double b, int sa) {
        const long double below = std::nextafter(m, a), above = std::nextafter(m, b);
        const int before = SignHalfway(below, m), after = SignHalfway(m, above);
        const bool bracketed = before == sa && after == -sa;
        result_.roots.push_back(bracketed ? IsolatedRoot{below, above, m, true, sa}
                                          : IsolatedRoot{a, b, m, false, sa});
    }

    BoxEnclosure Over(long double a, long double b, slong length) const {
        arb_t x;
        arb_init(x);
        SetInterval(x, a, b);
        BoxEnclosure box = f_(x, length);
        arb_clear(x);
        return box;
    }

    // -1, 1, kExactZero, or 0 when the enclosure does not tell.
    static constexpr int kExactZero = 2;
    int SignOf(const BoxEnclosure& at) const {
        if (at.facts.nowhere || at.facts.gap != nullptr) return 0;
        if (arb_is_zero(at.jet[0])) return kExactZero;
        return ::SignOf(at.jet[0]);
    }

    // A root exactly at an 80-bit value; a neighbouring box may find it
    // too, and the one that knows the sign before it says it.
    void Exact(long double x, int signBefore) {
        for (IsolatedRoot& root : result_.roots)
            if (root.low == x && root.high == x) {
                if (root.signBefore == 0) root.signBefore = signBefore;
                return;
            }
        result_.roots.push_back({x, x, x, true, signBefore});
    }

    static bool IsReason(const char* reason, const char* name) {
        return std::string_view(reason) == name;
    }

    // The roots and stretches left to right, neighbours of one kind joined.
    // A cut where the function is 0 is a root unless it lies in a stretch
    // where the function is 0 all along.
    Isolation Ordered() {
        for (const long double x : cuts_) {
            const bool inZero = std::any_of(
                result_.stretches.begin(), result_.stretches.end(), [x](const Stretch& s) {
                    return s.kind == Stretch::Kind::Zero && s.low <= x && x <= s.high;
                });
            if (!inZero) Exact(x, 0);
        }
        Isolation ordered;
        ordered.roots = std::move(result_.roots);
        std::sort(ordered.roots.begin(), ordered.roots.end(),
                  [](const IsolatedRoot& p, const IsolatedRoot& q) { return p.low < q.low; });
        std::vector<Stretch> stretches = std::move(result_.stretches);
        std::sort(stretches.begin(), stretches.end(),
                  [](const Stretch& p, const Stretch& q) { return p.low < q.low; });
        // Undecided stretches of one reason with no root between them are
        // one: what lies between was settled as empty, which the wider
        // stretch still allows.
        std::size_t nextRoot = 0;
        for (const Stretch& s : stretches) {
            while (nextRoot < ordered.roots.size() && ordered.roots[nextRoot].high < s.low)
                ++nextRoot;
            Stretch* last = ordered.stretches.empty() ? nullptr : &ordered.stretches.back();
            const bool rootBetween = last != nullptr && nextRoot < ordered.roots.size() &&
                                     ordered.roots[nextRoot].low >= last->high &&
                                     ordered.roots[nextRoot].high <= s.low;
            const bool joins =
                last != nullptr && last->kind == s.kind && IsReason(last->reason, s.reason) &&
                (last->high == s.low || (s.kind == Stretch::Kind::Undecided && !rootBetween));
            if (joins)
                last->high = s.high;
            else
                ordered.stretches.push_back(s);
        }
        return ordered;
    }

    int SignAt(long double x) {
        ++spent_;
        return SignOf(Over(x, x, 1));
    }

    // The box's values and slopes, narrowed by the second-order Taylor form
    // around its middle c: f(c) + f'(c)·h + f''(X)/2·h² and f'(c) + f''(X)·h
    // for h in [a-c, b-c]. Where f cancels (sin(x) - x near 0) the box's own
    // enclosures are as wide as the box, these far narrower.
    struct Narrowed {
        BoxEnclosure box;
        Jet values{2};  // 0: the values, 1: the slopes
        // The rounding of the value at the middle is wider than all the
        // box's variation: cutting it finer cannot decide anything.
        bool roundingBound = false;
    };
    Narrowed Enclose(long double a, long double b) {
        ++spent_;
        Narrowed n{Over(a, b, 3)};
        arb_set(n.values[0], n.box.jet[0]);
        arb_set(n.values[1], n.box.jet[1]);
        const BoxFacts& facts = n.box.facts;
        if (!facts.everywhere || !facts.continuous || !facts.smooth || !n.box.jet.Finite())
            return n;
        arb_t x, centre, h, term;
        for (arb_ptr p : {x, centre, h, term}) arb_init(p);
        SetInterval(x, a, b);
        arb_get_mid_arb(centre, x);
        arb_sub(h, x, centre, kEnclosurePrecision);
        ++spent_;
        const BoxEnclosure at = f_(centre, 2);
        if (at.facts.gap == nullptr && !at.facts.nowhere && at.jet.Finite()) {
            const slong p = kEnclosurePrecision;
            Jet taylor(2);
            arb_sqr(term, h, p);  // f(c) + f'(c) h + c2 h²
            arb_mul(term, term, n.box.jet[2], p);
            arb_addmul(term, at.jet[1], h, p);
            mag_t variation;
            mag_init(variation);
            arb_get_mag(variation, term);
            n.roundingBound = arb_contains_zero(at.jet[0]) && !arb_is_exact(at.jet[0]) &&
                              mag_cmp(arb_radref(at.jet[0]), variation) > 0;
            mag_clear(variation);
            arb_add(taylor[0], term, at.jet[0], p);
            arb_mul(term, n.box.jet[2], h, p);  // f'(c) + 2 c2 h
            arb_mul_2exp_si(term, term, 1);
            arb_add(taylor[1], term, at.jet[1], p);
            for (slong k = 0; k < 2; ++k)
                if (!arb_intersection(n.values[k], n.values[k], taylor[k], p))
                    arb_set(n.values[k], taylor[k]);
        }
        for (arb_ptr p : {x, centre, h, term}) arb_clear(p);
        return n;
    }

    // Settles [a, b] if it can and returns null, or returns why it cannot.
    const char* Examine(long double a, long double b, bool splittable) {
        const Narrowed box = Enclose(a, b);
        const BoxFacts& facts = box.box.facts;
        if (facts.nowhere) return nullptr;  // no value anywhere: no root
        if (facts.gap != nullptr) return facts.gap;
        const arb_srcptr value = box.values[0];
        if (arb_is_finite(value) && !arb_contains_zero(value)) return nullptr;
        if (facts.everywhere && arb_is_zero(box.box.jet[0]) && facts.continuous) {
            Zero(a, b);
            return nullptr;
        }
        if (box.roundingBound) return kRounding;
        const arb_srcptr slope = box.values[1];
        const bool monotone = facts.everywhere && facts.continuous && facts.smooth &&
                              arb_is_finite(slope) && !arb_contains_zero(slope);
        if (monotone) {
            const int sa = SignAt(a), sb = SignAt(b);
            const int rising = arb_is_positive(slope) ? 1 : -1;
            if (sa == kExactZero || sb == kExactZero) {  // the one root, at an end
                Exact(sa == kExactZero ? a : b, -rising);
                return nullptr;
            }
            // Monotone from a root proven beside a cut: no other here.
            if ((sa == 0 && IsRootNear(a)) || (sb == 0 && IsRootNear(b))) return nullptr;
            if (sa != 0 && sa == sb) return nullptr;
            if (sa != 0 && sb != 0) {
                Narrow(a, b, sa);
                return nullptr;
            }
            if (!splittable) return "touching";
            return "";
        }
        if (!facts.everywhere) return facts.continuous ? "gap" : "pole";
        if (!facts.continuous) return "jump";
        return "touching";
    }

    // [a, b] holds exactly one root, f(a) of sign sa and f(b) of the other.
    // The value at x as a ball's middle, for the secant's next guess, and
    // its sign, which alone decides.
    int ValueAt(long double x, long double& value) {
        ++spent_;
        arb_t at;
        arb_init(at);
        SetExact(at, x);
        const BoxEnclosure box = f_(at, 1);
        arb_clear(at);
        value = Midpoint(box.jet[0]);
        return SignOf(box);
    }

    static long double Midpoint(const arb_t ball) {
        if (!arb_is_finite(ball)) return 0;
        return (LowerBound(ball) + UpperBound(ball)) / 2;
    }

    // The next point inside (a, b): the secant's (Illinois' regula falsi,
    // which halves the weight of an end kept twice), or halfway when the
    // secant falls outside or the bracket has stopped halving.
    static long double Guess(long double a, long double fa, long double b, long double fb,
                             bool bisect) {
        if (!bisect && std::isfinite(fa) && std::isfinite(fb) && fa != fb) {
            const long double x = a - fa * (b - a) / (fb - fa);
            if (x > a && x < b) return x;
        }
        return Cut(a, b);
    }

    void Narrow(long double a, long double b, int sa) {
        long double fa = 0, fb = 0;
        ValueAt(a, fa);
        ValueAt(b, fb);
        int kept = 0;  // which end stayed last time: -1 a, 1 b
        int stalls = 0;
        for (;;) {
            const long double width = b - a;
            const long double m = Guess(a, fa, b, fb, stalls >= 2);
            if (!(m > a && m < b)) break;
            long double fm = 0;
            const int sm = ValueAt(m, fm);
            if (sm == kExactZero) return Exact(m, sa);
            if (sm == 0) return AroundValue(a, m, b, sa);
            if (sm == sa) {
                a = m, fa = fm;
                if (kept == 1) fb /= 2;
                kept = 1;
            } else {
                b = m, fb = fm;
                if (kept == -1) fa /= 2;
                kept = -1;
            }
            stalls = b - a > width / 2 ? stalls + 1 : 0;
        }
        IsolatedRoot root{a, b, a, false, sa};
        if (std::nextafter(a, b) == b) {
            // Which end is nearer: the sign at the exact middle, a bit
            // finer than 80 bits, says.
            const int sm = SignHalfway(a, b);
            if (sm == -1 || sm == 1) {
                root.nearest = sm == sa ? b : a;
                root.nearestProven = true;
            }
        }
        result_.roots.push_back(root);
    }

    void Add(Stretch::Kind kind, long double a, long double b, const char* reason) {
        result_.stretches.push_back({kind, a, b, reason});
    }
    void Zero(long double a, long double b) { Add(Stretch::Kind::Zero, a, b, ""); }
    void Undecided(long double a, long double b, const char* why) {
        Add(Stretch::Kind::Undecided, a, b, *why == '\0' || why == kRounding ? "touching" : why);
    }

    const BoxFunction& f_;
    std::size_t budget_;
    std::size_t spent_ = 0;
    long double range_;
    long double floor_;
    std::vector<long double> cuts_;       // cuts where the function is exactly 0
    std::vector<long double> rootsNear_;  // cuts with a root proven within half a step
    Isolation result_;
};
}  // namespace

Isolation IsolateRoots(const BoxFunction& f, long double low, long double high,
                       std::size_t budget) {
    if (!(low <= high)) return {};
    return Isolator(f, low, high, budget).Run(low, high);
}

BoxFunction BoxFunctionOf(const ProgramEnclosure& expression) {
    return [&expression](arb_srcptr x, slong length) { return expression.EncloseBall(x, length); };
}

BoxFunction SlopeOfBox(BoxFunction f) {
    return [f = std::move(f)](arb_srcptr x, slong length) {
        BoxEnclosure wider = f(x, length + 1);
        BoxEnclosure slope{Jet(length), wider.facts};
        for (slong k = 0; k < length; ++k)
            arb_mul_ui(slope.jet[k], wider.jet[k + 1], static_cast<ulong>(k + 1),
                       kEnclosurePrecision);
        // Where the function's slopes do not hold, its derivative is not
        // known, nor continuous.
        if (!wider.facts.smooth) {
            slope.jet.Unknown();
            slope.facts.continuous = false;
        }
        return slope;
    };
}

BoxFunction DifferenceOfBoxes(BoxFunction f, BoxFunction g) {
    return [f = std::move(f), g = std::move(g)](arb_srcptr x, slong length) {
        BoxEnclosure a = f(x, length);
        const BoxEnclosure b = g(x, length);
        _arb_vec_sub(a.jet.Coefficients(), a.jet.Coefficients(), b.jet.Coefficients(), length,
                     kEnclosurePrecision);
        BoxFacts& facts = a.facts;
        facts.everywhere = facts.everywhere && b.facts.everywhere;
        facts.nowhere = facts.nowhere || b.facts.nowhere;
        facts.continuous = facts.continuous && b.facts.continuous;
        facts.smooth = facts.smooth && b.facts.smooth;
        if (facts.gap == nullptr) facts.gap = b.facts.gap;
        return a;
    };
}

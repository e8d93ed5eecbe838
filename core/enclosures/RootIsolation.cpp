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

using Box = std::pair<long double, long double>;

class Isolator {
public:
    Isolator(const BoxFunction& f, long double low, long double high, std::size_t budget)
        : f_(f), budget_(budget), range_(high - low), floor_((high - low) * 0x1p-100L) {}

    Isolation Run(long double low, long double high) {
        // The widest box first, so that a hard spot (a pole, an essential
        // singularity) spends only what is left once the easy stretches
        // are settled.
        const auto narrower = [](const Box& p, const Box& q) {
            return p.second - p.first < q.second - q.first;
        };
        std::priority_queue<Box, std::vector<Box>, decltype(narrower)> boxes(narrower);
        boxes.emplace(low, high);
        if (SignAt(low) == kExactZero) cuts_.push_back(low);
        if (SignAt(high) == kExactZero) cuts_.push_back(high);
        while (!boxes.empty()) {
            const auto [a, b] = boxes.top();
            boxes.pop();
            if (spent_ >= budget_) {
                Undecided(a, b, "budget");
                continue;
            }
            const long double m = Cut(a, b);
            const bool splittable = m > a && m < b && b - a > Floor(a, b);
            const char* left = Examine(a, b, splittable);
            if (left == nullptr) continue;
            // An operation with no enclosure, or one of its own rule, is
            // rarely confined to a small part of the range: a few cuts find
            // where it is, more would only spend the budget.
            const bool gap = *left != '\0' && !IsReason(left, "pole") && !IsReason(left, "jump") &&
                             !IsReason(left, "gap") && !IsReason(left, "touching");
            if (!splittable || (gap && b - a < range_ * 0x1p-8L)) {
                Undecided(a, b, left);
                continue;
            }
            // A root exactly at the cut is one, whatever is around it.
            if (SignAt(m) == kExactZero) cuts_.push_back(m);
            boxes.emplace(a, m);
            boxes.emplace(m, b);
        }
        return Ordered();
    }

private:
    // As narrow as a box is divided: a few 80-bit steps, or a part in 2^100
    // of the range, where the values are denser (near 0).
    long double Floor(long double a, long double b) const {
        const long double scale = std::max(std::fabs(a), std::fabs(b));
        return std::max(scale * 0x1p-61L, floor_);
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

    // Settles [a, b] if it can and returns null, or returns why it cannot.
    const char* Examine(long double a, long double b, bool splittable) {
        ++spent_;
        const BoxEnclosure box = Over(a, b, 2);
        const BoxFacts& facts = box.facts;
        if (facts.nowhere) return nullptr;  // no value anywhere: no root
        if (facts.gap != nullptr) return facts.gap;
        const arb_srcptr value = box.jet[0];
        if (arb_is_finite(value) && !arb_contains_zero(value)) return nullptr;
        if (facts.everywhere && arb_is_zero(value) && facts.continuous) {
            Zero(a, b);
            return nullptr;
        }
        const bool monotone = facts.everywhere && facts.continuous && facts.smooth &&
                              arb_is_finite(box.jet[1]) && !arb_contains_zero(box.jet[1]);
        if (monotone) {
            const int sa = SignAt(a), sb = SignAt(b);
            const int rising = arb_is_positive(box.jet[1]) ? 1 : -1;
            if (sa == kExactZero || sb == kExactZero) {  // the one root, at an end
                Exact(sa == kExactZero ? a : b, -rising);
                return nullptr;
            }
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
    void Narrow(long double a, long double b, int sa) {
        for (;;) {
            const long double m = Cut(a, b);
            if (!(m > a && m < b)) break;
            const int sm = SignAt(m);
            if (sm == kExactZero) return Exact(m, sa);
            if (sm == 0) return AroundValue(a, m, b, sa);
            (sm == sa ? a : b) = m;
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
        Add(Stretch::Kind::Undecided, a, b, *why == '\0' ? "touching" : why);
    }

    const BoxFunction& f_;
    std::size_t budget_;
    std::size_t spent_ = 0;
    long double range_;
    long double floor_;
    std::vector<long double> cuts_;  // cuts where the function is exactly 0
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

#include "EndpointArea.h"

#include <cmath>
#include <numbers>

#include "CurveFunction.h"

namespace {
constexpr int kLevels = 10;           // steps from 1 down to 2^-9
constexpr long double kLastT = 4.5L;  // past it the weights are below 80 bits' reach
constexpr long double kAgreement = 1e-17L;

// Sums f at the nodes x = c ± r·tanh(π/2·sinh t) for t = k·h (k odd
// past the first level, so that each level adds only its new nodes),
// weighted by r·π/2·cosh t / cosh²(π/2·sinh t). The distance to the end,
// 2r/(exp(π sinh t) + 1), is computed directly: near the ends it is far
// smaller than the 80-bit step of the ends themselves.
class Rule {
public:
    Rule(const Curve& curve, long double low, long double high)
        : function_(curve), low_(low), high_(high), half_(high / 2 - low / 2) {}

    // The sum over this level's new nodes; false where a node has no value.
    bool Level(long double h, bool firstLevel, long double& sum) {
        sum = 0;
        for (long double t = firstLevel ? 0 : h; t <= kLastT; t += firstLevel ? h : 2 * h) {
            const long double u = std::numbers::pi_v<long double> / 2 * std::sinh(t);
            const long double toEnd = 2 * half_ / (std::exp(2 * u) + 1);
            const long double weight = half_ * std::numbers::pi_v<long double> / 2 * std::cosh(t) /
                                       (std::cosh(u) * std::cosh(u));
            if (!(toEnd > 0) || !(weight > 0) || !std::isfinite(weight)) break;
            for (const long double x : {high_ - toEnd, low_ + toEnd}) {
                if (!(x > low_ && x < high_)) continue;
                const std::optional<long double> y = function_.At(x);
                // Nodes closer to an end than 80 bits resolve may have no
                // value (x/(exp(x)-1) divides 0 by 0 there): left out, as
                // their weight is below what the estimate can show.
                const bool atTheEnd = toEnd < 2 * half_ * 0x1p-64L;
                if (!y || !std::isfinite(*y)) {
                    if (atTheEnd) continue;
                    return false;
                }
                sum += weight * *y;
                if (t == 0) break;  // the middle once
            }
        }
        return true;
    }

private:
    CurveFunction function_;
    long double low_, high_, half_;
};
}  // namespace

std::optional<EndpointArea> DoubleExponentialArea(const Curve& curve, long double low,
                                                  long double high) {
    if (!(low < high)) return std::nullopt;
    Rule rule(curve, low, high);
    long double h = 1, total = 0, estimate = 0;
    for (int level = 0; level < kLevels; ++level, h /= 2) {
        long double sum = 0;
        if (!rule.Level(h, level == 0, sum)) return std::nullopt;
        total += sum;
        const long double next = total * h;
        if (level > 2 && std::fabs(next - estimate) <= kAgreement * std::fabs(next))
            return EndpointArea{next, std::fabs(next - estimate)};
        estimate = next;
    }
    return std::nullopt;
}

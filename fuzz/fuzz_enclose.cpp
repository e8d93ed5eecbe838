// The proofs of --analyse on any line: its roots, extrema and area over a
// small range, by ball arithmetic. Nothing may crash, leak or hang, and
// what is proven must be well formed: every enclosure ordered and inside
// the range, every nearest value inside its enclosure, the stretches in
// order and apart.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GraphCurves.h"
#include "ProvenPoints.h"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}

constexpr long double kLow = -4, kHigh = 4;

void CheckPoints(const ProvenAnswers& answers) {
    for (const ProvenPoint& p : answers.points) {
        if (!p.proof.proven) continue;
        Check(kLow <= p.proof.low && p.proof.low <= p.proof.high && p.proof.high <= kHigh);
        if (p.nearest) Check(p.proof.low <= *p.nearest && *p.nearest <= p.proof.high);
    }
    for (const std::vector<Stretch>* list : {&answers.zeros, &answers.undecided})
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Stretch& s = (*list)[i];
            Check(kLow <= s.low && s.low <= s.high && s.high <= kHigh);
            if (i > 0) Check((*list)[i - 1].high <= s.low);
        }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\n') != std::string::npos) return 0;  // one line
    const Curve curve = MakeCurve(1, text);
    CheckPoints(ProveCurve(curve, kLow, kHigh));
    const ProvenArea area = ProveArea(curve, kLow, kHigh);
    if (area.proof.proven) Check(area.proof.low <= area.value && area.value <= area.proof.high);
    return 0;
}

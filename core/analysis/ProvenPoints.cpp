/*
 * Proves a curve's points, area and value at an x from enclosures of its program rather than from
 * samples. Every entry point first builds a ProgramEnclosure and gives back a default result when
 * that is not Usable. Otherwise the enclosure goes to root isolation or integration, or is
 * evaluated at the one x, and the outcome becomes Proof bounds or a reason. Extrema are the
 * slope's roots that pass a sign test, and crossings are the roots of a difference.
 */
#include "ProvenPoints.h"

#include <algorithm>
#include <cmath>

#include "Integration.h"

namespace {
// Takes the first component alone, so a relation must have at least one: front() of an empty
// vector is undefined. The names go in as a raw pointer, which takes no share in their ownership.
ProgramEnclosure EnclosureOf(const Curve& curve) {
    const CurveRelation& relation = curve.relation;
    ProgramEnclosure enclosure(relation.components.front(), relation.parameter, curve.names.get());
    return enclosure;
}

// Neighbouring 80-bit values, or two steps apart.
bool Narrow(long double low, long double high) {
    // Equal bounds pass as well. From low = 1 the furthest high accepted is 1 + 2^-62, two steps
    // of 2^-63 up.
    const long double next = std::nextafter(low, INFINITY);
    return high <= std::nextafter(next, INFINITY);
}

ProvenPoint PointOf(const IsolatedRoot& root, ProvenPoint::Kind kind) {
    ProvenPoint point;
    point.kind = kind;
    point.proof = {true, root.low, root.high, ""};
    // Without a proven nearest value in a narrow enclosure the point keeps its bounds and reports
    // no single x.
    if (root.nearestProven && Narrow(root.low, root.high)) point.nearest = root.nearest;
    return point;
}

// -1, 1, or 0: the sign of f just beside x, on the side `toward`.
int SignBeside(const BoxFunction& f, long double x, long double toward) {
    arb_t at;
    arb_init(at);
    SetExact(at, std::nextafter(x, toward));
    const BoxEnclosure value = f(at, 1);
    arb_clear(at);
    // 0 also stands for "cannot tell": no value there, a gap, a value that is not finite, or a
    // ball that contains 0 and so is neither positive nor negative to Arb.
    if (value.facts.nowhere || value.facts.gap != nullptr || !arb_is_finite(value.jet[0])) return 0;
    return arb_is_positive(value.jet[0]) ? 1 : arb_is_negative(value.jet[0]) ? -1 : 0;
}

// An extremum where the slope changes sign: a minimum where it rises
// through 0. A root of the slope at an 80-bit value is looked at from both
// sides; one where the slope keeps its sign (x^3 at 0) is no extremum.
std::optional<ProvenPoint::Kind> ExtremumKind(const BoxFunction& slope, const IsolatedRoot& root) {
    int before = root.signBefore;
    if (root.low == root.high) {
        before = SignBeside(slope, root.low, -INFINITY);
        const int after = SignBeside(slope, root.high, INFINITY);
        // The test for 0 comes first because two undecided sides, 0 and 0, would otherwise pass as
        // opposite signs. For x^2 the slope gives -1 then 1, a minimum; for x^3 it gives 1 and 1,
        // and is turned away.
        if (before == 0 || after != -before) return std::nullopt;
    }
    if (before == 0) return std::nullopt;
    return before < 0 ? ProvenPoint::Kind::Minimum : ProvenPoint::Kind::Maximum;
}

void AddStretches(const Isolation& isolation, ProvenAnswers& answers, bool zeros) {
    for (const Stretch& s : isolation.stretches) {
        // With zeros false a decided stretch is dropped: a slope that is 0 all along means a level
        // curve, not a curve that is 0.
        if (s.kind == Stretch::Kind::Undecided)
            answers.undecided.push_back(s);
        else if (zeros)
            answers.zeros.push_back(s);
    }
}

// Overlapping undecided stretches of the roots and the extrema as one.
void JoinUndecided(std::vector<Stretch>& stretches) {
    // Sorted by low end, a stretch can overlap nothing in the joined list but its last entry, so
    // one pass is enough.
    std::sort(stretches.begin(), stretches.end(),
              [](const Stretch& a, const Stretch& b) { return a.low < b.low; });
    std::vector<Stretch> joined;
    for (const Stretch& s : stretches) {
        if (!joined.empty() && s.low <= joined.back().high) {
            // The larger end is kept because a stretch may lie inside the one before: [0, 5] and
            // [1, 2] stay [0, 5], while [0, 2] and [2, 3], which just touch, become [0, 3].
            joined.back().high = std::max(joined.back().high, s.high);
            continue;
        }
        joined.push_back(s);
    }
    stretches = std::move(joined);
}
}  // namespace

ProvenAnswers ProveCurve(const Curve& curve, long double low, long double high) {
    ProvenAnswers answers;
    const ProgramEnclosure enclosure = EnclosureOf(curve);
    if (!enclosure.Usable()) return answers;
    answers.usable = true;
    const BoxFunction f = BoxFunctionOf(enclosure);
    const Isolation roots = IsolateRoots(f, low, high);
    for (const IsolatedRoot& root : roots.roots)
        answers.points.push_back(PointOf(root, ProvenPoint::Kind::Root));
    AddStretches(roots, answers, true);
    if (HasAnswer(curve.relation.kind, CurveAnswer::Extrema)) {
        const BoxFunction slope = SlopeOfBox(f);
        const Isolation turns = IsolateRoots(slope, low, high);
        for (const IsolatedRoot& turn : turns.roots)
            if (const std::optional<ProvenPoint::Kind> kind = ExtremumKind(slope, turn))
                answers.points.push_back(PointOf(turn, *kind));
        AddStretches(turns, answers, false);
    }
    // Roots and extrema are isolated over the same range, so both may leave the same place
    // undecided.
    JoinUndecided(answers.undecided);
    return answers;
}

ProvenAnswers ProveCrossings(const Curve& a, const Curve& b, long double low, long double high) {
    ProvenAnswers answers;
    const ProgramEnclosure first = EnclosureOf(a), second = EnclosureOf(b);
    if (!first.Usable() || !second.Usable()) return answers;
    answers.usable = true;
    // A crossing is a root of a - b. One isolation fills the undecided list here, so there are no
    // two lists to join.
    const Isolation meetings =
        IsolateRoots(DifferenceOfBoxes(BoxFunctionOf(first), BoxFunctionOf(second)), low, high);
    for (const IsolatedRoot& root : meetings.roots)
        answers.points.push_back(PointOf(root, ProvenPoint::Kind::Crossing));
    AddStretches(meetings, answers, false);
    return answers;
}

ProvenArea ProveArea(const Curve& curve, long double low, long double high) {
    const ProgramEnclosure enclosure = EnclosureOf(curve);
    if (!enclosure.Usable()) return {};
    const IntegralEnclosure integral = Integrate(BoxFunctionOf(enclosure), low, high);
    // A failed integral passes on its reason and the x where it failed; its bounds and value stay
    // 0 and mean nothing.
    if (!integral.proven) return {{false, 0, 0, integral.reason}, 0, integral.where};
    return {{true, integral.low, integral.high, ""}, integral.nearest, 0};
}

Proof ProveValueAt(const Curve& curve, long double x) {
    const ProgramEnclosure enclosure = EnclosureOf(curve);
    if (!enclosure.Usable()) return {};
    const BoxEnclosure value = enclosure.Enclose(x, x, 1);
    if (value.facts.gap != nullptr) return {false, 0, 0, value.facts.gap};
    // A single x is enclosed as the box [x, x]. It counts as proven when the curve is known to
    // have a value on all of that box, and a reason found by the enclosure itself is reported
    // ahead of this general one.
    if (value.facts.nowhere || !value.facts.everywhere) return {false, 0, 0, "gap"};
    if (!arb_is_finite(value.jet[0])) return {false, 0, 0, "pole"};
    return {true, LowerBound(value.jet[0]), UpperBound(value.jet[0]), ""};
}

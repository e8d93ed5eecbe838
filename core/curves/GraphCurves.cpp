/*
 * Keeps the identity and colour of curves steady while the lines they come from change. Follow
 * matches the new lines against the curves held, rereads the edited ones and has NewCurve pick a
 * colour for those added. A derivative is not stored in the set: its id is computed from its
 * curve's id and can be turned back.
 */
#include "GraphCurves.h"

#include <algorithm>
#include <array>

#include "CurveKinds.h"

Curve MakeCurve(CurveId id, std::string text, std::size_t colour, SharedSheetNames names) {
    // Read before the text is moved into the curve, which leaves the parameter unspecified.
    CurveRelation relation = ReadCurveLine(text);
    return {id, std::move(text), std::move(relation), colour, std::move(names)};
}

namespace {
// CurveSet counts its ids up from 1, which leaves the top bit free. Curve 5 has the derivative 5 +
// 2^63, and BaseCurve turns that back into 5.
constexpr CurveId kDerivativeBit = CurveId{1} << 63;
}

Curve DerivativeOf(const Curve& curve) {
    return {curve.id | kDerivativeBit, curve.text, SlopeOf(curve.relation), curve.colour,
            curve.names};
}

CurveId BaseCurve(CurveId id) {
    return id & ~kDerivativeBit;
}

std::string CurveLabel(const Curve& curve) {
    std::string label = TraitsOf(curve.relation.kind).labelPrefix;
    label.append(curve.text);
    return label;
}

CurveSet::CurveSet(const std::vector<std::string>& lines) {
    Follow(lines);
}

const Curve* CurveSet::Find(CurveId id) const {
    for (const Curve& curve : curves_)
        if (curve.id == id) return &curve;
    return nullptr;
}

Curve CurveSet::NewCurve(std::string text) const {
    // Each colour must be below kCurveColours, as it indexes this array. The lowest colour wins a
    // tie: with 0, 1 and 3 in use once each, the next curve gets 2. The id stays 0 until Follow
    // sets it.
    std::array<std::size_t, kCurveColours> uses{};
    for (const Curve& curve : curves_) ++uses[curve.colour];
    const auto fewest = std::min_element(uses.begin(), uses.end());
    return MakeCurve(0, std::move(text), static_cast<std::size_t>(fewest - uses.begin()), names_);
}

void CurveSet::SetNames(SharedSheetNames names) {
    names_ = std::move(names);
    for (Curve& curve : curves_) curve.names = names_;
}

void CurveSet::Follow(const std::vector<std::string>& lines) {
    const std::size_t shorter = std::min(curves_.size(), lines.size());
    std::size_t head = 0;
    while (head < shorter && curves_[head].text == lines[head]) ++head;
    std::size_t tail = 0;
    // The bound keeps the two shared ends from overlapping: going from a, a to a single a, the
    // head takes the one line and the tail stays 0.
    while (tail < shorter - head &&
           curves_[curves_.size() - 1 - tail].text == lines[lines.size() - 1 - tail])
        ++tail;

    // The old curves between the shared ends, paired in order with the new
    // lines there; those left over are gone, and further lines are new.
    std::vector<Curve> middle(curves_.begin() + static_cast<std::ptrdiff_t>(head),
                              curves_.end() - static_cast<std::ptrdiff_t>(tail));
    const std::size_t newCount = lines.size() - head - tail;
    const std::size_t kept = std::min(middle.size(), newCount);
    for (std::size_t i = 0; i < kept; ++i) {
        // Just the text and its reading change; id, colour and names stay the curve's.
        middle[i].text = lines[head + i];
        middle[i].relation = ReadCurveLine(middle[i].text);
    }
    middle.resize(kept);
    curves_.erase(curves_.begin() + static_cast<std::ptrdiff_t>(head),
                  curves_.end() - static_cast<std::ptrdiff_t>(tail));
    curves_.insert(curves_.begin() + static_cast<std::ptrdiff_t>(head), middle.begin(),
                   middle.end());
    // Inserted one at a time, since NewCurve counts the colours of the curves already in the set.
    // From a, b, c to a, x, y, c, b's curve becomes x and y enters at index 2 with a new id.
    for (std::size_t i = kept; i < newCount; ++i) {
        Curve curve = NewCurve(lines[head + i]);
        curve.id = nextId_++;
        curves_.insert(curves_.begin() + static_cast<std::ptrdiff_t>(head + i), std::move(curve));
    }
}

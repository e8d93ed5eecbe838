// The graph view's curves, without a toolkit: each line of the curves memo
// as a curve with a stable identity and a colour of its own, kept as the
// memo is edited. A line edited in place stays the same curve; lines
// inserted or removed around a curve leave it, its colour and whatever the
// view holds for it (hidden or shown) alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CurveRelation.h"
#include "SheetNames.h"

using CurveId = std::uint64_t;

// The curves' palette has this many colours; a curve holds its index.
inline constexpr std::size_t kCurveColours = 8;

struct Curve {
    CurveId id = 0;
    std::string text;        // its line in the memo
    CurveRelation relation;  // the line as read
    std::size_t colour = 0;  // index in the palette, below kCurveColours
    // The sheet's names the curve sees (none: only pi and its variable).
    SharedSheetNames names;
};

// The curve of a line, read.
Curve MakeCurve(CurveId id, std::string text, std::size_t colour = 0,
                SharedSheetNames names = nullptr);

// A curve's derivative, drawn beside it in its colour; its identity is the
// curve's with the top bit set, so it follows the curve across edits.
Curve DerivativeOf(const Curve& curve);
// The curve whose derivative this is (the curve itself for a function).
CurveId BaseCurve(CurveId id);
// How a legend or a table names the curve: its text, after its kind's
// prefix ("d/dx " for a derivative).
std::string CurveLabel(const Curve& curve);

class CurveSet {
public:
    CurveSet() = default;
    // A fresh set: curve i has colour i (modulo the palette).
    explicit CurveSet(const std::vector<std::string>& lines);

    // Follows the memo's lines as they are now. The lines both lists share
    // at the start and at the end keep their curves; between them, old and
    // new lines are paired in order (an edit in place), and the rest are
    // new curves or gone. A new curve takes the colour fewest curves have.
    void Follow(const std::vector<std::string>& lines);

    // Gives every curve, and those to come, the sheet's names.
    void SetNames(SharedSheetNames names);
    const SharedSheetNames& Names() const { return names_; }

    const std::vector<Curve>& Curves() const { return curves_; }
    // The curve with this identity, or null when it is gone.
    const Curve* Find(CurveId id) const;

private:
    Curve NewCurve(std::string text) const;

    std::vector<Curve> curves_;
    CurveId nextId_ = 1;
    SharedSheetNames names_;
};

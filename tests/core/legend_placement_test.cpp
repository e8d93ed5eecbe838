// The legend's corner: the one covering the least of the curves and no
// tick label.
#include <gtest/gtest.h>

#include "GraphSampler.h"
#include "LegendPlacement.h"

namespace {
// Curves are sampled on an 800 by 600 graph and the legend's corner is chosen from the samples,
// the hidden set and the label boxes, all with this one legend size and margin. The expected boxes
// follow from these numbers: the south-east one starts at 800 - 8 - 100 = 692 and 600 - 8 - 40 =
// 552.
constexpr double kWidth = 100, kHeight = 40, kMargin = 8;

LegendPlace CornerFor(const std::vector<std::string>& lines, const std::vector<PixelBox>& avoid,
                      bool hideFirst = false) {
    const GraphMapping mapping(kFirstGraphRange, 800, 600);
    const CurveSet curves(lines);
    std::set<CurveId> hidden;
    // Needs at least one line. The hidden curve is still sampled and passed on; only its id marks
    // it.
    if (hideFirst) hidden.insert(curves.Curves()[0].id);
    return ChooseLegendCorner(SampleCurves(curves.Curves(), mapping, mapping.Grid(800)), hidden,
                              mapping, kWidth, kHeight, kMargin, avoid);
}
}  // namespace

TEST(LegendPlacement, TheCornerCoveringLeast) {
    const PixelBox southEast{692, 552, 10, 10};  // a label inside the SE corner's box
    const PixelBox everywhere{0, 0, 800, 600};
    EXPECT_EQ(CornerFor({}, {}), LegendPlace::NorthEast) << "the first on a tie";
    EXPECT_EQ(CornerFor({"14"}, {}), LegendPlace::SouthEast) << "a line along the top";
    EXPECT_EQ(CornerFor({"14"}, {southEast}), LegendPlace::SouthWest) << "never over a label";
    EXPECT_EQ(CornerFor({"-11"}, {}), LegendPlace::NorthEast) << "a line along the bottom";
    EXPECT_EQ(CornerFor({"14", "-11"}, {}), LegendPlace::NorthEast) << "all covered alike";
    // The first curve crosses both top corners, the second the bottom left and the top right, so
    // only the south-east is free.
    EXPECT_EQ(CornerFor({"14", "-11*(x<0)+14*(x>=0)"}, {}), LegendPlace::SouthEast);
    // Labels count before curves: the south-east box meets two, the others one, and of those the
    // south-west has no curve.
    EXPECT_EQ(CornerFor({"14"}, {everywhere, southEast}), LegendPlace::SouthWest)
        << "the fewest labels first";
    EXPECT_EQ(CornerFor({"14"}, {}, true), LegendPlace::NorthEast) << "a hidden curve is not seen";
}

TEST(LegendPlacement, NamesAndBoxes) {
    EXPECT_EQ(LegendPlaceNamed("sw"), LegendPlace::SouthWest);
    EXPECT_EQ(LegendPlaceNamed("off"), LegendPlace::Off);
    // Names are matched by case, and an unknown one gives an empty result, unlike "off", which is
    // a place.
    EXPECT_FALSE(LegendPlaceNamed("NE"));
    const GraphMapping mapping(kFirstGraphRange, 800, 600);
    const PixelBox box = LegendBoxAt(LegendPlace::SouthWest, mapping, kWidth, kHeight, kMargin);
    EXPECT_EQ(box.left, 8);
    EXPECT_EQ(box.top, 552);
}

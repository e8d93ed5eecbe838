// The sheet's plain numbers that the graph view's sliders move: a name a
// shown curve uses, whose value comes from a line such as "k=2" or
// "k=-0,5". The sheet stays the one source of truth: a slider rewrites the
// number on that line, and the sheet's pass gives the curves the new value.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GraphCurves.h"

struct SliderParameter {
    std::string name;  // as the sheet's line spells it
    std::size_t line = 0;
    long double value = 0;
    std::size_t numberStart = 0;   // the number's bytes in the line, sign included
    std::size_t numberLength = 0;  // (blanks around it are left as they are)
};

// For each name of `used` (lowercase, in their order) that the sheet gives a
// value last on a plain number line above `linesRun`: its slider. A name
// whose last value comes from any other expression has none.
std::vector<SliderParameter> FindSliderParameters(const std::vector<std::string>& sheetLines,
                                                  std::size_t linesRun,
                                                  const std::vector<std::string>& used);

// The names the curves not in `hidden` use, but their variable, each once, lowercase, in the
// curves' order (those that do not compile use none).
std::vector<std::string> NamesShownCurvesUse(const std::vector<Curve>& curves,
                                             const std::set<CurveId>& hidden);

struct SliderRange {
    long double low = -10;
    long double high = 10;
    long double Step() const { return (high - low) / 100; }
};
// −10 … 10, or ±2·|value| when that is wider.
SliderRange DefaultSliderRange(long double value);

// A slider's value as the sheet writes it: "," as the decimal mark, with as
// many decimals as the step needs and no more ("2,4", "-0,05", "3").
std::string SliderNumberText(long double value, long double step);
// The parameter's line with its number replaced by `number`.
std::string WithNumber(const std::string& line, const SliderParameter& parameter,
                       const std::string& number);

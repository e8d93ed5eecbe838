// A function of x, or its derivative, sampled for a drawing: one sample per
// pixel column on the drawing's grid, through the series path (generated
// code where it covers the curve), refined where neighbouring samples lie
// far apart, broken where the curve jumps or has no value, then cut down
// to what each pixel column can show (ColumnBands.h).
#pragma once

#include "CurveColumns.h"
#include "GraphSampler.h"
#include "GraphScale.h"

// Samples `curve` (its curve and line set) into its pieces, its error or
// its leftmost fault. `before`, when given, holds the columns the curve had
// in the frame before, reused where they fit (GraphSampler.h).
void SampleFunctionOfX(const GraphMapping& mapping, const SampleGrid& grid, SampledCurve& curve,
                       const CurveColumns* before, KeepColumns keep);

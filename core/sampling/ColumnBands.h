// A sampled curve cut down to what its pixel columns can show. Between
// two neighbouring grid samples the sampler may have refined a curve many
// times, and a curve that turns or breaks faster than the pixels can
// show (sin(x*1000), a thousand poles) would otherwise carry thousands of
// points per column into every drawing and every exported file.
//
// Between two grid samples at most three points are kept, so a curve
// holds at most four per column:
// - an unbroken stretch keeps its lowest and its highest point;
// - a stretch that breaks once keeps, on each side, the point at the
//   break (the curve is still drawn up to its edge or pole) and, while
//   there is room, the point farthest from its grid sample;
// - a stretch that breaks twice or more (a piece lies wholly inside the
//   column) is drawn as a band, as oscilloscopes draw: one near-vertical
//   segment from its lowest point to its highest, joined to the grid
//   samples on either side.
// Grid samples are always kept: the intersections read them.
#pragma once

#include <span>
#include <vector>

#include "GraphSampler.h"
#include "GraphScale.h"

inline constexpr int kMostPointsBetweenSamples = 3;

std::vector<std::vector<GraphPoint>> KeepWhatColumnsShow(
    const std::vector<std::vector<GraphPoint>>& pieces, const GraphMapping& mapping,
    const SampleGrid& grid);
// The same from the sampler's steps (points, and points with no x where a
// piece ends), with the grid's x values from grid.first on as it holds them
// (grid.At each, to the bit).
std::vector<std::vector<GraphPoint>> KeepWhatColumnsShow(std::span<const GraphPoint> steps,
                                                         const GraphMapping& mapping,
                                                         const SampleGrid& grid,
                                                         std::span<const long double> gridXs);

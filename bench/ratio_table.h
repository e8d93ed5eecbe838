// Collects the evaluation benchmarks' times so that the run ends with one
// table: Tessaly's time per evaluation beside muparser's and native code's,
// each with its spread over the repetitions.
#pragma once

#include <map>
#include <string>

struct Measured {
    double ns = 0;      // median nanoseconds per evaluation
    double spread = 0;  // standard deviation over the repetitions, relative to the mean
};

struct EvaluationTimes {
    Measured tessaly, series, muparser, native80, native64;
};

// Keyed by the expression's text; filled by the reporter.
std::map<std::string, EvaluationTimes>& EvaluationTable();

// The number of evaluations each evaluation benchmark makes per iteration:
// one curve, x from -20 to 20 in steps of 0.1.
inline constexpr int kSamples = 401;

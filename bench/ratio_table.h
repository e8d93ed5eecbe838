// Collects the evaluation benchmarks' times so that the run ends with one
// table: Tessaly's time per evaluation beside muparser's and native code's.
#pragma once

#include <map>
#include <string>

struct EvaluationTimes {
    double tessaly = 0, muparser = 0, native = 0;  // nanoseconds per evaluation
};

// Keyed by the expression's text; filled by the reporter.
std::map<std::string, EvaluationTimes>& EvaluationTable();

// The number of evaluations each evaluation benchmark makes per iteration:
// one curve, x from -20 to 20 in steps of 0.1.
inline constexpr int kSamples = 401;

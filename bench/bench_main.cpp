// Runs every benchmark, then prints the evaluation ratio table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

#include "ratio_table.h"

std::map<std::string, EvaluationTimes>& EvaluationTable() {
    static std::map<std::string, EvaluationTimes> table;
    return table;
}

namespace {
// Evaluation benchmarks are named "Eval/<peer>/<expression>".
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median stands for the case.
            const bool counts = run.run_type == Run::RT_Iteration
                                    ? !run.repetitions || run.repetitions == 1
                                    : run.aggregate_name == "median";
            const std::string name = run.run_name.function_name;
            if (name.rfind("Eval/", 0) != 0 || !counts) continue;
            const auto slash = name.find('/', 5);
            const std::string peer = name.substr(5, slash - 5);
            const std::string expression = name.substr(slash + 1);
            const double perEvaluation =
                run.GetAdjustedRealTime() / kSamples;  // ns per iteration / samples
            EvaluationTimes& times = EvaluationTable()[expression];
            (peer == "tessaly"    ? times.tessaly
             : peer == "muparser" ? times.muparser
                                  : times.native) = perEvaluation;
        }
    }
};

void PrintTable() {
    std::printf("\n%-44s %10s %10s %10s %9s %9s\n", "expression", "tessaly", "muparser", "native",
                "÷muparser", "÷native");
    std::printf("%-44s %10s %10s %10s %9s %9s\n", "", "ns/eval", "ns/eval", "ns/eval", "", "");
    for (const auto& [expression, t] : EvaluationTable()) {
        const std::string shown =
            expression.size() > 44 ? expression.substr(0, 41) + "..." : expression;
        std::printf("%-44s %10.2f %10.2f %10.2f %9.2f %9.2f\n", shown.c_str(), t.tessaly,
                    t.muparser, t.native, t.tessaly / t.muparser, t.tessaly / t.native);
    }
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);  // the window and its text rendering
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintTable();
    return 0;
}

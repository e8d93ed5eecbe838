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
// Evaluation benchmarks are named "Eval/<peer>/<expression>". With
// repetitions, the median gives the time and the coefficient of variation
// the spread; a single run gives the time alone.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (name.rfind("Eval/", 0) != 0) continue;
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool cv = run.run_type == Run::RT_Aggregate && run.aggregate_name == "cv";
            if (!single && !median && !cv) continue;
            const auto slash = name.find('/', 5);
            Measured& measured =
                Peer(EvaluationTable()[name.substr(slash + 1)], name.substr(5, slash - 5));
            if (cv)
                measured.spread = run.real_accumulated_time;  // a fraction, not a time
            else
                measured.ns = run.GetAdjustedRealTime() / kSamples;
        }
    }

private:
    static Measured& Peer(EvaluationTimes& times, const std::string& peer) {
        if (peer == "tessaly") return times.tessaly;
        if (peer == "series") return times.series;
        if (peer == "muparser") return times.muparser;
        if (peer == "native80") return times.native80;
        return times.native64;
    }
};

// The ratio of two medians, with the spread of the two added.
std::string Ratio(const Measured& a, const Measured& b) {
    char text[32];
    std::snprintf(text, sizeof text, "%5.2f±%-4.2f", a.ns / b.ns,
                  a.ns / b.ns * (a.spread + b.spread));
    return text;
}

// "interp" is the interpreter one value at a time; "series" the plotter's
// path over the whole curve (generated code where the formula allows it).
void PrintTable() {
    std::printf("\n%-30s %8s %8s %8s %8s %8s %11s %11s %11s\n", "expression", "interp", "series",
                "muparser", "native80", "native64", "interp÷mu", "series÷mu", "series÷n80");
    std::printf("%-30s %8s %8s %8s %8s %8s\n", "", "ns/eval", "ns/eval", "ns/eval", "ns/eval",
                "ns/eval");
    for (const auto& [expression, t] : EvaluationTable()) {
        const std::string shown =
            expression.size() > 30 ? expression.substr(0, 27) + "..." : expression;
        std::printf("%-30s %8.2f %8.2f %8.2f %8.2f %8.2f %11s %11s %11s\n", shown.c_str(),
                    t.tessaly.ns, t.series.ns, t.muparser.ns, t.native80.ns, t.native64.ns,
                    Ratio(t.tessaly, t.muparser).c_str(), Ratio(t.series, t.muparser).c_str(),
                    Ratio(t.series, t.native80).c_str());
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

// The contract between `tessaly`, a small program without a toolkit, and the
// parts it loads at run time: the Qt part (tessaly-qt.so) for the window,
// --plot and --graph, and the proofs (tessaly-proofs.so, with Arb) for
// --analyse.
// Both sides are built from this header: `tessaly` parses the command line
// and hands over a QtRequest; the module exports one C function, checks the
// request's version and release, does the work and returns the exit status. Nothing
// else crosses: no exception (the entry catches everything), no C++ type,
// and of the engine's state only ErrorCode, which the program defines and
// exports and the module uses (one ErrorCode in the process).
#pragma once

#include <string>

#include "GraphScale.h"
#include "LegendPlacement.h"
#include "Version.h"

// Raised whenever QtRequest or the entry's meaning changes, so that a module
// left from another build refuses the request instead of misreading it.
inline constexpr int kQtModuleVersion = 7;

enum class QtTask : int {
    Window = 1,   // open the calculator window
    Plot = 2,     // tessaly --plot OUT [FILE]
    Graph = 3,    // tessaly --graph [OPTIONS] OUT [FILE]
    Analyse = 4,  // tessaly --analyse [OPTIONS] [FILE]: no toolkit, but Arb's
                  // proofs, whose libraries would slow every start of the program
};

// --graph's options, checked by the command line.
struct QtGraphOptions {
    GraphRange range = kFirstGraphRange;
    GraphSize size = kFirstGraphSize;
    bool dark = false;
    const char* namesFile = nullptr;  // a sheet whose names the curves read, if any
    const char* title = nullptr;      // a figure's texts, if any
    const char* xLabel = nullptr;
    const char* yLabel = nullptr;
    LegendPlace legend = LegendPlace::Auto;
    double lineWidth = 0;  // 0: the view's own
    bool decimalPoint = false;
    bool piTicks = false;  // --pi; --log sets the range's logX and logY
};

// The layout's version comes first, so that any module can read it; the
// release (kTessalyVersion) follows, so that a module of another release
// refuses too, even where the layout did not change.
struct QtRequest {
    int version = kQtModuleVersion;
    const char* release = kTessalyVersion;
    QtTask task = QtTask::Window;
    int argc = 0;                      // the program's arguments, for Qt
    char** argv = nullptr;             // (argv[0] at least, which names the program)
    const char* output = nullptr;      // Plot: the image to write; "-" is standard output
    const char* input = nullptr;       // Plot: the text to read; "-" is standard input
    QtGraphOptions graph;              // Graph, which also takes output and input
    const char* sheetFile = nullptr;   // Window: a file to open in the sheet, if any
    const char* curvesFile = nullptr;  // Window: a file to open in the curves, if any
    bool enclose = false;              // Analyse: --enclose (input, graph.range and
                                       // graph.namesFile hold the rest)
};

// What the program says when the window is asked for without a display, on
// either side of the contract.
inline constexpr const char* kNoDisplayMessage =
    "no display to open the window on; use --sheet or --plot without one";

// Why a module cannot take the request, or empty: a request of another
// layout or release than the module's. `part` names the module.
inline std::string RequestMismatch(const QtRequest* request, const std::string& part) {
    if (request == nullptr || request->version != kQtModuleVersion)
        return part + " (version " + std::to_string(kQtModuleVersion) +
               ") does not match this program (version " +
               (request == nullptr ? std::string("none") : std::to_string(request->version)) +
               "); install both from one build";
    if (request->release == nullptr || std::string(request->release) != kTessalyVersion)
        return part + " (release " + kTessalyVersion + ") does not match this program (release " +
               (request->release == nullptr ? "none" : request->release) +
               "); install both from one build";
    return {};
}

// Each module's only exported symbol: tessaly-qt.so takes every task but
// Analyse, tessaly-proofs.so that one. Returns the exit status.
#define TESSALY_QT_ENTRY "tessaly_qt_run"
extern "C" int tessaly_qt_run(const QtRequest* request);
using QtEntry = int (*)(const QtRequest* request);

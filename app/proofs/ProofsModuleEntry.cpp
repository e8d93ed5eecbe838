// The proofs' side of the contract in QtModule.h: --analyse, whose
// enclosures need Arb (and with it flint, NTL and the shared libstdc++),
// loaded only when asked for, so that no other command pays for them.
#include "AnalyseCommand.h"
#include "ExitStatus.h"
#include "Io.h"
#include "QtModule.h"

extern "C" __attribute__((visibility("default"))) int tessaly_qt_run(const QtRequest* request) {
    try {
        if (const std::string mismatch = RequestMismatch(request, "the proofs part");
            !mismatch.empty()) {
            Complain(mismatch);
            return exit_status::Usage;
        }
        if (request->task != QtTask::Analyse) {
            Complain("the proofs part was asked for a task of the Qt part");
            return exit_status::Usage;
        }
        return RunAnalyseCommand(request->input, request->graph.range, request->graph.namesFile,
                                 request->enclose);
    } catch (...) {
        const Fault fault = CurrentFault();
        ComplainOfFault(fault);
        return ExitStatusOf(fault);
    }
}

// The Qt part's side of the contract in QtModule.h: its one exported entry,
// which checks the request, runs the window, --plot or --graph, and lets
// nothing escape into the program that loaded it.
#include <QFile>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ExitStatus.h"
#include "GraphCommand.h"
#include "Io.h"
#include "Messages.h"
#include "PlotCommand.h"
#include "QtModule.h"
#include "SessionStore.h"
#include "TApplication.h"
#include "Translations.h"
#include "Unit1.h"

namespace {
QtMessageHandler previousHandler = nullptr;

// Qt ends the program with abort() when no platform plugin can start (a
// display named but not reachable): that is said the program's own way,
// with its status for an environment it cannot work in.
void ExitWhenNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg &&
        message.contains(QStringLiteral("no Qt platform plugin could be initialized"))) {
        Complain(Say(kNoDisplayMessage));
        std::_Exit(exit_status::Usage);
    }
    if (previousHandler != nullptr) previousHandler(type, context, message);
}

int RunWindow(const QtRequest& request) {
    previousHandler = qInstallMessageHandler(ExitWhenNoDisplay);
    int argc = request.argc;
    TApplication application(argc, request.argv);
    const Translations translations;
    TForm1 form;
    Form1 = &form;
    form.show();
    form.Memo1->setFocus();
    const auto name = [](const char* path) {
        return path == nullptr ? QString() : QFile::decodeName(path);
    };
    form.OpenAtStart(name(request.sheetFile), name(request.curvesFile));
    // A start with files to open is about those files: it offers nothing back.
    form.KeepSession(DefaultSessionFolder(),
                     request.sheetFile == nullptr && request.curvesFile == nullptr);
    const int status = application.exec();
    Form1 = nullptr;
    return status;
}

int Run(const QtRequest& request) {
    switch (request.task) {
        case QtTask::Window: return RunWindow(request);
        case QtTask::Plot: return RunPlotCommand(request.output, request.input, request.argv);
        case QtTask::Graph: return RunGraphCommand(request);
        case QtTask::Analyse: break;  // the proofs' task
    }
    Complain("the Qt part was asked for an unknown task");
    return exit_status::Usage;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int tessaly_qt_run(const QtRequest* request) {
    try {
        if (const std::string mismatch = RequestMismatch(request, "the Qt part");
            !mismatch.empty()) {
            Complain(mismatch);
            return exit_status::Usage;
        }
        return Run(*request);
    } catch (...) {
        const Fault fault = CurrentFault();
        ComplainOfFault(fault);
        return ExitStatusOf(fault);
    }
}

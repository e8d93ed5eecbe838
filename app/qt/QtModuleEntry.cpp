// The Qt part's side of the contract in QtModule.h: its one exported entry,
// which checks the request, runs the window, --plot, --graph or --analyse, and lets
// nothing escape into the program that loaded it.
#include <QFile>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AnalyseCommand.h"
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
        case QtTask::Analyse:
            return RunAnalyseCommand(request.input, request.graph.range, request.graph.namesFile,
                                     request.enclose);
    }
    Complain("the Qt part was asked for an unknown task");
    return exit_status::Usage;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int tessaly_qt_run(const QtRequest* request) {
    try {
        if (request == nullptr || request->version != kQtModuleVersion) {
            Complain("the Qt part (version " + std::to_string(kQtModuleVersion) +
                     ") does not match this program (version " +
                     (request == nullptr ? std::string("none") : std::to_string(request->version)) +
                     "); install both from one build");
            return exit_status::Usage;
        }
        if (request->release == nullptr || std::strcmp(request->release, kTessalyVersion) != 0) {
            Complain(std::string("the Qt part (release ") + kTessalyVersion +
                     ") does not match this program (release " +
                     (request->release == nullptr ? "none" : request->release) +
                     "); install both from one build");
            return exit_status::Usage;
        }
        return Run(*request);
    } catch (...) {
        const Fault fault = CurrentFault();
        ComplainOfFault(fault);
        return ExitStatusOf(fault);
    }
}

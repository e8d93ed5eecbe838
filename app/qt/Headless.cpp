#include "Headless.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "ExitStatus.h"
#include "Fault.h"
#include "Io.h"

namespace {
// Qt warns when it has no per-user runtime directory, which a headless run
// has no use for; every other message goes through.
void QuietRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    Complain(qFormatLogMessage(type, context, message).toStdString());
}

}  // namespace

void PrepareHeadlessQt() {
    qputenv("QT_QPA_PLATFORM", "offscreen");  // text rendering needs no display
    qInstallMessageHandler(QuietRuntimeDirWarning);
}

void EndAfterFailedWork() {
    const Fault fault = CurrentFault();
    ComplainOfFault(fault);
    std::fflush(stderr);
    std::_Exit(ExitStatusOf(fault));
}

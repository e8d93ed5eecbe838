/*
 * Passes events on to Qt and, when a handler throws, logs the fault and returns false, so the
 * event counts as unhandled.
 */
#include "TApplication.h"

#include <QDebug>

#include "Fault.h"

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        try {
            qCritical("tessaly: exception during event handling: %s",
                      FaultText(CurrentFault()).c_str());
        } catch (...) {  // nothing more can be said
        }
    }
    return false;
}

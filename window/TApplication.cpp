#include "TApplication.h"

#include <QDebug>
#include <exception>

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        qCritical("tessaly: exception during event handling: %s", e.what());
    } catch (...) {
        qCritical("tessaly: unknown exception during event handling");
    }
    return false;
}

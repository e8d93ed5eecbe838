// The application object: a QApplication that never lets a C++ exception
// reach Qt's event loop. The handlers catch their own; anything that still
// arrives here is logged instead of ending the program.
#pragma once

#include <QApplication>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

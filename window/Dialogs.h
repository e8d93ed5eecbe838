// The questions the window asks its user in dialogs, behind one interface so
// that the tests can answer them without a dialog on screen.
#pragma once

#include <QString>
#include <memory>

class QWidget;

// What the open and save dialogs offer for the memos' text files, in the
// user's language.
QString TextFileFilter();

class Dialogs {
public:
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~Dialogs() = default;
    // A file to open; empty when the user cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& title) = 0;
    // A file to write, offering `suggested`; empty when the user cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
    // Whether to save the changed text of `what` (a file's name, or "The
    // sheet") before it is closed. With `dontAskAgain`, the dialog offers
    // "Don't ask again" and reports whether it was chosen.
    virtual SaveChoice AskToSave(QWidget* parent, const QString& what,
                                 bool* dontAskAgain = nullptr) = 0;
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
};

// The dialogs of the desktop, through Qt.
std::unique_ptr<Dialogs> MakeQtDialogs();

// The questions the window asks its user in dialogs, behind one interface so
// that the tests can answer them without a dialog on screen.
#pragma once

#include <QString>
#include <QStringList>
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
    // The one question on closing: `unsaved` names every memo with work in
    // no file. Save all, Discard or Cancel; the check boxes ("Don't ask
    // again", "Reopen the last session at start") come in as they stand and
    // go out as the user left them.
    struct ClosePrompt {
        bool dontAskAgain = false;
        bool reopenAtStart = false;
    };
    virtual SaveChoice AskToClose(QWidget* parent, const QStringList& unsaved,
                                  ClosePrompt& prompt) = 0;
    // Whether to restore the work a window that did not quit left at `time`
    // ("HH:MM", or empty when the time saved is not one a clock shows):
    // true for Restore, the default, false for Discard.
    virtual bool AskToRestore(QWidget* parent, const QString& time) = 0;
    // Whether to write over `what`, changed on disk since the memo read or
    // wrote it.
    virtual bool AskToOverwrite(QWidget* parent, const QString& what) = 0;
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
};

// The restore question, with its time when there is one.
QString RestoreQuestion(const QString& time);

// The dialogs of the desktop, through Qt.
std::unique_ptr<Dialogs> MakeQtDialogs();

// Answers the window's dialogs from queues, and records what it asked, so
// that no test blocks on a modal dialog.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "Dialogs.h"

// Answers the window's dialogs from queues, and records what it asked.
struct FakeDialogs : Dialogs {
    QStringList openAnswers;
    QStringList saveAnswers;
    std::vector<SaveChoice> askAnswers;
    QStringList asked;  // the file names offered for saving
    QStringList errors;

    QString OpenFileName(QWidget*, const QString&) override {
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString SaveFileName(QWidget*, const QString& title, const QString& suggested,
                         const QString&) override {
        saveTitles.push_back(title);
        saveSuggested.push_back(suggested);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    bool dontAskAgain = false;  // what the next question's check box answers

    SaveChoice AskToSave(QWidget*, const QString& fileName, bool* dontAsk) override {
        asked.push_back(fileName);
        if (dontAsk != nullptr) *dontAsk = dontAskAgain;
        if (askAnswers.empty()) return SaveChoice::Cancel;
        const SaveChoice answer = askAnswers.front();
        askAnswers.erase(askAnswers.begin());
        return answer;
    }
    // The close prompt: each question's memos, joined, go to `asked` too.
    QList<QStringList> closeAsked;
    bool reopenAnswer = false;  // what its "Reopen…" box is left at
    SaveChoice AskToClose(QWidget*, const QStringList& unsaved, ClosePrompt& prompt) override {
        closeAsked.push_back(unsaved);
        asked.push_back(unsaved.join(QStringLiteral(", ")));
        prompt = {dontAskAgain, reopenAnswer};
        if (askAnswers.empty()) return SaveChoice::Cancel;
        const SaveChoice answer = askAnswers.front();
        askAnswers.erase(askAnswers.begin());
        return answer;
    }
    std::vector<bool> restoreAnswers;  // Restore (true) or Discard, in turn
    QStringList restoreAsked;          // the times the restore question named
    bool AskToRestore(QWidget*, const QString& time) override {
        restoreAsked.push_back(time);
        if (restoreAnswers.empty()) return true;
        const bool answer = restoreAnswers.front();
        restoreAnswers.erase(restoreAnswers.begin());
        return answer;
    }
    QStringList overwriteAsked;
    bool overwriteAnswer = false;
    bool AskToOverwrite(QWidget*, const QString& what) override {
        overwriteAsked.push_back(what);
        return overwriteAnswer;
    }
    QStringList saveTitles;     // the save dialogs' titles
    QStringList saveSuggested;  // and the names they proposed
    void ShowError(QWidget*, const QString& text) override { errors.push_back(text); }
};

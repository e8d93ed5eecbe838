// The editor's help beside one memo: the tooltip over a word (an underlined
// error's message first, then what the word is) and the completion list
// that Ctrl+Space opens at the caret. What to say comes from core
// (EditorHelp.h), read off the sheet's last pass; this only shows it.
#pragma once

#include <QCompleter>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "EditorHelp.h"
#include "ErrorHelp.h"
#include "SheetSession.h"
#include "TMemo.h"

class MemoHelp : public QObject {
public:
    // Watches the memo's tooltips; `sheet` must outlive the help.
    MemoHelp(TMemo* memo, MemoKind kind, const SheetSession& sheet);

    // What hovering over column `column` of line `line` shows: an
    // underlined error's message and why, then a name's value as the lines
    // above that line left it, or a function's arguments and what it does;
    // empty over anything else.
    QString HoverText(int line, int column) const;

    // The help for the underlined error: why, beyond its message, and the
    // fix when it is certain; none without an underline.
    std::optional<ErrorHelp> UnderlineHelp() const;
    // Applies the underlined error's certain fix as one step Undo takes
    // back (Ctrl+.); false when there is none.
    bool ApplyFix();

    struct Completion {
        QString shown;
        QString inserted;
    };
    // What Ctrl+Space offers for the word before the caret.
    std::vector<Completion> Completions() const;
    // Puts `inserted` in place of the word before the caret.
    void InsertCompletion(const QString& inserted);
    // Opens the list at the caret; it never opens by itself, so typing is
    // never changed. Enter or a click inserts, Escape closes.
    void OpenCompletion();
    QCompleter* Completer() const { return completer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<CompletionItem> Items() const;
    QString TokenText(int line, int column) const;
    QString WordBeforeCaret() const;

    TMemo* memo_;
    MemoKind kind_;
    const SheetSession& sheet_;
    QCompleter* completer_ = nullptr;
};

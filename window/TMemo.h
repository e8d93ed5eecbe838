// TMemo: the memo of the sheet, the results and the curves.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A memo: word wrap for display, no scroll bars, Enter for a new line, Tab
// to move the focus.
//
// The memo keeps every character it is given. Qt's text document would turn
// U+2029, U+FDD0 and U+FDD1 into line breaks (and toPlainText() a no-break
// space into a space), so that the window would read another text than the
// command line does from the same file; those three are held in the document
// as stand-ins from the noncharacters U+FDD2 to U+FDD4 and given back by
// Text(). CR, LF and CRLF are line breaks in both.
class TMemo : public QPlainTextEdit {
public:
    TMemo(QWidget* parent, const char* name);

    // The text exactly as typed, pasted or set, lines joined by "\n".
    QString Text() const;
    // The document's own characters: Text() is TextOfDocument(DocumentText()).
    // The first is one copy; the second can run on another thread.
    QString DocumentText() const;
    static QString TextOfDocument(QString documentText);
    // Replaces the whole text; the document's undo history starts afresh.
    void SetText(const QString& text);
    // Replaces the whole text as one edit that Undo takes back.
    void ReplaceText(const QString& text);
    // Replaces the lines from `line` (at least 1) to the end with `text`,
    // which has no line of its own when empty. Not an edit the user can
    // undo: like setPlainText, it leaves nothing to undo.
    void ReplaceLinesFrom(int line, const QString& text);
    // The logical lines of the text (split at its line breaks, never where the
    // display wraps); a final line break makes no empty last line.
    std::vector<std::string> Lines() const;
    // The lines from line `first` on: Lines() without the ones above.
    std::vector<std::string> LinesFrom(int first) const;
    // The first line changed since the last call, if any; the lines above it
    // are as they were then. The document reports every change before
    // textChanged is emitted.
    std::optional<int> TakeFirstChangedLine();

    // The logical line at the top of the view, and the one with the caret.
    int FirstVisibleLine() const;
    int CaretLine() const;
    // Whether the caret's line can be seen in the view.
    bool CaretInView() const;
    // Marks the bracket beside the caret and the one that matches it, on the
    // caret's line (the language's brackets are interchangeable: any opening
    // one matches any closing one); none when the caret is beside none.
    void MarkMatchingBracket();
    // The positions marked, in the document, or none.
    std::vector<int> MarkedBrackets() const;
    // A red wavy underline under `length` characters of line `line` from
    // `column`, with the message its tooltip shows. A decoration: the text,
    // its undo history and its modified state are untouched.
    struct ErrorUnderline {
        int line = 0;
        int column = 0;
        int length = 0;
        QString message;
        int code = 0;  // the engine's error code; 0 for a floating-point fault
    };
    // Shows the underline, or removes it.
    void SetErrorUnderline(std::optional<ErrorUnderline> underline);
    const std::optional<ErrorUnderline>& Underline() const { return underline_; }
    // The underline's message when (line, column) is under it, else empty.
    QString UnderlineMessageAt(int line, int column) const;
    // Scrolls so that `first` is the top line, then, if `mustSee` is still
    // below the view, just far enough to show it.
    void ShowLines(int first, int mustSee);

    // Called with a local file dropped on the memo; without it, drops insert
    // text as usual.
    std::function<void(const QString& path)> FileDropped;

protected:
    // Inserts text at the caret, its line-break characters held as stand-ins.
    void InsertAtCursor(const QString& text);
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void NoteChange(int position);
    void ShowMarks();

    QList<QTextEdit::ExtraSelection> bracketMarks_;
    QList<QTextEdit::ExtraSelection> underlineMarks_;
    std::optional<ErrorUnderline> underline_;
    std::optional<int> firstChangedLine_;
    bool ignoringChanges_ = false;  // while an input method's textless event is handled
};

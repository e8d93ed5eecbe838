// The window's controls: the memo, the divider and the image that shows the
// plot's raster.
#pragma once

#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QtTextRenderer.h"
#include "Raster.h"
#include "ScaledCanvas.h"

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

    std::optional<int> firstChangedLine_;
};

// A divider: a lowered line along its left edge.
class TBevel : public QFrame {
public:
    TBevel(QWidget* parent, const char* name);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shows its picture at its top-left corner; it has none until the first
// redraw creates it, and keeps it from then on. The picture is the raster; on
// a screen whose device pixel ratio is above 1 the same redraw also makes a
// picture at the screen's resolution, and that one is shown.
class TImage : public QWidget {
public:
    TImage(QWidget* parent, const char* name);
    // The raster: what exports and copies use.
    Raster& Picture();
    bool HasPicture() const { return picture_ != nullptr; }
    // Where a redraw draws: the raster, and the screen's picture when the
    // screen needs one.
    PlotCanvas& Canvas();
    // The picture at the screen's resolution, if the last redraw made one.
    const ScaledCanvas* ScaledPicture() const { return scaled_.get(); }

    // The plot's own coordinates at a point of the widget.
    static QString CoordinatesAt(QPointF position);
    // The right-click menu: "Copy image" and "Save image as…", each handed to
    // its callback; both disabled while there is no picture.
    QMenu* MakeContextMenu(QWidget* parent);
    std::function<void()> CopyRequested;
    std::function<void()> SaveRequested;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QtTextRenderer textRenderer_;
    std::unique_ptr<Raster> picture_;
    std::unique_ptr<ScaledCanvas> scaled_;
    std::unique_ptr<TeeCanvas> tee_;
};

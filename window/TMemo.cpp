#include "TMemo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "Lines.h"

TMemo::TMemo(QWidget* parent, const char* name) : QPlainTextEdit(parent) {
    setObjectName(QString::fromLatin1(name));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);  // as an edit control wraps
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        if (!ignoringChanges_) NoteChange(position);
    });
}

namespace {
// The characters the document would take as line breaks, each with the
// noncharacter that stands for it inside the document.
constexpr std::pair<char16_t, char16_t> kStandIns[] = {
    {u'\u2029', u'\ufdd2'}, {u'\ufdd0', u'\ufdd3'}, {u'\ufdd1', u'\ufdd4'}};

QString ToDocument(QString text) {
    for (QChar& c : text)
        for (const auto& [original, standIn] : kStandIns)
            if (c.unicode() == original) c = QChar(standIn);
    return text;
}

// Also makes the blocks' separators line breaks.
QString FromDocument(QString text) {
    for (QChar& c : text) {
        if (c.unicode() < u'\u2029') continue;  // most of any text: one test
        if (c.unicode() == QChar::ParagraphSeparator) c = QLatin1Char('\n');
        for (const auto& [original, standIn] : kStandIns)
            if (c.unicode() == standIn) c = QChar(original);
    }
    return text;
}

bool HasStandInOriginal(const QString& text) {
    for (const QChar c : text)
        for (const auto& [original, standIn] : kStandIns)
            if (c.unicode() == original) return true;
    return false;
}

// The first local file among the dropped or pasted addresses, if any.
QString LocalFile(const QMimeData* source) {
    if (source == nullptr || !source->hasUrls()) return {};
    for (const QUrl& url : source->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}
}  // namespace

// Blocks, not toPlainText(): the blocks keep no-break spaces and U+2028.
// The document's raw text is one copy of its characters, blocks parted by
// U+2029 (which the memo's own text never holds: it is a stand-in there);
// walking the blocks one by one costs a second for a 16 MB memo.
QString TMemo::Text() const {
    return FromDocument(document()->toRawText());
}

QString TMemo::DocumentText() const {
    return document()->toRawText();
}

QString TMemo::TextOfDocument(QString documentText) {
    return FromDocument(std::move(documentText));
}

void TMemo::SetText(const QString& text) {
    setPlainText(ToDocument(text));
}

void TMemo::ReplaceText(const QString& text) {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(ToDocument(text));
}

void TMemo::ReplaceLinesFrom(int line, const QString& text) {
    const QTextBlock above = document()->findBlockByNumber(line - 1);
    if (!above.isValid()) return;
    document()->setUndoRedoEnabled(false);  // which also empties the undo stack
    QTextCursor cursor(document());
    cursor.setPosition(above.position() + above.length() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(text.isEmpty() ? QString() : QLatin1Char('\n') + text);
    document()->setUndoRedoEnabled(true);
}

std::vector<std::string> TMemo::Lines() const {
    return LinesFrom(0);
}

// A block never holds a CR or an LF (the document makes line breaks of
// both, and of CRLF), so the lines of the blocks from `first` on are the
// lines of the whole text from line `first` on.
std::vector<std::string> TMemo::LinesFrom(int first) const {
    if (first <= 0) return SplitLines(Text().toStdString());  // one copy of the document
    QString text;
    for (QTextBlock block = document()->findBlockByNumber(first); block.isValid();
         block = block.next()) {
        if (block.blockNumber() != first) text += QLatin1Char('\n');
        text += block.text();
    }
    return SplitLines(FromDocument(text).toStdString());
}

std::optional<int> TMemo::TakeFirstChangedLine() {
    return std::exchange(firstChangedLine_, std::nullopt);
}

void TMemo::NoteChange(int position) {
    const int line = document()->findBlock(position).blockNumber();
    firstChangedLine_ = std::min(firstChangedLine_.value_or(line), line);
}

int TMemo::FirstVisibleLine() const {
    return firstVisibleBlock().blockNumber();
}

int TMemo::CaretLine() const {
    return textCursor().blockNumber();
}

bool TMemo::CaretInView() const {
    const QRect caret = cursorRect();
    return caret.bottom() >= 0 && caret.top() < viewport()->height();
}

// The vertical scroll value of a plain text edit counts display lines, so a
// logical line's value is the sum of the display lines above it.
void TMemo::ShowLines(int first, int mustSee) {
    QScrollBar* const bar = verticalScrollBar();
    int value = 0;
    // Counted as they go: blockNumber() is a search of its own.
    int index = 0;
    for (QTextBlock b = document()->begin(); b.isValid() && index < first; b = b.next(), ++index)
        value += std::max(b.lineCount(), 1);
    bar->setValue(value);
    const QTextBlock target = document()->findBlockByNumber(mustSee);
    const auto below = [&] {
        return blockBoundingGeometry(target).translated(contentOffset()).bottom() >
               viewport()->height();
    };
    while (target.isValid() && below() && bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const {
    return (FileDropped && !LocalFile(source).isEmpty()) ||
           QPlainTextEdit::canInsertFromMimeData(source);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    if (const QString path = LocalFile(source); FileDropped && !path.isEmpty()) {
        FileDropped(path);
        return;
    }
    if (source != nullptr && source->hasText()) InsertAtCursor(source->text());
}

void TMemo::InsertAtCursor(const QString& text) {
    textCursor().insertText(ToDocument(text));
    ensureCursorVisible();
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 and the Menu key open the context menu at the caret, so
    // that every command is in reach of the keyboard.
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        const QPoint at = cursorRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
        QApplication::sendEvent(viewport(), &menu);
        return;
    }
    if (HasStandInOriginal(event->text())) {
        InsertAtCursor(event->text());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::inputMethodEvent(QInputMethodEvent* event) {
    if (HasStandInOriginal(event->commitString()) && event->preeditString().isEmpty()) {
        InsertAtCursor(event->commitString());
        event->accept();
        return;
    }
    // An event that brings no text (only a cursor or format attribute, as
    // Wayland's input methods send when the focus leaves) still marks its
    // block as changed, its characters untouched: that is no edit, and the
    // memo's change handlers are not told of it.
    const bool textless = event->commitString().isEmpty() && event->preeditString().isEmpty() &&
                          event->replacementLength() == 0 &&
                          textCursor().block().layout()->preeditAreaText().isEmpty();
    const QSignalBlocker blocker(textless ? this : nullptr);
    ignoringChanges_ = textless;
    QPlainTextEdit::inputMethodEvent(event);
    ignoringChanges_ = false;
}

namespace {
bool IsOpening(QChar c) {
    return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{');
}
bool IsClosing(QChar c) {
    return c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}');
}

// The index of the bracket matching the one at `at` in the line, or -1.
int MatchOf(const QString& line, int at) {
    const int step = IsOpening(line[at]) ? 1 : -1;
    int depth = 0;
    for (int i = at; i >= 0 && i < line.size(); i += step) {
        if (IsOpening(line[i]) || IsClosing(line[i])) depth += (IsOpening(line[i]) ? 1 : -1) * step;
        if (depth == 0) return i;
    }
    return -1;
}
}  // namespace

void TMemo::MarkMatchingBracket() {
    const QTextCursor caret = textCursor();
    const QString line = caret.block().text();
    const int column = caret.positionInBlock();
    int at = -1;
    if (column < line.size() && (IsOpening(line[column]) || IsClosing(line[column])))
        at = column;
    else if (column > 0 && (IsOpening(line[column - 1]) || IsClosing(line[column - 1])))
        at = column - 1;
    QList<QTextEdit::ExtraSelection>& marks = bracketMarks_;
    marks.clear();
    const int match = at < 0 ? -1 : MatchOf(line, at);
    if (match >= 0) {
        for (const int index : {at, match}) {
            QTextEdit::ExtraSelection mark;
            mark.format.setBackground(QColor(0xd8, 0xe8, 0xf8));
            mark.cursor = QTextCursor(document());
            mark.cursor.setPosition(caret.block().position() + index);
            mark.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            marks << mark;
        }
    }
    ShowMarks();
}

void TMemo::ShowMarks() {
    setExtraSelections(bracketMarks_ + underlineMarks_);
}

void TMemo::SetErrorUnderline(std::optional<ErrorUnderline> underline) {
    underlineMarks_.clear();
    underline_.reset();
    const QTextBlock block =
        underline ? document()->findBlockByNumber(underline->line) : QTextBlock();
    const int characters = block.isValid() ? block.length() - 1 : 0;  // without the line break
    if (characters > 0) {
        // At least one character, all within the line.
        const int start = std::clamp(underline->column, 0, characters - 1);
        const int end = std::clamp(underline->column + underline->length, start + 1, characters);
        QTextEdit::ExtraSelection mark;
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(Qt::red);
        mark.cursor = QTextCursor(document());
        mark.cursor.setPosition(block.position() + start);
        mark.cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
        underlineMarks_ << mark;
        underline_ = std::move(underline);
    }
    ShowMarks();
}

QString TMemo::UnderlineMessageAt(int line, int column) const {
    if (!underline_ || line != underline_->line) return {};
    if (column < underline_->column || column > underline_->column + underline_->length) return {};
    return underline_->message;
}

std::vector<int> TMemo::MarkedBrackets() const {
    std::vector<int> positions;
    for (const QTextEdit::ExtraSelection& mark : bracketMarks_)
        positions.push_back(mark.cursor.selectionStart());
    std::sort(positions.begin(), positions.end());
    return positions;
}

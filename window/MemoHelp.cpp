/*
 * Shows help for one memo in two ways: a tooltip under the mouse and a completion list at the
 * caret. A tooltip event is turned into a line and column, and HoverText joins the underlined
 * error's message, its explanation and the description of the word there. The completion list is
 * filled anew at each opening, and the chosen row's text replaces the word before the caret. The
 * editor counts in columns of a line and the engine in bytes, so positions pass through
 * TextColumns on their way in and out.
 */
#include "MemoHelp.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QListView>
#include <QStringList>
#include <QTextBlock>
#include <QToolTip>

#include "ErrorWords.h"
#include "TextColumns.h"

namespace {
QString FromUtf8(std::string_view text) {
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// `inSheet`: the sheet defines the word, which only the graph view's curves read.
QString Describe(const TokenHelp& help, MemoKind kind, bool inSheet) {
    const QString word = QString::fromStdString(help.word);
    switch (help.kind) {
        case TokenHelp::Kind::None: return {};
        case TokenHelp::Kind::Function:
            // The call is shown as it is and only the summary is translated; the std::string gives
            // translate the zero-terminated text it needs.
            return FromUtf8(help.function->call) + QStringLiteral(": ") +
                   QCoreApplication::translate("FunctionHelp",
                                               std::string(help.function->summary).c_str());
        case TokenHelp::Kind::CurveVariable:
            return QCoreApplication::translate("Window",
                                               "x: the variable the curves are drawn over");
        case TokenHelp::Kind::Value:
            return QString::fromStdString(NameValueText(help.word, help.value));
        case TokenHelp::Kind::NotDefined:
            // This case goes before the general one, which would hide from the user that the name
            // does exist in the sheet.
            if (kind == MemoKind::Curves && inSheet)
                return QCoreApplication::translate(
                           "Window",
                           "%1: not defined for the plot; the graph view (Ctrl+G) reads the "
                           "sheet's names")
                    .arg(word);
            return kind == MemoKind::Curves
                       ? QCoreApplication::translate("Window", "%1: not defined for the curves")
                             .arg(word)
                       : QCoreApplication::translate("Window", "%1: not defined above this line")
                             .arg(word);
    }
    return {};
}

// The list's rows, each one's text made when the list shows it.
class CompletionModel : public QAbstractListModel {
public:
    // The items never change after this, so the model needs no change signals; OpenCompletion
    // makes a new one each time.
    CompletionModel(std::vector<CompletionItem> items, QObject* parent)
        : QAbstractListModel(parent), items_(std::move(items)) {}

    int rowCount(const QModelIndex& parent) const override {
        // A valid parent is a row, and rows of a flat list have no children.
        return parent.isValid() ? 0 : static_cast<int>(items_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(items_.size())) return {};
        const CompletionItem& item = items_[static_cast<std::size_t>(index.row())];
        // QCompleter reads the edit role by default and the list draws the display role, so both
        // give the same text. The user role carries what is inserted, which may differ from what
        // is shown.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdString(item.Shown());
        if (role == Qt::UserRole) return QString::fromStdString(item.inserted);
        return {};
    }

private:
    std::vector<CompletionItem> items_;
};
}  // namespace

MemoHelp::MemoHelp(TMemo* memo, MemoKind kind, const SheetSession& sheet)
    : QObject(memo), memo_(memo), kind_(kind), sheet_(sheet) {
    // Tooltip events arrive at the viewport, not at the memo around it, and their positions are in
    // the viewport's coordinates, as cursorForPosition expects.
    memo_->viewport()->installEventFilter(this);
}

bool MemoHelp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QTextCursor cursor = memo_->cursorForPosition(help->pos());
    QString text;
    try {
        text = HoverText(cursor.blockNumber(), cursor.positionInBlock());
    } catch (...) {  // no help is better than a fault in a tooltip
    }
    // Hiding removes a tooltip still up from the word before.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, memo_);
    // The event ends here, so the memo's own tooltip handling does not run after it.
    return true;
}

// A missing name's own text already says what its message does.
QString MemoHelp::HoverText(int line, int column) const {
    const QString message = memo_->UnderlineMessageAt(line, column);
    const QString token = TokenText(line, column);
    if (message.isEmpty()) return token;
    QStringList parts;
    // The underline is read without a check of its own, relying on a message at this position to
    // mean that there is one.
    const bool unknownName = memo_->Underline()->code == kErrUnknownName && !token.isEmpty();
    // For an unknown name the order is token, explanation, fix; for other errors it is message,
    // explanation, fix, token.
    parts << (unknownName ? token : message);
    if (const std::optional<ErrorHelp> help = UnderlineHelp())
        parts << ErrorHelpText(*help) << FixHintText(*help);
    if (!unknownName) parts << token;
    // Empty parts would show as blank lines: a message, an empty explanation and a hint should
    // make two lines, not three.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\n'));
}

// The underline back in the engine's terms: bytes of the line's text.
std::optional<ErrorHelp> MemoHelp::UnderlineHelp() const {
    const std::optional<TMemo::ErrorUnderline>& underline = memo_->Underline();
    if (!underline) return std::nullopt;
    const QTextBlock block = memo_->document()->findBlockByNumber(underline->line);
    if (!block.isValid()) return std::nullopt;
    const TextColumns columns(block.text());
    // In "é+x" the x stands at column 2 but at byte 3, since "é" takes two bytes in UTF-8.
    const std::size_t start = columns.ByteOf(underline->column);
    const ErrorMark mark{static_cast<std::size_t>(underline->line), start,
                         columns.ByteOf(underline->column + underline->length) - start,
                         underline->message.toStdString(), underline->code};
    std::vector<std::string> curves;
    // Curve lines are taken from the memo as it stands now, the sheet's from the session.
    if (kind_ == MemoKind::Curves) curves = memo_->Lines();
    return ExplainError(kind_, sheet_, kind_ == MemoKind::Sheet ? sheet_.Lines() : curves, mark);
}

bool MemoHelp::ApplyFix() {
    // The fix is worked out again at each call, not kept from an earlier tooltip, as its byte
    // positions suit only the text it was made for.
    const std::optional<ErrorHelp> help = UnderlineHelp();
    if (!help || !help->fix) return false;
    const LineFix& fix = *help->fix;
    const QTextBlock block = memo_->document()->findBlockByNumber(static_cast<int>(fix.line));
    if (!block.isValid()) return false;
    const TextColumns columns(block.text());
    const int first = columns.ColumnOf(fix.start);
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    cursor.setPosition(block.position() + first);
    // Moving with the anchor kept selects the old text, which insertText then replaces; a fix of
    // length zero selects nothing and only inserts.
    cursor.setPosition(block.position() + columns.ColumnOf(fix.start + fix.length),
                       QTextCursor::KeepAnchor);
    cursor.insertText(QString::fromStdString(fix.text));
    cursor.endEditBlock();
    // The memo's caret ends up behind the inserted text.
    memo_->setTextCursor(cursor);
    return true;
}

QString MemoHelp::TokenText(int line, int column) const {
    const QTextBlock block = memo_->document()->findBlockByNumber(line);
    if (!block.isValid() || line < 0) return {};
    const TextColumns columns(block.text());
    const TokenHelp help = TokenHelpAt(kind_, sheet_, columns.Bytes(),
                                       static_cast<std::size_t>(line), columns.ByteOf(column));
    // A word spelled "x" or "X" is left out even when the sheet defines it, so it never gets the
    // hint about the graph view.
    const bool inSheet = help.kind == TokenHelp::Kind::NotDefined && LowerAscii(help.word) != "x" &&
                         sheet_.Table().IndexOf(help.word) >= 0;
    return Describe(help, kind_, inSheet);
}

// The letters, digits and "_" before the caret.
QString MemoHelp::WordBeforeCaret() const {
    const QTextCursor cursor = memo_->textCursor();
    const QString line = cursor.block().text().left(cursor.positionInBlock());
    int start = static_cast<int>(line.size());
    // The walk stops at the line's start or at the first other character: with the caret after
    // "2*ra_1" the word is "ra_1". Letters after the caret are not part of it.
    while (start > 0 && (line[start - 1].isLetterOrNumber() || line[start - 1] == QLatin1Char('_')))
        --start;
    return line.mid(start);
}

std::vector<CompletionItem> MemoHelp::Items() const {
    // The lower bound keeps a negative number from becoming a huge line index in the cast.
    const auto caretLine = static_cast<std::size_t>(std::max(memo_->textCursor().blockNumber(), 0));
    return CompletionsAt(kind_, sheet_, caretLine, WordBeforeCaret().toStdString());
}

std::vector<MemoHelp::Completion> MemoHelp::Completions() const {
    std::vector<Completion> completions;
    for (const CompletionItem& item : Items())
        completions.push_back(
            {QString::fromStdString(item.Shown()), QString::fromStdString(item.inserted)});
    return completions;
}

void MemoHelp::InsertCompletion(const QString& inserted) {
    QTextCursor cursor = memo_->textCursor();
    // Selects the word backwards from the caret for insertText to replace: "2*si" with "sin("
    // becomes "2*sin(". After an operator the word is empty and the selection is not extended.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor,
                        static_cast<int>(WordBeforeCaret().size()));
    cursor.insertText(inserted);
    memo_->setTextCursor(cursor);
}

void MemoHelp::OpenCompletion() {
    std::vector<CompletionItem> items = Items();
    if (items.empty()) return;
    auto* model = new CompletionModel(std::move(items), this);
    if (completer_ == nullptr) {
        completer_ = new QCompleter(this);
        // Items has already matched the names to the word, so the completer must show the rows as
        // they come and not filter them again.
        completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        // Rows of one height: the list lays out only those it shows, however
        // many names the sheet defines.
        auto* list = new QListView;
        list->setUniformItemSizes(true);
        completer_->setPopup(list);
        completer_->setWidget(memo_);
        connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
                [this](const QModelIndex& index) {
                    InsertCompletion(index.data(Qt::UserRole).toString());
                });
    }
    QAbstractItemModel* old = completer_->model();
    completer_->setModel(model);
    // QCompleter deletes an old model only when it is the model's parent. These belong to
    // MemoHelp, so without this line one would pile up at each opening.
    if (old != nullptr && old != model) old->deleteLater();
    QRect at = memo_->cursorRect();
    // The popup takes its width from this rectangle, and the caret's own is far too narrow for
    // text.
    at.setWidth(240);
    completer_->complete(at);
}

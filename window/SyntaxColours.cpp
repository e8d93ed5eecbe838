#include "SyntaxColours.h"

#include <vector>

#include "SheetLine.h"
#include "UExpressions.h"

namespace {
// The UTF-16 index of each UTF-8 byte of the text, and one past the end.
std::vector<int> Utf16Indexes(const QString& text, QByteArray& utf8) {
    utf8 = text.toUtf8();
    std::vector<int> indexes;
    indexes.reserve(static_cast<std::size_t>(utf8.size()) + 1);
    for (int i = 0; i < text.size(); ++i) {
        const char32_t c = text[i].unicode();
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const int bytes = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        for (int b = 0; b < bytes; ++b) indexes.push_back(i);
        if (pair) ++i;
    }
    indexes.push_back(static_cast<int>(text.size()));
    return indexes;
}

QColor ColourOf(const TokenSpan& span, char first, const SyntaxPalette& palette) {
    if (first == 'e' || first == 'E') return palette.number;  // the exponent marker's "*10^"
    switch (span.kind) {
        case tkNumber: return palette.number;
        case tkIdentifier: return palette.name;
        case tkFunction: return palette.function;
        case tkOperator: return palette.operation;
        default: return palette.bracket;
    }
}
}  // namespace

SyntaxColours::SyntaxColours(QTextDocument* document, bool sheetLines)
    : QSyntaxHighlighter(document), sheetLines_(sheetLines) {}

const SyntaxPalette& SyntaxColours::Palette() {
    static const SyntaxPalette palette;
    return palette;
}

void SyntaxColours::highlightBlock(const QString& text) {
    const SyntaxPalette& palette = Palette();
    QByteArray utf8;
    const std::vector<int> at = Utf16Indexes(text, utf8);
    const auto paint = [&](std::size_t start, std::size_t length, const QColor& colour) {
        const std::size_t end = std::min(start + length, static_cast<std::size_t>(utf8.size()));
        setFormat(at[start], at[end] - at[start], colour);
    };
    std::size_t offset = 0;
    if (sheetLines_) {
        const SheetLineParts parts = SplitSheetLine(
            std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        if (parts.assigns) {
            paint(0, parts.equals, palette.name);
            paint(parts.equals, 1, palette.bracket);
            offset = parts.expressionStart;
        }
    }
    // The lexer stops at its first fault: the faulty part is marked, and the
    // reading goes on after it.
    while (offset < static_cast<std::size_t>(utf8.size())) {
        const std::string_view rest(utf8.constData() + offset, utf8.size() - offset);
        const LexedSpans lexed = TokenSpans(rest);
        for (const TokenSpan& span : lexed.spans)
            paint(offset + span.start, span.length, ColourOf(span, rest[span.start], palette));
        if (lexed.error == kErrNone) break;
        paint(offset + lexed.errorAt, lexed.errorLength, palette.unreadable);
        offset += lexed.errorAt + lexed.errorLength;
    }
}

/*
 * Colours one block at a time by running the lexer over its UTF-8 bytes and mapping each span back
 * to columns of the QString. On a sheet line the name and the equals sign are painted first, and
 * lexing starts at the expression.
 */
#include "SyntaxColours.h"

#include <vector>

#include "SheetLine.h"
#include "TextColumns.h"
#include "UExpressions.h"

namespace {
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
    const TextColumns columns(text);
    const std::string& utf8 = columns.Bytes();
    const auto paint = [&](std::size_t start, std::size_t length, const QColor& colour) {
        // Both ends are converted, since bytes and columns differ: an "é" is two bytes but one
        // column.
        const int first = columns.ColumnOf(start);
        setFormat(first, columns.ColumnOf(start + length) - first, colour);
    };
    std::size_t offset = 0;
    if (sheetLines_) {
        const SheetLineParts parts = SplitSheetLine(utf8);
        // A line without an assignment keeps offset 0 and is lexed whole as an expression.
        if (parts.assigns) {
            paint(0, parts.equals, palette.name);
            paint(parts.equals, 1, palette.bracket);
            offset = parts.expressionStart;
        }
    }
    // The lexer stops at its first fault: the faulty part is marked, and the
    // reading goes on after it.
    while (offset < utf8.size()) {
        // Spans and errorAt count from the start of rest, so offset is added back. From offset 2,
        // a fault at 3 of length 1 is painted at byte 5 and reading resumes at 6.
        const std::string_view rest = std::string_view(utf8).substr(offset);
        const LexedSpans lexed = TokenSpans(rest);
        for (const TokenSpan& span : lexed.spans)
            paint(offset + span.start, span.length, ColourOf(span, rest[span.start], palette));
        if (lexed.error == kErrNone) break;
        paint(offset + lexed.errorAt, lexed.errorLength, palette.unreadable);
        offset += lexed.errorAt + lexed.errorLength;
    }
}

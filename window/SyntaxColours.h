// Colours for the memos' text by what each part is to the engine: numbers,
// names, functions, operators, brackets, the "name=" of a sheet line, and
// what the lexer cannot read. The parts come from the engine's own lexer
// (TokenSpans), so the colours can never disagree with how a line is read.
// A decoration only: the text, its undo history and the results are
// untouched.
#pragma once

#include <QColor>
#include <QSyntaxHighlighter>

class QTextDocument;

// The colour of each part, subtle enough for an 11-pixel font.
struct SyntaxPalette {
    QColor number{0x00, 0x6e, 0x8a};
    QColor name{0x1f, 0x3a, 0x93};
    QColor function{0x7a, 0x2e, 0x8e};
    QColor operation{0x9a, 0x4b, 0x00};
    QColor bracket{0x6e, 0x6e, 0x6e};
    QColor unreadable{0xc0, 0x00, 0x00};
};

class SyntaxColours : public QSyntaxHighlighter {
public:
    // `sheetLines`: the lines are "name=expression" (the sheet), else bare
    // expressions (the curves).
    SyntaxColours(QTextDocument* document, bool sheetLines);
    static const SyntaxPalette& Palette();

protected:
    void highlightBlock(const QString& text) override;

private:
    bool sheetLines_;
};

/*
 * Sets up the memo, paints the divider, and creates and paints the plot's raster. The raster is
 * made at the first call of Picture(); painting only reads it and draws nothing until then.
 */
#include "Controls.h"

#include <QPainter>

#include "ImageExport.h"
#include "Lines.h"

TMemo::TMemo(QWidget* parent, const char* name) : QPlainTextEdit(parent) {
    setObjectName(QString::fromLatin1(name));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);  // as an edit control wraps
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

std::vector<std::string> TMemo::Lines() const {
    return SplitLines(toPlainText().toStdString());
}

TBevel::TBevel(QWidget* parent, const char* name) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, 0, height() - 1);
    // Dark at column 0 with light at column 1 makes the line look sunk.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(1, 0, 1, height() - 1);
}

TImage::TImage(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
}

Raster& TImage::Picture() {
    // The raster gets the address of textRenderer_, which is declared before picture_ and so is
    // destroyed after it.
    if (!picture_) picture_ = std::make_unique<Raster>(&textRenderer_);
    return *picture_;
}

void TImage::paintEvent(QPaintEvent*) {
    if (!picture_) return;
    QPainter painter(this);
    painter.drawImage(0, 0, RasterImage(*picture_));
}

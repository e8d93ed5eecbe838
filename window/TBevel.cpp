/*
 * Paints a groove down the widget's left edge, a dark column and then a light one, each one unit
 * wide.
 */
#include "TBevel.h"

#include <QPainter>

TBevel::TBevel(QWidget* parent, const char* name) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(1, 0, 1, height() - 1);
}

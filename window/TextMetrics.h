// Font metrics that keep the widths they have measured. A graph frame
// measures the same texts again and again (each tick label while the step
// is chosen and while the labels are placed, each legend entry while its
// corner is chosen), and each measurement shapes the text anew, which costs
// more than the rest of laying the frame out. The widths are the font
// metrics' own, so nothing drawn changes.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

class TextMetrics {
public:
    explicit TextMetrics(const QFont& font);

    double horizontalAdvance(const QString& text) const;
    double ascent() const { return metrics_.ascent(); }
    double descent() const { return metrics_.descent(); }
    double height() const { return metrics_.height(); }
    // The same for every TextMetrics of one font on this thread.
    const void* FontId() const { return widths_; }
    QString elidedText(const QString& text, Qt::TextElideMode mode, double width) const {
        return metrics_.elidedText(text, mode, width);
    }

private:
    QFontMetricsF metrics_;
    QHash<QString, double>* widths_;  // this thread's widths in this font
};

// The box that shows a floating-point fault of one memo's handler: its
// caption, its error icon, the fault's text, and as secondary text the line
// that raised it. It never takes the keyboard focus and never blocks typing:
// it is shown without activation, a new fault replaces its text, and it
// closes when the user closes it or when the memo's next pass ends without a
// fault.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>

class FaultBox {
public:
    FaultBox(QWidget* parent, QString objectName);

    void Show(const QString& caption, const QString& text, const QString& where);
    void Dismiss();
    // The box, or null before the first fault.
    QMessageBox* Box() const { return box_; }

private:
    QWidget* parent_;
    QString objectName_;
    QPointer<QMessageBox> box_;
};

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
    // Where the box first appears over its anchor (the parent until set): the
    // part of the window its memo belongs to, so that two boxes never hide
    // each other. At the bottom, it leaves the top lines of a memo in view.
    enum class Placement { Centre, Bottom };
    void AnchorTo(QWidget* anchor, Placement placement) {
        anchor_ = anchor;
        placement_ = placement;
    }

    void Show(const QString& caption, const QString& text, const QString& where,
              QMessageBox::Icon icon = QMessageBox::Critical);
    void Dismiss();
    // Moves the box with its window, keeping where it stands beside it.
    void MoveBy(QPoint delta);
    // The box, or null before the first fault.
    QMessageBox* Box() const { return box_; }

private:
    QWidget* parent_;
    QWidget* anchor_;
    Placement placement_ = Placement::Centre;
    QString objectName_;
    QPointer<QMessageBox> box_;
};

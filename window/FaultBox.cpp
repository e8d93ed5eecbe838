#include "FaultBox.h"

#include <utility>

FaultBox::FaultBox(QWidget* parent, QString objectName)
    : parent_(parent), anchor_(parent), objectName_(std::move(objectName)) {}

void FaultBox::Show(const QString& caption, const QString& text, const QString& where,
                    QMessageBox::Icon icon) {
    const bool first = !box_;
    if (first) {
        box_ = new QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent_);
        box_->setObjectName(objectName_);
        box_->setWindowModality(Qt::NonModal);
        box_->setAttribute(Qt::WA_ShowWithoutActivating);
        // A message box's frame: a title and a close button, nothing to
        // minimise or maximise; and it never takes the keyboard.
        box_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint | Qt::WindowDoesNotAcceptFocus);
    }
    box_->setIcon(icon);
    box_->setWindowTitle(caption);
    box_->setText(text);
    box_->setInformativeText(where);
    if (first) {  // later, the box stays wherever the user put it
        box_->adjustSize();
        const QRect area(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
        const int top = placement_ == Placement::Bottom ? area.bottom() - box_->height()
                                                        : area.center().y() - box_->height() / 2;
        box_->move(area.center().x() - box_->width() / 2, top);
    }
    box_->show();
}

void FaultBox::Dismiss() {
    if (box_) box_->hide();
}

void FaultBox::MoveBy(QPoint delta) {
    if (box_) box_->move(box_->pos() + delta);
}

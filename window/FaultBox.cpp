#include "FaultBox.h"

#include <utility>

FaultBox::FaultBox(QWidget* parent, QString objectName)
    : parent_(parent), objectName_(std::move(objectName)) {}

void FaultBox::Show(const QString& caption, const QString& text, const QString& where) {
    if (!box_) {
        box_ = new QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent_);
        box_->setObjectName(objectName_);
        box_->setWindowModality(Qt::NonModal);
        box_->setAttribute(Qt::WA_ShowWithoutActivating);
        box_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }
    box_->setWindowTitle(caption);
    box_->setText(text);
    box_->setInformativeText(where);
    box_->show();
}

void FaultBox::Dismiss() {
    if (box_) box_->hide();
}

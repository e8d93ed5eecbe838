#include "Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
class QtDialogs : public Dialogs {
public:
    QString OpenFileName(QWidget* parent, const QString& title) override {
        return QFileDialog::getOpenFileName(parent, title, {}, TextFileFilter());
    }
    QString SaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    }
    SaveChoice AskToSave(QWidget* parent, const QString& what, bool* dontAskAgain) override {
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("Tessaly"),
            QCoreApplication::translate("Dialogs", "%1 has changed. Save it before closing?")
                .arg(what),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Save);
        auto* check =
            new QCheckBox(QCoreApplication::translate("Dialogs", "Don't ask again"), &box);
        if (dontAskAgain != nullptr) box.setCheckBox(check);
        const int answer = box.exec();
        if (dontAskAgain != nullptr) *dontAskAgain = check->isChecked();
        if (answer == QMessageBox::Save) return SaveChoice::Save;
        if (answer == QMessageBox::Discard) return SaveChoice::Discard;
        return SaveChoice::Cancel;
    }
    void ShowError(QWidget* parent, const QString& text) override {
        QMessageBox::warning(parent, QStringLiteral("Tessaly"), text);
    }
};
}  // namespace

QString TextFileFilter() {
    return QCoreApplication::translate("Dialogs", "Text files (*.txt);;All files (*)");
}

std::unique_ptr<Dialogs> MakeQtDialogs() {
    return std::make_unique<QtDialogs>();
}

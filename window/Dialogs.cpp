/*
 * Puts the window's questions to the user in modal Qt dialogs and turns the button pressed into a
 * SaveChoice, a bool or a file name. QtDialogs keeps no state: each question builds its box afresh
 * and blocks until it is answered, and check box choices travel back through the caller's pointer
 * or ClosePrompt. The closing question needs two check boxes where QMessageBox has room for one,
 * so AddCheckBoxBelow rearranges that box's grid before it is shown.
 */
#include "Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

// "14:05" gives "Restore the work from 14:05?".
QString RestoreQuestion(const QString& time) {
    if (time.isEmpty())
        return QCoreApplication::translate("Dialogs", "Restore the work of the last session?");
    return QCoreApplication::translate("Dialogs", "Restore the work from %1?").arg(time);
}

namespace {
// A message box holds one check box of its own: a second goes in the row
// below it, and the buttons move down one row.
void AddCheckBoxBelow(QMessageBox& box, QCheckBox* first, QCheckBox* second) {
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    const int firstAt = layout == nullptr ? -1 : layout->indexOf(first);
    const int buttonsAt = buttons == nullptr || layout == nullptr ? -1 : layout->indexOf(buttons);
    // An index of -1 means the widget is not in the grid. The second box then takes a new last row
    // across all columns, and nothing else moves.
    if (firstAt < 0 || buttonsAt < 0) {
        if (layout != nullptr) layout->addWidget(second, layout->rowCount(), 0, 1, -1);
        return;
    }
    int row, column, rows, columns, buttonRow, buttonColumn, buttonRows, buttonColumns;
    layout->getItemPosition(firstAt, &row, &column, &rows, &columns);
    layout->getItemPosition(buttonsAt, &buttonRow, &buttonColumn, &buttonRows, &buttonColumns);
    // The buttons leave the grid first, as the second box may need their row. With the first box
    // in row 2 and the buttons in row 3, the second goes to row 3 and the buttons to max(3, 3) + 1
    // = 4.
    layout->removeWidget(buttons);
    layout->addWidget(second, row + 1, column, rows, columns);
    layout->addWidget(buttons, std::max(buttonRow, row + 1) + 1, buttonColumn, buttonRows,
                      buttonColumns);
}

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
        // Written whatever the answer, Cancel included: the caller decides whether the choice
        // counts then.
        if (dontAskAgain != nullptr) *dontAskAgain = check->isChecked();
        if (answer == QMessageBox::Save) return SaveChoice::Save;
        if (answer == QMessageBox::Discard) return SaveChoice::Discard;
        // Escape and the title bar's close button end here too, since the box has a Cancel button.
        return SaveChoice::Cancel;
    }
    SaveChoice AskToClose(QWidget* parent, const QStringList& unsaved,
                          ClosePrompt& prompt) override {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessaly"),
                        QCoreApplication::translate("Dialogs", "Save the changes before closing?"),
                        QMessageBox::SaveAll | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setInformativeText(QCoreApplication::translate("Dialogs", "Not saved: %1")
                                   .arg(unsaved.join(QStringLiteral(", "))));
        box.setDefaultButton(QMessageBox::SaveAll);
        auto* dontAsk = new QCheckBox(QCoreApplication::translate("Dialogs", "Don't ask again"));
        dontAsk->setChecked(prompt.dontAskAgain);
        auto* reopen = new QCheckBox(
            QCoreApplication::translate("Dialogs", "Reopen the last session at start"));
        reopen->setChecked(prompt.reopenAtStart);
        // Must come before AddCheckBoxBelow, which looks for this check box in the box's grid.
        box.setCheckBox(dontAsk);
        AddCheckBoxBelow(box, dontAsk, reopen);
        const int answer = box.exec();
        // Read while the box, which owns both check boxes, still exists. The order is
        // ClosePrompt's: dontAskAgain, then reopenAtStart.
        prompt = {dontAsk->isChecked(), reopen->isChecked()};
        // SaveAll becomes Save, so callers handle the same three choices as after AskToSave.
        if (answer == QMessageBox::SaveAll) return SaveChoice::Save;
        if (answer == QMessageBox::Discard) return SaveChoice::Discard;
        return SaveChoice::Cancel;
    }
    bool AskToRestore(QWidget* parent, const QString& time) override {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tessaly"), RestoreQuestion(time),
                        QMessageBox::NoButton, parent);
        box.setInformativeText(QCoreApplication::translate(
            "Dialogs", "Tessaly did not quit normally; this work was saved in no file."));
        // A button with its own text has no StandardButton value, so the answer is found by
        // comparing clickedButton() with this pointer, not from what exec() returns.
        QPushButton* restore = box.addButton(QCoreApplication::translate("Dialogs", "Restore"),
                                             QMessageBox::AcceptRole);
        // Discard has a destructive role, not a reject one, so Escape answers nothing here: the
        // user has to pick a button.
        box.addButton(QMessageBox::Discard);
        box.setDefaultButton(restore);
        box.exec();
        return box.clickedButton() == restore;
    }
    bool AskToOverwrite(QWidget* parent, const QString& what) override {
        // Cancel is the default button, so pressing Enter at once leaves the file on disk as it
        // is.
        return QMessageBox::warning(
                   parent, QStringLiteral("Tessaly"),
                   QCoreApplication::translate(
                       "Dialogs", "%1 has changed on disk since it was opened. Write over it?")
                       .arg(what),
                   QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
    }
    // Blocks until dismissed, unlike FaultBox, which lets typing go on.
    void ShowError(QWidget* parent, const QString& text) override {
        QMessageBox::warning(parent, QStringLiteral("Tessaly"), text);
    }
};
}  // namespace

QString TextFileFilter() {
    // ";;" separates the entries and the brackets hold each one's patterns: a translation must
    // keep both.
    return QCoreApplication::translate("Dialogs", "Text files (*.txt);;All files (*)");
}

// QtDialogs is local to this file, so callers get one here and hold it as a Dialogs, whose virtual
// destructor lets them delete it.
std::unique_ptr<Dialogs> MakeQtDialogs() {
    return std::make_unique<QtDialogs>();
}

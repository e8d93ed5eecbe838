// The main window: the assignment sheet on the left (Memo1 in, Memo2 out),
// the plotter on the right (Memo3 in, Image1 out). Every change of Memo1 runs
// one pass of the sheet, every change of Memo3 one redraw; a fault that
// leaves either is shown in that memo's fault box and the window goes on.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "FaultBox.h"
#include "MemoFiles.h"
#include "SheetSession.h"

class TForm1 : public QWidget {
public:
    TForm1();

    QLabel* Label1;
    TImage* Image1;
    QLabel* Label3;
    TMemo* Memo1;
    QLabel* Label2;
    TMemo* Memo2;
    TMemo* Memo3;
    TBevel* Bevel1;

    void Memo1Change();
    void Memo3Change();

    // The fault boxes of the sheet and of the plot.
    FaultBox& SheetFault() { return sheetFault_; }
    FaultBox& PlotFault() { return plotFault_; }
    MemoFiles& Files() { return files_; }

    // The input memo that file commands act on: the curves when they have the
    // focus, else the sheet.
    TMemo* FocusedInput() const;
    void CopyImage();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AddShortcuts();
    void ShowResults();
    void FollowSheet();
    void HandleExceptions(FaultBox& box, const std::function<void()>& handler,
                          const std::function<void()>& show, const std::function<QString()>& where);

    FaultBox sheetFault_;
    FaultBox plotFault_;
    MemoFiles files_;
    SheetSession sheet_;  // the last pass, so that the next starts where the lines changed
    // Memo2's document revision after its last update: a different one means
    // the user typed in it, and all of it is written again.
    int shownRevision_ = -1;
};

extern TForm1* Form1;

// The main window: the assignment sheet on the left (Memo1 in, Memo2 out),
// the plotter on the right (Memo3 in, Image1 out). Every change of Memo1 runs
// one pass of the sheet, every change of Memo3 one redraw; a fault that
// stops either is shown in that memo's fault box and the window goes on.
#pragma once

#include <QAction>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "ErrorMarks.h"
#include "Fault.h"
#include "FaultBox.h"
#include "GraphView.h"
#include "MemoFiles.h"
#include "MemoHelp.h"
#include "SessionKeeper.h"
#include "SheetSession.h"
#include "TBevel.h"
#include "TImage.h"
#include "TMemo.h"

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

    // Opens the files given on the command line (an empty path: none) once
    // the window is up; a file that cannot be read is reported, and the
    // window stays.
    void OpenAtStart(const QString& sheetFile, const QString& curvesFile);

    // Every command of the window, each one QAction with its shortcut, shared
    // by the keys and the menus.
    struct Actions {
        QAction* open;
        QAction* save;
        QAction* saveAs;
        QAction* quit;
        QAction* copyImage;      // enabled once there is a plot
        QAction* saveImage;      // likewise
        QAction* graphView;      // opens the graph view of the curves
        QAction* complete;       // Ctrl+Space: the completion list at the caret
        QAction* fix;            // Ctrl+.: the underlined error's certain fix
        QAction* reopenAtStart;  // "Reopen the last session at start", checkable
    };
    const Actions& Commands() const { return actions_; }

    // The fault boxes of the sheet and of the plot.
    FaultBox& SheetFault() { return sheetFault_; }
    FaultBox& PlotFault() { return plotFault_; }
    FaultBox& SessionNotice() { return sessionNotice_; }
    MemoFiles& Files() { return files_; }

    // The input memo that file commands act on: the curves when they have the
    // focus, else the sheet.
    TMemo* FocusedInput() const;
    void CopyImage();
    // The editor's help beside the sheet and beside the curves.
    MemoHelp* SheetHelp() const { return sheetHelp_; }
    MemoHelp* CurvesHelp() const { return curvesHelp_; }
    // Memo2's right-click menu for its line `line`: "Copy value" (as shown)
    // and "Copy exact value" (the shortest text that reads back to the same
    // 80-bit value), then the memo's own entries.
    QMenu* ResultsMenu(int line);
    // The graph view's window, once opened; it follows the curves memo.
    GraphWindow* Graph() const { return graph_; }

    // Keeps the window's session in `folder` from now on; with `offerBack`,
    // once the window is up, offers back the work of a window that did not
    // quit (a start with files to open never does).
    void KeepSession(const std::string& folder, bool offerBack);
    SessionKeeper* Session() const { return session_; }
    // An input memo's right-click menu: the memo's own entries, then the
    // files' commands, the recent files, and the session's option.
    QMenu* InputMenu(TMemo* memo);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The phases of construction, in this order.
    void CreateControls();
    void DescribeForAccessibility();
    void SetDefaults();
    void CreateActions();
    void Connect();
    void PlaceOnScreen();

    QAction* AddAction(const QString& text, QKeySequence keys, void (TForm1::*command)());
    void OpenFile();
    void SaveFile();
    void SaveFileAs();
    void Quit();
    void SaveImage();
    void OpenGraphView();
    void RewriteSheetLine(std::size_t line, const std::string& text, bool continuing);
    void OpenCompletion();
    void ApplyFix();

    void UpdateTitle();
    std::optional<Fault> RunSheetPass();
    void ShowResults();
    void FollowSheet();
    // Underlines the mark in the memo, or removes the underline.
    void ShowErrorMark(TMemo* memo, const std::optional<ErrorMark>& mark,
                       const std::vector<std::string>& lines);
    void ShowFault(FaultBox& box, const std::optional<Fault>& fault,
                   const std::vector<std::string>& lines);

    Actions actions_{};
    GraphWindow* graph_ = nullptr;
    SessionKeeper* session_ = nullptr;
    MemoHelp* sheetHelp_ = nullptr;
    MemoHelp* curvesHelp_ = nullptr;
    FaultBox sheetFault_;
    FaultBox plotFault_;
    FaultBox sessionNotice_;  // a session that is not kept or not written
    MemoFiles files_;
    SheetSession sheet_;  // the last pass, so that the next starts where the lines changed
    std::vector<std::string> curves_;  // the lines of the last redraw
    // Memo2's document revision after its last update: a different one means
    // the user typed in it, and all of it is written again.
    int shownRevision_ = -1;
};

extern TForm1* Form1;

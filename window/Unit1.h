// The main window: the assignment sheet on the left (Memo1 in, Memo2 out),
// the plotter on the right (Memo3 in, Image1 out). Every change of Memo1 runs
// one pass of the sheet, every change of Memo3 one redraw; an exception that
// leaves either is shown in a message box and the window goes on.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

#include "Controls.h"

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

    // Shows an exception's text; a message box unless replaced (the tests
    // replace it so that no modal dialog blocks them).
    static std::function<void(QWidget* parent, const QString& caption, const QString& text)>
        ShowException;

private:
    void HandleExceptions(const std::function<void()>& handler, const std::function<void()>& show);
};

extern TForm1* Form1;

// The main window: the assignment sheet on the left (Memo1 in, Memo2 out),
// the plotter on the right (Memo3 in, Image1 out). Every change of Memo1 runs
// one pass of the sheet, every change of Memo3 one redraw; an exception that
// leaves either is shown in a message box and the window goes on.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "QtTextRenderer.h"
#include "Raster.h"

// A memo: word wrap for display, no scroll bars, Enter for a new line, Tab
// to move the focus.
class TMemo : public QPlainTextEdit {
public:
    TMemo(QWidget* parent, const char* name);
    // The logical lines of the text (split at its line breaks, never where the
    // display wraps); a final line break makes no empty last line.
    std::vector<std::string> Lines() const;
};

// A divider: a lowered line along its left edge.
class TBevel : public QFrame {
public:
    TBevel(QWidget* parent, const char* name);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shows its picture at its top-left corner; it has none until the first
// redraw creates it, and keeps it from then on.
class TImage : public QWidget {
public:
    TImage(QWidget* parent, const char* name);
    Raster& Picture();
    bool HasPicture() const { return picture_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QtTextRenderer textRenderer_;
    std::unique_ptr<Raster> picture_;
};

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

// The form's font: MS Sans Serif where the system has it, else its
// sans-serif, 11 pixels high (8 points at 96 pixels per inch).
QFont FormFont();

// The window's controls: the memo, the divider and the image that shows the
// plot's raster.
#pragma once

#include <QFrame>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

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

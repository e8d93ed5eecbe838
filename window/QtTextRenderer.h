// Text rendering on the raster with Qt: the window's font, black on a white
// cell, without antialiasing so the plot keeps its three colours. Needs a
// QGuiApplication.
#pragma once

#include <QFont>
#include <QPainter>
#include <string_view>

#include "Raster.h"

// The text in black with its top-left corner at (x, y), on a white cell as
// wide and high as the text: how the plot writes its messages, at any scale
// the painter is set to.
void DrawTextCell(QPainter& painter, const QFont& font, int x, int y, std::string_view text);

class QtTextRenderer : public TextRenderer {
public:
    void Render(Raster& raster, int x, int y, std::string_view text) override;
};

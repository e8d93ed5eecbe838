// Text rendering on the raster with Qt: the window's font, black on a white
// cell, without antialiasing so the plot keeps its three colours. Needs a
// QGuiApplication.
#pragma once

#include "Raster.h"

class QtTextRenderer : public TextRenderer {
public:
    void Render(Raster& raster, int x, int y, std::string_view text) override;
};

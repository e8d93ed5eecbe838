// The in-memory 327 × 268 raster the plot is drawn on: what the window
// shows, what a PNG export writes, and what the tests look at.
#pragma once

#include <cstdint>
#include <vector>

#include "PlotCanvas.h"

class Raster;

// Draws text onto a raster; the toolkit provides the one the program uses.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    virtual void Render(Raster& raster, int x, int y, std::string_view text) = 0;
};

class Raster : public PlotCanvas {
public:
    static constexpr int Width = 327;
    static constexpr int Height = 268;

    // Without a text renderer, TextOut draws nothing.
    explicit Raster(TextRenderer* textRenderer = nullptr);

    void Rectangle(int left, int top, int right, int bottom) override;
    void SetPenColor(TColor color) override { pen_ = color; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetPixel(int x, int y, TColor color) override;
    void TextOut(int x, int y, std::string_view text) override;

    TColor Pixel(int x, int y) const;
    // Pixels row by row, each 0xFFRRGGBB: the layout of a 32-bit RGB image.
    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }

private:
    std::vector<std::uint32_t> pixels_;
    TColor pen_ = clBlack;
    int penX_ = 0;
    int penY_ = 0;
    TextRenderer* textRenderer_;
};

// The drawing operations a plot is made of. Coordinates are pixels of the
// 327 × 268 raster; whatever falls outside it is not drawn.
#pragma once

#include <cstdint>
#include <string_view>

struct TColor {
    std::uint8_t r, g, b;
    friend bool operator==(TColor, TColor) = default;
};

inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clGray{128, 128, 128};
inline constexpr TColor clWhite{255, 255, 255};

class PlotCanvas {
public:
    virtual ~PlotCanvas() = default;

    // Outline in the pen colour on columns left and right-1 and rows top and
    // bottom-1; the pixels inside it white.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // The pen colour of Rectangle and LineTo; it stays until set again.
    virtual void SetPenColor(TColor color) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A one-pixel line from the current position towards (x, y), that end
    // point itself not drawn; (x, y) becomes the current position.
    virtual void LineTo(int x, int y) = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;
    // The text in black with its top-left corner at (x, y), on a white cell.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
};

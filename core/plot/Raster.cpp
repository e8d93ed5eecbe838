/*
 * Keeps the picture as one row-major vector of packed pixels, white at first, and clips drawing to
 * it. SetPixel drops points outside the raster, and LineTo draws through it, so lines may run past
 * the edges. Rectangle clips its own ranges and writes rows directly. The pen colour and position
 * persist between calls.
 */
#include "Raster.h"

#include <algorithm>
#include <cstdlib>

namespace {
std::uint32_t Pack(TColor c) {
    return 0xFF000000U | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}
}  // namespace

Raster::Raster(TextRenderer* textRenderer)
    : pixels_(static_cast<std::size_t>(Width) * Height, Pack(clWhite)),
      textRenderer_(textRenderer) {}

void Raster::SetPixel(int x, int y, TColor color) {
    if (x < 0 || x >= Width || y < 0 || y >= Height) return;
    pixels_[static_cast<std::size_t>(y) * Width + x] = Pack(color);
}

TColor Raster::Pixel(int x, int y) const {
    const std::uint32_t p = pixels_.at(static_cast<std::size_t>(y) * Width + x);
    return TColor{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                  static_cast<std::uint8_t>(p)};
}

// Row by row: an edge row in the pen colour, any other row white with the
// pen at the two edge columns (where they are on the raster).
void Raster::Rectangle(int left, int top, int right, int bottom) {
    const int x0 = std::max(left, 0), x1 = std::min(right, Width);
    const int y0 = std::max(top, 0), y1 = std::min(bottom, Height);
    // An empty width must stop here, since std::fill needs x0 <= x1; an empty height just skips
    // the loop.
    if (x0 >= x1) return;
    const std::uint32_t pen = Pack(pen_), white = Pack(clWhite);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* const row = pixels_.data() + static_cast<std::size_t>(y) * Width;
        // Compared with the unclipped top and bottom: with top = -3, row 0 stays white inside.
        const bool edgeRow = y == top || y == bottom - 1;
        std::fill(row + x0, row + x1, edgeRow ? pen : white);
        if (left >= x0 && left < x1) row[left] = pen;
        if (right - 1 >= x0 && right - 1 < x1) row[right - 1] = pen;
    }
}

void Raster::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

// Bresenham's line, every pixel but the end point.
void Raster::LineTo(int x, int y) {
    // Widened before subtracting, so distant int coordinates cannot overflow.
    const long long dx = std::llabs(static_cast<long long>(x) - penX_);
    const long long dy = -std::llabs(static_cast<long long>(y) - penY_);
    const int sx = penX_ < x ? 1 : -1, sy = penY_ < y ? 1 : -1;
    long long err = dx + dy;
    int cx = penX_, cy = penY_;
    // From (0, 0) to (3, 1), err starts at 2 and the pixels are (0, 0), (1, 0), (2, 1).
    while (cx != x || cy != y) {
        SetPixel(cx, cy, pen_);
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
    MoveTo(x, y);
}

void Raster::TextOut(int x, int y, std::string_view text) {
    if (textRenderer_ != nullptr) textRenderer_->Render(*this, x, y, text);
}

#pragma once
// A retained raster picture and a pen-and-brush canvas over it, pixel-exact
// and deterministic. Colours are 0x00BBGGRR (red in the low byte).

#include <cstdint>
#include <vector>

namespace core {

using Colour = std::uint32_t;
constexpr Colour clBlack = 0x000000;
constexpr Colour clWhite = 0xFFFFFF;
constexpr Colour clRed = 0x0000FF;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
    Rect united(const Rect& other) const;
};

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Colour fill = clWhite);
    int width() const { return width_; }
    int height() const { return height_; }
    // New size; the overlapping top-left part is kept, new pixels are white.
    void setSize(int width, int height);
    Colour pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
    void setPixel(int x, int y, Colour c) { pixels_[std::size_t(y) * width_ + x] = c; }
    Colour* row(int y) { return pixels_.data() + std::size_t(y) * width_; }
    const Colour* row(int y) const { return pixels_.data() + std::size_t(y) * width_; }
    const Colour* data() const { return pixels_.data(); }
    Colour* data() { return pixels_.data(); }
    void fill(Colour c);
    bool operator==(const Bitmap& o) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Colour> pixels_;
};

enum class PenMode {
    Copy,   // the colour replaces the pixel
    White,  // the pixel becomes white
    Mask,   // colour AND pixel
    NotXor, // NOT (colour XOR pixel): drawing twice restores the pixel
};
enum class PenStyle { Solid, Dot };
enum class BrushStyle { Solid, Clear };

// The pen mode applies to the pen and to the brush, as raster mixes do.
class Canvas {
public:
    explicit Canvas(Bitmap& bitmap) : bmp_(&bitmap) {}

    Colour penColour = clBlack;
    PenMode penMode = PenMode::Copy;
    PenStyle penStyle = PenStyle::Solid;
    Colour brushColour = clWhite;
    BrushStyle brushStyle = BrushStyle::Solid;

    int penX() const { return penX_; }
    int penY() const { return penY_; }
    void moveTo(int x, int y);
    // Draws from the pen position to (x, y) without painting (x, y) itself
    // (so connected segments paint each joint once); the pen ends at (x, y).
    void lineTo(int x, int y);
    // The ellipse inscribed in the rectangle with corners (x1, y1) and
    // (x2, y2), given in any order; the right and bottom edges are excluded.
    // Outline with the pen, inside with the brush. An empty rectangle draws
    // nothing.
    void ellipse(int x1, int y1, int x2, int y2);
    // Outline with the pen (each pixel once, so a not-XOR frame drawn twice
    // vanishes) and, unless the brush is clear, inside with the brush.
    // Corners in any order; right and bottom edges excluded.
    void rectangle(int x1, int y1, int x2, int y2);

    // The union of everything changed since the last call, then empty.
    Rect takeChanged();
    Bitmap& bitmap() { return *bmp_; }

private:
    void penPixel(int x, int y);
    void brushPixel(int x, int y);
    void mix(int x, int y, Colour c);
    void touch(int x, int y);

    Bitmap* bmp_;
    int penX_ = 0, penY_ = 0;
    Rect changed_;
    int dotPhase_ = 0;
};

} // namespace core

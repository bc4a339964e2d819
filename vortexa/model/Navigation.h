#pragma once
// View arithmetic of the explorer: default views, zoom, rubber-band
// selection, the aspect-locked selection frame and the rescale after a
// resize. No window, no Qt.
//
// Everything is computed in extended precision (long double) from the
// operands as given; results land in doubles, and the values the program
// keeps in the 6-byte form (aspect ratio, size constant, and a few
// intermediates named below) are shortened through core::Real48, which may
// throw core::FloatError on overflow.

#include "Render.h"

namespace vortexa {

// A selection frame in image pixels: (sx, sy) top-left, (ex, ey) bottom-right.
struct Frame {
    int sx = 0, sy = 0, ex = 0, ey = 0;
};

struct Corner {
    int x = 0, y = 0;
    bool operator==(const Corner&) const = default;
};

// width / height in the 6-byte form.
double aspectRatioOf(int width, int height);

// A new window's Julia constant and iteration limit.
inline constexpr double DefaultJuliaRe = 0, DefaultJuliaIm = -0.76;
inline constexpr int DefaultIterations = 30;

// -2.5 .. 2.3 across, centred on the real axis, as high as the aspect
// ratio demands.
PlaneView defaultPlaneView(double aspectRatio);
// The origin in the middle of the image, 0.365 times the smaller side per
// unit (6-byte form).
NewtonView defaultNewtonView(int imageWidth, int imageHeight);

// A frame is applied only when it is at least 2 pixels wide and high.
bool frameApplies(const Frame& frame);

// The plane rectangle that the frame covers in the old view.
PlaneView selectPlane(const PlaneView& view, const Frame& frame, int imageWidth, int imageHeight);
// Scales the Newton view so that the frame's width fills the image: the
// factor k = width / (ex - sx) is held in the 6-byte form.
NewtonView selectNewton(const NewtonView& view, const Frame& frame, int imageWidth);

// The middle half of the image in each direction.
Frame zoomInFrame(int imageWidth, int imageHeight);
// A virtual frame twice the image's size around its middle (Newton zoom out).
Frame zoomOutFrame(int imageWidth, int imageHeight);
// Doubles the x range about its middle (new bounds in the 6-byte form) and
// derives the y range from it and the aspect ratio.
PlaneView zoomOutPlane(const PlaneView& view, double aspectRatio);

// The selection frame's second corner for the mouse at `mouse` while
// dragging from `start`: it grows only right and down, keeps the aspect
// ratio (unless flat), and stays inside the image (a corner may equal the
// width or height).
Corner dragCorner(Corner start, Corner mouse, double aspectRatio, int imageWidth, int imageHeight);

// The Newton view after the image changed from the reference size to the
// new size: centre scaled per axis, size constant by the ratio of the side
// that is now the smaller one (ratios and size constant in the 6-byte form).
NewtonView rescaleNewton(const NewtonView& view, int imageWidth, int imageHeight,
                         int referenceWidth, int referenceHeight);

} // namespace vortexa

namespace vortexa {

// The view of frame `frame` (0 .. frames - 1, frames >= 2) of a zoom movie
// from `start` to `end`: frame 0 is start and the last frame end, exactly.
// The view's width (and height) changes geometrically, by the same factor
// from frame to frame, and the point that both views show at the same place
// on the screen stays there all the way (see zoomWeight in Navigation.cpp).
// Plane views zoom each axis by its own factor; a Newton view's size
// constant (pixels per unit) changes geometrically and its origin follows.
PlaneView zoomFrameView(const PlaneView& start, const PlaneView& end, int frame, int frames);
NewtonView zoomFrameView(const NewtonView& start, const NewtonView& end, int frame, int frames);

} // namespace vortexa

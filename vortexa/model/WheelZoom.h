#pragma once
// Zoom with the mouse wheel about the pixel under the cursor: the point that
// pixel shows stays under it. No window, no Qt.
//
// A step zooms by the factor of the menu zoom: in, by the image's size over
// the middle-half frame of the zoom-in (per axis; 2 when the size is a
// multiple of 4); out, by 2 (the zoom-out doubles the x range; the wheel
// doubles the y range too rather than deriving it from the aspect ratio, so
// that the cursor's point stays). Newton views use the menu's factors k, held
// in the 6-byte form as the menu holds them. Computed in extended precision,
// results in doubles (the size constant in the 6-byte form).

#include "Render.h"

namespace vortexa {

// One notch of an ordinary wheel, in eighths of a degree.
inline constexpr int WheelNotch = 120;

// Gathers a wheel's angle deltas into whole notches: high-resolution wheels
// report fractions of a notch.
class WheelNotches {
public:
    // Adds a delta (positive: the wheel turned away from the user) and
    // returns the whole notches it completes; the rest waits for the next.
    int add(int angleDelta);

private:
    int remainder_ = 0;
};

// The view after `steps` wheel steps (positive zoom in, negative out) about
// pixel (px, py) of an image of the given size.
PlaneView wheelZoomPlane(const PlaneView& view, int steps, int px, int py, int imageWidth,
                         int imageHeight);
NewtonView wheelZoomNewton(const NewtonView& view, int steps, int px, int py, int imageWidth,
                           int imageHeight);

} // namespace vortexa

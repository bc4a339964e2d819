#pragma once
// Zoom, rubber-band selection and wheel zoom on a deep view, with the same
// geometry as the double arithmetic of Navigation.h and WheelZoom.h but
// computed exactly (MPFR), so that a view keeps every digit it needs however
// deep the user goes. The window calls these once its view is deep; no Qt.
//
// A deep view has square pixels: its height is width * H / W for a W x H
// picture, so every function takes the picture's size. The new centre is
// written with enough digits to place every pixel of a picture up to 2^16
// pixels wide (as precisionBits counts), the width with 30.

#include "DeepView.h"
#include "Navigation.h"

namespace vortexa::deep {

// The view the frame (in pixels of the W x H picture) covers: its centre
// and its width (ex - sx) * w / W. Zoom in is the frame zoomInFrame gives.
DeepView deepSelect(const DeepView& view, const Frame& frame, int pictureWidth, int pictureHeight);

// Twice the width about the same centre (the menu's zoom out).
DeepView deepZoomOut(const DeepView& view);

// `steps` wheel steps about pixel (px, py): in by the zoom-in frame's factor
// per step, out by 2; the point under the pixel stays.
DeepView deepWheelZoom(const DeepView& view, int steps, int px, int py, int pictureWidth,
                       int pictureHeight);

// The exact centre and width of a plane rectangle given in doubles (the
// Julia constant and limit are left as in `base`).
DeepView deepViewOfPlane(const DeepView& base, const PlaneView& plane);

// The view's rectangle rounded to doubles, for the window's fields.
PlaneView roundedPlane(const DeepView& view, int pictureWidth, int pictureHeight);

} // namespace vortexa::deep

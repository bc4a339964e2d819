/*
 * Zooms a view about a cursor pixel, once per wheel step, after WheelNotches has made whole steps
 * of raw deltas. A plane view is rebuilt around the point under the cursor from its scaled width
 * and height. A Newton view instead has its origin's pixel position and its size constant scaled.
 */
#include "WheelZoom.h"

#include "Navigation.h"
#include "Real48.h"

#include <cstdlib>

namespace vortexa {

namespace {

using Ext = long double;

constexpr Ext ZoomOutFactor = 2;

} // namespace

int WheelNotches::add(int angleDelta) {
    remainder_ += angleDelta;
    const int notches = remainder_ / WheelNotch; // toward zero: a part notch waits
    // Deltas of 100 and 50 give 0 notches, then 1, with 30 left waiting.
    remainder_ -= notches * WheelNotch;
    return notches;
}

PlaneView wheelZoomPlane(const PlaneView& view, int steps, int px, int py, int imageWidth,
                         int imageHeight) {
    const Ext fx = Ext(px) / imageWidth;
    const Ext fy = Ext(py) / imageHeight;
    Ext width = Ext(view.XTo) - view.XFrom;
    Ext height = Ext(view.YTo) - view.YFrom;
    const Ext x = view.XFrom + width * fx;
    const Ext y = view.YTo - height * fy;
    const Frame in = zoomInFrame(imageWidth, imageHeight);
    const Ext kx = steps > 0 ? Ext(imageWidth) / (in.ex - in.sx) : 1 / ZoomOutFactor;
    const Ext ky = steps > 0 ? Ext(imageHeight) / (in.ey - in.sy) : 1 / ZoomOutFactor;
    for (int i = std::abs(steps); i > 0; --i) {
        width /= kx;
        height /= ky;
    }
    PlaneView v;
    // The cursor keeps its share of each side: at fx = 0.25, a width halved from 4 to 2 leaves 0.5
    // left of x and 1.5 right of it.
    v.XFrom = double(x - width * fx);
    v.XTo = double(x + width * (1 - fx));
    v.YTo = double(y + height * fy);
    v.YFrom = double(y - height * (1 - fy));
    return v;
}

NewtonView wheelZoomNewton(const NewtonView& view, int steps, int px, int py, int imageWidth,
                           int imageHeight) {
    const Frame frame =
        steps > 0 ? zoomInFrame(imageWidth, imageHeight) : zoomOutFrame(imageWidth, imageHeight);
    const core::Real48 k = Ext(imageWidth) / (frame.ex - frame.sx);
    Ext centreX = view.CentreX;
    Ext centreY = view.CentreY;
    Ext size = view.SizeConstant;
    // The origin moves away from (or towards) the cursor by the factor.
    for (int i = std::abs(steps); i > 0; --i) {
        // With k = 2, a cursor at 100 and a centre at 300 give 500.
        centreX = px + k * (centreX - px);
        centreY = py + k * (centreY - py);
        size *= k;
    }
    NewtonView v;
    v.CentreX = double(centreX);
    v.CentreY = double(centreY);
    v.SizeConstant = core::storeReal48(size);
    return v;
}

} // namespace vortexa

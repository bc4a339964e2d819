#include "Navigation.h"

#include "Real48.h"
#include "Rounding.h"

#include <cmath>

namespace vortexa {

namespace {

using Ext = long double;

constexpr Ext DefaultXFrom = -2.5L;
constexpr Ext DefaultXTo = 2.3L;
constexpr Ext DefaultWidth = 4.8L;
constexpr Ext SizeFactor = 0.365L;
constexpr Ext Quarter = 0.25L;

} // namespace

double aspectRatioOf(int width, int height) {
    return core::storeReal48(Ext(width) / height);
}

PlaneView defaultPlaneView(double aspectRatio) {
    PlaneView v;
    v.XFrom = double(DefaultXFrom);
    v.YFrom = double(-DefaultWidth / (Ext(aspectRatio) * 2));
    v.XTo = double(DefaultXTo);
    v.YTo = -v.YFrom;
    return v;
}

NewtonView defaultNewtonView(int imageWidth, int imageHeight) {
    NewtonView v;
    const int smaller = imageHeight <= imageWidth ? imageHeight : imageWidth;
    v.SizeConstant = core::storeReal48(SizeFactor * smaller);
    v.CentreX = double(Ext(imageWidth) * 0.5L);
    v.CentreY = double(Ext(imageHeight) * 0.5L);
    return v;
}

bool frameApplies(const Frame& f) {
    return f.ex - f.sx > 1 && f.ey - f.sy > 1;
}

PlaneView selectPlane(const PlaneView& view, const Frame& f, int imageWidth, int imageHeight) {
    const Ext xFrom = view.XFrom, xTo = view.XTo, yFrom = view.YFrom, yTo = view.YTo;
    PlaneView v;
    v.XFrom = double(xFrom + (xTo - xFrom) * f.sx / imageWidth);
    v.XTo = double(xFrom + (xTo - xFrom) * f.ex / imageWidth);
    v.YFrom = double(yTo - (yTo - yFrom) * f.ey / imageHeight);
    v.YTo = double(yTo - (yTo - yFrom) * f.sy / imageHeight);
    return v;
}

NewtonView selectNewton(const NewtonView& view, const Frame& f, int imageWidth) {
    const core::Real48 k = Ext(imageWidth) / (f.ex - f.sx);
    NewtonView v;
    v.CentreX = double(k * (Ext(view.CentreX) - f.sx));
    v.CentreY = double(k * (Ext(view.CentreY) - f.sy));
    v.SizeConstant = core::storeReal48(Ext(view.SizeConstant) * k);
    return v;
}

Frame zoomInFrame(int imageWidth, int imageHeight) {
    Frame f;
    f.sx = core::roundHalfEven(imageWidth * Quarter);
    f.sy = core::roundHalfEven(imageHeight * Quarter);
    f.ex = core::roundHalfEven(imageWidth * Quarter * 3);
    f.ey = core::roundHalfEven(imageHeight * Quarter * 3);
    return f;
}

Frame zoomOutFrame(int imageWidth, int imageHeight) {
    Frame f;
    f.sx = -2 * core::roundHalfEven(imageWidth * Quarter);
    f.sy = -2 * core::roundHalfEven(imageHeight * Quarter);
    f.ex = core::roundHalfEven(imageWidth * Quarter * 6);
    f.ey = core::roundHalfEven(imageHeight * Quarter * 6);
    return f;
}

PlaneView zoomOutPlane(const PlaneView& view, double aspectRatio) {
    const Ext xFrom = view.XFrom, xTo = view.XTo, yFrom = view.YFrom, yTo = view.YTo;
    const Ext cx = (xTo + xFrom) * 0.5L;
    const Ext w = xTo - xFrom;
    const Ext cy = (yTo + yFrom) * 0.5L;
    const core::Real48 a = cx - w;
    const core::Real48 b = cx + w;
    const Ext h = (Ext(b) - Ext(a)) / (Ext(aspectRatio) * 2);
    PlaneView v;
    v.XFrom = a.value();
    v.XTo = b.value();
    v.YFrom = double(cy - h);
    v.YTo = double(cy + h);
    return v;
}

Corner dragCorner(Corner start, Corner mouse, double aspectRatio, int imageWidth, int imageHeight) {
    const Ext a = aspectRatio;
    int x = mouse.x < start.x ? start.x : mouse.x;
    int y = mouse.y < start.y ? start.y : mouse.y;
    if (y != start.y) {
        const int dx = x - start.x;
        const int dy = y - start.y;
        const Ext proportion = Ext(dx) / dy;
        if (proportion > a)
            y = core::roundHalfEven(start.y + dx / a);
        else if (proportion < a)
            x = core::roundHalfEven(start.x + a * dy);
    }
    if (y > imageHeight) {
        y = imageHeight;
        x = core::roundHalfEven(start.x + a * (imageHeight - start.y));
    }
    if (x > imageWidth) {
        x = imageWidth;
        y = core::roundHalfEven(start.y + (imageWidth - start.x) / a);
    }
    return {x, y};
}

NewtonView rescaleNewton(const NewtonView& view, int imageWidth, int imageHeight,
                         int referenceWidth, int referenceHeight) {
    const core::Real48 rx = Ext(imageWidth) / referenceWidth;
    const core::Real48 ry = Ext(imageHeight) / referenceHeight;
    NewtonView v;
    v.CentreX = double(rx * Ext(view.CentreX));
    v.CentreY = double(ry * Ext(view.CentreY));
    const Ext ratio = imageHeight <= imageWidth ? Ext(ry) : Ext(rx);
    v.SizeConstant = core::storeReal48(Ext(view.SizeConstant) * ratio);
    return v;
}

} // namespace vortexa

namespace vortexa {

namespace {

// Zooming "towards a point" with the width w(t) = w0 * r^t, r = w1 / w0, keeps
// one plane point p at one screen place: every screen place then shows
//   x(t) = p + (x0 - p) * r^t,   where x1 = p + (x0 - p) * r, so that
//   p = (x1 - r * x0) / (1 - r)  and  x(t) = (1 - k) * x0 + k * x1,
//   k = (1 - r^t) / (1 - r) = expm1(t ln r) / expm1(ln r).
// Any edge or centre thus moves by the weight k, the width comes out as
// w0 * r^t, and both ends are reached for t = 0 and 1 without p itself (which
// runs off to infinity as r nears 1, where k tends to t: a plain pan). A
// ratio that is no positive number (an empty or flipped view) pans too.
Ext zoomWeight(Ext ratio, Ext t) {
    const Ext l = std::log(ratio);
    if (!(ratio > 0) || !std::isfinite(l) || l == 0)
        return t;
    return std::expm1(t * l) / std::expm1(l);
}

Ext between(Ext from, Ext to, Ext k) {
    return from + (to - from) * k;
}

} // namespace

PlaneView zoomFrameView(const PlaneView& start, const PlaneView& end, int frame, int frames) {
    if (frame <= 0)
        return start;
    if (frame >= frames - 1)
        return end;
    const Ext t = Ext(frame) / (frames - 1);
    const Ext kx = zoomWeight((Ext(end.XTo) - end.XFrom) / (Ext(start.XTo) - start.XFrom), t);
    const Ext ky = zoomWeight((Ext(end.YTo) - end.YFrom) / (Ext(start.YTo) - start.YFrom), t);
    return {double(between(start.XFrom, end.XFrom, kx)),
            double(between(start.YFrom, end.YFrom, ky)), double(between(start.XTo, end.XTo, kx)),
            double(between(start.YTo, end.YTo, ky))};
}

// The screen's left and top edges sit at x = -CentreX / s and y = CentreY / s
// (s the size constant): they move by the weight of the width ratio s0 / s1.
NewtonView zoomFrameView(const NewtonView& start, const NewtonView& end, int frame, int frames) {
    if (frame <= 0)
        return start;
    if (frame >= frames - 1)
        return end;
    const Ext t = Ext(frame) / (frames - 1);
    const Ext s0 = start.SizeConstant, s1 = end.SizeConstant;
    const Ext k = zoomWeight(s0 / s1, t);
    const Ext s = s0 > 0 && s1 > 0 ? s0 * std::exp(t * std::log(s1 / s0)) : between(s0, s1, t);
    const Ext left = between(-start.CentreX / s0, -end.CentreX / s1, k);
    const Ext top = between(start.CentreY / s0, end.CentreY / s1, k);
    return {double(-left * s), double(top * s), double(s)};
}

} // namespace vortexa

#include "Navigation.h"

#include "Real48.h"
#include "Rounding.h"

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

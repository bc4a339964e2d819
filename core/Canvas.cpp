#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace core {

Rect Rect::united(const Rect& o) const {
    if (empty())
        return o;
    if (o.empty())
        return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

Bitmap::Bitmap(int width, int height, Colour fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), fill) {}

void Bitmap::setSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_)
        return;
    std::vector<Colour> next(std::size_t(width) * std::size_t(height), clWhite);
    const int w = std::min(width, width_), h = std::min(height, height_);
    for (int y = 0; y < h; ++y)
        std::copy_n(row(y), w, next.data() + std::size_t(y) * width);
    pixels_.swap(next);
    width_ = width;
    height_ = height;
}

void Bitmap::fill(Colour c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void Canvas::touch(int x, int y) {
    changed_ = changed_.united({x, y, x + 1, y + 1});
}

void Canvas::mix(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= bmp_->width() || y >= bmp_->height())
        return;
    Colour& p = bmp_->row(y)[x];
    switch (penMode) {
    case PenMode::Copy:
        p = c & 0xFFFFFF;
        break;
    case PenMode::White:
        p = clWhite;
        break;
    case PenMode::Mask:
        p = p & c & 0xFFFFFF;
        break;
    case PenMode::NotXor:
        p = ~(c ^ p) & 0xFFFFFF;
        break;
    }
    touch(x, y);
}

void Canvas::penPixel(int x, int y) {
    // A dotted pen paints every other pixel along the figure; the gaps leave
    // the picture untouched.
    if (penStyle == PenStyle::Dot && (dotPhase_++ & 1))
        return;
    mix(x, y, penColour);
}

void Canvas::brushPixel(int x, int y) {
    mix(x, y, brushColour);
}

void Canvas::moveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Canvas::lineTo(int x1, int y1) {
    const int x0 = penX_, y0 = penY_;
    penX_ = x1;
    penY_ = y1;
    dotPhase_ = 0;
    const long long dx = std::llabs((long long)x1 - x0), dy = std::llabs((long long)y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const long long steps = std::max(dx, dy); // the end pixel is not painted
    if (steps == 0)
        return;
    // Pixel i of the line lies at i steps along the major axis and at the
    // rounded position along the minor one; computing it in closed form lets
    // the loop visit only the steps that can fall inside the bitmap.
    const bool xMajor = dx >= dy;
    const long long major0 = xMajor ? x0 : y0;
    const int smajor = xMajor ? sx : sy;
    const long long limit = xMajor ? bmp_->width() : bmp_->height();
    long long first = 0, last = steps - 1;
    if (penStyle == PenStyle::Solid) {
        // Steps i with 0 <= major0 + smajor * i < limit.
        long long lo = smajor > 0 ? -major0 : major0 - (limit - 1);
        long long hi = smajor > 0 ? limit - 1 - major0 : major0;
        first = std::max(first, lo);
        last = std::min(last, hi);
    }
    const long long minorD = xMajor ? dy : dx;
    for (long long i = first; i <= last; ++i) {
        const long long m = (2 * i * minorD + steps) / (2 * steps);
        const long long px = xMajor ? x0 + sx * i : x0 + sx * m;
        const long long py = xMajor ? y0 + sy * m : y0 + sy * i;
        if (penStyle == PenStyle::Dot && (dotPhase_++ & 1))
            continue;
        if (px >= 0 && py >= 0 && px < bmp_->width() && py < bmp_->height())
            mix(int(px), int(py), penColour);
    }
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    int l = std::min(x1, x2), r = std::max(x1, x2) - 1;
    int t = std::min(y1, y2), b = std::max(y1, y2) - 1;
    r = std::max(r, l); // a degenerate rectangle still shows its outline
    b = std::max(b, t);
    dotPhase_ = 0;
    const int W = bmp_->width(), H = bmp_->height();
    if (brushStyle == BrushStyle::Solid) {
        for (int y = std::max(t + 1, 0); y < std::min(b, H); ++y)
            for (int x = std::max(l + 1, 0); x < std::min(r, W); ++x)
                brushPixel(x, y);
    }
    if (penStyle == PenStyle::Solid) {
        // Outside the bitmap nothing changes, so only the visible part runs.
        const int cl = std::max(l, -1), cr = std::min(r, W);
        const int ct = std::max(t, -1), cb = std::min(b, H);
        for (int x = cl; x <= cr; ++x)
            mix(x, t, penColour);
        if (b != t)
            for (int x = cl; x <= cr; ++x)
                mix(x, b, penColour);
        for (int y = ct; y <= cb; ++y) {
            if (y == t || y == b)
                continue;
            mix(l, y, penColour);
            if (r != l)
                mix(r, y, penColour);
        }
        return;
    }
    // Dotted: one walk round the frame, each pixel once, so the pattern runs
    // on from edge to edge.
    for (int x = l; x <= r; ++x)
        penPixel(x, t);
    for (int y = t + 1; y <= b; ++y)
        penPixel(r, y);
    if (b != t)
        for (int x = r - 1; x >= l; --x)
            penPixel(x, b);
    if (r != l)
        for (int y = b - 1; y > t; --y)
            penPixel(l, y);
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
    const long long l = std::min(x1, x2), t = std::min(y1, y2);
    long long w = std::llabs((long long)x2 - x1), h = std::llabs((long long)y2 - y1);
    // A flat box still shows its outline, as a line.
    w = std::max(w, 1LL);
    h = std::max(h, 1LL);
    dotPhase_ = 0;
    const double a = w / 2.0, bb = h / 2.0;
    const double cx = l + a, cy = t + bb;
    // Pixels whose centre lies inside the ellipse, row by row: [lo, hi].
    auto span = [&](long long y, long long& lo, long long& hi) {
        if (y < t || y >= t + h)
            return false;
        const double dy = (y + 0.5 - cy) / bb;
        const double rem = 1.0 - dy * dy;
        if (rem < 0)
            return false;
        const double half = a * std::sqrt(rem);
        lo = (long long)std::ceil(cx - half - 0.5);
        hi = (long long)std::floor(cx + half - 0.5);
        return lo <= hi;
    };
    const long long W = bmp_->width(), H = bmp_->height();
    for (long long y = std::max(t, 0LL); y < std::min(t + h, H); ++y) {
        long long lo, hi;
        if (!span(y, lo, hi))
            continue;
        long long ulo = 0, uhi = -1, dlo = 0, dhi = -1;
        const bool up = span(y - 1, ulo, uhi);
        const bool down = span(y + 1, dlo, dhi);
        for (long long x = std::max(lo, 0LL); x <= std::min(hi, W - 1); ++x) {
            const bool edge =
                x == lo || x == hi || !up || x < ulo || x > uhi || !down || x < dlo || x > dhi;
            if (edge)
                penPixel(int(x), int(y));
            else if (brushStyle == BrushStyle::Solid)
                brushPixel(int(x), int(y));
        }
    }
}

Rect Canvas::takeChanged() {
    const Rect r = changed_;
    changed_ = {};
    return r;
}

} // namespace core

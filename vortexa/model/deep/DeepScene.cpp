#include "DeepScene.h"

#include "BilinearTables.h"
#include "ReferenceOrbit.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vortexa::deep {

namespace {

// Bits of the reference orbit beyond precisionBits. Found, not derived: at
// the deepest benchmark location (4e-1086, an orbit passing 2^-1553 from 0)
// a reference 30 bits beyond precisionBits paints the picture's centre black
// where it escapes at 538,502, and plain MPFR iteration itself settles only
// 97 bits beyond; two more limbs cover both.
constexpr long ReferenceExtraBits = 128;

// An explored view's orbit carries this many bits beyond its view's at the
// least, rounded up to whole 64-bit limbs (which MPFR takes as long as
// fewer bits): a wheel notch halves the width, one bit, so 32 or more
// notches inwards keep the orbit.
constexpr long ExploreMarginBits = 32;

// The reach of a reused orbit: its point within this many of the new view's
// radii (half diagonals) of the centre, as for a fresh scene's periodic
// point (ReferenceOrbit.h).
constexpr double ReachInRadii = 4;

// Tables built for |dc| more than this many times the view's need shorter
// skips than the view could take; they are built again for it.
constexpr double StaleTables = 4;

Wide sum(const Wide& a, const Wide& b) {
    return magnitude(add(wideComplex(a.m, 0, a.e), wideComplex(b.m, 0, b.e)));
}

} // namespace

DeepScene::DeepScene(const DeepView& view, int pictureWidth, int pictureHeight,
                     long minimumPrecision, const std::atomic<bool>* cancel)
    : DeepScene(view, pictureWidth, pictureHeight, nullptr, Reuse::SameCentre, minimumPrecision,
                cancel) {}

DeepScene::DeepScene(const DeepView& view, int pictureWidth, int pictureHeight,
                     const DeepScene& earlier, const std::atomic<bool>* cancel)
    : DeepScene(view, pictureWidth, pictureHeight, &earlier, Reuse::SameCentre, 0, cancel) {}

DeepScene::DeepScene(const DeepView& view, int pictureWidth, int pictureHeight,
                     const DeepScene* earlier, Reuse reuse, long minimumPrecision,
                     const std::atomic<bool>* cancel)
    : view_(view), width_(pictureWidth), height_(pictureHeight) {
    prepare(earlier, reuse, minimumPrecision, cancel);
}

DeepScene DeepScene::explored(const DeepView& view, int pictureWidth, int pictureHeight,
                              const DeepScene* earlier, const std::atomic<bool>* cancel) {
    checkDeepView(view);
    const long bits = precisionBits(view) + ReferenceExtraBits + ExploreMarginBits;
    const long margin = (bits + 63) / 64 * 64 - ReferenceExtraBits;
    return DeepScene(view, pictureWidth, pictureHeight, earlier, Reuse::Nearby, margin, cancel);
}

DeepScene::~DeepScene() = default;
DeepScene::DeepScene(const DeepScene&) = default;
DeepScene& DeepScene::operator=(const DeepScene&) = default;

void DeepScene::prepare(const DeepScene* earlier, Reuse reuse, long minimumPrecision,
                        const std::atomic<bool>* cancel) {
    checkDeepView(view_);
    if (width_ < 1 || height_ < 1 || width_ > MaxDeepSide || height_ > MaxDeepSide)
        throw DeepViewError("size: must be 1.." + std::to_string(MaxDeepSide) + " pixels each way");
    precision_ = precisionBits(view_) + ReferenceExtraBits;
    const std::uint32_t counted = lastCountedIndex(view_.limit);
    const std::uint32_t length = std::min(counted, MaxReferenceLength);
    // Half the picture's diagonal, with a margin for the rounded offsets.
    const Wide w = wideFromText(normalizedNumber(view_.width, "width"));
    const double aspect = double(height_) / width_;
    const Wide dcMax = mul(w, wide(0.5 * std::sqrt(1 + aspect * aspect) * 1.01, 0));

    auto serves = [&](const DeepOrbit& o) {
        return o.precision >= precision_ && (o.ended || o.madeFor >= length) &&
               !less(o.dcMax, dcMax);
    };
    if (earlier && reuse == Reuse::Nearby && reuseNearby(*earlier, dcMax, length, cancel))
        return;
    if (earlier && reuse == Reuse::SameCentre && earlier->main_ &&
        earlier->view_.set == view_.set && earlier->view_.re == view_.re &&
        earlier->view_.im == view_.im &&
        (view_.set == SetKind::Mandelbrot ||
         (earlier->view_.juliaRe == view_.juliaRe && earlier->view_.juliaIm == view_.juliaIm)) &&
        serves(*earlier->main_) && serves(*earlier->rebase_)) {
        main_ = earlier->main_;
        rebase_ = earlier->rebase_;
        shift_ = earlier->shift_;
        seconds_ = 0;
        reused_ = true;
        return;
    }

    const auto start = std::chrono::steady_clock::now();
    precision_ = std::max(precision_, minimumPrecision + ReferenceExtraBits);
    const std::string re = normalizedNumber(view_.re, "re");
    const std::string im = normalizedNumber(view_.im, "im");
    auto finish = [&](std::shared_ptr<DeepOrbit> o) {
        o->madeFor = length;
        buildTables(*o, dcMax);
        return std::shared_ptr<const DeepOrbit>(std::move(o));
    };
    if (view_.set == SetKind::Mandelbrot) {
        main_ = finish(mandelbrotOrbit(re, im, precision_, length, dcMax, cancel));
        rebase_ = main_;
    } else {
        const std::string jr = normalizedNumber(view_.juliaRe, "julia-re");
        const std::string ji = normalizedNumber(view_.juliaIm, "julia-im");
        auto centre = iterateOrbit(re, im, jr, ji, precision_, length, cancel);
        // A Julia centre orbit starting closer to 0 than kept in doubles is
        // left at once for the orbit of 0.
        if (centre->z[0] == 0 && centre->z[1] == 0 &&
            (centre->tinyAt.empty() || centre->tinyAt.front() != 0)) {
            const bool exactZero = re.find_first_of("123456789") == std::string::npos &&
                                   im.find_first_of("123456789") == std::string::npos;
            if (!exactZero) {
                centre->tinyAt.insert(centre->tinyAt.begin(), 0);
                const MpfrNumber a(precision_, re), b(precision_, im);
                centre->tinyZ.insert(centre->tinyZ.begin(), fromMpfr(a.get(), b.get()));
            }
        }
        centre->pointRe = re;
        centre->pointIm = im;
        main_ = finish(std::move(centre));
        rebase_ = finish(iterateOrbit("0", "0", jr, ji, precision_, length, cancel));
    }
    shift_ = main_->shift;
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The earlier orbits serve when the set and the Julia constant are the same,
// their precision is at least this view's and their point lies within
// ReachInRadii of this view's radii of its centre; an orbit too short for
// this limit is iterated on. The reach keeps a pixel's offset from the
// orbit's point, and the rounding it carries, as small as in a fresh scene;
// a reference further off would carry its error, a few ulps of the offset,
// into ever smaller pixels as the zoom goes on. Their tables serve pixels
// within the |dc| they were built for, unless far beyond this view's need
// (StaleTables).
bool DeepScene::reuseNearby(const DeepScene& earlier, const Wide& dcMax, std::uint32_t length,
                            const std::atomic<bool>* cancel) {
    const DeepView& was = earlier.view_;
    if (!earlier.main_ || was.set != view_.set ||
        (view_.set == SetKind::Julia &&
         (was.juliaRe != view_.juliaRe || was.juliaIm != view_.juliaIm)))
        return false;
    bool longEnough = true;
    for (const DeepOrbit* o : {earlier.main_.get(), earlier.rebase_.get()}) {
        if (o->precision < precision_)
            return false;
        longEnough = longEnough && (o->ended || o->madeFor >= length);
    }
    const auto start = std::chrono::steady_clock::now();
    // A fresh scene's tables hold for its half diagonal about the centre
    // (its periodic point's offset aside); a moved view's for its pixels'
    // offsets from the orbit's point.
    WideComplex shift = earlier.shift_;
    Wide reach = dcMax;
    if (was.re != view_.re || was.im != view_.im) {
        MpfrNumber re(precision_, earlier.main_->pointRe), im(precision_, earlier.main_->pointIm);
        const MpfrNumber cr(precision_, normalizedNumber(view_.re, "re")),
            ci(precision_, normalizedNumber(view_.im, "im"));
        mpfr_sub(re.get(), re.get(), cr.get(), MPFR_RNDN);
        mpfr_sub(im.get(), im.get(), ci.get(), MPFR_RNDN);
        shift = fromMpfr(re.get(), im.get());
        reach = sum(magnitude(shift), dcMax);
    }
    if (!less(magnitude(shift), mul(dcMax, wide(ReachInRadii, 0))))
        return false;
    main_ = earlier.main_;
    rebase_ = earlier.rebase_;
    if (!longEnough || less(main_->dcMax, reach) ||
        less(mul(reach, wide(StaleTables, 0)), main_->dcMax)) {
        auto again = [&](const DeepOrbit& o) {
            auto longer = extendedOrbit(o, length, cancel);
            buildTables(*longer, reach);
            return std::shared_ptr<const DeepOrbit>(std::move(longer));
        };
        main_ = again(*main_);
        rebase_ = view_.set == SetKind::Mandelbrot ? main_ : again(*rebase_);
    }
    shift_ = shift;
    reused_ = true;
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return true;
}

DeepStats DeepScene::stats() const {
    DeepStats s;
    s.referenceSeconds = seconds_;
    s.referenceLength = main_->last;
    s.referenceBytes = main_->bytes() + (rebase_ != main_ ? rebase_->bytes() : 0);
    return s;
}

} // namespace vortexa::deep

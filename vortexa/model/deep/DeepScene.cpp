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

} // namespace

DeepScene::DeepScene(const DeepView& view, int pictureWidth, int pictureHeight,
                     long minimumPrecision, const std::atomic<bool>* cancel)
    : view_(view), width_(pictureWidth), height_(pictureHeight) {
    prepare(nullptr, minimumPrecision, cancel);
}

DeepScene::DeepScene(const DeepView& view, int pictureWidth, int pictureHeight,
                     const DeepScene& earlier, const std::atomic<bool>* cancel)
    : view_(view), width_(pictureWidth), height_(pictureHeight) {
    prepare(&earlier, 0, cancel);
}

DeepScene::~DeepScene() = default;
DeepScene::DeepScene(const DeepScene&) = default;
DeepScene& DeepScene::operator=(const DeepScene&) = default;

void DeepScene::prepare(const DeepScene* earlier, long minimumPrecision,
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
    if (earlier && earlier->main_ && earlier->view_.set == view_.set &&
        earlier->view_.re == view_.re && earlier->view_.im == view_.im &&
        (view_.set == SetKind::Mandelbrot ||
         (earlier->view_.juliaRe == view_.juliaRe && earlier->view_.juliaIm == view_.juliaIm)) &&
        serves(*earlier->main_) && serves(*earlier->rebase_)) {
        main_ = earlier->main_;
        rebase_ = earlier->rebase_;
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
        main_ = finish(std::move(centre));
        rebase_ = finish(iterateOrbit("0", "0", jr, ji, precision_, length, cancel));
    }
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

DeepStats DeepScene::stats() const {
    DeepStats s;
    s.referenceSeconds = seconds_;
    s.referenceLength = main_->last;
    s.referenceBytes = main_->bytes() + (rebase_ != main_ ? rebase_->bytes() : 0);
    return s;
}

} // namespace vortexa::deep

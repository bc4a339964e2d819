/*
 * Turns Mandelbrot and Julia views, held as decimal texts, into picture jobs and zoom movies. A
 * job carries a painter factory that runs later, once the crop and sample count are known: it
 * enlarges the picture, then builds either the shallow painter in doubles or a deep scene, its
 * colouring and a DeepPainter. A movie works out each frame's view with deepFrameView and swaps in
 * a factory that can draw on one scene shared by the frames. The cancel flag travels as a bare
 * pointer into scenes, colourings and painters, so it must outlive the job.
 */
#include "DeepBatch.h"

#include "BandPainter.h"
#include "DeepPainter.h"
#include "DeepRender.h"
#include "DeepViewFile.h"
#include "MpfrNumber.h"
#include "NumberText.h"
#include "ParamFile.h"
#include "RuntimeError.h"
#include "TextFile.h"

#include <mpfr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace vortexa::deep {

namespace {

// A comma anywhere in the text makes the comma the decimal sign, so "-0,5" and "-0.5" both read as
// -0.5.
double readNumber(const std::string& text) {
    return core::parseFloat(text, text.find(',') != std::string::npos ? ',' : '.');
}

// A parameter file's Mandelbrot or Julia view: its rectangle's centre and
// width, its limit and constant.
LoadedView viewOfParameters(const std::string& bytes) {
    core::TextReader reader = core::TextReader::fromBytes(bytes);
    const FractalParams p = readParamFile(reader);
    const std::optional<SetKind> set = p.chosenSet();
    if (!set)
        throw std::runtime_error("the file chooses no set to draw");
    if (*set == SetKind::Newton)
        throw std::runtime_error("a Newton view has no deep form: view options and deep "
                                 "views take the Mandelbrot and Julia sets");
    const double xFrom = readNumber(p.xFrom), xTo = readNumber(p.xTo);
    const double yFrom = readNumber(p.yFrom), yTo = readNumber(p.yTo);
    LoadedView loaded;
    DeepView& v = loaded.view;
    v.set = *set;
    // Halving before adding keeps the sum of two large bounds from overflowing. Bounds of -2.5 and
    // 1.5 give the centre -0.5 and the width 4. The y bounds give only a centre: the view stores
    // no height, which follows from the picture's shape when it is drawn.
    v.re = exactText(xFrom / 2 + xTo / 2);
    v.im = exactText(yFrom / 2 + yTo / 2);
    v.width = exactText(xTo - xFrom);
    v.juliaRe = normalizedNumber(p.juliaRe, "julia-re");
    v.juliaIm = normalizedNumber(p.juliaIm, "julia-im");
    // Raised to 1 before the cast, as a negative count would turn into a huge unsigned limit.
    v.limit = std::uint32_t(std::max(1, p.iterations));
    loaded.width = p.referenceWidth;
    loaded.height = p.referenceHeight;
    return loaded;
}

// A scene computed under the render's cancel flag: a stopped orbit is a
// cancelled render.
template <typename Make> std::shared_ptr<const DeepScene> sceneOf(Make make) {
    try {
        return std::make_shared<const DeepScene>(make());
    } catch (const DeepCancelled&) {
        throw RenderCancelled();
    }
}

// The picture at `samples` times its size along each side, as the batch
// renderer's supersampling asks for it. A deep scene's limit on its side is
// told in the size the user asked for.
DeepPicture finer(const DeepView& view, DeepPicture picture, int samples) {
    // Dividing the limit, rather than multiplying the sides, makes the test before any product can
    // overflow. A picture of 1000 x 500 at 4 samples goes on as 4000 x 2000; a view for the
    // shallow painter is not held to this limit.
    const int most = MaxDeepSide / samples;
    if (belowTakeOver(view) && (picture.width > most || picture.height > most))
        throw OptionError("the picture " + std::to_string(picture.width) + " x " +
                          std::to_string(picture.height) + " at " + std::to_string(samples) +
                          " x " + std::to_string(samples) +
                          " samples a pixel is too large for a deep view: at most " +
                          std::to_string(most) + " pixels a side");
    picture.width *= samples;
    picture.height *= samples;
    return picture;
}

std::unique_ptr<BandPainter> shallowPainter(const DeepView& view, const DeepPicture& picture) {
    FractalPicture p;
    p.set = view.set;
    p.width = picture.width;
    p.height = picture.height;
    p.maxIterations = int(view.limit);
    // A view's texts always take a point. A centre or constant below double's
    // range reads as the subnormal or 0 that the shallow painter can draw.
    const auto number = [](const std::string& text) { return core::parseFloat(text, '.'); };
    const double re = number(view.re), im = number(view.im);
    const double width = number(view.width);
    // The height follows the picture's proportions: a width of 4 on 800 x 600 pixels gives 3, so
    // the plane runs from im - 1.5 to im + 1.5. Supersampling scales both sides alike and leaves
    // this rectangle as it was.
    const double height = width * picture.height / picture.width;
    p.plane = {re - width / 2, im - height / 2, re + width / 2, im + height / 2};
    p.juliaRe = number(view.juliaRe);
    p.juliaIm = number(view.juliaIm);
    p.palette = picture.palette;
    p.style = picture.style;
    p.threads = picture.threads;
    return makePainter(p);
}

} // namespace

LoadedView loadView(const std::string& path) {
    try {
        // Read with the run-time's rules and errors, either kind of file.
        core::TextReader reader =
            core::TextReader::open(path, std::max(MaxDeepViewFileBytes, MaxParamFileBytes));
        std::string bytes;
        while (!reader.eof() && bytes.size() <= MaxDeepViewFileBytes)
            bytes += reader.readLine() + "\r\n";
        // The magic at the very start decides the kind. A deep view file brings no reference size,
        // hence the two zeros.
        if (bytes.compare(0, DeepViewMagic.size(), DeepViewMagic) == 0)
            return {readDeepViewFile(bytes), 0, 0};
        return viewOfParameters(bytes);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

DeepView withOptions(DeepView view, const ViewOptions& options) {
    if (options.set)
        view.set = *options.set;
    // The pointers lead into this function's own copy of the view, so the caller's view stays as
    // it was. An option that is not given leaves the field alone.
    for (const auto& [field, text] :
         {std::pair{&view.re, &options.re}, std::pair{&view.im, &options.im},
          std::pair{&view.width, &options.width}, std::pair{&view.juliaRe, &options.juliaRe},
          std::pair{&view.juliaIm, &options.juliaIm}})
        if (*text)
            *field = **text;
    // Checked before the texts are rewritten, so that an error concerns them as they were given.
    checkDeepView(view);
    // Every text with a point from here on, as the files keep them.
    view.re = normalizedNumber(view.re, "re");
    view.im = normalizedNumber(view.im, "im");
    view.width = normalizedNumber(view.width, "width");
    view.juliaRe = normalizedNumber(view.juliaRe, "julia-re");
    view.juliaIm = normalizedNumber(view.juliaIm, "julia-im");
    return view;
}

namespace {

// The job of a movie frame: its scene made from the movie's own when they
// share a centre, else at the movie's precision.
PictureJob frameJob(const DeepView& view, const DeepPicture& picture,
                    const std::function<std::shared_ptr<const DeepScene>()>& movieScene,
                    long precision) {
    // deepPictureJob checks the view and fills in the size and the embedded text; only its painter
    // is replaced. The new one keeps movieScene, which refers to locals of renderDeepZoomMovie, so
    // the job must not be used after that function returns.
    PictureJob job = deepPictureJob(view, picture);
    job.painter = [view, movieScene, precision,
                   whole = picture](const std::optional<CropRect>& crop,
                                    int samples) -> std::unique_ptr<BandPainter> {
        const DeepPicture picture = finer(view, whole, samples);
        if (!belowTakeOver(view))
            return shallowPainter(view, picture);
        const std::shared_ptr<const DeepScene> base = movieScene();
        // Centres are compared as texts. A zoom on a fixed centre matches in each frame, because
        // deepFrameView leaves a coordinate's text untouched when both ends agree; a frame whose
        // centre has moved computes its own scene. The base is null when the movie's widest view
        // is not below the take-over width, even if this frame is.
        auto scene =
            base && base->view().re == view.re && base->view().im == view.im
                ? sceneOf([&] {
                      return DeepScene(view, picture.width, picture.height, *base, picture.cancel);
                  })
                : sceneOf([&] {
                      return DeepScene(view, picture.width, picture.height, precision,
                                       picture.cancel);
                  });
        const DeepColouring colouring = resolvedColouring(
            *scene, picture.palette, picture.style, picture.cycle, picture.threads, picture.cancel);
        return std::make_unique<DeepPainter>(scene, colouring, picture.threads, picture.cancel,
                                             crop);
    };
    return job;
}

} // namespace

DeepView deepFrameView(const DeepView& start, const DeepView& end, int frame, int frames) {
    // These two returns hand back the end views without rounding. They also leave 0 < frame <
    // frames - 1 for the rest, so frames - 1 is at least 2 and can be divided by.
    if (frame <= 0)
        return start;
    if (frame >= frames - 1)
        return end;
    // The 32 extra bits give the logarithm, exponential and products below room for their
    // rounding.
    const long bits = std::max(precisionBits(start), precisionBits(end)) + 32;
    MpfrNumber w0(bits, start.width), w1(bits, end.width), l(bits), tl(bits), k(bits), e(bits);
    // l = ln(w1 / w0); t = frame / (frames - 1)
    mpfr_div(l.get(), w1.get(), w0.get(), MPFR_RNDN);
    mpfr_log(l.get(), l.get(), MPFR_RNDN);
    mpfr_mul_si(tl.get(), l.get(), frame, MPFR_RNDN);
    mpfr_div_si(tl.get(), tl.get(), frames - 1, MPFR_RNDN);
    DeepView view = start;
    // The width: w0 * exp(t l).
    MpfrNumber width(bits);
    mpfr_exp(e.get(), tl.get(), MPFR_RNDN);
    mpfr_mul(width.get(), w0.get(), e.get(), MPFR_RNDN);
    // From width 4 to 0.25 in 5 frames, frame 2 has t = 0.5 and l = ln(1/16), which gives 4 * 1/4
    // = 1.
    view.width = width.text();
    // The centre moves by the weight expm1(t l) / expm1(l) of the way, which
    // keeps the common screen point in place (t itself when the widths agree).
    if (mpfr_zero_p(l.get())) {
        // Equal widths make l zero, and the quotient in the other branch would be 0 / 0.
        mpfr_set_si(k.get(), frame, MPFR_RNDN);
        mpfr_div_si(k.get(), k.get(), frames - 1, MPFR_RNDN);
    } else {
        // expm1 keeps its digits where exp(x) - 1 would cancel, as when the widths nearly agree.
        // In the example of width 4 to 0.25, frame 2 gives -0.75 / -0.9375 = 0.8, so the centre is
        // already four fifths of the way along.
        mpfr_expm1(k.get(), tl.get(), MPFR_RNDN);
        mpfr_expm1(e.get(), l.get(), MPFR_RNDN);
        mpfr_div(k.get(), k.get(), e.get(), MPFR_RNDN);
    }
    for (auto [out, from, to] :
         {std::tuple{&view.re, &start.re, &end.re}, std::tuple{&view.im, &start.im, &end.im}}) {
        if (*from == *to)
            continue;
        MpfrNumber a(bits, *from), b(bits, *to);
        mpfr_sub(b.get(), b.get(), a.get(), MPFR_RNDN);
        mpfr_mul(b.get(), b.get(), k.get(), MPFR_RNDN);
        mpfr_add(a.get(), a.get(), b.get(), MPFR_RNDN);
        *out = a.text();
    }
    return view;
}

void checkDeepMovie(const DeepMovie& movie) {
    checkDeepView(movie.start);
    checkDeepView(movie.end);
    // The constants count only for Julia views, and they are compared as texts, not as values.
    if (movie.start.set != movie.end.set ||
        (movie.start.set == SetKind::Julia &&
         (movie.start.juliaRe != movie.end.juliaRe || movie.start.juliaIm != movie.end.juliaIm)))
        throw std::runtime_error("the two views draw different sets: a zoom movie stays in one "
                                 "set");
}

void renderDeepZoomMovie(const BatchOptions& options, const DeepPicture& picture,
                         const DeepMovie& movie, const std::function<void(int)>& progress) {
    checkDeepMovie(movie);
    DeepView end = movie.end;
    // Set after the check and before the precision is worked out, so that the last frame, which is
    // returned as `end` itself, has the same limit as the others.
    end.limit = movie.start.limit;
    // The deepest frame sets the precision, the widest the orbit's tables.
    const long precision = std::max(precisionBits(movie.start), precisionBits(end));
    MpfrNumber startWidth(precision, movie.start.width), endWidth(precision, end.width);
    // Equal widths count as zooming in, which makes the start view the widest.
    const bool zoomingIn = mpfr_lessequal_p(endWidth.get(), startWidth.get());
    const DeepView& widest = zoomingIn ? movie.start : end;
    std::shared_ptr<const DeepScene> scene;
    // Built at the first deep frame that asks, then kept for the later ones. It is made at the
    // picture's plain size; a frame's own scene takes the size enlarged by the samples.
    const auto movieScene = [&]() {
        if (!scene && belowTakeOver(widest))
            scene = sceneOf([&] {
                return DeepScene(widest, picture.width, picture.height, precision, picture.cancel);
            });
        return scene;
    };
    const int count = movie.last - movie.first + 1;
    for (int frame = movie.first; frame <= movie.last; ++frame) {
        const DeepView view = deepFrameView(movie.start, end, frame, movie.frames);
        BatchOptions frameOptions = options;
        frameOptions.output = movie.framePath(frame);
        // Progress counts the frames of this run, not of the whole movie: with 4 frames to render,
        // the third at 50 percent reports (200 + 50) / 4 = 62. The 64-bit product keeps long runs
        // from overflowing.
        const int done = frame - movie.first;
        renderPicture(frameOptions, frameJob(view, picture, movieScene, precision),
                      [&](int percent) {
                          if (progress)
                              progress(int((std::int64_t(done) * 100 + percent) / count));
                      });
    }
}

PictureJob deepPictureJob(const DeepView& view, const DeepPicture& picture) {
    checkDeepView(view);
    PictureJob job;
    job.width = picture.width;
    job.height = picture.height;
    job.texts = {{DeepViewTextKey, writeDeepViewFile(view)}};
    // View and picture are captured by value, so the job does not depend on the caller's arguments
    // staying alive. The job's size stays that of the finished picture; the enlargement happens
    // only in here.
    job.painter = [view, whole = picture](const std::optional<CropRect>& crop,
                                          int samples) -> std::unique_ptr<BandPainter> {
        const DeepPicture picture = finer(view, whole, samples);
        if (!belowTakeOver(view))
            return shallowPainter(view, picture);
        auto scene = sceneOf(
            [&] { return DeepScene(view, picture.width, picture.height, 0, picture.cancel); });
        // The colouring is resolved without the crop, so a cropped picture gets the same colours
        // as the whole one.
        const DeepColouring colouring = resolvedColouring(
            *scene, picture.palette, picture.style, picture.cycle, picture.threads, picture.cancel);
        return std::make_unique<DeepPainter>(scene, colouring, picture.threads, picture.cancel,
                                             crop);
    };
    return job;
}

} // namespace vortexa::deep

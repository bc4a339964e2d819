#include "DeepBatch.h"

#include "BandPainter.h"
#include "DeepPainter.h"
#include "DeepRender.h"
#include "DeepViewFile.h"
#include "NumberText.h"
#include "ParamFile.h"
#include "RuntimeError.h"
#include "TextFile.h"

#include <charconv>
#include <stdexcept>

namespace vortexa::deep {

namespace {

double readNumber(const std::string& text) {
    return core::parseFloat(text, text.find(',') != std::string::npos ? ',' : '.');
}

// The shortest text that reads back as the same double.
std::string exactText(double value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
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
    v.set = *set == SetKind::Julia ? DeepSet::Julia : DeepSet::Mandelbrot;
    v.re = exactText(xFrom / 2 + xTo / 2);
    v.im = exactText(yFrom / 2 + yTo / 2);
    v.width = exactText(xTo - xFrom);
    v.juliaRe = normalizedNumber(p.juliaRe, "julia-re");
    v.juliaIm = normalizedNumber(p.juliaIm, "julia-im");
    v.limit = std::uint32_t(std::max(1, p.iterations));
    loaded.width = p.referenceWidth;
    loaded.height = p.referenceHeight;
    return loaded;
}

std::unique_ptr<BandPainter> shallowPainter(const DeepView& view, const DeepPicture& picture) {
    FractalPicture p;
    p.set = view.set == DeepSet::Julia ? SetKind::Julia : SetKind::Mandelbrot;
    p.width = picture.width;
    p.height = picture.height;
    p.maxIterations = int(view.limit);
    const double re = std::stod(view.re), im = std::stod(view.im);
    const double width = std::stod(view.width);
    const double height = width * picture.height / picture.width;
    p.plane = {re - width / 2, im - height / 2, re + width / 2, im + height / 2};
    p.juliaRe = std::stod(view.juliaRe);
    p.juliaIm = std::stod(view.juliaIm);
    p.palette = picture.palette;
    p.threads = picture.threads;
    return makePainter(p);
}

} // namespace

LoadedView loadView(const std::string& path) {
    try {
        // Read with the run-time's rules and errors, either kind of file.
        core::TextReader reader = core::TextReader::open(path);
        std::string bytes;
        while (!reader.eof() && bytes.size() <= MaxDeepViewFileBytes)
            bytes += reader.readLine() + "\r\n";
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
    for (const auto& [field, text] :
         {std::pair{&view.re, &options.re}, std::pair{&view.im, &options.im},
          std::pair{&view.width, &options.width}, std::pair{&view.juliaRe, &options.juliaRe},
          std::pair{&view.juliaIm, &options.juliaIm}})
        if (*text)
            *field = **text;
    checkDeepView(view);
    // Every text with a point from here on, as the files keep them.
    view.re = normalizedNumber(view.re, "re");
    view.im = normalizedNumber(view.im, "im");
    view.width = normalizedNumber(view.width, "width");
    view.juliaRe = normalizedNumber(view.juliaRe, "julia-re");
    view.juliaIm = normalizedNumber(view.juliaIm, "julia-im");
    return view;
}

PictureJob deepPictureJob(const DeepView& view, const DeepPicture& picture) {
    checkDeepView(view);
    PictureJob job;
    job.width = picture.width;
    job.height = picture.height;
    job.texts = {{DeepViewTextKey, writeDeepViewFile(view)}};
    job.painter = [view,
                   picture](const std::optional<CropRect>& crop) -> std::unique_ptr<BandPainter> {
        if (!belowTakeOver(view))
            return shallowPainter(view, picture);
        auto scene = std::make_shared<const DeepScene>(view, picture.width, picture.height);
        const DeepColouring colouring =
            resolvedColouring(*scene, picture.palette, picture.cycle, picture.threads);
        return std::make_unique<DeepPainter>(scene, colouring, picture.threads, picture.cancel,
                                             crop);
    };
    return job;
}

} // namespace vortexa::deep

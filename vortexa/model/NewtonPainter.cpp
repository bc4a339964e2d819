/*
 * Paints Newton pictures band by band. The constructor works out each column's and row's plane
 * coordinate once and keeps the floating-point faults this raised; paintRows passes those faults
 * to runLines and paints from the stored arrays, which it leaves unchanged.
 */
#include "NewtonPainter.h"

#include "FloatGuard.h"

namespace vortexa {

NewtonPainter::NewtonPainter(const NewtonPicture& picture) : picture_(picture) {
    const int width = picture.width;
    const int height = picture.height;
    if (width <= 0)
        return;
    core::clearFloatFlags();
    columnRe_.resize(width);
    for (int x = 0; x < width; ++x)
        columnRe_[x] = (x - picture.view.CentreX) / picture.view.SizeConstant;
    columnFlags_ = takeFloatFlags();
    rowIm_.resize(height);
    rowFlags_.assign(height, 0);
    auto rows = [&](bool perRow) {
        for (int y = 0; y < height; ++y) {
            // Rows count downwards while the imaginary axis points up: with CentreY 100 and size
            // constant 50, row 0 lies at 2 and row 150 at -1.
            rowIm_[y] = (picture.view.CentreY - y) / picture.view.SizeConstant;
            if (perRow)
                rowFlags_[y] = takeFloatFlags();
        }
    };
    rows(false);
    if (takeFloatFlags() != 0)
        rows(true); // only to learn which rows raised what
}

void NewtonPainter::paintRows(int rowBegin, int rowEnd, const PixelSink& sink,
                              const LineDone& lineDone) {
    if (picture_.width <= 0 || rowBegin >= rowEnd)
        return;
    // A copy indexed from the band's start, so that adding the column faults below does not alter
    // rowFlags_ for later calls.
    std::vector<int> lineFlags(rowFlags_.begin() + rowBegin, rowFlags_.begin() + rowEnd);
    lineFlags[0] |= columnFlags_;
    NewtonBlock block;
    block.columnRe = columnRe_.data();
    block.rowIm = rowIm_.data();
    block.columnBegin = 0;
    block.columnEnd = picture_.width;
    block.maxIterations = picture_.maxIterations;
    block.sink = sink;
    runLines(
        {rowEnd - rowBegin, picture_.width, 1, std::move(lineFlags), picture_.threads},
        [&](int first, int last, bool) {
            NewtonBlock part = block;
            part.rowBegin = rowBegin + first;
            part.rowEnd = rowBegin + last;
            paintNewtonBlock(part);
        },
        lineDone ? LineDone([&](int line) { lineDone(rowBegin + line); }) : LineDone());
}

void paintNewtonRows(const NewtonPicture& picture, int rowBegin, int rowEnd, const PixelSink& sink,
                     const LineDone& lineDone) {
    if (picture.width <= 0 || rowBegin >= rowEnd)
        return;
    NewtonPainter(picture).paintRows(rowBegin, rowEnd, sink, lineDone);
}

} // namespace vortexa

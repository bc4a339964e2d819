#pragma once
// The Mandelbrot and Julia painter. Its setup is the grid of pixel points,
// accumulated from the top-left corner one step at a time as the one-by-one
// renderer does, with the faults each column's steps raised; every band then
// reuses it, so that a picture painted in bands has the pixels and faults of
// one painted whole.

#include "BandPainter.h"

#include <vector>

namespace vortexa {

class PlanePainter : public BandPainter {
public:
    explicit PlanePainter(const PlanePicture& picture);
    int lines() const override { return picture_.width; }
    void paintRows(int rowBegin, int rowEnd, const PixelSink& sink,
                   const LineDone& lineDone) override;
    bool hasCounts() const override { return true; }
    void countRows(int rowBegin, int rowEnd, std::uint32_t* counts, std::ptrdiff_t stride,
                   const LineDone& lineDone) override;

private:
    // Runs the kernels over the rows; `counts` paints CountBase - n instead
    // of the picture's colours.
    void runRows(int rowBegin, int rowEnd, const PixelSink& sink, const LineDone& lineDone,
                 bool counts);

    PlanePicture picture_;
    std::vector<double> columnRe_, rowIm_;
    // The faults of the grid's steps, by column: the first column owns the
    // steps down the rows.
    std::vector<int> gridFlags_;
};

} // namespace vortexa

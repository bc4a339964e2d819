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

private:
    PlanePicture picture_;
    std::vector<double> columnRe_, rowIm_;
    // The faults of the grid's steps, by column: the first column owns the
    // steps down the rows.
    std::vector<int> gridFlags_;
};

} // namespace vortexa

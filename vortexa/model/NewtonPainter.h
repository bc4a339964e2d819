#pragma once
// The Newton painter. Its setup is every column's and every row's start
// value with the faults they raised; as in the one-by-one renderer, which
// computes the column values again for every row, the columns' faults
// belong to a band's first row.

#include "BandPainter.h"

#include <vector>

namespace vortexa {

class NewtonPainter : public BandPainter {
public:
    explicit NewtonPainter(const NewtonPicture& picture);
    int lines() const override { return picture_.height; }
    void paintRows(int rowBegin, int rowEnd, const PixelSink& sink,
                   const LineDone& lineDone) override;

private:
    NewtonPicture picture_;
    std::vector<double> columnRe_, rowIm_;
    int columnFlags_ = 0;
    std::vector<int> rowFlags_;
};

} // namespace vortexa

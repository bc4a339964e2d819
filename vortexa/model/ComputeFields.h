#pragma once
// The Compute command's reading of the nine number boxes, in its order:
// XFrom (Edit1), YFrom (Edit3), XTo (Edit2), YTo (Edit4), JuliaRe (Edit5),
// JuliaIm (Edit6), CentreX (Edit7), CentreY (Edit8), SizeConstant (Edit9, the
// 6-byte form). The iteration limit is taken before them and cannot fail, so
// it stays with the caller.
//
// Each field takes its value as soon as its text is read: a bad text stops
// the reading with the reader's error (or FloatError(Overflow) for a size
// constant beyond the 6-byte range), and the fields read before it keep their
// new values. The window shows exactly that; the batch renderer reads a
// parameter file's texts the same way, so that its picture is the window's.

#include "NumberText.h"
#include "Real48.h"

#include <string>
#include <string_view>

namespace vortexa {

struct ComputeTexts {
    std::string xFrom, yFrom, xTo, yTo;         // Edit1, Edit3, Edit2, Edit4
    std::string juliaRe, juliaIm;               // Edit5, Edit6
    std::string centreX, centreY, sizeConstant; // Edit7..Edit9
};

// The caller's fields, filled in place.
struct ComputeFields {
    double &XFrom, &YFrom, &XTo, &YTo;
    double &JuliaRe, &JuliaIm;
    double &CentreX, &CentreY;
    core::Real48& SizeConstant;
};

using NumberReader = double (*)(std::string_view text);

void readComputeFields(const ComputeTexts& texts, const ComputeFields& fields,
                       NumberReader read = core::parseFloat);

} // namespace vortexa

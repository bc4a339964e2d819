/*
 * Fills the caller's own variables through the references in ComputeFields; the order of the
 * statements decides which of them have already changed when the reader throws.
 */
#include "ComputeFields.h"

namespace vortexa {

void readComputeFields(const ComputeTexts& texts, const ComputeFields& fields, NumberReader read) {
    fields.XFrom = read(texts.xFrom);
    fields.YFrom = read(texts.yFrom);
    fields.XTo = read(texts.xTo);
    fields.YTo = read(texts.yTo);
    fields.JuliaRe = read(texts.juliaRe);
    fields.JuliaIm = read(texts.juliaIm);
    fields.CentreX = read(texts.centreX);
    fields.CentreY = read(texts.centreY);
    fields.SizeConstant = read(texts.sizeConstant);
}

} // namespace vortexa

#include "ExplorerView.h"

namespace vortexa {

void ExplorerView::setNewton(const NewtonView& newton) {
    centreX_ = newton.CentreX;
    centreY_ = newton.CentreY;
    sizeConstant_ = newton.SizeConstant;
}

void ExplorerView::setJulia(double re, double im) {
    juliaRe_ = re;
    juliaIm_ = im;
}

ComputeFields ExplorerView::fields() {
    return {plane_.XFrom, plane_.YFrom, plane_.XTo, plane_.YTo,   juliaRe_,
            juliaIm_,     centreX_,     centreY_,   sizeConstant_};
}

std::optional<deep::DeepView> ExplorerView::exact() const {
    if (!exactRectangle_)
        return std::nullopt;
    return exact_;
}

void ExplorerView::showExact(const deep::DeepView& view, bool julia) {
    exact_ = view;
    exactRectangle_ = true;
    if (julia)
        exactJulia_ = true;
}

} // namespace vortexa

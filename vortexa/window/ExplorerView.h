#pragma once
// The explorer's view: one value, read and changed only through these
// accessors.
//
// The double fields are the design's (the Mandelbrot and Julia rectangle,
// the Julia constant, the Newton centre and size): what the boxes show and
// what the Compute command reads back from them. Beside them lies the exact
// view (decimal texts), which the deep engine draws past the take-over
// width. It is in charge of the rectangle from the moment it is shown until
// one of the rectangle's boxes gets another text, and of the Julia constant
// until one of the constant's boxes does; the window reports those changes
// (rectangleEdited, juliaEdited). Which copy is in charge is a flag kept
// here, never found by comparing texts.

#include "ComputeFields.h"
#include "DeepView.h"
#include "Real48.h"
#include "Render.h"

#include <optional>

namespace vortexa {

class ExplorerView {
public:
    PlaneView plane() const { return plane_; }
    NewtonView newton() const { return {centreX_, centreY_, sizeConstant_.value()}; }
    double juliaRe() const { return juliaRe_; }
    double juliaIm() const { return juliaIm_; }
    // The size constant is kept in its 6-byte form, as files store it.
    void setPlane(const PlaneView& plane) { plane_ = plane; }
    void setNewton(const NewtonView& newton);
    void setJulia(double re, double im);
    // The nine fields for the Compute command's reading (ComputeFields.h),
    // which fills them in place, in its order.
    ComputeFields fields();

    // The exact view while it is in charge of the rectangle; none while the
    // fields decide.
    std::optional<deep::DeepView> exact() const;
    // Whether the exact view's Julia constant is in charge.
    bool exactJulia() const { return exactJulia_; }
    // The exact view last shown, in charge or not: a view made from the
    // fields keeps its set and limit.
    const deep::DeepView& lastExact() const { return exact_; }
    // The exact view made the one in charge of the rectangle (its boxes
    // have just been written from it), and of the Julia constant too when
    // `julia`.
    void showExact(const deep::DeepView& view, bool julia);
    // The fields decide again.
    void dropExact() { exactRectangle_ = exactJulia_ = false; }
    void rectangleEdited() { exactRectangle_ = false; }
    void juliaEdited() { exactJulia_ = false; }

private:
    PlaneView plane_;
    double juliaRe_ = 0, juliaIm_ = 0;
    double centreX_ = 0, centreY_ = 0;
    core::Real48 sizeConstant_;
    deep::DeepView exact_;
    bool exactRectangle_ = false, exactJulia_ = false;
};

} // namespace vortexa

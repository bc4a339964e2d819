#pragma once
// The set a view draws. Files keep it in their own spelling (a parameter
// file's three TRUE/FALSE lines, the window's radio buttons); everything in
// between speaks SetKind.

#include <optional>

namespace vortexa {

enum class SetKind { Mandelbrot, Julia, Newton };

// The name the batch renderer's messages use.
constexpr const char* setName(SetKind set) {
    return set == SetKind::Newton ? "Newton" : set == SetKind::Julia ? "Julia" : "Mandelbrot";
}

// Mandelbrot and Julia pictures show a rectangle of the plane; Newton's is
// placed in pixels.
constexpr bool isPlaneSet(std::optional<SetKind> set) {
    return set == SetKind::Mandelbrot || set == SetKind::Julia;
}

} // namespace vortexa

#pragma once
// The constants of the escape-time and Newton algorithms, shared by the
// one-pixel-at-a-time renderer and the vector kernels: both must take the
// same steps and tests to give the same pixels.

#include <cmath>

namespace vortexa {

// A plane point has escaped once |z|^2 exceeds this.
inline constexpr double EscapeRadiusSquared = 4.0;
// The first BlockSteps steps of a plane pixel are tested one by one, the
// later ones only at the end of each block of BlockSteps.
inline constexpr int BlockSteps = 8;
// Newton's z has reached a root once |z - root| < RootTolerance.
inline constexpr double RootTolerance = 1e-10;
// The imaginary part of the complex roots of z^3 - 1, as a rounded double.
inline const double NewtonRootIm = std::sqrt(3.0) * 0.5;

} // namespace vortexa

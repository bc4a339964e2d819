#pragma once
// Supersampling: a picture painted at `samples` times its size along each
// side, every samples x samples block of the finer picture averaged into one
// pixel. The average is taken in linear light (each sRGB channel decoded to
// the light it stands for, averaged, encoded again), so that a pixel half
// black and half white looks as bright as its neighbourhood does from afar,
// not darker. One sample per pixel is the picture itself.

#include "BandPainter.h"

#include <memory>

namespace vortexa {

inline constexpr int MaxSupersample = 8;

// The same picture at `samples` times the size: the plane sets keep their
// rectangle, the Newton view's pixel fields grow with it, so that pixel
// (x, y) of the picture is sample (x * samples, y * samples) of this one.
FractalPicture finerPicture(const FractalPicture& picture, int samples);

// The painter of a picture `width` pixels wide whose finer painter paints
// it at `samples` times the size (samples 1 to MaxSupersample). Its bands
// are painted in strips of about 16 MB of samples, whatever the band's size.
// Its lines are the finer painter's, heard once per strip; it gives no
// escape counts (a pixel has several).
std::unique_ptr<BandPainter> supersampled(std::unique_ptr<BandPainter> finer, int samples,
                                          int width);

} // namespace vortexa

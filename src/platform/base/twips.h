#pragma once
// Geometry is in twips, 15 to a pixel. Positions keep their fractions: the program centres
// pictures by halving, and a half twip is given to a control unrounded.

namespace pixolo {

using Twips = double;

inline constexpr int twips_per_pixel = 15;

constexpr Twips pixels_to_twips(double pixels) { return pixels * twips_per_pixel; }
constexpr double twips_to_pixels(Twips twips) { return twips / twips_per_pixel; }

}  // namespace pixolo

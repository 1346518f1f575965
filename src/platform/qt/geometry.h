#pragma once
// Twips, as the model keeps them, to the whole pixels a widget takes.

#include <cmath>

#include <QRect>

#include "platform/ui/control.h"

namespace pixolo {

inline int to_pixels(Twips twips) { return static_cast<int>(std::lround(twips_to_pixels(twips))); }

// Each edge rounds on its own, so a control stands where its twips say, whatever its
// neighbours' fractions.
inline QRect pixel_rect(const Control& control)
{
    return {to_pixels(control.Left), to_pixels(control.Top), to_pixels(control.Width), to_pixels(control.Height)};
}

}  // namespace pixolo

#pragma once

namespace pixolo {

// Whether Qt has a screen to open windows on: a platform chosen by QT_QPA_PLATFORM, or an
// X or Wayland display. Without one QApplication aborts with a long message of its own.
bool display_available();

}  // namespace pixolo

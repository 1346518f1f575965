#pragma once

namespace pixolo {

// Whether Qt has a screen to open windows on: a platform chosen by QT_QPA_PLATFORM, or an
// X or Wayland display. Without one QApplication aborts with a long message of its own.
bool display_available();

// On Wayland, ends the process with STATUS once the program's own objects are gone, before
// Qt takes its connection to the compositor down; elsewhere returns.
void end_before_wayland_teardown(int status);

}  // namespace pixolo

#pragma once
// The grey, bevelled look of the window system the program was written for.

namespace pixolo {

// Call once the application object exists, before the first widget is made.
void apply_classic_style();

}  // namespace pixolo

#pragma once
// The texts Qt draws itself, the standard buttons of a message box among them, in Japanese
// like every text of the program, whatever the user's locale.

namespace pixolo {

// Loads Qt's own Japanese translation; without it installed, Qt's texts stay English.
void install_qt_translation();

}  // namespace pixolo

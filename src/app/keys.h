#pragma once
// The main window's command keys.

#include "program/program.h"

namespace pixolo {

// PageDown and PageUp are 次 and 前, Delete is Del and Ctrl+C the clipboard copy: each a
// click on its command's control, so that a key does only what its control would do now, and
// nothing while the control is disabled. Return opens the selected cell as its double-click
// does. True when the key ran its command.
bool main_KeyDown(Program& program, Key key);

}  // namespace pixolo

#pragma once

#include "program/program.h"

namespace pixolo {

// The main window's Load handler: settings, splash, the window's place and the empty page.
void Form_Load(Program& program);

}  // namespace pixolo

#pragma once
// The slide show: the file list's pictures one after another, full screen, on a timer.

#include "app/program.h"

namespace pixolo {

void SHOW_S_Click(Program& program);

}  // namespace pixolo

#pragma once
// The settings dialog: the two programs, the slide-show interval, the start view and the
// clipboard format, for this run ("O k") or saved to pixolo.ini as well ("保存").

#include "app/program.h"

namespace pixolo {

void KANK_Click(Program& program);

}  // namespace pixolo

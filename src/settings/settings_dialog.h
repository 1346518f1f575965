#pragma once
// The settings dialog: the two programs, the slide-show interval, the start view and the
// clipboard format, for this run ("O k") or saved to pixolo.ini as well ("保存").

#include <cstdint>

#include "program/program.h"

namespace pixolo {

// What the dialog keeps between its openings.
struct SettingsDialogState {
    std::int16_t browse_target = 0;  // the field the program browse dialog fills: 0 Text1, 1 Text2
};

void KANK_Click(Program& program, SettingsDialogState& state);

}  // namespace pixolo

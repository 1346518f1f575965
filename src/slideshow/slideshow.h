#pragma once
// The slide show: the file list's pictures one after another, full screen, on a timer.

#include <string>

#include "program/program.h"

namespace pixolo {

// One opening of the slide show; it stays readable after the show has closed.
struct ShowState {
    int show_index = 0;  // the file-list entry the next display step shows
    std::string show_path;
    bool show_stopped = false;
    Twips area_top = 0, area_w = 0, area_h = 0;  // the display area below the control strip
};

void SHOW_S_Click(Program& program, ShowState& show);

}  // namespace pixolo

#pragma once
// The state every handler shares: the settings record, and the main window with the page it
// shows. What a dialog keeps for itself lives with the dialog.

#include <cstdint>

#include "platform/ui/desktop.h"
#include "platform/ui/window_system.h"
#include "program/main_window.h"
#include "program/page.h"
#include "program/settings.h"

namespace pixolo {

enum ViewMode : std::int16_t { icon_view = 0, picture_view = 1 };

// The picture-cell box and origins, read from the layout at start-up.
struct CellGeometry {
    std::int16_t cell_width = 0, cell_height = 0;
    std::int16_t row_top[2] = {};
    std::int16_t col_left[3] = {};
};

struct Program {
    explicit Program(Desktop& desktop);

    Desktop& desktop;
    WindowSystem windows;
    Settings settings;
    MainWindow main;
    ViewMode view_mode = picture_view;
    Page page;
    CellGeometry cells;
};

}  // namespace pixolo

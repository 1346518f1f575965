#pragma once
// The state every handler shares: the settings record, and the main window with the browsing
// state it owns. What a dialog keeps for itself lives with the dialog.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/desktop.h"
#include "platform/ui/window_system.h"
#include "program/main_window.h"
#include "program/settings.h"

namespace pixolo {

enum ViewMode : std::int16_t { icon_view = 0, picture_view = 1 };

struct PageState {
    std::vector<std::string> page_paths;  // the full path behind each filled cell, in cell order
    // The next free cell of single adds, or where the next page starts: an index into the
    // file list, so as wide as the list is long (a 16-bit counter wraps past 32,767 files).
    int next_index = 0;
    std::int16_t added_singly = 0;
    std::int16_t dir_loaded_once = 0;
};

struct Selection {
    std::int16_t selected_cell = -1;
    std::string selected_path;
    std::int16_t selection_off = 0;
};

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
    PageState page;
    Selection selection;
    CellGeometry cells;
};

}  // namespace pixolo

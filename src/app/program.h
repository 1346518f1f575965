#pragma once
// The program's state: the settings record, the main window with the browsing state it owns,
// and the flags through which modal dialogs report to their openers.

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/settings.h"
#include "platform/desktop.h"
#include "platform/ui/window_system.h"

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

// One opening of the slide show.
struct ShowState {
    int show_index = 0;  // the file-list entry the next display step shows
    std::string show_path;
    bool show_stopped = false;
    Twips area_top = 0, area_w = 0, area_h = 0;  // the display area below the control strip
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
    std::int16_t copy_cancelled = 0;
    std::int16_t same_dir = 0;
    std::int16_t browse_target = 0;
    ShowState show;
};

// Loads the main window, which runs start-up, and shows it.
void start_program(Program& program);

}  // namespace pixolo

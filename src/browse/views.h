#pragma once
// The two views, icon and picture, and the switch between them.

#include "program/program.h"

namespace pixolo {

// What tells the views apart on the main window.
struct View {
    ViewMode mode;
    const char* caption;
    const char* start_pattern;   // the file list's pattern chosen at start-up
    const char* switch_pattern;  // and after a switch into the view
    const char* question;
    const char* question_title;
};

const View& view_of(ViewMode mode);

// The menu item that switches into the view.
Control& menu_item_of(MainWindow& main, ViewMode mode);

// Shows the cells of the view and hides those of the other.
void show_cells_of(MainWindow& main, ViewMode mode);

void bmp_v_Click(Program& program);
void ico_v_Click(Program& program);

}  // namespace pixolo

#pragma once
// The two views, icon and picture, and the switch between them.

#include <optional>
#include <string_view>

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

// The view whose file list lists a file of this name, if either does.
std::optional<ViewMode> view_listing(std::string_view name);

// Enters the other view as a switch the user has confirmed does: the file list of its kind,
// an empty page, no selection.
void enter_view(Program& program, ViewMode mode);

// The menu item that switches into the view.
Control& menu_item_of(MainWindow& main, ViewMode mode);

// Shows the cells of the view and hides those of the other.
void show_cells_of(MainWindow& main, ViewMode mode);

void bmp_v_Click(Program& program);
void ico_v_Click(Program& program);

}  // namespace pixolo

#pragma once
// The page as the program knows it: the file, caption and picture behind each cell, which
// cells are filled and which show the selection's mark, the selection itself and the file
// count. Handlers change this record and set the main window's cells and Label1 from it;
// nothing is read back out of a caption or a label.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture/picture.h"
#include "program/main_window.h"

namespace pixolo {

struct PageCell {
    std::string caption;              // what the cell's caption shows, also while it is filled
    Picture picture;                  // what its image shows
    std::optional<std::string> path;  // the file behind the cell, once it is filled
    bool marked = false;              // its caption shows the selection's colour
};

struct Page {
    // Every cell of the larger view; a view uses as many from the first as it shows.
    std::array<PageCell, icon_cells> cells;
    int file_count = 0;  // the file list's count as Label1 last showed it
    // The next free cell of single adds, or where the next page starts: an index into the
    // file list, so as wide as the list is long (a 16-bit counter wraps past 32,767 files).
    int next_index = 0;
    std::int16_t added_singly = 0;
    std::int16_t dir_loaded_once = 0;
    std::int16_t selected_cell = -1;
    // The selected cell's file while its mark shows; a double-click or a failed delete drops
    // the cell and leaves this as it was.
    std::string selected_path;
    std::int16_t selection_off = 0;

    // The file behind cell k; nothing for a cell that holds none yet, or no cell at all.
    const std::string* path_of(int k) const;
    // The files behind the filled cells, in cell order.
    std::vector<std::string> page_paths() const;
    // The cells from the first to the last filled one.
    int filled() const;
    // Cell k's file is gone: the cells after it move up one with their files, captions and
    // pictures, and the last is left empty. The marks stay where they stand, as colours on
    // captions do; cell k's is taken off.
    void remove(int k);
};

}  // namespace pixolo

#pragma once
// The page's cells: each shows its record, its caption with the selection's mark and its
// picture; a picture cell is fitted to its picture through the loader image and filled from
// a file.

#include <optional>
#include <string>

#include "program/program.h"

namespace pixolo {

// Cell k of the current view takes this caption, and shows it.
void set_caption(Program& program, int k, std::string caption);
// Cell k of the current view shows the selection's mark, or no longer does.
void set_mark(Program& program, int k, bool marked);

// Empties cell k of the view: no file, no caption, the plain background, no picture, and a
// picture cell back at its origin.
void empty_cell(Program& program, ViewMode view, int k);

// Empties picture cell i and puts its image back at the cell origin.
void clear_picture_cell(Program& program, int i);

// How a picture of this size in twips fits a cell box: its size, and how far it stands right
// of and below the cell origin. Nothing for a picture of no width.
struct CellFit {
    Twips width, height, left, top;
};
std::optional<CellFit> fit_in_box(Twips width, Twips height, Twips cell_width, Twips cell_height);

// Sizes and places Image3(i), which stands at its cell origin, for the loader's picture.
Status fit_picture(Program& program, int i);

// Where place_picture stopped: nothing failed, or the load (step 2) or the fit (step 4).
struct Placement {
    enum Step { done = 0, load = 2, fit = 4 } failed_step = done;
    ErrorKind kind = ErrorKind::other;
    explicit operator bool() const { return failed_step == done; }
};

// Fills picture cell i from the file `path`, listed as `name`: caption, load, size, fit, show.
Placement place_picture(Program& program, int i, const std::string& name, const std::string& path);

// Steps 3 to 5 of place_picture, for resuming after a failure with the placeholder loaded.
void append_size_to_caption(Program& program, int i);
void show_loaded_picture(Program& program, int i);

// Cell k of the current view shows what its record holds now, a picture fitted anew to its
// box: after the cells moved up.
void show_cell(Program& program, int k);

}  // namespace pixolo

#pragma once
// The six picture cells: emptying one, fitting one to the picture in the loader image, and
// filling one from a file.

#include <optional>
#include <string>

#include "program/program.h"

namespace pixolo {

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

}  // namespace pixolo

#pragma once
// A page of cells: single adds from the file list, directory pages with next and previous,
// and the reset that empties it.

#include "program/program.h"

namespace pixolo {

// Which operation fills a cell decides what a failure says.
enum class Fill { single_add, directory, paging, refill };

// Fills cell j of the current view from the file-list name in the directory list's
// directory. A failure is reported; a single add then
// ends (false), any other fill goes on with the placeholder.
bool fill_cell(Program& program, int j, const std::string& name, Fill fill);
// Gives the loader image the empty picture again, after a picture fill.
void empty_loader(Program& program);

// The page size of the current view: 40 icons or 6 pictures.
int page_size(const Program& program);

void add_file(Program& program);
void load_directory(Program& program);
void next_page(Program& program);
// The directory page holding file-list entry `index`, as All Select and as many 次 as it
// takes would leave it.
void load_page_holding(Program& program, int index);
void previous_page(Program& program);
void reset_grid(Program& program);

// The commands of an empty page: the lists, All Select and the slide show enabled (unless
// the directory holds no file), Reset and paging disabled, and the page counter at 0.
void restore_empty_page_commands(Program& program);
// Enables or disables del, del2, movcpy, movcpy2 and CCP together.
void enable_file_commands(MainWindow& main, bool enabled);

void File1_Click(Program& program);
void mainok_Click(Program& program);
void MAINSTEP_Click(Program& program);
void MAINMAE_Click(Program& program);
void R_SET_Click(Program& program);

}  // namespace pixolo

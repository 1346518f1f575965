#include "browse/cells.h"

#include <cmath>
#include <utility>

#include "platform/base/numbers.h"
#include "platform/picture/load.h"
#include "program/file_names.h"

namespace pixolo {

namespace {

Control& caption_in(MainWindow& m, ViewMode view, int k) { return view == icon_view ? m.Label2[k] : m.Label5[k]; }

void show_caption(Program& p, ViewMode view, int k)
{
    const PageCell& cell = p.page.cells[k];
    Control& caption = caption_in(p.main, view, k);
    caption.Caption = cell.caption;
    caption.BackColor = cell.marked ? pure_red : window_background;
}

// The picture cell at its origin, for a fit to place it.
void move_to_origin(Program& p, int i)
{
    Control& image = p.main.Image3[i];
    image.Top = p.cells.row_top[i / 3];
    image.Left = p.cells.col_left[i % 3];
}

}  // namespace

void set_caption(Program& p, int k, std::string caption)
{
    p.page.cells[k].caption = std::move(caption);
    show_caption(p, p.view_mode, k);
}

void set_mark(Program& p, int k, bool marked)
{
    p.page.cells[k].marked = marked;
    show_caption(p, p.view_mode, k);
}

void empty_cell(Program& p, ViewMode view, int k)
{
    p.page.cells[k] = PageCell{};
    show_caption(p, view, k);
    if (view == icon_view) {
        p.page.cells[k].picture = p.main.Image2.Picture();
        p.main.Image1[k].Picture = p.page.cells[k].picture;
    } else {
        clear_picture_cell(p, k);
    }
}

void clear_picture_cell(Program& p, int i)
{
    p.page.cells[i].picture = p.main.Image2.Picture();
    p.main.Image3[i].Picture = p.page.cells[i].picture;
    move_to_origin(p, i);
}

// Three cases: a picture smaller than the cell both ways keeps its size; one whose height,
// scaled to the cell's width, is taller than the cell takes the cell's height and a width
// computed in steps of 100 twips; any other takes the cell's width and that scaled height.
// Each is centred in the cell along the side it does not fill.
std::optional<CellFit> fit_in_box(Twips width, Twips height, Twips cell_width, Twips cell_height)
{
    if (width == 0)
        return std::nullopt;
    const double height_at_cell_width = round_half_even(height * cell_width / width);
    if (height < cell_height && width < cell_width)
        return CellFit{width, height, cell_width / 2 - width / 2, cell_height / 2 - height / 2};
    if (height_at_cell_width > cell_height) {
        // A picture so tall that its width rounds to nothing is kept one step wide.
        const double steps = std::max(
            1.0, round_half_even((cell_width / 100) * (cell_height / 100) / round_half_even(height_at_cell_width / 100)));
        const Twips fitted_width = steps * 100;
        return CellFit{fitted_width, cell_height, cell_width / 2 - fitted_width / 2, 0};
    }
    return CellFit{cell_width, height_at_cell_width, 0, cell_height / 2 - height_at_cell_width / 2};
}

Status fit_picture(Program& p, int i)
{
    Control& image = p.main.Image3[i];
    const auto fit = fit_in_box(p.main.Image4.Width, p.main.Image4.Height, p.cells.cell_width, p.cells.cell_height);
    if (!fit)
        return ErrorKind::other;
    image.Width = fit->width;
    image.Height = fit->height;
    image.Left = image.Left + fit->left;
    image.Top = image.Top + fit->top;
    return {};
}

// Ends cell i's caption "NAME (" with the loader picture's size in pixels: "640×480)".
void append_size_to_caption(Program& p, int i)
{
    set_caption(p, i, p.page.cells[i].caption + format_number(twips_to_pixels(p.main.Image4.Width)) + "×" +
                          format_number(twips_to_pixels(p.main.Image4.Height)) + ")");
}

void show_loaded_picture(Program& p, int i)
{
    p.page.cells[i].picture = p.main.Image4.Picture();
    p.main.Image3[i].Picture = p.page.cells[i].picture;
}

Placement place_picture(Program& p, int i, const std::string& name, const std::string& path)
{
    set_caption(p, i, base_name(name) + " (");
    const auto picture = load_picture(path);
    if (!picture)
        return {Placement::load, picture.kind()};
    p.main.Image4.Picture = *picture;
    append_size_to_caption(p, i);
    if (const Status fitted = fit_picture(p, i); !fitted)
        return {Placement::fit, fitted.kind()};
    show_loaded_picture(p, i);
    return {};
}

void show_cell(Program& p, int k)
{
    show_caption(p, p.view_mode, k);
    if (p.view_mode == icon_view) {
        p.main.Image1[k].Picture = p.page.cells[k].picture;
        return;
    }
    move_to_origin(p, k);
    p.main.Image4.Picture = p.page.cells[k].picture;
    fit_picture(p, k);
    p.main.Image3[k].Picture = p.page.cells[k].picture;
}

}  // namespace pixolo

#include "browse/cells.h"

#include <cmath>

#include "platform/base/numbers.h"
#include "platform/picture/load.h"
#include "program/file_names.h"

namespace pixolo {

namespace {

// Rounds half to even, as storing into an integer does, without the 16-bit limit: a picture
// far taller than wide must fit like any other.
double round_even(double value) { return std::nearbyint(value); }

}  // namespace

void clear_picture_cell(Program& p, int i)
{
    Control& image = p.main.Image3[i];
    image.Picture = p.main.Image2.Picture();
    image.Top = p.cells.row_top[i / 3];
    image.Left = p.cells.col_left[i % 3];
}

Status fit_picture(Program& p, int i)
{
    Control& image = p.main.Image3[i];
    const Twips W = p.main.Image4.Width, H = p.main.Image4.Height;
    const Twips BW = p.cells.cell_width, BH = p.cells.cell_height;
    const Twips L0 = image.Left, T0 = image.Top;
    if (W == 0)
        return ErrorKind::other;
    double S = round_even(H * BW / W);
    if (H < BH && W < BW) {
        image.Height = H;
        image.Width = W;
        image.Top = T0 + BH / 2 - H / 2;
        image.Left = L0 + BW / 2 - W / 2;
    } else if (S > BH) {
        S = round_even(S / 100);
        // A picture so tall that its width rounds to nothing is kept one step wide.
        const double w = std::max(1.0, round_even((BW / 100) * (BH / 100) / S));
        image.Width = w * 100;
        image.Height = BH;
        image.Left = L0 + BW / 2 - image.Width / 2;
    } else {
        image.Width = BW;
        image.Height = S;
        image.Top = T0 + BH / 2 - S / 2;
    }
    return {};
}

void caption_size(Program& p, int i)
{
    Control& caption = p.main.Label5[i];
    caption.Caption = caption.Caption() + format_number(twips_to_pixels(p.main.Image4.Width)) + "×" +
                      format_number(twips_to_pixels(p.main.Image4.Height)) + ")";
}

void show_loaded_picture(Program& p, int i) { p.main.Image3[i].Picture = p.main.Image4.Picture(); }

Placement place_picture(Program& p, int i, const std::string& name, const std::string& path)
{
    p.main.Label5[i].Caption = base_name(name) + " (";
    const auto picture = load_picture(path);
    if (!picture)
        return {Placement::load, picture.kind()};
    p.main.Image4.Picture = *picture;
    caption_size(p, i);
    if (const Status fitted = fit_picture(p, i); !fitted)
        return {Placement::fit, fitted.kind()};
    show_loaded_picture(p, i);
    return {};
}

}  // namespace pixolo

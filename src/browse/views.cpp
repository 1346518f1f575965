#include "browse/views.h"

#include "browse/cells.h"
#include "browse/navigation.h"
#include "browse/pages.h"
#include "platform/system/directory.h"

namespace pixolo {

namespace {

constexpr View views[] = {
    {icon_view, "Pixolo (icon)", "*.ICO", "*.ico", "icon view に切り替えますか？", "画像->icon"},
    {picture_view, "Pixolo (画像)", "*.BMP;*.RLE;*.WMF", "*.bmp;*.rle;*.wmf", "画像 view に切り替えますか？", "icon->画像"},
};

void switch_view(Program& p, const View& to)
{
    if (p.desktop.message_box(to.question, BoxStyle::yes_no, to.question_title) == Answer::yes)
        enter_view(p, to.mode);
}

}  // namespace

void enter_view(Program& p, ViewMode mode)
{
    MainWindow& m = p.main;
    const View& to = view_of(mode);
    const ViewMode from = mode == icon_view ? picture_view : icon_view;
    m.File1.Pattern = to.switch_pattern;
    m.File1.Refresh();
    show_file_count(p);
    enable_file_commands(m, false);
    p.page.selected_cell = -1;
    p.page.added_singly = 0;
    p.page.selected_path = "";
    // The cells of the view being left; those of the other are empty already.
    for (int k = 0; k < (from == icon_view ? icon_cells : picture_cells); ++k)
        empty_cell(p, from, k);
    restore_empty_page_commands(p);
    p.view_mode = to.mode;
    menu_item_of(m, from).Enabled = true;
    menu_item_of(m, to.mode).Enabled = false;
    m.form.window.Caption = to.caption;
    show_cells_of(m, to.mode);
}

const View& view_of(ViewMode mode) { return views[mode == icon_view ? 0 : 1]; }

std::optional<ViewMode> view_listing(std::string_view name)
{
    for (const View& view : views)
        if (system::pattern_matches(view.start_pattern, name))
            return view.mode;
    return std::nullopt;
}

Control& menu_item_of(MainWindow& m, ViewMode mode) { return mode == icon_view ? m.ico_v : m.bmp_v; }

void show_cells_of(MainWindow& m, ViewMode mode)
{
    for (int i = 0; i < icon_cells; ++i) {
        m.Label2[i].Visible = mode == icon_view;
        m.Image1[i].Visible = mode == icon_view;
    }
    for (int i = 0; i < picture_cells; ++i) {
        m.Label5[i].Visible = mode == picture_view;
        m.Image3[i].Visible = mode == picture_view;
    }
}

void bmp_v_Click(Program& p) { switch_view(p, view_of(picture_view)); }
void ico_v_Click(Program& p) { switch_view(p, view_of(icon_view)); }

}  // namespace pixolo

#include "browse/views.h"

#include "browse/cells.h"
#include "browse/navigation.h"
#include "browse/pages.h"

namespace pixolo {

namespace {

struct View {
    ViewMode mode;
    const char* caption;
    const char* pattern;
    const char* question;
    const char* question_title;
};

constexpr View into_icon_view{icon_view, "Pixolo (icon)", "*.ico", "icon view に切り替えますか？", "画像->icon"};
constexpr View into_picture_view{picture_view, "Pixolo (画像)", "*.bmp;*.rle;*.wmf", "画像 view に切り替えますか？", "icon->画像"};

Control& menu_item_of(MainWindow& m, ViewMode mode) { return mode == icon_view ? m.ico_v : m.bmp_v; }

// The cells of the view being left, emptied; the cells of the other are empty already.
void empty_cells_of(Program& p, ViewMode leaving)
{
    MainWindow& m = p.main;
    if (leaving == icon_view) {
        for (int i = 0; i < icon_cells; ++i) {
            m.Label2[i].Caption = "";
            m.Label2[i].BackColor = window_background;
            m.Image1[i].Picture = m.Image2.Picture();
        }
    } else {
        for (int i = 0; i < picture_cells; ++i) {
            m.Label5[i].Caption = "";
            m.Label5[i].BackColor = window_background;
            clear_picture_cell(p, i);
        }
    }
}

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

void switch_view(Program& p, const View& to)
{
    MainWindow& m = p.main;
    const ViewMode from = to.mode == icon_view ? picture_view : icon_view;
    if (p.desktop.message_box(to.question, BoxStyle::yes_no, to.question_title) != Answer::yes)
        return;
    m.File1.Pattern = to.pattern;
    m.File1.Refresh();
    show_file_count(m);
    enable_file_commands(m, false);
    p.selection.selected_cell = -1;
    p.page.added_singly = 0;
    p.page.page_paths.clear();
    p.selection.selected_path = "";
    empty_cells_of(p, from);
    for (Control* list : {&m.File1, &m.Dir1, &m.Drive1, &m.mainok, &m.SHOW_S})
        list->Enabled = true;
    for (Control* command : {&m.R_SET, &m.MAINSTEP, &m.MAINMAE})
        command->Enabled = false;
    p.page.next_index = 0;
    if (m.Label1.Caption() == "0") {
        m.mainok.Enabled = false;
        m.SHOW_S.Enabled = false;
    }
    p.view_mode = to.mode;
    menu_item_of(m, from).Enabled = true;
    menu_item_of(m, to.mode).Enabled = false;
    m.form.window.Caption = to.caption;
    show_cells_of(m, to.mode);
}

}  // namespace

void bmp_v_Click(Program& p) { switch_view(p, into_picture_view); }
void ico_v_Click(Program& p) { switch_view(p, into_icon_view); }

}  // namespace pixolo

#include "app/startup.h"

#include "app/splash.h"
#include "browse/navigation.h"
#include "browse/views.h"
#include "platform/base/numbers.h"

namespace pixolo {

namespace {

// The error path of start-up: tell the user, then carry on with every default.
void settings_error(Program& p)
{
    p.desktop.message_box(
        "PIXOLO.INIﾌｧｲﾙが異常か見つかりません。デフォルトの値で立ちあげます。立上後、環境保存をしてください。",
        BoxStyle::ok, "INIﾌｧｲﾙｴﾗｰ");
    apply_default_settings(p.settings);
}

void place_main_window(MainWindow& m)
{
    m.form.window.Top = 0;
    m.form.window.Left = 0;
    m.form.window.Height = 400 * 15;
    m.form.window.Width = 640 * 15;
}

void reset_browsing_state(Program& p)
{
    p.page.selected_cell = -1;
    p.page.dir_loaded_once = 0;
    p.page.selection_off = 0;
    p.page.added_singly = 0;
    p.page.next_index = 0;
}

void disable_page_commands(MainWindow& m)
{
    for (Control* command : {&m.del, &m.del2, &m.movcpy, &m.movcpy2, &m.CCP, &m.MAINSTEP,
                             &m.MAINMAE, &m.mainok, &m.SHOW_S, &m.R_SET})
        command->Enabled = false;
}

void clear_captions(MainWindow& m)
{
    for (int i = 0; i < icon_cells; ++i)
        m.Label2[i].Caption = "";
    for (int i = 0; i < picture_cells; ++i)
        m.Label5[i].Caption = "";
}

// Stored as 16-bit integers, as the fitting arithmetic takes them.
void read_cell_geometry(Program& p)
{
    const MainWindow& m = p.main;
    auto whole = [](Twips value) { return *to_int16(value); };
    p.cells.cell_width = whole(m.Image3[0].Width);
    p.cells.cell_height = whole(m.Image3[0].Height);
    p.cells.row_top[0] = whole(m.Image3[0].Top);
    p.cells.row_top[1] = whole(m.Image3[3].Top);
    for (int column = 0; column < 3; ++column)
        p.cells.col_left[column] = whole(m.Image3[column].Left);
}

void choose_initial_view(Program& p)
{
    MainWindow& m = p.main;
    const bool pictures = p.settings.start_mode == "BMP" || p.settings.start_mode == "bmp";
    const View& view = view_of(pictures ? picture_view : icon_view);
    p.view_mode = view.mode;
    m.File1.Pattern = view.start_pattern;
    menu_item_of(m, view.mode).Enabled = false;
    m.form.window.Caption = view.caption;
    show_cells_of(m, view.mode);
}

}  // namespace

void Form_Load(Program& p)
{
    MainWindow& m = p.main;
    if (!load_settings(p.settings))
        settings_error(p);
    // A fifth line that is no 16-bit number fails only after the splash: the defaults then
    // replace everything and the splash is shown again, after which "2" always converts.
    while (true) {
        show_splash(p.windows);
        if (const auto format = parse_int16(p.settings.clip_format_text)) {
            p.settings.clip_format = *format;
            break;
        }
        settings_error(p);
    }
    place_main_window(m);
    reset_browsing_state(p);
    m.Label3.Caption = "ﾌｧｲﾙ数";
    disable_page_commands(m);
    clear_captions(m);
    read_cell_geometry(p);
    choose_initial_view(p);
    show_file_count(p);
    if (m.File1.ListCount() > 0) {
        m.mainok.Enabled = true;
        m.SHOW_S.Enabled = true;
    }
}

}  // namespace pixolo

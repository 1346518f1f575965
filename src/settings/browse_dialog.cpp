#include "settings/browse_dialog.h"

#include "platform/system/directory.h"
#include "program/drive_lists.h"
#include "program/placement.h"

namespace pixolo {

namespace {

constexpr ControlSpec sansyou_controls[] = {
    // name       kind              left  top   width height caption
    {"Label1",  Kind::label,      120,  120,  1695, 255,  "ﾄﾞﾗｲﾌﾞ選択", label_font},
    {"Drive1",  Kind::drive_list, 120,  360,  1935, 330},
    {"Label2",  Kind::label,      120,  840,  1695, 255,  "ﾃﾞｨﾚｸﾄﾘ選択", label_font},
    {"Dir1",    Kind::dir_list,   120,  1080, 1935, 2280},
    {"Label3",  Kind::label,      2280, 120,  1695, 255,  "選択したﾌｧｲﾙ", label_font},
    {"Text1",   Kind::text_box,   2280, 360,  3135, 405},
    {"Label4",  Kind::label,      2280, 840,  1815, 255,  "ﾌｧｲﾙ選択", label_font},
    // Programs on Linux rarely carry these extensions: every file the user may run is
    // listed too.
    {"File1",   Kind::file_list,  2280, 1080, 1815, 2175, "*.exe;*.pif;*.bat;*.com", {}, with_executables},
    {"san_ok",  Kind::button,     4200, 2040, 1215, 495,  "O k"},
    {"san_can", Kind::button,     4200, 2640, 1215, 495,  "Cancel", {}, cancels},
};

constexpr std::string_view sansyou_tab_order[] = {"File1", "Dir1", "Drive1", "Text1", "san_ok", "san_can"};

constexpr WindowSpec sansyou_window = {
    "sansyou", "参照", 1395, 1200, 5535, 3405, Border::fixed_double,
    /*control_box*/ false, /*min_button*/ false, /*max_button*/ false,
    sansyou_controls, sansyou_tab_order,
};

// sansyou, "参照" (look up), opened by KANKYOU's k_san1 and k_san2: the drive, directory and
// file lists of programs, Text1 the program picked, san_ok "O k" hands it to KANKYOU, san_can
// "Cancel"; a double-click on File1 picks and hands it at once.
struct SansyouWindow {
    explicit SansyouWindow(WindowSystem& windows) : sansyou(windows, sansyou_window) {}

    Form sansyou;
    Control& Drive1 = sansyou["Drive1"];
    Control& Dir1 = sansyou["Dir1"];
    Control& Text1 = sansyou["Text1"];
    Control& File1 = sansyou["File1"];
    Control& san_ok = sansyou["san_ok"];
    Control& san_can = sansyou["san_can"];
};

void File1_Click(SansyouWindow& w) { w.Text1.Text = system::build_path(w.Dir1.Path(), w.File1.FileName()); }

void san_ok_Click(Program& p, SansyouWindow& w, Control& target)
{
    target.Text = w.Text1.Text();
    p.windows.unload(w.sansyou);
}

}  // namespace

void browse_for_program(Program& p, Control& target)
{
    SansyouWindow w(p.windows);
    w.sansyou.Load = [&w] { centre_on_screen(w.sansyou); };
    w.Drive1.Change = [&] { change_drive(p, w.Drive1, w.Dir1); };
    w.Dir1.Change = [&w] { w.File1.Path = w.Dir1.Path(); };
    w.File1.Click = [&w] { File1_Click(w); };
    w.File1.DblClick = [&] {
        File1_Click(w);
        san_ok_Click(p, w, target);
    };
    w.san_ok.Click = [&] { san_ok_Click(p, w, target); };
    w.san_can.Click = [&] { p.windows.unload(w.sansyou); };
    p.windows.show_modal(w.sansyou);
}

}  // namespace pixolo

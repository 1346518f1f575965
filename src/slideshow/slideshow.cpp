#include "slideshow/slideshow.h"

#include <algorithm>
#include <cmath>

#include "platform/base/numbers.h"
#include "platform/picture/load.h"
#include "platform/system/directory.h"

namespace pixolo {

namespace {

constexpr Font strip_small_font{FontFace::mincho, 8.25, false};

constexpr ControlSpec show_controls[] = {
    // name        kind               left  top   width height caption  font  flags  grid  parent  colour
    {"Picture1", Kind::picture_box, 0,    0,    9495, 495,  "", {}, 0, {}, {}, light_grey},
    {"Label9",   Kind::label,       0,    0,    375,  255,  "遅い", strip_small_font, 0, {}, "Picture1", light_grey},
    {"Label8",   Kind::label,       2400, 0,    375,  255,  "早い", strip_small_font, 0, {}, "Picture1", light_grey},
    {"Label7",   Kind::label,       360,  0,    2055, 255,  "", label_font, centred, {}, "Picture1", light_grey},
    {"HScroll1", Kind::hscroll_bar, 120,  240,  2415, 195,  "", {}, 0, {}, "Picture1", window_background,
     {10000, 1000, 1000, 2000, 10000}},
    {"Command1", Kind::button,      2760, 120,  615,  255,  "Stop", button_font, 0, {}, "Picture1"},
    {"Command4", Kind::button,      3480, 120,  615,  255,  "Exit", button_font, cancels, {}, "Picture1"},
    {"Label1",   Kind::label,       4200, 0,    855,  255,  "ﾃﾞｨﾚｸﾄﾘ", label_font, 0, {}, "Picture1", light_grey},
    {"Label2",   Kind::label,       5040, 0,    4335, 255,  "", label_font, 0, {}, "Picture1", light_grey},
    {"Label3",   Kind::label,       4200, 240,  615,  255,  "ﾌｧｲﾙ名", label_font, 0, {}, "Picture1", light_grey},
    {"Label4",   Kind::label,       5040, 240,  1335, 255,  "", label_font, 0, {}, "Picture1", light_grey},
    {"Label6",   Kind::label,       6600, 240,  735,  255,  "ｻｲｽﾞ", label_font, 0, {}, "Picture1", light_grey},
    {"Label5",   Kind::label,       7320, 240,  2055, 255,  "", label_font, 0, {}, "Picture1", light_grey},
    {"Timer1",   Kind::timer},
    {"Image1",   Kind::image,       0,    480,  3375, 1815, "", {}, stretched},
    {"Image2",   Kind::image,       2640, 2040, 1815, 735,  "", {}, hidden},
    {"Image3",   Kind::image,       360,  2160, 1215, 495,  "", {}, hidden},
};

constexpr std::string_view show_tab_order[] = {"Picture1", "Command4", "Command1", "HScroll1"};

constexpr WindowSpec show_window = {
    "SSHOWFORM", "Slide Show", 0, 0, 9600, 6000, Border::none,
    /*control_box*/ false, /*min_button*/ false, /*max_button*/ false,
    show_controls, show_tab_order,
};

constexpr int slowest = 10000, fastest = 1000, default_interval = 4000;

// SSHOWFORM, the slide show, opened by the main window's SHOW_S: Picture1 the strip along
// the top, HScroll1 the speed between "遅い" (slow) and "早い" (fast) with Label7 saying it,
// Command1 "Stop" or "Start", Command4 "Exit", Label2 the directory, Label4 the file's name,
// Label5 its size; Image1 the picture filling the screen below, Image2 hidden, the loader,
// Image3 hidden, the empty picture; Timer1 shows the next file.
struct ShowWindow {
    ShowWindow(WindowSystem& windows, ShowState& show) : SSHOWFORM(windows, show_window), show(show) {}

    Form SSHOWFORM;
    Control& Picture1 = SSHOWFORM["Picture1"];
    Control& Label7 = SSHOWFORM["Label7"];
    Control& HScroll1 = SSHOWFORM["HScroll1"];
    Control& Command1 = SSHOWFORM["Command1"];
    Control& Command4 = SSHOWFORM["Command4"];
    Control& Label2 = SSHOWFORM["Label2"];
    Control& Label4 = SSHOWFORM["Label4"];
    Control& Label5 = SSHOWFORM["Label5"];
    Control& Timer1 = SSHOWFORM["Timer1"];
    Control& Image1 = SSHOWFORM["Image1"];
    Control& Image2 = SSHOWFORM["Image2"];
    Control& Image3 = SSHOWFORM["Image3"];
    ShowState& show;
    bool in_display_step = false;  // a failure message may be open while ticks fall due
};

// The setting as an interval the scroll bar can hold: a text that is no number counts as
// the default, a fraction of a millisecond as the nearest whole one (a half as the even one,
// as storing into an integer does), and a number outside the bar's range, however far, as
// its nearer end.
int interval_of(const std::string& setting)
{
    const auto value = parse_decimal(setting);
    return value ? static_cast<int>(std::clamp<double>(round_half_even(*value), fastest, slowest)) : default_interval;
}

std::string failure_text(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::out_of_memory: return "ﾒﾓﾘ不足です。";
    case ErrorKind::disk_full: return "ﾃﾞｨｽｸの空き容量不足です。";
    case ErrorKind::path_access: return "ﾃﾞｨｽｸにﾌﾟﾛﾃｸﾄが掛かっている可能性があります。";
    default:
        return "このﾌｧｲﾙは他のｱﾌﾟﾘｹｰｼｮﾝで削除されているか、ｳｨﾝﾄﾞｳｽﾞのＢＭＰ,ＲＬＥ,ＷＭＦ,ＩＣＯ形式ではありません。ﾃﾞｨﾚｸﾄﾘを読みなおすか、ﾌｧｲﾙを確認してください。";
    }
}

// The fit of a picture cell applied to the display area, computed wide: a screen of 2560
// pixels is 38,400 twips, beyond a 16-bit product.
void fit_to_area(ShowWindow& w)
{
    const ShowState& s = w.show;
    const Twips pw = w.Image2.Width, ph = w.Image2.Height;
    const Twips W = s.area_w, H = s.area_h, T = s.area_top;
    if (ph < H && pw < W) {
        w.Image1.Width = pw;
        w.Image1.Height = ph;
        w.Image1.Top = T + H / 2 - ph / 2;
        w.Image1.Left = W / 2 - pw / 2;
        return;
    }
    const double hs = round_half_even(ph * W / pw);
    if (hs > H) {
        const double nw = std::max(1.0, round_half_even(round_half_even(W / 100) * round_half_even(H / 100) / round_half_even(hs / 100)));
        w.Image1.Width = nw * 100;
        w.Image1.Height = H;
        w.Image1.Left = W / 2 - w.Image1.Width / 2;
    } else {
        w.Image1.Width = W;
        w.Image1.Height = hs;
        w.Image1.Top = T + H / 2 - hs / 2;
    }
}

void display_step(Program& p, ShowWindow& w)
{
    const MainWindow& m = p.main;
    ShowState& s = w.show;
    w.Image1.Picture = w.Image3.Picture();
    w.Image1.Top = s.area_top;
    w.Image1.Left = 0;
    if (s.show_index >= m.File1.ListCount())
        return;  // an empty list shows nothing
    const std::string& entry = m.File1.List(s.show_index);
    s.show_path = system::build_path(m.Dir1.Path(), entry);
    w.Label4.Caption = entry;
    w.Label2.Caption = m.Dir1.Path();
    // The size is the load's to say; a failure message would stand beside the last one's.
    w.Label5.Caption = "";
    if (const auto picture = load_picture(s.show_path)) {
        w.Image2.Picture = *picture;
    } else {
        w.in_display_step = true;
        p.desktop.beep();
        p.desktop.message_box(failure_text(picture.kind()), BoxStyle::ok, "確認");
        w.in_display_step = false;
        w.Image2.Picture = m.Image5.Picture();
    }
    w.Label5.Caption = format_number(twips_to_pixels(w.Image2.Width)) + "×" + format_number(twips_to_pixels(w.Image2.Height));
    fit_to_area(w);
    w.Image1.Picture = w.Image2.Picture();
    ++s.show_index;
}

void show_speed(ShowWindow& w) { w.Label7.Caption = "ﾁｪﾝｼﾞｽﾋﾟｰﾄﾞ" + format_number(w.HScroll1.Value / 1000.0) + "秒"; }

void Form_Load(Program& p, ShowWindow& w)
{
    ShowState& s = w.show;
    s = ShowState{};
    const ScreenSize screen = p.desktop.screen_size();
    w.SSHOWFORM.window.Left = 0;
    w.SSHOWFORM.window.Top = 0;
    w.SSHOWFORM.window.Width = screen.width;
    w.SSHOWFORM.window.Height = screen.height;
    s.area_top = 480;  // the design top of Image1
    w.Image1.Top = s.area_top;
    w.Image1.Left = 0;
    w.Image1.Width = screen.width;
    w.Image1.Height = screen.height - s.area_top;
    w.Picture1.Top = 0;
    w.Picture1.Left = 0;
    w.Picture1.Height = s.area_top;
    w.Picture1.Width = screen.width;
    s.area_w = w.Image1.Width;
    s.area_h = w.Image1.Height;
    const int interval = interval_of(p.settings.show_interval);
    w.HScroll1.Value = interval;
    w.Timer1.Interval = interval;
    show_speed(w);
    display_step(p, w);
}

// A tick that falls due while a failure message is open is dropped: the show goes on with
// the next one instead of stacking messages.
void Timer1_Timer(Program& p, ShowWindow& w)
{
    if (w.in_display_step)
        return;
    if (w.show.show_index == p.main.File1.ListCount())
        w.show.show_index = 0;
    display_step(p, w);
}

void Command1_Click(ShowWindow& w)
{
    ShowState& s = w.show;
    if (!s.show_stopped) {
        w.Timer1.Interval = 0;
        w.Timer1.Enabled = false;
        w.Command1.Caption = "Start";
        s.show_stopped = true;
    } else {
        w.Timer1.Enabled = true;
        w.Timer1.Interval = w.HScroll1.Value;
        w.Command1.Caption = "Stop";
        s.show_stopped = false;
    }
}

void HScroll1_Change(ShowWindow& w)
{
    w.Timer1.Interval = w.HScroll1.Value;
    show_speed(w);
}

}  // namespace

void SHOW_S_Click(Program& p, ShowState& show)
{
    ShowWindow w(p.windows, show);
    w.SSHOWFORM.Load = [&] { Form_Load(p, w); };
    w.Timer1.Timer = [&] { Timer1_Timer(p, w); };
    w.Command1.Click = [&w] { Command1_Click(w); };
    w.Command4.Click = [&] { p.windows.unload(w.SSHOWFORM); };
    w.HScroll1.Change = [&w] { HScroll1_Change(w); };
    p.windows.show_modal(w.SSHOWFORM);
}

}  // namespace pixolo

#include "settings/settings_dialog.h"

#include "platform/base/numbers.h"
#include "program/placement.h"
#include "settings/browse_dialog.h"

namespace pixolo {

namespace {

constexpr ControlSpec kankyou_controls[] = {
    // name       kind             left  top   width height caption
    {"Label1",  Kind::label,     120,  240,  2295, 255,  "画像ﾀﾞﾌﾞﾙｸﾘｯｸで起動", label_font},
    {"Text1",   Kind::text_box,  120,  480,  3135, 405},
    {"k_san1",  Kind::button,    3480, 480,  975,  375,  "参照"},
    {"Label2",  Kind::label,     120,  1080, 2295, 255,  "ｱｲｺﾝﾀﾞﾌﾞﾙｸﾘｯｸで起動", label_font},
    {"Text2",   Kind::text_box,  120,  1320, 3135, 405},
    {"k_san2",  Kind::button,    3480, 1320, 975,  375,  "参照"},
    {"Label4",  Kind::label,     120,  1920, 1815, 255,  "起動時動作モード", label_font},
    {"Combo1",  Kind::combo_box, 120,  2160, 1695, 300},
    {"Label8",  Kind::label,     2160, 1920, 3375, 255,  "wmfﾌｧｲﾙのｸﾘｯﾌﾟﾎﾞｰﾄﾞへのｺﾋﾟｰ形式", label_font},
    {"Combo2",  Kind::combo_box, 2160, 2160, 1695, 300},
    {"Label3",  Kind::label,     120,  2640, 2535, 255,  "ｽﾗｲﾄﾞｼｮｳ起動時間隔", label_font},
    {"Text3",   Kind::text_box,  240,  2880, 495,  405},
    {"Label7",  Kind::label,     840,  3000, 495,  255,  "秒", label_font},
    {"k_hozon", Kind::button,    2760, 2880, 855,  495,  "保存"},
    {"k_ok",    Kind::button,    3720, 2880, 855,  495,  "O k"},
    {"k_canc",  Kind::button,    4680, 2880, 855,  495,  "Cancel", {}, cancels},
    // The pending start mode and clipboard format, as the combo boxes last set them.
    {"Label5",  Kind::label,     3360, 0,    1695, 255,  "", label_font, hidden},
    {"Label6",  Kind::label,     2760, 0,    735,  255,  "", label_font, hidden},
};

constexpr std::string_view kankyou_tab_order[] = {"Text1", "Text2", "Text3", "k_san1", "k_san2",
                                                  "k_hozon", "k_ok", "k_canc", "Combo1", "Combo2"};

constexpr WindowSpec kankyou_window = {
    "KANKYOU", "環境設定", 1095, 2010, 5595, 3435, Border::fixed_double,
    /*control_box*/ false, /*min_button*/ false, /*max_button*/ false,
    kankyou_controls, kankyou_tab_order,
};

// KANKYOU, "環境設定" (kankyou settei: settings), opened by the main window's KANK:
//   Text1, Text2     the programs a double-click opens a picture and an icon with
//   k_san1, k_san2   "参照" (sansyou: look up): picks a program for Text1 or Text2 in sansyou
//   Combo1           the view the program starts in, "画像" or "アイコン"; Label5, hidden,
//                    holds it as the settings file does ("BMP", "ICON")
//   Combo2           the clipboard form of a metafile; Label6, hidden, holds it as a number
//   Text3            the slide show's interval in seconds ("秒"), 1 to 10
//   k_hozon          "保存" (hozon: save): takes the settings and writes pixolo.ini
//   k_ok             "O k": takes the settings for this session only
//   k_canc           "Cancel"
struct KankyouWindow {
    explicit KankyouWindow(WindowSystem& windows) : KANKYOU(windows, kankyou_window) {}

    Form KANKYOU;
    Control& Text1 = KANKYOU["Text1"];
    Control& Text2 = KANKYOU["Text2"];
    Control& Text3 = KANKYOU["Text3"];
    Control& k_san1 = KANKYOU["k_san1"];
    Control& k_san2 = KANKYOU["k_san2"];
    Control& Combo1 = KANKYOU["Combo1"];
    Control& Combo2 = KANKYOU["Combo2"];
    Control& k_hozon = KANKYOU["k_hozon"];
    Control& k_ok = KANKYOU["k_ok"];
    Control& k_canc = KANKYOU["k_canc"];
    Control& Label5 = KANKYOU["Label5"];
    Control& Label6 = KANKYOU["Label6"];
};

// The interval shown in seconds; a stored text that is no number is shown as it stands, so
// that the check of the seconds asks for a proper one.
std::string seconds_of(const std::string& milliseconds)
{
    const auto value = parse_decimal(milliseconds);
    return value ? format_number(*value / 1000) : milliseconds;
}

// The seconds times 1000, kept as exact as typed: 1.2345 seconds is "1234.5".
std::string milliseconds_of(const std::string& seconds) { return format_number(*parse_decimal(seconds) * 1000); }

void Form_Load(Program& p, KankyouWindow& w)
{
    centre_on_screen(w.KANKYOU);
    w.Text1.Text = p.settings.picture_program;
    w.Text2.Text = p.settings.icon_program;
    w.Text3.Text = seconds_of(p.settings.show_interval);
    w.Combo1.AddItem("画像");
    w.Combo1.AddItem("アイコン");
    const bool pictures = p.settings.start_mode == "bmp" || p.settings.start_mode == "BMP";
    w.Combo1.ListIndex = pictures ? 0 : 1;
    w.Label5.Caption = pictures ? "BMP" : "ICON";
    w.Combo2.AddItem("bmp形式");
    w.Combo2.AddItem("wmf形式");
    w.Combo2.ListIndex = p.settings.clip_format == 2 ? 0 : 1;
    // A stored value other than 2 and 0 survives until the user picks an item.
    w.Label6.Caption = std::to_string(p.settings.clip_format);
}

void Combo1_Click(KankyouWindow& w) { w.Label5.Caption = w.Combo1.ListIndex == 1 ? "ICON" : "BMP"; }
void Combo2_Click(KankyouWindow& w) { w.Label6.Caption = w.Combo2.ListIndex == 1 ? "0" : "2"; }

// The seconds must be a number from 1 to 10; false after telling the user.
bool seconds_accepted(Program& p, KankyouWindow& w)
{
    const auto seconds = parse_decimal(w.Text3.Text);
    if (seconds && (*seconds > 10 || *seconds < 1)) {
        p.desktop.beep();
        p.desktop.message_box("秒は１から１０秒の間で指定してください", BoxStyle::ok, "秒確認");
        return false;
    }
    if (!seconds) {
        p.desktop.beep();
        p.desktop.message_box("秒数は半角で入れましょう", BoxStyle::ok, "確認");
        return false;
    }
    return true;
}

void store_programs_and_interval(Program& p, KankyouWindow& w)
{
    p.settings.picture_program = w.Text1.Text;
    p.settings.icon_program = w.Text2.Text;
    w.Text3.Text = milliseconds_of(w.Text3.Text);
    p.settings.show_interval = w.Text3.Text;
}

std::string save_failure_text(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::out_of_memory: return "ﾒﾓﾘ不足です。";
    case ErrorKind::disk_full: return "ﾃﾞｨｽｸの空き容量不足です。";
    default: return "ﾃﾞｨｽｸにﾌﾟﾛﾃｸﾄが掛かっている可能性があります。";
    }
}

void k_ok_Click(Program& p, KankyouWindow& w)
{
    if (!seconds_accepted(p, w))
        return;
    store_programs_and_interval(p, w);
    p.settings.clip_format = parse_int16(w.Label6.Caption).value_or(p.settings.clip_format);
    p.windows.unload(w.KANKYOU);
}

void k_hozon_Click(Program& p, KankyouWindow& w)
{
    if (!seconds_accepted(p, w))
        return;
    p.settings.clip_format = parse_int16(w.Label6.Caption).value_or(p.settings.clip_format);
    store_programs_and_interval(p, w);
    p.settings.start_mode = w.Label5.Caption;
    p.settings.clip_format_text = w.Label6.Caption;
    if (const Status saved = save_settings(p.settings); !saved) {
        p.desktop.beep();
        p.desktop.message_box(save_failure_text(saved.kind()), BoxStyle::ok, "確認");
        w.Text3.Text = seconds_of(w.Text3.Text);
        return;
    }
    p.windows.unload(w.KANKYOU);
}

// The browse dialog fills the field that browse_target names.
void browse_into(Program& p, KankyouWindow& w, SettingsDialogState& state, std::int16_t target)
{
    state.browse_target = target;
    browse_for_program(p, state.browse_target == 0 ? w.Text1 : w.Text2);
}

void route_events(Program& p, KankyouWindow& w, SettingsDialogState& state)
{
    w.KANKYOU.Load = [&] { Form_Load(p, w); };
    w.Combo1.Click = [&w] { Combo1_Click(w); };
    w.Combo2.Click = [&w] { Combo2_Click(w); };
    w.k_san1.Click = [&] { browse_into(p, w, state, 0); };
    w.k_san2.Click = [&] { browse_into(p, w, state, 1); };
    w.k_ok.Click = [&] { k_ok_Click(p, w); };
    w.k_hozon.Click = [&] { k_hozon_Click(p, w); };
    w.k_canc.Click = [&] { p.windows.unload(w.KANKYOU); };
}

}  // namespace

void KANK_Click(Program& p, SettingsDialogState& state)
{
    KankyouWindow w(p.windows);
    route_events(p, w, state);
    p.windows.show_modal(w.KANKYOU);
}

}  // namespace pixolo

#include "fileops/move_copy.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "browse/navigation.h"
#include "browse/pages.h"
#include "fileops/delete.h"
#include "platform/system/directory.h"
#include "platform/system/files.h"
#include "program/drive_lists.h"
#include "program/file_names.h"
#include "program/placement.h"

namespace pixolo {

namespace {

constexpr ControlSpec mvcp_controls[] = {
    // name      kind              left  top   width height caption
    {"Label3", Kind::label,      120,  120,  2415, 255,  "移動/ｺﾋﾟｰ元ﾌｧｲﾙ", label_font},
    {"Label1", Kind::label,      120,  360,  5655, 375,  "", label_font},
    {"Label2", Kind::label,      120,  840,  2535, 255,  "移動/ｺﾋﾟｰ先", label_font},
    {"Label5", Kind::label,      120,  1080, 2535, 255,  "ﾄﾞﾗｲﾌﾞ､ﾃﾞｨﾚｸﾄﾘ指定", label_font},
    {"Drive1", Kind::drive_list, 120,  1320, 2535, 330},
    {"Dir1",   Kind::dir_list,   120,  1680, 2535, 1605},
    {"Label6", Kind::label,      2880, 960,  2895, 255,  "移動/ｺﾋﾟｰ先ﾄﾞﾗｲﾌﾞ､ﾃﾞｨﾚｸﾄﾘ", label_font},
    {"Label4", Kind::label,      2880, 1320, 2895, 615,  "", label_font},
    {"Label8", Kind::label,      2760, 1920, 3015, 375,  "移動/ｺﾋﾟｰ先ﾌｧｲﾙ名(拡張子略)", label_font},
    {"Text1",  Kind::text_box,   2880, 2280, 2535, 405},
    {"mv_ok",  Kind::button,     3240, 2760, 975,  495,  "移動/ｺﾋﾟｰ", button_font},
    {"mv_can", Kind::button,     4440, 2760, 975,  495,  "Cancel", button_font, cancels},
    // Every file of the destination, for the test whether the name is taken.
    {"File1",  Kind::file_list,  4560, 120,  975,  1395, "*", {}, hidden},
    {"Label9", Kind::label,      2640, 0,    3135, 255,  "", label_font, hidden},
};

constexpr std::string_view mvcp_tab_order[] = {"mv_can", "mv_ok", "Drive1", "Dir1", "Text1"};

constexpr WindowSpec mvcp_window = {
    "MVCP", "ﾌｧｲﾙ移動/ｺﾋﾟｰ", 0, 0, 5805, 3435, Border::fixed_double,
    /*control_box*/ false, /*min_button*/ false, /*max_button*/ false,
    mvcp_controls, mvcp_tab_order,
};

constexpr std::size_t longest_name = 8;

// Characters, not bytes: a name may be Japanese.
std::size_t characters(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A name that would leave the chosen directory, name no file, or hide the copy from every
// listing (a leading dot) is no name for a copy.
bool usable_name(const std::string& name)
{
    return !name.empty() && !name.starts_with('.') && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string copy_failure_text(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::out_of_memory: return "ﾒﾓﾘ不足です。";
    case ErrorKind::disk_full: return "ﾃﾞｨｽｸの空き容量不足です。";
    case ErrorKind::path_access: return "ﾃﾞｨｽｸにﾌﾟﾛﾃｸﾄが掛かっている可能性があります。";
    default: return "このファイル名は使えません。拡張子なしでもう一度名前を変えてみてください。";
    }
}

bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The dialog's controls by their layout names, and what it keeps while it is open. MVCP,
// "ﾌｧｲﾙ移動/ｺﾋﾟｰ", opened by the main window's movcpy and movcpy2: Label1 the source file,
// Drive1 and Dir1 the destination, Label4 the destination directory, Text1 the new name
// without its extension, mv_ok "移動/ｺﾋﾟｰ" copies (the main window then asks whether to delete
// the source, which makes it a move), mv_can "Cancel"; File1, hidden, lists the destination
// for the test whether the name is taken; Label9, hidden, is used by no handler.
struct MvcpWindow {
    MvcpWindow(WindowSystem& windows, std::string source) : MVCP(windows, mvcp_window), source(std::move(source)) {}

    Form MVCP;
    Control& Label1 = MVCP["Label1"];
    Control& Label4 = MVCP["Label4"];
    Control& Drive1 = MVCP["Drive1"];
    Control& Dir1 = MVCP["Dir1"];
    Control& Text1 = MVCP["Text1"];
    Control& mv_ok = MVCP["mv_ok"];
    Control& mv_can = MVCP["mv_can"];
    Control& File1 = MVCP["File1"];
    std::string source;      // the selected cell's file
    std::string source_dir;  // its directory with its separator
};

void Form_Load(Program& p, MvcpWindow& w)
{
    centre_on_screen(w.MVCP);
    const std::string& source = w.source;
    w.Label1.Caption = source;  // for the user to read: the copy takes `source` itself
    open_drive(p, w.Dir1, w.Drive1.Drive);
    w.Label4.Caption = w.Dir1.Path();
    // The base name from the path, not from the caption up to its first blank: a name may
    // hold blanks.
    w.Text1.Text = base_name(std::filesystem::path(source).filename().string());
    w.source_dir = source.substr(0, source.rfind('/') + 1);
}

void Dir1_Change(MvcpWindow& w)
{
    w.File1.Path = w.Dir1.Path();
    w.Label4.Caption = w.Dir1.Path();
}

void mv_can_Click(Program& p, MvcpWindow& w, MoveCopyOutcome& outcome)
{
    outcome.copy_cancelled = 1;
    p.windows.unload(w.MVCP);
}

Answer ask(Program& p, const std::string& question) { return p.desktop.message_box(question, BoxStyle::yes_no, "確認"); }

void refuse(Program& p, MvcpWindow& w, const std::string& message, const std::string& typed)
{
    p.desktop.beep();
    p.desktop.message_box(message, BoxStyle::ok, "確認");
    w.Text1.Text = typed;
}

std::string extension(const Program& p, const MvcpWindow& w)
{
    const std::string& source = w.source;
    return p.view_mode == icon_view ? ".ico" : source.substr(source.size() < 4 ? 0 : source.size() - 4);
}

// The name of the destination's file that equals `name` but for letter case, if any.
std::optional<std::string> taken_name(MvcpWindow& w, const std::string& name)
{
    const auto& names = w.File1.items();
    const auto it = std::find_if(names.begin(), names.end(), [&](std::string_view n) { return same_name(n, name); });
    return it == names.end() ? std::nullopt : std::optional(std::string(*it));
}

void mv_ok_Click(Program& p, MvcpWindow& w, MoveCopyOutcome& outcome)
{
    if (ask(p, "まずファイルをコピーします。この後のメッセージボックスで”削除する”を選ぶと移動扱いになります。ではコピーします,よろしいですか？") != Answer::yes)
        return;
    outcome.same_dir = 0;
    const std::string typed = w.Text1.Text;
    if (characters(typed) > longest_name)
        return refuse(p, w, "ファイル名は拡張子省略して８文字までです。", typed);
    if (!usable_name(typed))
        return refuse(p, w, copy_failure_text(ErrorKind::other), typed);
    w.Text1.Text = typed + extension(p, w);
    if (system::build_path(w.Dir1.Path(), "") == w.source_dir)
        outcome.same_dir = 1;
    std::string name = w.Text1.Text;
    if (const auto taken = taken_name(w, name)) {
        if (ask(p, "すでにこのファイルは存在します。上書きしますか") != Answer::yes) {
            w.Text1.Text = typed;
            return;
        }
        name = *taken;  // the file that is there is the one replaced, whatever its letter case
    }
    const auto copied = system::copy_file(w.source, system::build_path(w.Dir1.Path(), name));
    if (!copied)
        return refuse(p, w, copy_failure_text(copied.kind()), typed);
    outcome.copy = *copied;
    p.windows.unload(w.MVCP);
}

void route_events(Program& p, MvcpWindow& w, MoveCopyOutcome& outcome)
{
    w.MVCP.Load = [&] { Form_Load(p, w); };
    w.Drive1.Change = [&] { change_drive(p, w.Drive1, w.Dir1); };
    w.Dir1.Change = [&] { Dir1_Change(w); };
    w.mv_ok.Click = [&] { mv_ok_Click(p, w, outcome); };
    w.mv_can.Click = [&] { mv_can_Click(p, w, outcome); };
}

// Another program may have removed or replaced the copy while the delete question was up: the
// source then stays, and the user hears that the copy failed.
bool copy_still_there(Program& p, const system::CopyStamp& copy)
{
    if (system::still_as_copied(copy))
        return true;
    p.desktop.beep();
    p.desktop.message_box(copy_failure_text(ErrorKind::path_access), BoxStyle::ok, "確認");
    return false;
}

}  // namespace

void movcpy_Click(Program& p, MoveCopyOutcome& outcome)
{
    const std::string* source = p.page.path_of(p.page.selected_cell);
    if (!source)
        return;
    outcome.copy_cancelled = 0;
    MvcpWindow dialog(p.windows, *source);
    route_events(p, dialog, outcome);
    p.windows.show_modal(dialog.MVCP);
    if (outcome.copy_cancelled == 1)
        return;
    del_Click(p, [&] { return copy_still_there(p, outcome.copy); });
    if (outcome.same_dir == 1 && p.page.added_singly == 0) {
        reset_grid(p);
        load_directory(p);
    } else {
        p.main.File1.Refresh();
        show_file_count(p);
    }
}

void movcpy2_Click(Program& p, MoveCopyOutcome& outcome) { movcpy_Click(p, outcome); }

}  // namespace pixolo

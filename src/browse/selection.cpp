#include "browse/selection.h"

#include "browse/pages.h"
#include "platform/system/program.h"

namespace pixolo {

namespace {

std::string launch_failure_text(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::out_of_memory:
        return "ﾒﾓﾘ不足です。";
    case ErrorKind::disk_full:
        return "ﾃﾞｨｽｸの空き容量不足です。";
    default:
        return "登録したｱﾌﾟﾘｹｰｼｮﾝが見つかりません｡環境設定を確認してください。";
    }
}

// The page path of cell i; a filled cell always has one.
const std::string& path_of(const Program& p, int i) { return p.page.page_paths.at(static_cast<std::size_t>(i)); }

// Cell i shows the selection: its caption red, its path selected, the file commands on.
void mark(Program& p, int i)
{
    caption_of(p, i).BackColor = pure_red;
    p.selection.selected_path = path_of(p, i);
    enable_file_commands(p.main, true);
}

// Cell i keeps the selection but shows none: the window colour, no path, the commands off.
void unmark(Program& p, int i)
{
    caption_of(p, i).BackColor = window_background;
    p.selection.selected_path = "";
    enable_file_commands(p.main, false);
}

}  // namespace

// A click on the selected cell toggles its mark; a click on another cell moves the
// selection there.
void select_cell(Program& p, int i)
{
    Selection& s = p.selection;
    if (p.page.added_singly == 0 && p.page.dir_loaded_once == 0)
        return;
    if (caption_of(p, i).Caption().empty())
        return;
    if (i == s.selected_cell) {
        const bool taking_back = s.selection_off == 0;
        taking_back ? unmark(p, i) : mark(p, i);
        s.selection_off = taking_back ? 1 : 0;
        return;
    }
    if (s.selected_cell > -1)
        caption_of(p, s.selected_cell).BackColor = window_background;
    mark(p, i);
    s.selected_cell = static_cast<std::int16_t>(i);
    s.selection_off = 0;
}

// The program setting is split into words, quotes grouping them, and the path goes after
// them as one more word, whatever it holds: no shell ever sees either.
void launch_cell(Program& p, int i)
{
    Control& caption = caption_of(p, i);
    caption.BackColor = window_background;
    p.selection.selected_cell = -1;
    enable_file_commands(p.main, false);
    if (caption.Caption().empty())
        return;
    const std::string& program = p.view_mode == icon_view ? p.settings.icon_program : p.settings.picture_program;
    std::vector<std::string> words = system::split_command(program);
    // With no program named, the file itself would be started as one.
    const bool named = !words.empty();
    words.push_back(path_of(p, i));
    if (const Status started = named ? p.desktop.launch(words) : Status(ErrorKind::other); !started) {
        p.desktop.beep();
        p.desktop.message_box(launch_failure_text(started.kind()), BoxStyle::ok, "確認");
    }
}

}  // namespace pixolo

#include "browse/selection.h"

#include "browse/cells.h"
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

// Cell i, filled with `path`, shows the selection: its caption red, its path selected, the
// file commands on.
void mark(Program& p, int i, const std::string& path)
{
    set_mark(p, i, true);
    p.page.selected_path = path;
    enable_file_commands(p.main, true);
}

// Cell i keeps the selection but shows none: the window colour, no path, the commands off.
void unmark(Program& p, int i)
{
    set_mark(p, i, false);
    p.page.selected_path = "";
    enable_file_commands(p.main, false);
}

}  // namespace

// A click on the selected cell toggles its mark; a click on another cell moves the
// selection there. A cell that holds no file yet takes none.
void select_cell(Program& p, int i)
{
    Page& s = p.page;
    if (s.added_singly == 0 && s.dir_loaded_once == 0)
        return;
    const std::string* path = s.path_of(i);
    if (!path)
        return;
    if (i == s.selected_cell) {
        const bool taking_back = s.selection_off == 0;
        taking_back ? unmark(p, i) : mark(p, i, *path);
        s.selection_off = taking_back ? 1 : 0;
        return;
    }
    if (s.selected_cell > -1)
        set_mark(p, s.selected_cell, false);
    mark(p, i, *path);
    s.selected_cell = static_cast<std::int16_t>(i);
    s.selection_off = 0;
}

// The program setting is split into words, quotes grouping them, and the path goes after
// them as one more word, whatever it holds: no shell ever sees either.
void launch_cell(Program& p, int i)
{
    set_mark(p, i, false);
    p.page.selected_cell = -1;
    enable_file_commands(p.main, false);
    const std::string* path = p.page.path_of(i);
    if (!path)
        return;
    const std::string& program = p.view_mode == icon_view ? p.settings.icon_program : p.settings.picture_program;
    std::vector<std::string> words = system::split_command(program);
    // With no program named, the file itself would be started as one.
    const bool named = !words.empty();
    words.push_back(*path);
    if (const Status started = named ? p.desktop.launch(words) : Status(ErrorKind::other); !started) {
        p.desktop.beep();
        p.desktop.message_box(launch_failure_text(started.kind()), BoxStyle::ok, "確認");
    }
}

}  // namespace pixolo

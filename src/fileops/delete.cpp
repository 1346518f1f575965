#include "fileops/delete.h"

#include "browse/cells.h"
#include "browse/navigation.h"
#include "browse/pages.h"
#include "platform/system/files.h"

namespace pixolo {

namespace {

void unmark_selection(Program& p)
{
    set_mark(p, p.page.selected_cell, false);
    p.page.selected_cell = -1;
    enable_file_commands(p.main, false);
}

// Takes the deleted cell off the page: the cells after it move up by one, an icon as it is, a
// picture fitted anew to its box, and the last of them is emptied. It stops at the last
// filled cell: on a page that is only partly filled there is nothing to move from the empty
// cells, and fitting their empty pictures would fail.
void close_gap(Program& p, int deleted, int filled)
{
    p.page.remove(deleted);
    for (int k = deleted; k + 1 < filled; ++k)
        show_cell(p, k);
    empty_cell(p, p.view_mode, filled - 1);
}

// On a full directory page the last cell takes the first file after the page, which the
// file list, not yet read again, still counts from the deleted file on. A page that was only
// partly filled is refilled never: files added behind the program's back can raise the count
// above next_index, and a file put into the last cell after a row of empty ones would leave
// the page's paths out of step with its cells.
void refill_last_cell(Program& p, int filled)
{
    MainWindow& m = p.main;
    const int next = p.page.next_index;
    const bool follows = p.view_mode == icon_view ? p.page.file_count > next : m.MAINSTEP.Enabled();
    if (!follows || filled < page_size(p) || next >= m.File1.ListCount())
        return;
    fill_cell(p, page_size(p) - 1, m.File1.List(next), Fill::refill);
    empty_loader(p);
}

void report_delete_failure(Program& p)
{
    p.desktop.beep();
    unmark_selection(p);
    p.desktop.message_box("ディスクが書き込み禁止か,ファイルがありません｡", BoxStyle::ok, "ディスク/ファイルエラー");
}

}  // namespace

void del_Click(Program& p)
{
    del_Click(p, [] { return true; });
}

void del_Click(Program& p, const std::function<bool()>& still_wanted)
{
    MainWindow& m = p.main;
    Page& s = p.page;
    if (p.desktop.message_box(s.selected_path + "を削除しますか？", BoxStyle::yes_no, "削除確認ボックス") != Answer::yes)
        return unmark_selection(p);
    if (!still_wanted())
        return unmark_selection(p);
    if (!system::delete_file(s.selected_path))
        return report_delete_failure(p);
    const int deleted = s.selected_cell;
    const int filled = s.filled();
    s.selected_path = "";
    enable_file_commands(m, false);
    if (s.added_singly == 1)
        --s.next_index;
    close_gap(p, deleted, filled);
    if (s.added_singly == 0)
        refill_last_cell(p, filled);
    m.File1.Refresh();
    show_file_count(p);
    if (s.file_count == s.next_index)
        m.MAINSTEP.Enabled = false;
    // With the directory's last file gone there is nothing left to load or show.
    if (m.File1.ListCount() == 0) {
        m.mainok.Enabled = false;
        m.SHOW_S.Enabled = false;
    }
    s.selected_cell = -1;
}

void del2_Click(Program& p) { del_Click(p); }

}  // namespace pixolo

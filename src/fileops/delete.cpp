#include "fileops/delete.h"

#include "browse/cells.h"
#include "browse/navigation.h"
#include "browse/pages.h"
#include "platform/system/files.h"

namespace pixolo {

namespace {

void unmark_selection(Program& p)
{
    caption_of(p, p.selection.selected_cell).BackColor = window_background;
    p.selection.selected_cell = -1;
    enable_file_commands(p.main, false);
}

// Cell k takes what cell k + 1 shows: an icon as it is, a picture fitted anew to its box.
void move_cell_up(Program& p, int k)
{
    MainWindow& m = p.main;
    if (p.view_mode == icon_view) {
        m.Image1[k].Picture = m.Image1[k + 1].Picture();
    } else {
        clear_picture_cell(p, k);
        m.Image4.Picture = m.Image3[k + 1].Picture();
        fit_picture(p, k);
        show_loaded_picture(p, k);
    }
    caption_of(p, k).Caption = caption_of(p, k + 1).Caption();
}

// Moves the cells after the deleted one up by one and empties the last of them. It stops at
// the last filled cell: on a page that is only partly filled there is nothing to move from
// the empty cells, and fitting their empty pictures would fail.
void close_gap(Program& p, int deleted, int filled)
{
    for (int k = deleted; k + 1 < filled; ++k)
        move_cell_up(p, k);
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
    const bool follows = p.view_mode == icon_view ? std::stoi(m.Label1.Caption()) > next : m.MAINSTEP.Enabled();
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
    MainWindow& m = p.main;
    Selection& s = p.selection;
    if (p.desktop.message_box(s.selected_path + "を削除しますか？", BoxStyle::yes_no, "削除確認ボックス") != Answer::yes)
        return unmark_selection(p);
    if (!system::delete_file(s.selected_path))
        return report_delete_failure(p);
    const int deleted = s.selected_cell;
    const int filled = static_cast<int>(p.page.page_paths.size());
    p.page.page_paths.erase(p.page.page_paths.begin() + deleted);
    s.selected_path = "";
    enable_file_commands(m, false);
    empty_cell(p, p.view_mode, deleted);
    if (p.page.added_singly == 1)
        --p.page.next_index;
    close_gap(p, deleted, filled);
    if (p.page.added_singly == 0)
        refill_last_cell(p, filled);
    m.File1.Refresh();
    show_file_count(m);
    if (m.Label1.Caption() == std::to_string(p.page.next_index))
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
